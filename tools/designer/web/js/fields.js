// The page's fields: what counts as typing in one, and what a form's numbers may hold.

import { t } from './i18n.js';

// What counts as the author typing somewhere: keys there belong to the field, not the design.

export function isTextEntry(el) {
  if (!el) return false;
  if (el.isContentEditable || el.tagName === 'TEXTAREA') return true;
  if (el.tagName !== 'INPUT') return false;
  return !['checkbox', 'radio', 'button', 'submit', 'reset', 'range', 'color', 'file'].includes(el.type);
}

export function isFormControl(el) {
  return Boolean(el) && (isTextEntry(el) || el.tagName === 'SELECT');
}

// Takes the keyboard from whatever field has it; its change event commits what was typed.
export function blurFields() {
  const active = document.activeElement;
  if (isFormControl(active)) active.blur();
}

// The first number field of a form whose value (as it will be sent: a whole number, empty as 0)
// is past its min or max, with its label.
function numberOutOfRange(form) {
  for (const input of form.querySelectorAll('input[type="number"]')) {
    const value = Number.parseInt(input.value, 10) || 0;
    const min = Number(input.min), max = Number(input.max);
    if ((input.min !== '' && value < min) || (input.max !== '' && value > max)) {
      const label = form.querySelector(`label[for="${input.id}"]`);
      return { input, label: label ? label.textContent : input.name, min, max };
    }
  }
  return null;
}

// Says in the form, before anything is sent, the first number it cannot take, and gives that
// field the keyboard: the author corrects it there rather than typing the whole form again
// after a refusal. False when every number is within its field's range.
export function refuseNumberOutOfRange(form, errorLine) {
  const wrong = numberOutOfRange(form);
  if (!wrong) return false;
  errorLine.textContent = t('drawn.outOfRange', { field: wrong.label, min: wrong.min, max: wrong.max });
  errorLine.hidden = false;
  wrong.input.focus();
  return true;
}
