// The face as a layout editor: the arrange bar (align, space, order, snapping and the grid), the
// fields of several items at once, and the keys of all of these, so that every action has a
// keyboard way and the face's items can be reached and moved without a mouse.

import { Arranger } from './arrange.js';
import { Design } from './design.js';
import { isFormControl, isTextEntry } from './fields.js';
import { GroupFields } from './group_fields.js';
import { t } from './i18n.js';
import { DEFAULT_GRID } from './snapping.js';

const $ = (id) => document.getElementById(id);

// Each of the bar's buttons: what it does, and from how many selected items it can.
const ACTIONS = {
  'align-left': { run: (a) => a.align('left'), least: 1 },
  'align-centre': { run: (a) => a.align('centre'), least: 1 },
  'align-right': { run: (a) => a.align('right'), least: 1 },
  'align-top': { run: (a) => a.align('top'), least: 1 },
  'align-middle': { run: (a) => a.align('middle'), least: 1 },
  'align-bottom': { run: (a) => a.align('bottom'), least: 1 },
  'distribute-x': { run: (a) => a.distribute('x'), least: 3 },
  'distribute-y': { run: (a) => a.distribute('y'), least: 3 },
  'centre-face': { run: (a) => a.centre(), least: 1 },
  'order-front': { run: (a) => a.order('front'), least: 1, buttons: true },
  'order-forward': { run: (a) => a.order('forward'), least: 1, buttons: true },
  'order-backward': { run: (a) => a.order('backward'), least: 1, buttons: true },
  'order-back': { run: (a) => a.order('back'), least: 1, buttons: true },
};

// Alt+Shift with an arrow aligns to that side; with a letter, the rest. Ctrl with a bracket
// brings forward or back, with Shift to the front or back.
const ALIGN_KEYS = {
  ArrowLeft: 'align-left', ArrowRight: 'align-right', ArrowUp: 'align-top', ArrowDown: 'align-bottom',
  KeyC: 'align-centre', KeyM: 'align-middle', KeyH: 'distribute-x', KeyV: 'distribute-y', KeyF: 'centre-face',
};
const ORDER_KEYS = { BracketRight: ['order-forward', 'order-front'], BracketLeft: ['order-backward', 'order-back'] };

export function installEditor(design, face) {
  const arranger = new Arranger(design, face);
  new GroupFields(design, $('inspector'), $('inspector-title'));

  const run = (id) => {
    if (!enabled(id)) return;
    ACTIONS[id].run(arranger);
  };
  const enabled = (id) => {
    if (!design.state) return false;
    const action = ACTIONS[id];
    const count = action.buttons ? design.selectedButtons().length : design.movableGroup().length;
    return count >= action.least;
  };
  for (const id of Object.keys(ACTIONS)) $(id).addEventListener('click', () => run(id));

  const showBar = () => {
    for (const id of Object.keys(ACTIONS)) $(id).disabled = !enabled(id);
    const n = design.movableGroup().length;
    $('selection-count').textContent = n > 1 ? t('selection.count', { n }) : '';
  };
  for (const type of ['state', 'selection']) design.addEventListener(type, showBar);

  // ---- snapping and the grid ----
  const snapToggle = $('snap-toggle');
  const gridToggle = $('grid-toggle');
  const gridSize = $('grid-size');
  const showGrid = () => {
    const pitch = Number.parseInt(gridSize.value, 10);
    face.setGrid(gridToggle.checked ? (pitch >= 2 ? pitch : DEFAULT_GRID) : 0);
    gridSize.disabled = !gridToggle.checked;
  };
  snapToggle.addEventListener('change', () => face.setSnapping(snapToggle.checked));
  gridToggle.addEventListener('change', showGrid);
  gridSize.addEventListener('change', showGrid);
  showGrid();

  // ---- what was done ----
  const status = (text) => { $('status').textContent = text; };
  design.addEventListener('arranged', (e) => status(e.detail.message));
  design.addEventListener('deleted', (e) => {
    if (e.detail.count > 1) status(t('deleted.several', { n: e.detail.count }));
  });
  design.addEventListener('state', (e) => {
    if (e.detail.reason === 'batch' && design.movableGroup().length > 1) {
      status(t('moved.several', { n: design.movableGroup().length }));
    }
  });

  // ---- keys ----
  window.addEventListener('keydown', (e) => {
    if (e.isComposing || document.querySelector('dialog[open]')) return;
    const command = e.ctrlKey || e.metaKey;
    const inField = isFormControl(e.target);

    // The zoom, wherever the keyboard is: the browser's own would zoom the whole page.
    if (command && !e.altKey && ['Equal', 'NumpadAdd', 'Minus', 'NumpadSubtract', 'Digit0', 'Numpad0'].includes(e.code)) {
      e.preventDefault();
      if (e.code === 'Digit0' || e.code === 'Numpad0') {
        if (e.shiftKey) face.fit();
        else face.setZoom(1);
      } else {
        face.stepZoom(e.code === 'Equal' || e.code === 'NumpadAdd' ? 1 : -1);
      }
      return;
    }
    if (inField && isTextEntry(e.target)) return;

    if (e.altKey && e.shiftKey && !command && ALIGN_KEYS[e.code]) {
      e.preventDefault();
      run(ALIGN_KEYS[e.code]);
      return;
    }
    if (command && !e.altKey && ORDER_KEYS[e.code]) {
      e.preventDefault();
      run(ORDER_KEYS[e.code][e.shiftKey ? 1 : 0]);
      return;
    }
    if (command && !e.altKey && !e.shiftKey && e.code === 'KeyA') {
      e.preventDefault();
      design.selectGroup(design.items().filter(Design.movable), design.selection);
      return;
    }
    if (command && !e.altKey && !e.shiftKey && e.code === 'KeyD') {
      e.preventDefault();
      if (!e.repeat) design.add();
      return;
    }
    if (command || e.altKey || inField) return;
    if (e.key === 'Escape' && design.group.length && design.selection !== 'main') {
      e.preventDefault();
      design.select('main');
      return;
    }
    // Tab walks the face's items while the face has the keyboard, and leaves it past either end.
    if (e.key === 'Tab' && e.target === face.root) {
      const items = design.items().filter(Design.movable);
      const at = items.indexOf(design.selection);
      const next = e.shiftKey ? (at < 0 ? items.length - 1 : at - 1) : at + 1;
      if (next >= 0 && next < items.length) {
        e.preventDefault();
        design.select(items[next]);
        status(t('keys.reached', { name: items[next] === 'exit' ? t('keys.exit') : t('keys.button', { n: design.itemData(items[next]).number }) }));
      }
      return;
    }
    if (e.code === 'KeyS' && !e.shiftKey) {
      e.preventDefault();
      snapToggle.checked = !snapToggle.checked;
      face.setSnapping(snapToggle.checked);
      status(t(snapToggle.checked ? 'snap.on' : 'snap.off'));
      return;
    }
    if (e.code === 'KeyG' && !e.shiftKey) {
      e.preventDefault();
      gridToggle.checked = !gridToggle.checked;
      showGrid();
      status(t(gridToggle.checked ? 'grid.on' : 'grid.off', { n: face.grid }));
    }
  }, true);

  showBar();
  return arranger;
}
