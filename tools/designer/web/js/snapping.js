// Where a dragged selection comes to rest: its edges and centre pulled to the face's and to the
// other items' edges and centres when they come within a few screen pixels, and to the grid's
// lines when the grid is on. Only the dragged items are ever moved by it; the lines it snapped
// to are given back to be drawn. Pure functions of rectangles, in the face's own pixels.

// How near, in screen pixels, a line must come to catch: the same to the eye at every zoom.
export const SNAP_SCREEN_PX = 6;
export const DEFAULT_GRID = 8;

// The left, centre and right (or top, middle and bottom) of a rectangle on one axis.
function lines(start, size) {
  return [start, start + size / 2, start + size];
}

// The bounding rectangle of several.
export function bounds(rects) {
  const left = Math.min(...rects.map((r) => r.x));
  const top = Math.min(...rects.map((r) => r.y));
  const right = Math.max(...rects.map((r) => r.x + r.width));
  const bottom = Math.max(...rects.map((r) => r.y + r.height));
  return { x: left, y: top, width: right - left, height: bottom - top };
}

// The lines an item may snap to on each axis: the face's edges and centre, and those of every
// item that is not dragged.
export function targets(face, others) {
  const xs = lines(0, face.width);
  const ys = lines(0, face.height);
  for (const r of others) {
    xs.push(...lines(r.x, r.width));
    ys.push(...lines(r.y, r.height));
  }
  return { xs, ys };
}

// The shift on one axis that brings one of `moving` nearest onto one of `fixed`, within `reach`;
// null when none is near enough.
function nearest(moving, fixed, reach) {
  let best = null;
  for (const m of moving) {
    for (const f of fixed) {
      const d = f - m;
      if (Math.abs(d) <= reach && (best === null || Math.abs(d) < Math.abs(best.shift))) best = { shift: d, at: f };
    }
  }
  return best;
}

// The grid's line nearest the edge on one axis, as a shift.
function toGrid(start, grid, reach) {
  const shift = Math.round(start / grid) * grid - start;
  return Math.abs(shift) <= reach ? { shift, at: start + shift } : null;
}

// The snapped place of a dragged rectangle `rect` (the selection's bounds where the pointer put
// them): { dx, dy } to add to every dragged item, and the guides { x: [...], y: [...] } of the
// lines caught. `zoom` turns the screen pixels of the reach into the face's.
export function snap(rect, { face, others, zoom = 1, grid = 0, reach = SNAP_SCREEN_PX }) {
  const faceReach = reach / zoom;
  const { xs, ys } = targets(face, others);
  let x = nearest(lines(rect.x, rect.width), xs, faceReach);
  let y = nearest(lines(rect.y, rect.height), ys, faceReach);
  // The grid catches only where no item's line is nearer: lining up with a neighbour is what
  // an author reaches for first.
  if (grid > 0) {
    const gx = toGrid(rect.x, grid, faceReach);
    const gy = toGrid(rect.y, grid, faceReach);
    if (gx && (!x || Math.abs(gx.shift) < Math.abs(x.shift))) x = { ...gx, grid: true };
    if (gy && (!y || Math.abs(gy.shift) < Math.abs(y.shift))) y = { ...gy, grid: true };
  }
  // Shifts in whole pixels: the launcher places buttons at whole pixels.
  const dx = x ? Math.round(x.shift) : 0;
  const dy = y ? Math.round(y.shift) : 0;
  const guides = { x: [], y: [] };
  // Every line the snapped rectangle now lies on is drawn, the grid's are not (the grid shows).
  const snapped = { x: rect.x + dx, y: rect.y + dy, width: rect.width, height: rect.height };
  if (x && !x.grid) guides.x = [...new Set(lines(snapped.x, snapped.width).filter((v) => xs.some((f) => Math.abs(f - v) < 0.5)))];
  if (y && !y.grid) guides.y = [...new Set(lines(snapped.y, snapped.height).filter((v) => ys.some((f) => Math.abs(f - v) < 0.5)))];
  return { dx, dy, guides };
}
