// Lining up, spacing and stacking the selected items: each action one change of the design, so
// one undo takes it back whole. The places are worked out here, from the rectangles the launcher
// gives the items; the server applies them as one batch.

import { Design } from './design.js';
import { bounds } from './snapping.js';
import { t } from './i18n.js';

// ---- places ---------------------------------------------------------------------------------------

// How each alignment places a rectangle in the frame it aligns to.
const ALIGN = {
  left: (r, f) => ({ x: f.x, y: r.y }),
  centre: (r, f) => ({ x: Math.round(f.x + (f.width - r.width) / 2), y: r.y }),
  right: (r, f) => ({ x: f.x + f.width - r.width, y: r.y }),
  top: (r, f) => ({ x: r.x, y: f.y }),
  middle: (r, f) => ({ x: r.x, y: Math.round(f.y + (f.height - r.height) / 2) }),
  bottom: (r, f) => ({ x: r.x, y: f.y + f.height - r.height }),
};

// `rects`: item -> {x, y, width, height}. Several align to the bounds they make together; one
// alone aligns to the face.
export function alignPlaces(rects, how, face) {
  const frame = rects.size > 1 ? bounds([...rects.values()]) : { x: 0, y: 0, width: face.width, height: face.height };
  const places = new Map();
  for (const [item, r] of rects) places.set(item, ALIGN[how](r, frame));
  return places;
}

// Equal gaps between neighbours on one axis; the first and the last stay where they are.
export function distributePlaces(rects, axis) {
  const pos = axis === 'x' ? 'x' : 'y';
  const size = axis === 'x' ? 'width' : 'height';
  const sorted = [...rects].sort(([, a], [, b]) => a[pos] - b[pos] || a[size] - b[size]);
  const places = new Map();
  if (sorted.length < 3) return places;
  const first = sorted[0][1];
  const last = sorted[sorted.length - 1][1];
  const used = sorted.reduce((sum, [, r]) => sum + r[size], 0);
  const gap = (last[pos] + last[size] - first[pos] - used) / (sorted.length - 1);
  // Each start from the exact run of sizes and gaps before it, rounded once: rounding each gap
  // would add up to a last one that is not where it was.
  let run = first[pos];
  for (const [item, r] of sorted) {
    places.set(item, { ...{ x: r.x, y: r.y }, [pos]: Math.round(run) });
    run += r[size] + gap;
  }
  return places;
}

// The selection moved as one so that its bounds are centred on the face.
export function centrePlaces(rects, face) {
  const b = bounds([...rects.values()]);
  const dx = Math.round((face.width - b.width) / 2) - b.x;
  const dy = Math.round((face.height - b.height) / 2) - b.y;
  const places = new Map();
  for (const [item, r] of rects) places.set(item, { x: r.x + dx, y: r.y + dy });
  return places;
}

// ---- stacking ---------------------------------------------------------------------------------------

// The launcher makes its buttons in the order of their numbers, each under the ones before: the
// front is number 1. `selected`: the numbers of the buttons to move, `count`: how many there are.
// The order changes that do it, each numbered as the ones before it left the buttons, and the
// numbers the selected buttons end with.
export function orderChanges(selected, count, how) {
  const stack = Array.from({ length: count }, (_, i) => i + 1);  // stack[place - 1] = original number
  const chosen = new Set(selected);
  const changes = [];
  const moveTo = (number, to) => {
    const from = stack.indexOf(number) + 1;
    if (from === to) return;
    stack.splice(from - 1, 1);
    stack.splice(to - 1, 0, number);
    changes.push({ op: 'order', item: `button${from}`, to });
  };
  const inStack = () => stack.filter((n) => chosen.has(n));
  if (how === 'front') {
    inStack().forEach((n, i) => moveTo(n, i + 1));
  } else if (how === 'back') {
    // The lowest first, so that those already moved stay behind it.
    inStack().reverse().forEach((n, j) => moveTo(n, count - j));
  } else if (how === 'forward') {
    // Each past the one unselected button in front of it, keeping a selected run together.
    for (const n of inStack()) {
      const at = stack.indexOf(n) + 1;
      if (at > 1 && !chosen.has(stack[at - 2])) moveTo(n, at - 1);
    }
  } else if (how === 'backward') {
    for (const n of inStack().reverse()) {
      const at = stack.indexOf(n) + 1;
      if (at < count && !chosen.has(stack[at])) moveTo(n, at + 1);
    }
  }
  const numbers = selected.map((n) => stack.indexOf(n) + 1);
  return { changes, numbers };
}

// ---- the actions ------------------------------------------------------------------------------------

export class Arranger {
  constructor(design, face) {
    this.design = design;
    this.face = face;
  }

  rects(items = this.design.movableGroup()) {
    const rects = new Map();
    for (const item of items) {
      const data = this.design.itemData(item);
      if (!data) continue;
      const { x, y } = this.design.position(item);
      rects.set(item, { x, y, width: Math.max(0, data.width || 0), height: Math.max(0, data.height || 0) });
    }
    return rects;
  }

  faceSize() {
    return this.face.faceSize();
  }

  // Only the items whose place changes are sent.
  async place(places, what) {
    const rects = this.rects();
    const moved = new Map([...places].filter(([item, p]) => {
      const r = rects.get(item);
      return r && (r.x !== p.x || r.y !== p.y);
    }));
    if (!moved.size) {
      this.design.emit('arranged', { message: t('arrange.nothing') });
      return;
    }
    if (await this.design.moveMany(moved)) this.design.emit('arranged', { message: what(moved.size) });
  }

  align(how) {
    const rects = this.rects();
    if (!rects.size) return Promise.resolve();
    return this.place(alignPlaces(rects, how, this.faceSize()), (n) => t(`arrange.aligned.${how}`, { n }));
  }

  distribute(axis) {
    const rects = this.rects();
    if (rects.size < 3) {
      this.design.emit('arranged', { message: t('arrange.distribute.few') });
      return Promise.resolve();
    }
    return this.place(distributePlaces(rects, axis), (n) => t(`arrange.distributed.${axis}`, { n }));
  }

  centre() {
    const rects = this.rects();
    if (!rects.size) return Promise.resolve();
    return this.place(centrePlaces(rects, this.faceSize()), (n) => t('arrange.centred', { n }));
  }

  async order(how) {
    const design = this.design;
    // A second order pressed before the first is answered must take the numbers it left.
    await design.idle();
    const buttons = design.selectedButtons();
    if (!buttons.length) return;
    const numbers = buttons.map((item) => design.itemData(item).number);
    const primary = Design.isButton(design.selection) ? design.itemData(design.selection).number : null;
    const { changes, numbers: after } = orderChanges(numbers, design.state.buttons.length, how);
    if (!changes.length) {
      design.emit('arranged', { message: t(`order.already.${how}`) });
      return;
    }
    if (await design.batch(changes)) {
      // The selection follows the buttons to their new numbers.
      const items = after.map((n) => `button${n}`);
      const main = primary !== null ? `button${after[numbers.indexOf(primary)]}` : items[items.length - 1];
      design.selectGroup([...design.group.filter((i) => !Design.isButton(i)), ...items], main);
      design.emit('arranged', { message: t(`order.done.${how}`, { n: buttons.length }) });
    }
  }
}
