// The list of the disc's items: the background, the exit button and every button, so that an
// item too small to grab on the face, or without a picture, can still be chosen.

export class ItemList {
  constructor(design, list) {
    this.design = design;
    this.list = list;
    this.rows = new Map();
    this.signature = null;
    design.addEventListener('state', () => this.render());
    design.addEventListener('selection', () => this.showSelection(true));
    list.addEventListener('click', (e) => {
      const row = e.target.closest('[data-item]');
      if (row) design.select(row.dataset.item);
    });
  }

  describe(item) {
    const data = this.design.itemData(item);
    if (item === 'main') return { name: 'Background', detail: data.background || 'no picture' };
    if (item === 'exit') return { name: 'Exit button', detail: data.tooltip || '' };
    return { name: `Button ${data.number}`, detail: data.tooltip || data.target || '' };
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
      this.selectedRow = null;
      const rows = described.map(({ item, name, detail, flagged: bad }) => {
        const row = document.createElement('li');
        row.dataset.item = item;
        row.setAttribute('role', 'option');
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
          mark.title = 'Has findings';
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

  showSelection(scroll) {
    const row = this.rows.get(this.design.selection) || null;
    if (this.selectedRow && this.selectedRow !== row) {
      this.selectedRow.classList.remove('selected');
      this.selectedRow.setAttribute('aria-selected', 'false');
    }
    this.selectedRow = row;
    if (!row) return;
    row.classList.add('selected');
    row.setAttribute('aria-selected', 'true');
    if (scroll) row.scrollIntoView({ block: 'nearest' });
  }
}
