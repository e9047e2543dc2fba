// The list of the disc's items: the background, the exit button and every button, so that an
// item too small to grab on the face, or without a picture, can still be chosen. Ctrl+click adds
// an item to the selection, Shift+click the run from the last one chosen; the arrow keys walk
// the list (with Shift, widening the selection) when it has the keyboard.

import { Design } from './design.js';
import { t } from './i18n.js';

export class ItemList {
  constructor(design, list) {
    this.design = design;
    this.list = list;
    this.rows = new Map();
    this.signature = null;
    design.addEventListener('state', () => this.render());
    design.addEventListener('selection', () => this.showSelection(true));
    list.tabIndex = 0;
    list.setAttribute('aria-multiselectable', 'true');
    list.addEventListener('click', (e) => {
      const row = e.target.closest('[data-item]');
      if (!row) return;
      const item = row.dataset.item;
      if (e.shiftKey) this.selectRun(item);
      else if (e.ctrlKey || e.metaKey) design.toggle(item);
      else design.select(item);
    });
    list.addEventListener('keydown', (e) => this.key(e));
  }

  // From the primary item to `item`, as the list shows them.
  selectRun(item) {
    const items = this.design.items().filter(Design.movable);
    const from = items.indexOf(this.design.selection);
    const to = items.indexOf(item);
    if (from < 0 || to < 0) {
      this.design.select(item);
      return;
    }
    const run = from <= to ? items.slice(from, to + 1) : items.slice(to, from + 1).reverse();
    this.design.selectGroup(run, item);
  }

  key(e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    const items = this.design.items();
    const at = items.indexOf(this.design.selection);
    const moves = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: items.length - 1 };
    if (!(e.key in moves)) return;
    e.preventDefault();
    const next = items[Math.max(0, Math.min(items.length - 1, moves[e.key]))];
    if (!next) return;
    if (e.shiftKey && Design.movable(next) && Design.movable(this.design.selection)) {
      // Widening: the item joins; walking back over a chosen one lets go of the one left.
      const group = this.design.movableGroup();
      if (group.includes(next)) this.design.selectGroup(group.filter((i) => i !== this.design.selection), next);
      else this.design.selectGroup([...group, next], next);
    } else {
      this.design.select(next);
    }
  }

  describe(item) {
    const data = this.design.itemData(item);
    if (item === 'main') return { name: t('item.background.title'), detail: data.background || t('items.no-picture') };
    if (item === 'exit') return { name: t('item.exit.title'), detail: data.tooltip || '' };
    return { name: t('item.button', { n: data.number }), detail: data.tooltip || data.target || '' };
  }

  render() {
    const design = this.design;
    const items = design.items();
    const flagged = design.itemsWithFindings;
    const described = items.map((item) => ({ item, ...this.describe(item), flagged: flagged.has(item) }));
    const signature = JSON.stringify(described);
    if (signature !== this.signature) {
      this.signature = signature;
      this.rows.clear();
      this.selectedRows = [];
      const rows = described.map(({ item, name, detail, flagged: bad }) => {
        const row = document.createElement('li');
        row.dataset.item = item;
        row.id = `item-${item}`;
        row.setAttribute('role', 'option');
        row.setAttribute('aria-selected', 'false');
        row.className = `item ${item === 'main' ? 'kind-main' : item === 'exit' ? 'kind-exit' : 'kind-button'}`;
        const nameEl = document.createElement('span');
        nameEl.className = 'item-name';
        nameEl.textContent = name;
        const detailEl = document.createElement('span');
        detailEl.className = 'item-detail';
        detailEl.textContent = detail;
        row.append(nameEl, detailEl);
        if (bad) {
          const mark = document.createElement('span');
          mark.className = 'item-flag';
          mark.title = t('findings.has-errors');
          mark.textContent = '!';
          row.append(mark);
        }
        this.rows.set(item, row);
        return row;
      });
      this.list.replaceChildren(...rows);
    }
    this.showSelection(false);
  }

  // Only the rows whose selection changed are touched: a disc may have a thousand.
  showSelection(scroll) {
    const wanted = new Set(this.design.group);
    for (const row of this.selectedRows || []) {
      if (!wanted.has(row.dataset.item)) {
        row.classList.remove('selected');
        row.setAttribute('aria-selected', 'false');
      }
    }
    this.selectedRows = [];
    for (const item of wanted) {
      const row = this.rows.get(item);
      if (!row) continue;
      row.classList.add('selected');
      row.setAttribute('aria-selected', 'true');
      this.selectedRows.push(row);
    }
    const primary = this.rows.get(this.design.selection);
    if (primary) {
      this.list.setAttribute('aria-activedescendant', primary.id);
      if (scroll) primary.scrollIntoView({ block: 'nearest' });
    }
  }
}
