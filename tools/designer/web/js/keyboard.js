// The page's keys. Save works from anywhere, a field being typed in included; undo and redo
// belong to a text field while it has the keyboard (its own typing is undone first), and to
// the design everywhere else; the arrows move the selected item unless a field has them.

import { Design, newMergeKey } from './design.js';
import { isFormControl, isTextEntry } from './fields.js';

const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

// Nudges of one selection in a quick run are one step of history, as a drag is: an author lining
// a row of buttons up with twenty presses undoes them with one Ctrl+Z. A pause, or another
// selection, begins a new step; so does any other change in between, which the designer does not
// merge across.
const NUDGE_RUN_MS = 1000;

export function installKeys(design, { toggleHover }) {
  let nudges = null;  // { items, merge, at } of the run of nudges going on

  window.addEventListener('keydown', (e) => {
    const command = e.ctrlKey || e.metaKey;
    const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;

    if (command && !e.altKey && key === 's') {
      e.preventDefault();
      if (!e.repeat) design.save();
      return;
    }
    if (command && !e.altKey && (key === 'z' || key === 'y')) {
      if (isTextEntry(e.target)) return;
      e.preventDefault();
      if (key === 'y' || e.shiftKey) design.redo();
      else design.undo();
      return;
    }
    if (command || e.altKey || isFormControl(e.target) || e.isComposing) return;
    // The list of items has the arrows for choosing among them.
    if (e.target.closest && e.target.closest('#items')) return;

    const arrow = ARROWS[e.key];
    const group = design.movableGroup();
    if (arrow && group.length) {
      e.preventDefault();
      const step = e.shiftKey ? 10 : 1;
      const now = Date.now();
      const items = group.join(' ');
      if (!nudges || nudges.items !== items || now - nudges.at > NUDGE_RUN_MS) {
        nudges = { items, merge: newMergeKey('keys') };
      }
      nudges.at = now;
      design.moveGroupBy(arrow[0] * step, arrow[1] * step, nudges.merge);
      return;
    }
    if (e.key === 'Delete' && design.selectedButtons().length) {
      e.preventDefault();
      design.remove();
      return;
    }
    if (key === 'h' && !e.shiftKey) {
      e.preventDefault();
      toggleHover();
    }
  }, true);

}
