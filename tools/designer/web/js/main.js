// Starts the page: the model, its views, the toolbar and the keys.

import { api } from './api.js';
import { installBackground } from './background.js';
import { Design } from './design.js';
import { installImage, installNewDisc } from './disc.js';
import { Face } from './face.js';
import { FindingList } from './findings.js';
import { translatePage } from './i18n.js';
import { ItemList } from './items.js';
import { installKeys } from './keyboard.js';
import { Panel } from './panel.js';
import { installTextButton } from './text_button.js';
import { showWelcome } from './welcome.js';

const $ = (id) => document.getElementById(id);

translatePage();

const design = new Design();
const face = new Face(design, $('face'));
const panel = new Panel(design, $('inspector'), $('inspector-title'));
new ItemList(design, $('items'));
new FindingList(design, $('findings'), $('findings-count'));
installNewDisc(design);
installImage(design);
installTextButton(design);
installBackground(design);

// ---- messages ---------------------------------------------------------------------------------

const banner = {
  show(text, action = null) {
    $('banner-text').textContent = text;
    const button = $('banner-action');
    button.hidden = !action;
    button.textContent = action ? action.label : '';
    button.onclick = action ? action.run : null;
    $('banner').hidden = false;
    $('banner').classList.toggle('conflict', Boolean(action));
  },
  hide() {
    $('banner').hidden = true;
  },
};
$('banner-close').addEventListener('click', () => banner.hide());

function status(text) {
  $('status').textContent = text;
}

function clock() {
  return new Date().toLocaleTimeString([], { hour: '2-digit', minute: '2-digit', second: '2-digit' });
}

design.addEventListener('problem', (e) => banner.show(e.detail.message));
design.addEventListener('conflict', () => banner.show(
  'Config.ini changed on disk since it was opened, so it was not saved. Reload it to continue from what is on disk (changes made here since the last save are dropped).',
  { label: 'Reload from disk', run: () => design.reload() },
));
design.addEventListener('saved', () => {
  banner.hide();
  status(`Saved Config.ini at ${clock()}.`);
});
design.addEventListener('reloaded', () => {
  banner.hide();
  status(`Reloaded Config.ini from disk at ${clock()}.`);
  panel.loadFiles();
});
// The status line says what the last change did, so that a hint from before (a new disc's
// "choose its background first") never outlives what it asked for, and Delete and Undo, which ask
// nothing, say what they did and how to take it back.
const FIELD_NAMES = { background: 'background picture', normal: 'picture', hover: 'hover picture', tooltip: 'tooltip',
  target: 'target', x: 'X', y: 'Y' };
function itemName(item) {
  if (item === 'main') return 'the background';
  if (item === 'exit') return 'the exit button';
  return item.replace(/^button(\d+)$/, 'Button $1');
}
let lastButtonCount = null;
design.addEventListener('state', (e) => {
  const state = design.state;
  if (!state) return;
  const count = state.buttons.length;
  const before = lastButtonCount;
  lastButtonCount = count;
  switch (e.detail.reason) {
    case 'add':
      status(`Added Button ${count}. Ctrl+Z takes it away.`);
      break;
    case 'delete':
      status(`Deleted a button; those after it moved up a number (${count} left). Ctrl+Z brings it back.`);
      break;
    case 'undo':
      status(before !== null && before !== count ? `Undid the last change (${count} buttons now). Ctrl+Y redoes it.`
        : 'Undid the last change. Ctrl+Y redoes it.');
      break;
    case 'redo':
      status('Redid the change.');
      break;
    case 'move':
      status(`Moved ${itemName(design.selection)}.`);
      break;
    case 'set':
      status('Changed. Ctrl+S saves the disc.');
      break;
    default:
  }
});
design.addEventListener('imported', (e) => {
  const { item, field } = e.detail;
  const what = FIELD_NAMES[field] || field;
  status(item === 'main' ? `Imported the ${what}.` : `Imported the ${what} of ${itemName(item)}.`);
});

design.addEventListener('field-error', (e) => {
  if (e.detail.message) status(`Not changed: ${e.detail.message}`);
});

// ---- toolbar ----------------------------------------------------------------------------------

function toggleHover() {
  $('hover-toggle').checked = !$('hover-toggle').checked;
  design.setShowHover($('hover-toggle').checked);
}

$('undo').addEventListener('click', () => design.undo());
$('redo').addEventListener('click', () => design.redo());
$('add').addEventListener('click', () => design.add());
$('delete').addEventListener('click', () => design.remove());
$('save').addEventListener('click', () => design.save());
$('zoom-in').addEventListener('click', () => face.stepZoom(1));
$('zoom-out').addEventListener('click', () => face.stepZoom(-1));
$('zoom-actual').addEventListener('click', () => face.setZoom(1));
$('zoom-fit').addEventListener('click', () => face.fit());
design.addEventListener('zoom', (e) => {
  $('zoom-actual').textContent = `${Math.round(e.detail.zoom * 100)}%`;
  $('zoom-fit').classList.toggle('on', e.detail.fitting);
});
// A face fitted to the window follows the window's size.
window.addEventListener('resize', () => {
  if (face.fitting) face.fit();
});
// The real launcher on the disc as saved: what is not saved is said, not silently left out.
$('try').addEventListener('click', async () => {
  try {
    const tried = await api.tryDisc();
    status(`Started the launcher on the disc as saved, in a window of its own (${clock()}).`);
    if (tried.unsaved) {
      banner.show('The launcher shows the disc as saved: the unsaved changes are not in it. Save (Ctrl+S), then Try again to see them.');
    }
  } catch (error) {
    banner.show(error.message);
  }
});
$('hover-toggle').addEventListener('change', () => design.setShowHover($('hover-toggle').checked));
$('pressed-toggle').addEventListener('change', () => design.setShowPressed($('pressed-toggle').checked));

function renderChrome() {
  const state = design.state;
  if (!state) return;
  const dirty = design.dirty;
  $('disc-name').textContent = state.disc ? `${state.disc} · Config.ini (${encodingName(state.encoding)})` : '';
  $('unsaved').hidden = !state.dirty;
  $('undo').disabled = !state.canUndo;
  $('redo').disabled = !state.canRedo;
  $('delete').disabled = !Design.isButton(design.selection);
  $('add').title = Design.isButton(design.selection)
    ? 'Add a button: a copy of the selected one' : 'Add a button';
  document.title = `${state.dirty ? '• ' : ''}${state.disc || 'Disc'} — Tallix Designer`;
  // For the page's tests: the revision shown and whether requests are on their way.
  document.body.dataset.revision = String(state.revision);
  document.body.dataset.busy = String(design.busy || design.queue.length > 0);
  document.body.classList.toggle('dirty', dirty);
}

function encodingName(encoding) {
  const names = {
    cp936: 'code page 936',
    'utf-8-bom': 'UTF-8 with byte-order mark',
    'utf-16le-bom': 'UTF-16 LE with byte-order mark',
    'utf-16be-bom': 'UTF-16 BE with byte-order mark',
  };
  return names[encoding] || encoding || '';
}

design.addEventListener('state', renderChrome);
design.addEventListener('selection', renderChrome);
design.addEventListener('pending', renderChrome);

// ---- leaving, coming back ---------------------------------------------------------------------

window.addEventListener('beforeunload', (e) => {
  if (!design.dirty) return;
  e.preventDefault();
  e.returnValue = '';
});

// Coming back from a file manager or an editor: the disc's pictures may be different now.
// Only after the page was left: the focus a page gets when it opens is no return.
let away = false;
let lastFiles = 0;
window.addEventListener('blur', () => { away = true; });
window.addEventListener('focus', () => {
  if (!away) return;
  away = false;
  lastFiles = Date.now();
  design.refresh();
  panel.loadFiles();
});
document.addEventListener('focusin', (e) => {
  if (e.target.tagName === 'SELECT' && Date.now() - lastFiles > 3000) {
    lastFiles = Date.now();
    panel.loadFiles();
  }
});

installKeys(design, { toggleHover });

// ---- unsaved changes from before --------------------------------------------------------------

// "14:02" for today, else with its date: when the author last changed the disc.
function whenText(ms) {
  const then = new Date(ms);
  const time = then.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });
  if (then.toDateString() === new Date().toDateString()) return time;
  return `${then.toLocaleDateString([], { year: 'numeric', month: 'short', day: 'numeric' })}, ${time}`;
}

// Asked before anything else is done with the disc: the server takes no change until then.
function offerJournal(journal) {
  const dialog = $('journal-dialog');
  const count = journal.changes === 1 ? '1 unsaved change' : `${journal.changes} unsaved changes`;
  $('journal-question').textContent = `Restore ${count} from ${whenText(journal.time)}?`;
  $('journal-changed').hidden = !journal.configChanged;
  $('journal-drop').textContent = journal.configChanged ? 'Keep the file' : 'Drop them';
  $('journal-error').hidden = true;
  return new Promise((resolve) => {
    const answer = async (restore) => {
      $('journal-restore').disabled = $('journal-drop').disabled = true;
      try {
        await design.resolveJournal(restore);
        dialog.close();
        resolve(restore);
      } catch (error) {
        $('journal-error').textContent = error.message;
        $('journal-error').hidden = false;
      } finally {
        $('journal-restore').disabled = $('journal-drop').disabled = false;
      }
    };
    $('journal-form').onsubmit = (e) => {
      e.preventDefault();
      answer(true);
    };
    $('journal-drop').onclick = () => answer(false);
    // Escape would leave the question unanswered, and the disc closed to changes.
    dialog.oncancel = (e) => e.preventDefault();
    dialog.showModal();
    $('journal-restore').focus();
  });
}

async function start() {
  status('Opening the disc…');
  try {
    // The face and its outlines first; the pickers' lists of files when they come.
    lastFiles = Date.now();
    const files = panel.loadFiles();
    await design.load();
    await files;
    if (design.welcome) {
      showWelcome(design.welcome);
      status('No disc is open.');
    } else if (design.state && design.state.journal) {
      const restored = await offerJournal(design.state.journal);
      status(restored ? `Restored the unsaved changes; save them with Ctrl+S.` : 'Dropped the unsaved changes.');
    } else if (design.state && !design.state.main.background) {
      // A new disc: nothing shows until it has a background, so that is the first thing asked.
      design.select('main', 'background');
      status('A new disc: choose or import its background picture first.');
    } else {
      status('Ready. Select a button on the face or in the list.');
    }
  } catch (error) {
    banner.show(error.message);
    status('');
  }
  document.body.dataset.ready = 'true';
}

start();
