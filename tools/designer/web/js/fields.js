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
