// How much of a limit a text takes, said as it is typed: the limit is met before the value is
// applied, not found after it was cut.

import { t } from './i18n.js';

// The launcher reads 98 bytes of any value, in code page 936: a letter one, a Chinese
// character two. The checker finds a longer value by the same count.
export const LAUNCHER_VALUE_BYTES = 98;

export function launcherBytes(text) {
  let bytes = 0;
  for (const c of text) bytes += c.codePointAt(0) < 0x80 ? 1 : 2;
  return bytes;
}

// `counter` says how much of the launcher's bytes `text` takes, marked past them.
export function showBytes(counter, text) {
  const bytes = launcherBytes(text);
  counter.textContent = t('counter.bytes', { n: bytes, max: LAUNCHER_VALUE_BYTES });
  counter.classList.toggle('over', bytes > LAUNCHER_VALUE_BYTES);
}

// Keeps `counter` saying how much of the launcher's bytes `input` takes, marked past them; the
// input names the counter as its description. Returns the function that counts again.
export function countBytes(input, counter) {
  input.setAttribute('aria-describedby', [input.getAttribute('aria-describedby'), counter.id].filter(Boolean).join(' '));
  const count = () => showBytes(counter, input.value);
  input.addEventListener('input', count);
  count();
  return count;
}
