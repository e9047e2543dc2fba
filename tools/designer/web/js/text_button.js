// Text buttons: the author types the words and picks a style, and the designer draws both
// pictures, fitted to the background under the button. The same dialog adds a new button, makes
// the selected button (or the exit button) a text button, or edits the words and style of one.

import { api } from './api.js';
import { Design } from './design.js';
import { refuseNumberOutOfRange } from './fields.js';
import { t } from './i18n.js';

const $ = (id) => document.getElementById(id);

// What a new text button starts from: the dark starting design's look.
const DEFAULTS = {
  words: '',
  symbol: '',
  shape: 'rounded',
  font: 'zenhei-bold',
  text: 18,
  width: 0,
  height: 0,
  edge: 1,
  face: '#1E3A5F',
  wordsColour: '#FFFFFF',
  edgeColour: '#4A6F99',
  hoverFace: '#2F5C94',
  hoverWords: '#FFFFFF',
  hoverEdge: '#8FB8E8',
};
const NUMBERS = ['text', 'width', 'height', 'edge'];
const FIELDS = Object.keys(DEFAULTS);

export function installTextButton(design) {
  const dialog = $('text-button-dialog');
  const form = $('text-button-form');
  const field = (name) => form.elements[`tb-${name}`];
  let editing = null;  // the item edited, or null for a new button

  function open(item) {
    editing = item;
    const data = item ? design.itemData(item) : null;
    const recipe = { ...DEFAULTS, ...(data && data.drawn ? data.drawn : {}) };
    if (data && !data.drawn && data.tooltip) recipe.words = data.tooltip;
    for (const name of FIELDS) field(name).value = recipe[name];
    // Only the exit button may be a symbol instead of words.
    $('tb-symbol-row').hidden = item !== 'exit';
    $('text-button-title').textContent = t(item ? 'textButton.titleEdit' : 'textButton.titleAdd');
    $('text-button-error').hidden = true;
    dialog.showModal();
    field('words').focus();
  }

  function recipe() {
    const body = {};
    for (const name of FIELDS) {
      const value = field(name).value;
      body[name] = NUMBERS.includes(name) ? Number.parseInt(value, 10) || 0 : value;
    }
    if (editing) body.item = editing;
    if (editing !== 'exit') delete body.symbol;
    return body;
  }

  $('add-text-button').addEventListener('click', () => open(null));
  $('make-text-button').addEventListener('click', () => {
    if (Design.movable(design.selection)) open(design.selection);
  });
  design.addEventListener('selection', () => {
    $('make-text-button').disabled = !Design.movable(design.selection);
  });
  $('make-text-button').disabled = true;
  $('text-button-cancel').addEventListener('click', () => dialog.close());
  form.addEventListener('submit', async (e) => {
    e.preventDefault();
    const body = recipe();
    if (refuseNumberOutOfRange(form, $('text-button-error'))) return;
    if (!body.words.trim() && !body.symbol) {
      $('text-button-error').textContent = t('textButton.noWords');
      $('text-button-error').hidden = false;
      return;
    }
    dialog.close();
    const before = design.state ? design.state.buttons.length : 0;
    if (await design.draw(() => api.textButton(body))) {
      const buttons = design.state.buttons;
      if (!editing && buttons.length > before) design.select(buttons[buttons.length - 1].item);
      $('status').textContent = t('textButton.drawn');
    }
  });
}
