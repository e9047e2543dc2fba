// What the pickers offer: the disc's pictures with their sizes and thumbnails, and Add to disc,
// which brings a file or a folder of the author's computer into the disc under a name they see
// (and may change) before anything is written. The browser hands the page the file itself; the
// designer never reads a path the page names.

import { api, ApiError } from './api.js';
import { showBytes } from './counters.js';
import { t } from './i18n.js';

const $ = (id) => document.getElementById(id);

// ---- pictures ---------------------------------------------------------------------------------

// The disc's pictures, each { file, width, height, version }, and their thumbnails by version:
// a picker opened again shows them at once, and a picture changed on disk is fetched anew.
export class PictureCatalog {
  constructor() {
    this.pictures = [];
    this.byName = new Map();  // lower-cased file -> picture: a disc may have thousands
    this.generation = 0;  // counts the readings of the list, for views that redraw when it changes
    this.thumbnails = new Map();  // `${file}\n${version}` -> Promise of { url, loads }
  }

  async load() {
    const answer = await api.pictures();
    this.pictures = answer.pictures;
    this.byName = new Map(this.pictures.map((p) => [p.file.toLowerCase(), p]));
    this.generation += 1;
    const wanted = new Set(this.pictures.map((p) => `${p.file}\n${p.version}`));
    for (const [key, promise] of this.thumbnails) {
      if (!wanted.has(key)) {
        this.thumbnails.delete(key);
        promise.then((thumb) => thumb && URL.revokeObjectURL(thumb.url));
      }
    }
  }

  find(file) {
    return this.byName.get(String(file || '').toLowerCase()) || null;
  }

  thumbnail(picture) {
    const key = `${picture.file}\n${picture.version}`;
    if (!this.thumbnails.has(key)) {
      this.thumbnails.set(key, api.thumbnail(picture.file, picture.version)
        .then(({ blob, loads }) => ({ url: URL.createObjectURL(blob), loads }))
        .catch(() => null));
    }
    return this.thumbnails.get(key);
  }
}

export function sizeText(picture) {
  return picture && picture.width > 0 ? t('picker.size', { w: picture.width, h: picture.height }) : t('picker.no-size');
}

// Pictures of the background's size are the face's; the rest are buttons'. Without a
// background, a picture as large as a small face (640 x 400) counts as one.
export function isFaceSized(picture, background) {
  if (!picture || picture.width <= 0) return false;
  if (background && background.width > 0) return picture.width === background.width && picture.height === background.height;
  return picture.width >= 640 && picture.height >= 400;
}

// ---- Add to disc ------------------------------------------------------------------------------

function formatBytes(bytes) {
  if (bytes < 1024) return t('add.bytes', { n: bytes });
  if (bytes < 1024 * 1024) return t('add.kib', { n: (bytes / 1024).toFixed(0) });
  if (bytes < 1024 * 1024 * 1024) return t('add.mib', { n: (bytes / (1024 * 1024)).toFixed(1) });
  return t('add.gib', { n: (bytes / (1024 * 1024 * 1024)).toFixed(2) });
}


export function installAddToDisc(design, panel) {
  const dialog = $('add-dialog');
  const name = $('add-name');
  const fileInput = $('add-file');
  const folderInput = $('add-folder');
  const summary = $('add-summary');
  const error = $('add-error');
  const replaceRow = $('add-replace-row');
  const replace = $('add-replace');
  const statusLine = $('add-status');
  const write = $('add-write');
  const counter = $('add-name-counter');
  let chosen = null;  // { files: [File], folder: bool }
  let target = null;  // { item, field }: the field the added file becomes the value of
  let busy = false;

  const say = (node, text) => {
    node.textContent = text || '';
    node.hidden = !text;
  };

  // Each file's name on the disc: the name typed, and for a folder the path inside it.
  function plannedNames() {
    const base = name.value.trim().replace(/[\\/]+$/, '');
    if (!chosen) return [];
    if (!chosen.folder) return [{ file: chosen.files[0], name: base }];
    return chosen.files.map((file) => {
      const inside = file.webkitRelativePath.split('/').slice(1).join('/');
      return { file, name: `${base}/${inside}` };
    });
  }

  // The folder's own value, from that of a file in it: as many names as the folder name typed.
  function folderValue(fileValue) {
    const depth = name.value.trim().replace(/[\\/]+$/, '').split(/[\\/]/).length;
    return `${fileValue.split('\\').slice(0, depth).join('\\')}\\`;
  }

  function count() {
    showBytes(counter, name.value.trim());
  }

  // Asks the designer what each name becomes: refusals before a byte is sent, and files of the
  // same name, which are replaced only when the author ticks the box.
  let asking = 0;
  async function check() {
    const asked = ++asking;
    count();
    say(error, '');
    write.disabled = true;
    const planned = plannedNames();
    if (!planned.length || !name.value.trim()) {
      replaceRow.hidden = true;
      return;
    }
    let existing = 0;
    let value = '';
    try {
      for (const p of planned) {
        const answer = await api.added(p.name);
        if (asked !== asking) return;
        if (answer.exists) existing += 1;
        if (!value) value = answer.value;
      }
    } catch (e) {
      if (asked !== asking) return;
      if (!(e instanceof ApiError)) throw e;
      say(error, e.message);
      replaceRow.hidden = true;
      return;
    }
    replaceRow.hidden = existing === 0;
    if (!existing) replace.checked = false;
    $('add-replace-text').textContent = chosen.folder ? t('add.replace.some', { n: existing }) : t('add.replace.one');
    const total = planned.reduce((sum, p) => sum + p.file.size, 0);
    summary.textContent = chosen.folder
      ? t('add.summary.folder', { n: planned.length, size: formatBytes(total), name: folderValue(value) })
      : t('add.summary.file', { size: formatBytes(total), name: value });
    write.disabled = existing > 0 && !replace.checked;
  }

  function take(files, folder) {
    if (!files.length) {
      // A folder with no files in it: nothing would be written.
      if (folder) say(error, t('add.empty-folder'));
      return;
    }
    chosen = { files: [...files], folder };
    name.value = folder ? files[0].webkitRelativePath.split('/')[0] : files[0].name;
    statusLine.textContent = '';
    check();
    name.focus();
  }

  $('add-pick-file').addEventListener('click', () => fileInput.click());
  $('add-pick-folder').addEventListener('click', () => folderInput.click());
  fileInput.addEventListener('change', () => take(fileInput.files, false));
  folderInput.addEventListener('change', () => take(folderInput.files, true));
  name.addEventListener('input', () => check());
  replace.addEventListener('change', () => {
    write.disabled = !replace.checked && !replaceRow.hidden;
  });
  $('add-close').addEventListener('click', () => dialog.close());
  dialog.addEventListener('cancel', (e) => {
    if (busy) e.preventDefault();
  });

  $('add-form').addEventListener('submit', async (e) => {
    e.preventDefault();
    if (busy || write.disabled) return;
    busy = true;
    write.disabled = true;
    // Closed half-way, the rest would still be sent, unseen: the form stays until it is done.
    $('add-close').disabled = true;
    say(error, '');
    const planned = plannedNames();
    const progress = $('add-progress');
    progress.max = planned.length;
    progress.value = 0;
    progress.hidden = planned.length < 2;
    let first = null;
    try {
      for (const [index, p] of planned.entries()) {
        statusLine.textContent = t('add.writing', { n: index + 1, count: planned.length, name: p.name });
        const answer = await api.addFile(p.name, p.file, replace.checked);
        if (!first) first = answer.value;
        progress.value = index + 1;
      }
    } catch (err) {
      busy = false;
      write.disabled = false;
      $('add-close').disabled = false;
      if (!(err instanceof ApiError)) throw err;
      say(error, err.message);
      statusLine.textContent = '';
      return;
    }
    busy = false;
    $('add-close').disabled = false;
    // A folder is what its button opens; its files came in with it.
    const value = chosen.folder ? folderValue(first) : first;
    statusLine.textContent = t('add.done', { name: value });
    dialog.close();
    await panel.loadFiles();
    // Said once the field holds it, so that its own "changed" does not take the line.
    if (target) await design.set(target.item, target.field, value);
    design.emit('added-to-disc', { name: value });
  });

  // Opened from a field's "Add to disc…": what is added becomes that field's value.
  panel.openAddToDisc = (item, field) => {
    target = { item, field };
    chosen = null;
    fileInput.value = '';
    folderInput.value = '';
    name.value = '';
    replace.checked = false;
    replaceRow.hidden = true;
    summary.textContent = '';
    statusLine.textContent = '';
    $('add-progress').hidden = true;
    say(error, '');
    count();
    write.disabled = true;
    dialog.showModal();
    $('add-pick-file').focus();
  };
}
