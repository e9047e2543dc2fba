// The page's one model of the disc being designed. The server holds the file, its history and
// the only drawing of the face; this object holds its latest answer, what the author has
// selected, and the queue of requests on their way. Every change goes through change(): it is
// sent, one at a time in the order made, and what comes back replaces the state.

import { api, ApiError } from './api.js';
import { t } from './i18n.js';

let mergeCounter = 0;
// A key shared by the changes of one gesture (a drag, a held arrow key): the server keeps
// them as one step of its history, so one undo takes the whole gesture back.
export function newMergeKey(gesture) {
  mergeCounter += 1;
  return `${gesture}-${Date.now().toString(36)}-${mergeCounter}`;
}

// The items a change moves (a move, or the moves of a batch).
function movedBy(change) {
  if (change.op === 'move') return [change.item];
  if (change.op === 'batch') return change.changes.filter((c) => c.op === 'move').map((c) => c.item);
  return [];
}

export function fieldKey(item, field) {
  return `${item}.${field}`;
}

export class Design extends EventTarget {
  constructor() {
    super();
    this.state = null;
    this.buttonsByItem = new Map();
    this.itemsWithFindings = new Set();
    this.selection = 'main';
    // Every item selected, the primary one (`selection`, whose fields the panel shows) among
    // them; several only when the author picked more than one.
    this.group = ['main'];
    this.showHover = false;
    this.showPressed = false;
    this.fieldErrors = new Map();
    // Where a moved item is shown before the server has answered for it: a drag follows the
    // pointer even though only one change is in flight at a time.
    this.positions = new Map();
    this.dragging = null;
    this.queue = [];
    this.busy = false;
  }

  emit(type, detail = {}) {
    this.dispatchEvent(new CustomEvent(type, { detail }));
  }

  // ---- reading the state -------------------------------------------------------------------

  get dirty() {
    return Boolean(this.state && this.state.dirty) || this.busy || this.queue.length > 0;
  }

  items() {
    if (!this.state) return [];
    return ['main', 'exit', ...this.state.buttons.map((b) => b.item)];
  }

  has(item) {
    return this.itemData(item) !== null;
  }

  itemData(item) {
    const s = this.state;
    if (!s) return null;
    if (item === 'main') return s.main;
    if (item === 'exit') return s.exit;
    return this.buttonsByItem.get(item) || null;
  }

  static isButton(item) {
    return /^button\d+$/.test(item);
  }

  static movable(item) {
    return item === 'exit' || Design.isButton(item);
  }

  position(item) {
    const local = this.positions.get(item);
    if (local) return local;
    const data = this.itemData(item);
    return data ? { x: data.x, y: data.y } : { x: 0, y: 0 };
  }

  // ---- selection -----------------------------------------------------------------------------

  select(item, focusField = null) {
    if (!this.has(item)) item = 'main';
    this.selectGroup([item], item, focusField);
  }

  // Several items at once; `primary` is the one the panel and the status line speak of. The
  // background is never part of a group: it is what no selection is.
  selectGroup(items, primary = items[items.length - 1], focusField = null) {
    let wanted = [...new Set(items)].filter((i) => this.has(i));
    if (wanted.length > 1) wanted = wanted.filter(Design.movable);
    if (!wanted.length) wanted = ['main'];
    if (!wanted.includes(primary)) primary = wanted[wanted.length - 1];
    const changed = primary !== this.selection || wanted.length !== this.group.length ||
      wanted.some((i, n) => i !== this.group[n]);
    this.selection = primary;
    this.group = wanted;
    if (changed) this.clearFieldErrors();
    this.emit('selection', { changed, focusField });
  }

  // Shift/Ctrl+click: the item joins the selection, or leaves it.
  toggle(item) {
    if (!Design.movable(item)) return;
    const group = this.group.filter(Design.movable);
    if (group.includes(item)) {
      const rest = group.filter((i) => i !== item);
      this.selectGroup(rest.length ? rest : ['main']);
    } else {
      this.selectGroup([...group, item], item);
    }
  }

  isSelected(item) {
    return this.group.includes(item);
  }

  // The selected items that move: the buttons and the exit button.
  movableGroup() {
    return this.group.filter(Design.movable);
  }

  selectedButtons() {
    return this.group.filter(Design.isButton);
  }

  setShowHover(on) {
    this.showHover = on;
    this.emit('hover');
  }

  // The selected button held down, as the launcher draws it pressed: its hover picture two
  // pixels lower.
  setShowPressed(on) {
    this.showPressed = on;
    this.emit('hover');
  }

  // ---- changes -------------------------------------------------------------------------------

  // The one way the design changes. Resolves true when the server took it, false when it was
  // refused or failed (the reason has been shown), undefined when a later change of the same
  // gesture replaced it before it was sent.
  change(change) {
    const last = this.queue[this.queue.length - 1];
    if (change.merge && last && last.kind === 'change' && last.body.merge === change.merge &&
        last.body.op === change.op && last.body.item === change.item && last.body.field === change.field) {
      // Only the latest position of a gesture is worth sending: the ones in between would be
      // drawn and thrown away.
      last.resolve(undefined);
      this.queue.pop();
    }
    return this.enqueue({ kind: 'change', body: change });
  }

  set(item, field, value, merge) {
    const change = { op: 'set', item, field, value };
    if (merge) change.merge = merge;
    return this.change(change);
  }

  move(item, x, y, merge) {
    this.positions.set(item, { x, y });
    this.emit('positions', { item });
    const change = { op: 'move', item, x, y };
    if (merge) change.merge = merge;
    return this.change(change);
  }

  moveBy(item, dx, dy, merge) {
    const { x, y } = this.position(item);
    return this.move(item, x + dx, y + dy, merge);
  }

  // Several changes as one step of the history: the server applies all of them or none.
  batch(changes, merge) {
    if (changes.length === 1 && !merge) return this.change(changes[0]);
    const change = { op: 'batch', changes };
    if (merge) change.merge = merge;
    return this.change(change);
  }

  // Items moved together to where `places` (item -> {x, y}) puts them: one change.
  moveMany(places, merge) {
    const changes = [];
    for (const [item, { x, y }] of places) {
      this.positions.set(item, { x, y });
      changes.push({ op: 'move', item, x, y });
    }
    if (!changes.length) return Promise.resolve(true);
    this.emit('positions', {});
    // Its place is set and said already: the change alone goes out.
    if (changes.length === 1) return this.change(merge ? { ...changes[0], merge } : changes[0]);
    return this.batch(changes, merge);
  }

  moveGroupBy(dx, dy, merge) {
    const places = new Map();
    for (const item of this.movableGroup()) {
      const { x, y } = this.position(item);
      places.set(item, { x: x + dx, y: y + dy });
    }
    return this.moveMany(places, merge);
  }

  beginDrag(items) {
    this.dragging = { items: new Set(items), merge: newMergeKey('drag') };
    return this.dragging.merge;
  }

  endDrag() {
    const held = this.dragging;
    this.dragging = null;
    if (held) this.settlePositions();
  }

  async add() {
    const from = Design.isButton(this.selection) ? this.itemData(this.selection) : null;
    const change = from ? { op: 'add', from: from.number } : { op: 'add' };
    if (await this.change(change)) {
      // The server says which number the new button took: a copy that had to overlap others
      // goes first, on top of them.
      const buttons = this.state.buttons;
      const added = this.state.added || (buttons.length ? buttons[buttons.length - 1].item : null);
      if (added) this.select(added);
    }
  }

  // The selected buttons, or `item`, deleted in one step.
  async remove(item = null) {
    const items = item ? [item] : this.selectedButtons();
    if (!items.length) return;
    // From the last number down: each delete renumbers only the buttons after it.
    const numbers = items.map((i) => this.itemData(i).number).sort((a, b) => b - a);
    const changes = numbers.map((n) => ({ op: 'delete', item: `button${n}` }));
    if (await this.batch(changes)) {
      // The button that took the first one's number, else the last, else the background.
      const first = numbers[numbers.length - 1];
      const buttons = this.state.buttons;
      const next = buttons.find((b) => b.number === first) || buttons[buttons.length - 1];
      this.select(next ? next.item : 'main');
      this.emit('deleted', { count: numbers.length });
    }
  }

  // A picture from the author's machine for a picture field: in the queue like any change, so
  // it lands after the edits made before it.
  importPicture(item, field, file) {
    return this.enqueue({ kind: 'import', body: { item, field }, file });
  }

  // A picture drawn by the designer (a text button, a background): `send` posts the recipe and
  // answers with the state; in the queue like any change.
  draw(send) {
    return this.enqueue({ kind: 'drawn', send, body: {} });
  }

  undo() {
    return this.change({ op: 'undo' });
  }

  redo() {
    return this.change({ op: 'redo' });
  }

  // Saving comes after every change made before it. While a field still shows a value that was
  // not applied (refused, or no number), the file would not hold what the page shows: it is
  // not written then.
  save() {
    this.emit('before-save');
    return this.enqueue({ kind: 'save' });
  }

  reload() {
    return this.enqueue({ kind: 'reload' });
  }

  // The disc's state; a designer with no disc open answers with its welcome page's instead.
  async load() {
    const state = await api.state();
    if (state.welcome) {
      this.welcome = state.welcome;
      return;
    }
    this.take(state, 'load');
  }

  // The author's answer to the unsaved changes a journal offers back.
  async resolveJournal(restore) {
    this.take(await this.whole(await api.resolveJournal(restore)), restore ? 'restored' : 'dropped');
  }

  // The disc's pictures may have changed outside the page (a picture fixed or removed in a
  // file manager): asked again when the author comes back, unless changes are on their way.
  async refresh() {
    if (this.busy || this.queue.length) return;
    try {
      const state = await api.state();
      // Not if a change went out and came back meanwhile: its answer is the newer one.
      const newer = !this.state || state.revision >= this.state.revision;
      if (newer && !this.busy && !this.queue.length) this.take(state, 'refresh');
    } catch (error) {
      this.problem(error);
    }
  }

  // ---- the queue ------------------------------------------------------------------------------

  enqueue(entry) {
    return new Promise((resolve) => {
      entry.resolve = resolve;
      this.queue.push(entry);
      this.emit('pending');
      this.pump();
    });
  }

  async pump() {
    if (this.busy) return;
    this.busy = true;
    while (this.queue.length) {
      const entry = this.queue.shift();
      let result = false;
      try {
        result = await this.send(entry);
      } catch (error) {
        this.failed(entry, error);
      }
      entry.resolve(result);
    }
    this.busy = false;
    this.settlePositions();
    this.emit('pending');
  }

  // Resolves once every request queued before it is answered: for actions that name buttons by
  // number, which a change still on its way may renumber.
  idle() {
    return this.enqueue({ kind: 'idle' });
  }

  async send(entry) {
    if (entry.kind === 'idle') return true;
    if (entry.kind === 'change') {
      const state = await this.whole(await api.change(entry.body));
      const { op, item, field } = entry.body;
      if (op === 'set') this.fieldErrors.delete(fieldKey(item, field));
      if (op === 'undo' || op === 'redo') this.clearFieldErrors();
      this.take(state, op);
      return true;
    }
    if (entry.kind === 'import') {
      const { item, field } = entry.body;
      await api.importPicture(item, field, entry.file);
      this.fieldErrors.delete(fieldKey(item, field));
      this.take(await api.state(), 'import');
      this.emit('imported', { item, field });
      return true;
    }
    if (entry.kind === 'drawn') {
      this.take(await entry.send(), 'drawn');
      return true;
    }
    if (entry.kind === 'save') {
      if (this.fieldErrors.size) {
        this.emit('problem', {
          message: t('save.fields-in-red'),
        });
        return false;
      }
      const state = await this.whole(await api.save());
      this.take(state, 'save');
      this.emit('saved');
      return true;
    }
    const state = await this.whole(await api.reload());
    this.clearFieldErrors();
    this.positions.clear();
    this.take(state, 'reload');
    this.emit('reloaded');
    return true;
  }

  failed(entry, error) {
    if (!(error instanceof ApiError)) {
      // A fault of the page itself: said, and the queue goes on, so later changes still go out.
      console.error(error);
      this.emit('problem', { message: t('page.fault', { message: error.message }) });
      return;
    }
    if ((entry.kind === 'change' || entry.kind === 'import') && error.status === 422) {
      const item = error.body.item || entry.body.item;
      const field = error.body.field || entry.body.field;
      // A refused move leaves the items where the server has them.
      for (const moved of movedBy(entry.body)) this.positions.delete(moved);
      this.positions.delete(item);
      this.fieldErrors.set(fieldKey(item, field), error.message);
      this.emit('field-error', { item, field, message: error.message });
      this.emit('state', { reason: 'refused' });
      return;
    }
    if (entry.kind === 'change') for (const item of movedBy(entry.body)) this.positions.delete(item);
    if (entry.kind === 'save' && error.status === 409) {
      this.emit('conflict', { message: error.message });
      return;
    }
    this.problem(error);
  }

  problem(error) {
    this.emit('problem', { message: error.message });
  }

  // An answer to a change may carry only the buttons that changed since the list the page holds
  // (a drag on a disc of a thousand buttons): the rest are taken from that list. A page that
  // holds another list asks for the whole state.
  async whole(state) {
    const delta = state.buttonsDelta;
    if (!delta) return state;
    const held = this.state;
    if (!held || held.buttonsVersion !== delta.base) return api.state();
    const buttons = held.buttons.slice(0, delta.count);
    for (const [index, button] of delta.changed) buttons[index] = button;
    const taken = { ...state, buttons };
    delete taken.buttonsDelta;
    return taken;
  }

  take(state, reason) {
    this.state = state;
    // Looked up for every outline at every answer: a disc may have a thousand buttons.
    this.buttonsByItem = new Map(state.buttons.map((b) => [b.item, b]));
    this.itemsWithFindings = new Set(state.findings.map((f) => f.item).filter(Boolean));
    if (!this.has(this.selection)) this.selection = 'main';
    const group = this.group.filter((i) => this.has(i));
    this.group = group.length ? group : [this.selection];
    if (!this.group.includes(this.selection)) this.selection = this.group[this.group.length - 1];
    this.emit('state', { reason });
  }

  // A local position is dropped once the server has answered for the item's last move and no
  // drag holds it: from then on the state says where it is.
  settlePositions() {
    let changed = false;
    for (const item of [...this.positions.keys()]) {
      const waiting = this.queue.some((e) => e.kind === 'change' && movedBy(e.body).includes(item));
      const held = this.dragging && this.dragging.items.has(item);
      if (!waiting && !held && !this.busy) {
        this.positions.delete(item);
        changed = true;
      }
    }
    if (changed) this.emit('positions', {});
  }

  clearFieldErrors() {
    if (this.fieldErrors.size === 0) return;
    this.fieldErrors.clear();
    this.emit('field-error', {});
  }
}
