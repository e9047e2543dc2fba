// Starts the page: the model, its views, the toolbar and the keys.

import { api } from './api.js';
import { installBackground } from './background.js';
import { Design } from './design.js';
import { installImage, installNewDisc } from './disc.js';
import { installEditor } from './editor.js';
import { Face } from './face.js';
import { installFindingMarks } from './finding_marks.js';
import { FindingList } from './findings.js';
import { language, languageTag, setLanguage, t, translatePage } from './i18n.js';
import { ItemList } from './items.js';
import { installKeys } from './keyboard.js';
import { Panel } from './panel.js';
import { installAddToDisc } from './pickers.js';
import { installTextButton } from './text_button.js';
import { showWelcome } from './welcome.js';

const $ = (id) => document.getElementById(id);

translatePage();

const design = new Design();
const face = new Face(design, $('face'));
const panel = new Panel(design, $('inspector'), $('inspector-title'));
new ItemList(design, $('items'));
new FindingList(design, $('findings'), $('findings-count'));
installFindingMarks(design, $('items'), $('face'));
installNewDisc(design);
installImage(design);
installTextButton(design);
installBackground(design);
installAddToDisc(design, panel);

// The switch names the other language, in that language, so that an author who cannot read
// the page's present one still finds it.
{
  const other = language() === 'zh' ? 'en' : 'zh';
  const button = $('language');
  button.textContent = t(`language.${other}`);
  button.lang = other === 'zh' ? 'zh-CN' : 'en';
  button.title = t('language.switch');
  button.setAttribute('aria-label', `${t('language.switch')}: ${t(`language.${other}`)}`);
  button.addEventListener('click', () => switchLanguage(other));
}

// The page is read again in the other language. What it shows lives in the designer, unsaved
// changes and their history too, so nothing is lost: the field being typed in is applied, the
// changes on their way are let arrive, and the browser is not asked to warn of leaving.
let switchingLanguage = false;
async function switchLanguage(lang) {
  panel.commitFocused();
  await design.idle();
  switchingLanguage = true;
  setLanguage(lang);
}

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

// The status line: what is true now, or what the last action did, with the way to take it back
// as a button of its own when there is one.
function status(text, action = null) {
  $('status').textContent = text;
  delete $('status').dataset.invites;
  const button = $('status-action');
  button.hidden = !action;
  button.textContent = action ? action.label : '';
  button.onclick = action ? () => { status(''); action.run(); } : null;
}
// The page's invitation, which holds only until the author does what it asks.
function ready() {
  status(t('status.ready'));
  $('status').dataset.invites = 'selection';
}
const undoAction = () => ({ label: t('status.undo'), run: () => design.undo() });

function clock() {
  return new Date().toLocaleTimeString(languageTag(), { hour: '2-digit', minute: '2-digit', second: '2-digit' });
}

design.addEventListener('problem', (e) => banner.show(e.detail.message));
design.addEventListener('conflict', () => banner.show(t('banner.conflict'), { label: t('banner.reload'), run: () => design.reload() }));
design.addEventListener('saved', () => {
  banner.hide();
  status(t('status.saved', { time: clock() }));
});
design.addEventListener('reloaded', () => {
  banner.hide();
  status(t('status.reloaded', { time: clock() }));
  panel.loadFiles();
});
// The status line says what the last change did, so that a hint from before (a new disc's
// "choose its background first") never outlives what it asked for, and Delete and Undo, which ask
// nothing, say what they did and offer to take it back.
function itemName(item) {
  if (item === 'main') return t('item.background');
  if (item === 'exit') return t('item.exit');
  const match = /^button(\d+)$/.exec(item);
  return match ? t('item.button', { n: match[1] }) : item;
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
      status(t('status.added', { n: count }), undoAction());
      break;
    case 'delete': {
      // The answer comes before the selection moves on: it still names the button deleted.
      const gone = /^button(\d+)$/.exec(design.selection);
      status(gone ? t('status.deleted', { n: gone[1] }) : t('status.deleted.some'), undoAction());
      break;
    }
    case 'undo':
      status(before !== null && before !== count ? t('status.undone.count', { n: count }) : t('status.undone'),
        state.canRedo ? { label: t('status.redo'), run: () => design.redo() } : null);
      break;
    case 'redo':
      status(t('status.redone'), state.canUndo ? undoAction() : null);
      break;
    case 'move':
      status(t('status.moved', { item: itemName(design.selection) }), undoAction());
      break;
    case 'set':
      status(t('status.changed'), undoAction());
      break;
    case 'import':
      break;
    default:
  }
  // What the status line asked for is done: a background chosen on a new disc.
  if (state.main.background && $('status').dataset.waits === 'background') {
    delete $('status').dataset.waits;
    if (e.detail.reason === 'refresh' || e.detail.reason === 'load') ready();
  }
});
design.addEventListener('imported', (e) => {
  const { item, field } = e.detail;
  const what = t(`field.${field}`);
  status(item === 'main' ? t('status.imported', { what }) : t('status.imported.of', { what, item: itemName(item) }), undoAction());
});

design.addEventListener('added-to-disc', (e) => status(t('status.added-to-disc', { name: e.detail.name }), undoAction()));

design.addEventListener('field-error', (e) => {
  if (e.detail.message) status(t('status.refused', { message: e.detail.message }));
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
    status(t('status.tried', { time: clock() }));
    if (tried.unsaved) banner.show(t('banner.tried-unsaved'));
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
  $('add').title = Design.isButton(design.selection) ? t('toolbar.add.copy') : t('toolbar.add.title');
  document.title = `${state.dirty ? '• ' : ''}${state.disc || t('title.disc')} — ${t('app.name')}`;
  // For the page's tests: the revision shown and whether requests are on their way.
  document.body.dataset.revision = String(state.revision);
  document.body.dataset.busy = String(design.busy || design.queue.length > 0);
  document.body.classList.toggle('dirty', dirty);
}

function encodingName(encoding) {
  const known = ['cp936', 'utf-8-bom', 'utf-16le-bom', 'utf-16be-bom'];
  return known.includes(encoding) ? t(`encoding.${encoding}`) : encoding || '';
}

design.addEventListener('state', renderChrome);
design.addEventListener('selection', renderChrome);
// "Select a button" is no longer true once one is selected.
design.addEventListener('selection', () => {
  if ($('status').dataset.invites === 'selection' && Design.isButton(design.selection)) status('');
});
design.addEventListener('pending', renderChrome);

// ---- leaving, coming back ---------------------------------------------------------------------

window.addEventListener('beforeunload', (e) => {
  if (!design.dirty || switchingLanguage) return;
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
installEditor(design, face);

// ---- unsaved changes from before --------------------------------------------------------------

// "14:02" for today, else with its date: when the author last changed the disc.
function whenText(ms) {
  const then = new Date(ms);
  const locale = languageTag();
  const time = then.toLocaleTimeString(locale, { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });
  if (then.toDateString() === new Date().toDateString()) return time;
  return `${then.toLocaleDateString(locale, { year: 'numeric', month: 'short', day: 'numeric' })} ${time}`;
}

// Asked before anything else is done with the disc: the server takes no change until then.
function offerJournal(journal) {
  const dialog = $('journal-dialog');
  $('journal-question').textContent = t(journal.changes === 1 ? 'journal.question.one' : 'journal.question',
    { n: journal.changes, when: whenText(journal.time) });
  $('journal-changed').hidden = !journal.configChanged;
  $('journal-drop').textContent = journal.configChanged ? t('journal.keep') : t('journal.drop');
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
  status(t('status.opening'));
  try {
    // The face and its outlines first; the pickers' lists of files when they come.
    lastFiles = Date.now();
    const files = panel.loadFiles();
    await design.load();
    await files;
    if (design.welcome) {
      showWelcome(design.welcome);
      status(t('status.no-disc'));
    } else if (design.state && design.state.journal) {
      const restored = await offerJournal(design.state.journal);
      status(restored ? t('status.restored') : t('status.dropped'));
    } else if (design.state && !design.state.main.background) {
      // A new disc: nothing shows until it has a background, so that is the first thing asked.
      design.select('main', 'background');
      status(t('status.new-disc'));
      $('status').dataset.waits = 'background';
    } else {
      ready();
    }
  } catch (error) {
    banner.show(error.message);
    status('');
  }
  document.body.dataset.ready = 'true';
}

start();
