// The fields of several selected items at once, in place of one item's: each shows the value
// the items share, or says that they differ; a value typed goes to every selected item that has
// the field, as one change. Its own form beside the single item's, so that neither needs the
// other's rules.

import { LAUNCHER_VALUE_BYTES, launcherBytes } from './counters.js';
import { Design, fieldKey } from './design.js';
import { t } from './i18n.js';

const FIELDS = [
  { field: 'x', label: 'group.x', number: true },
  { field: 'y', label: 'group.y', number: true },
  { field: 'tooltip', label: 'group.tooltip', counted: true },
  { field: 'target', label: 'group.target' },
  { field: 'normal', label: 'group.normal' },
  { field: 'hover', label: 'group.hover' },
];

function hasField(item, field) {
  return field !== 'target' || Design.isButton(item);
}

export class GroupFields {
  constructor(design, single, title) {
    this.design = design;
    this.single = single;
    this.title = title;
    this.form = document.createElement('form');
    this.form.className = 'inspector group-inspector';
    this.form.id = 'group-inspector';
    this.form.autocomplete = 'off';
    this.form.noValidate = true;
    this.form.hidden = true;
    this.form.addEventListener('submit', (e) => e.preventDefault());
    single.after(this.form);
    this.rows = FIELDS.map((spec) => this.row(spec));
    this.form.append(...this.rows.map((r) => r.el));
    for (const type of ['state', 'selection', 'positions']) design.addEventListener(type, () => this.render());
    design.addEventListener('field-error', () => this.showError());
    design.addEventListener('before-save', () => {
      const active = this.rows.find((r) => r.input === document.activeElement);
      if (active) this.commit(active);
    });
  }

  row(spec) {
    const id = `group-${spec.field}`;
    const label = document.createElement('label');
    label.htmlFor = id;
    label.textContent = t(spec.label);
    const input = document.createElement('input');
    input.id = id;
    input.type = 'text';
    input.spellcheck = false;
    input.dataset.field = spec.field;
    if (spec.number) {
      input.inputMode = 'numeric';
      input.className = 'number';
    }
    if (spec.field === 'tooltip') input.lang = 'zh';
    const error = document.createElement('p');
    error.className = 'field-error';
    error.setAttribute('role', 'alert');
    error.hidden = true;
    const el = document.createElement('div');
    el.className = 'row';
    el.append(label, input, error);
    const r = { spec, el, input, error, shown: '', mixed: false, composing: false };
    if (spec.counted) {
      r.counter = document.createElement('p');
      r.counter.className = 'counter';
      el.append(r.counter);
      input.addEventListener('input', () => this.count(r));
    }
    input.addEventListener('compositionstart', () => { r.composing = true; });
    input.addEventListener('compositionend', () => { r.composing = false; });
    input.addEventListener('change', () => this.commit(r));
    input.addEventListener('keydown', (e) => {
      if (e.isComposing || e.keyCode === 229) return;
      if (e.key === 'Enter') {
        e.preventDefault();
        this.commit(r);
      } else if (e.key === 'Escape' && input.value !== r.shown) {
        e.preventDefault();
        e.stopPropagation();
        input.value = r.shown;
        this.setError(r, null);
      }
    });
    return r;
  }

  count(r) {
    const bytes = launcherBytes(r.input.value);
    r.counter.textContent = r.mixed && !r.input.value ? '' : t('group.bytes', { n: bytes, most: LAUNCHER_VALUE_BYTES });
    r.counter.classList.toggle('over', bytes > LAUNCHER_VALUE_BYTES);
  }

  get items() {
    return this.design.movableGroup();
  }

  render() {
    const design = this.design;
    const several = Boolean(design.state) && design.group.length > 1;
    this.single.hidden = several;
    this.form.hidden = !several;
    if (!several) return;
    const items = this.items;
    this.title.textContent = t('group.title', { n: items.length });
    for (const r of this.rows) {
      const having = items.filter((i) => hasField(i, r.spec.field));
      r.el.hidden = having.length === 0;
      const values = having.map((i) => {
        if (r.spec.number) return String(design.position(i)[r.spec.field]);
        const v = design.itemData(i)[r.spec.field];
        return v === undefined || v === null ? '' : String(v);
      });
      r.mixed = new Set(values).size > 1;
      r.shown = r.mixed ? '' : (values[0] || '');
      r.input.placeholder = r.mixed ? t('group.mixed') : '';
      r.input.setAttribute('aria-description', r.mixed ? t('group.mixed.said') : '');
      // What the author is typing stays until they are done with it.
      const typing = document.activeElement === r.input && r.input.value !== r.committed;
      if (!typing) {
        r.input.value = r.shown;
        r.committed = r.shown;
      }
      if (r.counter) this.count(r);
    }
  }

  commit(r) {
    if (r.composing) return;
    const text = r.input.value;
    if (text === r.committed) return;
    // An empty field over values that differ is no value typed: it leaves them as they are.
    if (r.mixed && text === '') return;
    let value = text;
    if (r.spec.number) {
      const trimmed = text.trim();
      if (!/^[+-]?\d+$/.test(trimmed)) {
        this.setError(r, t('group.number'));
        return;
      }
      value = Number.parseInt(trimmed, 10);
    }
    this.setError(r, null);
    r.committed = text;
    const changes = this.items.filter((i) => hasField(i, r.spec.field))
      .map((item) => ({ op: 'set', item, field: r.spec.field, value }));
    this.design.batch(changes).then((done) => {
      if (done) this.design.emit('arranged', { message: t('group.changed', { n: changes.length }) });
    });
  }

  setError(r, message) {
    r.error.hidden = !message;
    r.error.textContent = message || '';
    r.input.classList.toggle('invalid', Boolean(message));
    r.input.setAttribute('aria-invalid', String(Boolean(message)));
  }

  // A refusal of one item's value is the value's: it is said beside the field they share.
  showError() {
    if (this.form.hidden) return;
    for (const r of this.rows) {
      const refused = this.items.map((i) => this.design.fieldErrors.get(fieldKey(i, r.spec.field))).find(Boolean);
      this.setError(r, refused || null);
    }
  }
}
