// The side panel's properties of the selected item. A field sends its value when the author is
// done with it (Enter, leaving it, or saving), never on each key: a Chinese input method
// composes a word over several keys, and half a word is not a tooltip.

import { api } from './api.js';
import { countBytes } from './counters.js';
import { Design, fieldKey } from './design.js';
import { t } from './i18n.js';
import { isFaceSized, PictureCatalog, sizeText } from './pickers.js';

// Labels are keys of the word tables (field.*).
const FIELDS = {
  main: [{ field: 'background', kind: 'picture' }],
  exit: [
    { field: 'position', kind: 'position' },
    { field: 'tooltip', kind: 'text' },
    { field: 'normal', kind: 'picture' },
    { field: 'hover', kind: 'picture' },
  ],
  button: [
    { field: 'position', kind: 'position' },
    { field: 'tooltip', kind: 'text' },
    { field: 'target', kind: 'target' },
    { field: 'normal', kind: 'picture' },
    { field: 'hover', kind: 'picture' },
  ],
};

function kindOf(item) {
  return Design.isButton(item) ? 'button' : item;
}

function element(tag, props = {}, children = []) {
  const el = document.createElement(tag);
  for (const [key, value] of Object.entries(props)) {
    if (key === 'class') el.className = value;
    else if (key === 'text') el.textContent = value;
    else if (key in el) el[key] = value;
    else el.setAttribute(key, value);
  }
  for (const child of children) el.append(child);
  return el;
}

// One input bound to one field of one item. `server` is the value the server has; `committed`
// the text last handed on (it differs from `server` while a change is on its way, or after the
// server refused it).
class BoundInput {
  constructor(panel, item, field, input, { parse = (v) => ({ value: v }) } = {}) {
    this.panel = panel;
    this.item = item;
    this.field = field;
    this.input = input;
    this.parse = parse;
    this.server = '';
    this.committed = '';
    this.composing = false;
    input.dataset.field = field;
    input.addEventListener('compositionstart', () => { this.composing = true; });
    input.addEventListener('compositionend', () => { this.composing = false; });
    input.addEventListener('change', () => this.commit());
    input.addEventListener('keydown', (e) => {
      if (e.isComposing || e.keyCode === 229) return;
      if (e.key === 'Enter') {
        e.preventDefault();
        this.commit();
      } else if (e.key === 'Escape' && (input.value !== this.server || this.refused)) {
        // Back to what the file holds, the refusal forgotten.
        e.preventDefault();
        e.stopPropagation();
        this.committed = this.server;
        input.value = this.server;
        this.panel.showError(this.item, this.field, null);
      }
    });
  }

  get refused() {
    return this.panel.design.fieldErrors.has(fieldKey(this.item, this.field));
  }

  get editing() {
    return document.activeElement === this.input && this.input.value !== this.committed;
  }

  show(value) {
    // A picker's value depends on its list of files; the panel sets it with the list.
    if (this.input.tagName === 'SELECT') return;
    const text = value === undefined || value === null ? '' : String(value);
    this.server = text;
    // What the author is typing, or a value the server refused, stays until they are done with it.
    if (this.editing || this.refused) return;
    this.committed = text;
    if (this.input.value !== text) this.input.value = text;
  }

  commit() {
    if (this.composing) return;
    const text = this.input.value;
    // A refused value is sent again rather than taken as done: saving must not pass it by.
    if (text === this.committed && !this.refused) return;
    const parsed = this.parse(text);
    if (parsed.error) {
      this.panel.showError(this.item, this.field, parsed.error);
      return;
    }
    this.committed = text;
    this.panel.showError(this.item, this.field, null);
    this.send(parsed.value);
  }

  send(value) {
    this.panel.design.set(this.item, this.field, value);
  }
}

function parseCoordinate(text) {
  const trimmed = text.trim();
  if (!/^[+-]?\d+$/.test(trimmed)) return { error: t('field.whole-number') };
  return { value: Number.parseInt(trimmed, 10) };
}

export class Panel {
  constructor(design, form, title) {
    this.design = design;
    this.form = form;
    this.title = title;
    this.files = { bmp: [], all: [] };
    this.catalog = new PictureCatalog();
    this.galleries = [];
    this.bound = [];
    this.pickers = [];
    this.counters = [];
    this.errors = new Map();
    this.shownItem = null;
    this.shownKind = null;

    form.addEventListener('submit', (e) => e.preventDefault());
    design.addEventListener('state', () => this.render());
    design.addEventListener('selection', (e) => {
      this.render();
      if (e.detail.focusField) this.focusField(e.detail.focusField);
    });
    design.addEventListener('positions', () => this.showPosition());
    design.addEventListener('field-error', () => this.showErrors());
    design.addEventListener('before-save', () => this.commitFocused());
    // The new picture's file is one the lists do not have yet.
    design.addEventListener('imported', () => this.loadFiles());
  }

  async loadFiles() {
    try {
      const [bmp, all] = await Promise.all([api.files('bmp'), api.files('all'), this.catalog.load()]);
      this.files = { bmp: bmp.files, all: all.files };
      this.fillPickers();
    } catch (error) {
      this.design.problem(error);
    }
  }

  commitFocused() {
    const active = this.bound.find((b) => b.input === document.activeElement);
    if (active) active.commit();
  }

  render() {
    const design = this.design;
    if (!design.state) return;
    const item = design.selection;
    const kind = kindOf(item);
    if (item !== this.shownItem || kind !== this.shownKind) this.build(item, kind);
    this.title.textContent = this.titleOf(item);
    const data = design.itemData(item);
    for (const b of this.bound) {
      if (b.field !== 'x' && b.field !== 'y') b.show(data[b.field]);
    }
    this.showPosition();
    this.fillPickers();
    this.showErrors();
    for (const count of this.counters) count();
  }

  titleOf(item) {
    if (item === 'main') return t('item.background.title');
    if (item === 'exit') return t('item.exit.title');
    return t('item.button', { n: this.design.itemData(item).number });
  }

  build(item, kind) {
    this.shownItem = item;
    this.shownKind = kind;
    this.bound = [];
    this.pickers = [];
    this.counters = [];
    this.galleries = [];
    this.errors = new Map();
    this.size = null;
    const rows = FIELDS[kind].map((spec) => this.row(item, spec));
    this.form.replaceChildren(...rows);
  }

  row(item, spec) {
    const id = `field-${spec.field}`;
    if (spec.kind === 'position') {
      const x = element('input', { id: 'field-x', type: 'text', inputMode: 'numeric', spellcheck: false, class: 'number' });
      const y = element('input', { id: 'field-y', type: 'text', inputMode: 'numeric', spellcheck: false, class: 'number' });
      this.bound.push(new BoundInput(this, item, 'x', x, { parse: parseCoordinate }));
      this.bound.push(new BoundInput(this, item, 'y', y, { parse: parseCoordinate }));
      this.size = element('span', { class: 'size' });
      const errorX = this.errorSlot(item, 'x');
      const errorY = this.errorSlot(item, 'y');
      return element('div', { class: 'row position' }, [
        element('label', { htmlFor: 'field-x', text: t('field.x') }), x,
        element('label', { htmlFor: 'field-y', text: t('field.y') }), y,
        this.size, errorX, errorY,
      ]);
    }
    const labelText = t(`field.${spec.field}.label`);
    const label = element('label', { htmlFor: id, text: labelText });
    let control;
    let row = null;
    let addToDisc = null;
    if (spec.kind === 'picture') {
      const select = element('select', { id });
      const bound = new BoundInput(this, item, spec.field, select);
      this.bound.push(bound);
      this.pickers.push({ select, bound, kind: 'bmp' });
      const file = element('input', { type: 'file', class: 'import-file', accept: '.png,.jpg,.jpeg,.bmp,image/png,image/jpeg,image/bmp' });
      file.dataset.importFor = spec.field;
      file.tabIndex = -1;
      file.setAttribute('aria-hidden', 'true');
      file.addEventListener('change', () => {
        if (file.files.length) this.design.importPicture(item, spec.field, file.files[0]);
        file.value = '';
      });
      const pick = element('button', {
        type: 'button', class: 'import', text: t('picker.import'), title: t('picker.import.title'),
      });
      pick.setAttribute('aria-label', t('picker.import.label', { field: labelText }));
      pick.addEventListener('click', () => file.click());
      const gallery = this.gallery(item, spec.field, select, labelText);
      control = element('div', { class: 'picture-picker' }, [select, pick, file, gallery.element]);
      row = element('div', { class: 'row picture-drop' });
      row.dataset.dropFor = spec.field;
      const carriesFiles = (e) => e.dataTransfer && [...e.dataTransfer.types].includes('Files');
      row.addEventListener('dragover', (e) => {
        if (!carriesFiles(e)) return;
        e.preventDefault();
        e.dataTransfer.dropEffect = 'copy';
        row.classList.add('dropping');
      });
      row.addEventListener('dragleave', () => row.classList.remove('dropping'));
      row.addEventListener('drop', (e) => {
        row.classList.remove('dropping');
        if (!carriesFiles(e)) return;
        e.preventDefault();
        const dropped = e.dataTransfer.files[0];
        if (dropped) this.design.importPicture(item, spec.field, dropped);
      });
    } else if (spec.kind === 'target') {
      const input = element('input', { id, type: 'text', spellcheck: false, placeholder: t('picker.target.placeholder') });
      this.bound.push(new BoundInput(this, item, spec.field, input));
      const choose = element('select', { class: 'choose', title: t('picker.choose.title') });
      choose.setAttribute('aria-label', t('picker.choose.label'));
      const bound = this.bound[this.bound.length - 1];
      choose.addEventListener('change', () => {
        if (!choose.value) return;
        input.value = choose.value;
        choose.value = '';
        bound.commit();
      });
      this.pickers.push({ select: choose, bound, kind: 'all', chooser: true });
      addToDisc = element('button', { type: 'button', class: 'add-to-disc', text: t('picker.add'), title: t('picker.add.title') });
      addToDisc.addEventListener('click', () => this.openAddToDisc && this.openAddToDisc(item, spec.field));
      control = element('div', { class: 'with-picker' }, [input, choose]);
    } else {
      control = element('input', { id, type: 'text', spellcheck: false });
      if (spec.field === 'tooltip') control.lang = 'zh';
      this.bound.push(new BoundInput(this, item, spec.field, control));
    }
    const children = [label, control, this.errorSlot(item, spec.field)];
    if (spec.kind === 'text' || spec.kind === 'target') {
      // How much of the launcher's 98 bytes the text takes, as it is typed: the limit is said
      // before the value is applied, not after.
      const input = this.bound[this.bound.length - 1].input;
      const counter = element('p', { class: 'counter', id: `counter-${spec.field}` });
      counter.dataset.counterFor = spec.field;
      this.counters.push(countBytes(input, counter));
      children.push(counter);
    }
    if (addToDisc) children.push(addToDisc);
    if (row) {
      row.append(...children);
      return row;
    }
    return element('div', { class: 'row' }, children);
  }

  errorSlot(item, field) {
    const slot = element('p', { class: 'field-error', role: 'alert' });
    slot.hidden = true;
    slot.dataset.errorFor = field;
    this.errors.set(fieldKey(item, field), slot);
    return slot;
  }

  // A message beside the field, from the server or from the page's own reading of a number.
  showError(item, field, message) {
    const key = fieldKey(item, field);
    if (message) this.design.fieldErrors.set(key, message);
    else this.design.fieldErrors.delete(key);
    this.showErrors();
  }

  showErrors() {
    for (const [key, slot] of this.errors) {
      const message = this.design.fieldErrors.get(key);
      slot.hidden = !message;
      slot.textContent = message || '';
    }
    for (const b of this.bound) {
      const bad = this.design.fieldErrors.has(fieldKey(b.item, b.field));
      b.input.classList.toggle('invalid', bad);
      b.input.setAttribute('aria-invalid', String(bad));
    }
  }

  showPosition() {
    const item = this.shownItem;
    if (!item || !Design.movable(item) || !this.design.has(item)) return;
    const { x, y } = this.design.position(item);
    for (const b of this.bound) {
      if (b.field === 'x') b.show(x);
      if (b.field === 'y') b.show(y);
    }
    const data = this.design.itemData(item);
    if (this.size) {
      this.size.textContent = data.width > 0 ? t('picker.size', { w: data.width, h: data.height }) : t('field.no-picture');
    }
  }

  // What a picker offers of the disc's files: what a button would open leaves out the files that
  // make the menu itself (Config.ini, the pictures and their folder, the launchers); a button's
  // pictures leave out the background's.
  offered(picker) {
    const list = this.files[picker.kind] || [];
    if (picker.chooser) {
      const menu = new Set(['config.ini', 'config.ini.bak', 'tallix', 'tallix.exe', 'autorun.sh', 'autorun.inf']);
      // The pictures' folder: the one the background is in, when it is in one.
      const background = String((this.design.state && this.design.state.main.background) || '').toLowerCase();
      const folder = background.includes('\\') ? `${background.slice(0, background.indexOf('\\'))}\\` : null;
      return list.filter((f) => {
        const lower = f.toLowerCase();
        return !menu.has(lower) && !lower.endsWith('.bmp') && !(folder && lower.startsWith(folder));
      });
    }
    if (this.shownItem === 'main') return list;
    const background = String((this.design.state && this.design.state.main.background) || '').toLowerCase();
    return list.filter((f) => f.toLowerCase() !== background);
  }

  // The background's picture as the catalog has it, for telling the face's pictures by size.
  backgroundPicture() {
    return this.catalog.find(this.design.state && this.design.state.main.background);
  }

  // A picture field's options in two groups by size, the field's own kind first: the face's
  // pictures for the background, the buttons' for a button. Each says its size.
  pictureGroups(list) {
    const background = this.backgroundPicture();
    const face = [];
    const buttons = [];
    for (const file of list) {
      const picture = this.catalog.find(file);
      (isFaceSized(picture, background) ? face : buttons).push({ file, picture });
    }
    const group = (label, entries) => element('optgroup', { label }, entries.map(({ file, picture }) =>
      element('option', { value: file, text: `${file} · ${sizeText(picture)}` })));
    const groups = this.shownItem === 'main'
      ? [[t('picker.group.face'), face], [t('picker.group.other'), buttons]]
      : [[t('picker.group.buttons'), buttons], [t('picker.group.face-sized'), face]];
    return groups.filter(([, entries]) => entries.length).map(([label, entries]) => group(label, entries));
  }

  // Thumbnails of the pictures the field offers, shown on the author's word (a disc may have
  // thousands): a click on one takes it, as choosing it in the list does.
  gallery(item, field, select, labelText) {
    const details = element('details', { class: 'gallery' });
    const summary = element('summary', { text: t('picker.gallery') });
    const grid = element('div', { class: 'thumbs', role: 'group' });
    grid.setAttribute('aria-label', t('picker.gallery.label', { field: labelText }));
    details.append(summary, grid);
    // A thumbnail is asked for when its tile scrolls into view, not all of a large disc's at once.
    const shown = new IntersectionObserver((entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        shown.unobserve(entry.target);
        entry.target.load();
      }
    }, { root: grid, rootMargin: '64px' });
    const gallery = {
      element: details,
      fill: () => {
        if (!details.open) return;
        const picker = this.pickers.find((p) => p.select === select);
        const list = [...select.querySelectorAll('optgroup option')].map((o) => o.value);
        const current = select.value.toLowerCase();
        const tiles = list.map((file) => {
          const picture = this.catalog.find(file);
          const img = element('img', { alt: '', width: 48, height: 48, draggable: false });
          const tile = element('button', { type: 'button', class: 'thumb', title: file }, [
            element('span', { class: 'thumb-picture' }, [img]),
            element('span', { class: 'thumb-name', text: file.replace(/^.*\\/, '') }),
            element('span', { class: 'thumb-size', text: sizeText(picture) }),
          ]);
          tile.setAttribute('aria-pressed', String(file.toLowerCase() === current));
          tile.dataset.file = file;
          tile.load = () => {
            if (!picture) return;
            this.catalog.thumbnail(picture).then((thumb) => {
              // Gone from the disc since the list was read, or not a picture the launcher loads.
              if (thumb) img.src = thumb.url;
              if (!thumb || !thumb.loads) {
                tile.classList.add('broken');
                tile.querySelector('.thumb-size').textContent = t('picker.broken');
              }
            });
          };
          tile.addEventListener('click', () => {
            select.value = file;
            if (picker) picker.bound.commit();
          });
          return tile;
        });
        shown.disconnect();
        grid.replaceChildren(...tiles);
        for (const tile of tiles) shown.observe(tile);
      },
    };
    details.addEventListener('toggle', () => gallery.fill());
    this.galleries.push(gallery);
    return gallery;
  }

  // Pickers list the disc's files; a value the disc lacks is kept in the list, marked, so that
  // what the file says is always what is shown.
  fillPickers() {
    const data = this.design.itemData(this.shownItem);
    for (const picker of this.pickers) {
      const list = this.offered(picker);
      const current = picker.chooser ? '' : String(data[picker.bound.field] || '');
      const signature = JSON.stringify([list, current, picker.chooser ? 0 : this.catalog.generation]);
      if (picker.signature !== signature) {
        picker.signature = signature;
        const options = [];
        if (picker.chooser) {
          options.push(element('option', { value: '', text: t('picker.choose') }));
          for (const file of list) options.push(element('option', { value: file, text: file }));
        } else {
          options.push(element('option', { value: '', text: t('picker.none') }));
          const onDisc = (this.files[picker.kind] || []).some((f) => f.toLowerCase() === current.toLowerCase());
          const listed = list.some((f) => f.toLowerCase() === current.toLowerCase());
          if (current && !listed) {
            options.push(element('option', { value: current, text: onDisc ? current : t('picker.missing', { file: current }) }));
          }
          options.push(...this.pictureGroups(list));
        }
        picker.select.replaceChildren(...options);
      }
      if (picker.chooser) {
        picker.select.value = '';
        continue;
      }
      // The file's own spelling is what counts as unchanged; the list may spell it in other case.
      const match = list.find((f) => f.toLowerCase() === current.toLowerCase());
      picker.select.value = match || current;
      picker.bound.committed = picker.select.value;
    }
    for (const gallery of this.galleries) gallery.fill();
  }

  focusField(field) {
    const target = field === 'position' ? 'x' : field;
    const bound = this.bound.find((b) => b.field === target);
    if (bound) {
      bound.input.focus();
      if (bound.input.select && bound.input.tagName === 'INPUT') bound.input.select();
    }
  }
}
