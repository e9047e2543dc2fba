// The page's keys. Save works from anywhere, a field being typed in included; undo and redo
// belong to a text field while it has the keyboard (its own typing is undone first), and to
// the design everywhere else; the arrows move the selected item unless a field has them.

import { Design, newMergeKey } from './design.js';
import { isFormControl, isTextEntry } from './fields.js';

const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

export function installKeys(design, { toggleHover }) {
  let heldMerge = null;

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

    const arrow = ARROWS[e.key];
    if (arrow && Design.movable(design.selection)) {
      e.preventDefault();
      const step = e.shiftKey ? 10 : 1;
      // A held key's repeats are one step of history; each new press is its own.
      if (!e.repeat || !heldMerge) heldMerge = newMergeKey('keys');
      design.moveBy(design.selection, arrow[0] * step, arrow[1] * step, heldMerge);
      return;
    }
    if (e.key === 'Delete' && Design.isButton(design.selection)) {
      e.preventDefault();
      design.remove();
      return;
    }
    if (key === 'h' && !e.shiftKey) {
      e.preventDefault();
      toggleHover();
    }
  }, true);

  window.addEventListener('keyup', (e) => {
    if (ARROWS[e.key]) heldMerge = null;
  }, true);
}
