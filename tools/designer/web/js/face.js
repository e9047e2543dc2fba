// The face as the server drew it, with the buttons and the exit button outlined over it, at its
// real size or zoomed (every picture pixel repeated, never smoothed). Outlines are the page's only
// drawing: they select, and they are dragged, in the face's own pixels whatever the zoom. They are
// stacked as the launcher stacks its buttons, so that the one a click selects is the one that
// would take it.

import { api } from './api.js';
import { Design } from './design.js';
import { blurFields } from './fields.js';
import { t } from './i18n.js';
import { bounds, snap, DEFAULT_GRID } from './snapping.js';
import { FaceTiles } from './face_tiles.js';

// An item the launcher gives no size (no picture) still needs something to grab.
const EMPTY_SIZE = 24;

// The zooms offered, as factors of the face's own size.
export const ZOOMS = [0.5, 0.67, 1, 1.5, 2, 3, 4];

// How far the pointer goes before a press on the face's background becomes a rubber band.
const BAND_START_PX = 3;

export class Face {
  constructor(design, root) {
    this.design = design;
    this.root = root;
    this.image = root.querySelector('#face-image');
    this.tiles = new FaceTiles(root.querySelector('#face-canvas'));
    this.missing = root.querySelector('#face-missing');
    this.layer = root.querySelector('#outlines');
    this.tip = root.querySelector('#hover-tip');
    this.outlines = new Map();
    this.shownImage = null;
    this.hoverImage = null;
    this.hoverKey = null;
    this.drag = null;
    this.zoom = 1;
    this.fitting = true;  // follows the stage's size until a zoom is chosen
    this.snapping = true;
    this.grid = 0;  // the grid's pitch in face pixels; 0: no grid
    this.band = null;
    this.guideLayer = document.createElement('div');
    this.guideLayer.className = 'guides';
    this.bandEl = document.createElement('div');
    this.bandEl.className = 'band';
    this.bandEl.hidden = true;
    this.layer.after(this.guideLayer, this.bandEl);

    design.addEventListener('state', () => this.render());
    design.addEventListener('selection', () => this.showSelection());
    design.addEventListener('positions', () => this.placeAll());
    design.addEventListener('hover', () => this.render());

    root.addEventListener('pointerdown', (e) => this.pointerDown(e));
    root.addEventListener('pointermove', (e) => this.pointerMove(e));
    root.addEventListener('pointerup', (e) => this.pointerUp(e));
    root.addEventListener('pointercancel', (e) => this.pointerUp(e));
    root.addEventListener('lostpointercapture', (e) => this.pointerUp(e));
    // Ctrl+wheel zooms the face, not the page, about the point under the pointer.
    root.parentElement.addEventListener('wheel', (e) => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      this.stepZoom(e.deltaY < 0 ? 1 : -1, e);
    }, { passive: false });
  }

  setSnapping(on) {
    this.snapping = on;
    this.design.emit('snapping', { snapping: on, grid: this.grid });
  }

  // 0 hides the grid; snapping follows it.
  setGrid(pitch) {
    this.grid = pitch > 0 ? pitch : 0;
    this.layer.classList.toggle('grid', this.grid > 0);
    this.layer.style.setProperty('--grid', `${this.grid || DEFAULT_GRID}px`);
    this.design.emit('snapping', { snapping: this.snapping, grid: this.grid });
  }

  render() {
    const state = this.design.state;
    if (!state) return;
    this.tiles.take(state.face);
    const { width, height } = this.faceSize();
    // One picture pixel to one CSS pixel, whatever the screen's density: the outlines and the
    // pointer work in the face's own pixels.
    this.root.style.width = `${width}px`;
    this.root.style.height = `${height}px`;
    if (this.fitting) this.applyZoom(this.fitZoom());
    this.root.dataset.revision = String(state.revision);
    this.missing.hidden = Boolean(state.face.image);
    // A new disc has no background yet: that is a step to take, not a fault of the disc.
    const unnamed = !state.main.background;
    this.missing.querySelector('strong').textContent = unnamed
      ? t('face.no-background') : t('face.missing');
    this.missing.querySelector('span').textContent = unnamed
      ? t('face.no-background.why')
      : t('face.missing.why');
    this.syncOutlines();
    this.placeAll();
    this.showSelection();
  }

  // Only the outlines whose selection changed are touched: a disc may have a thousand.
  showSelection() {
    if (!this.design.state) return;
    const wanted = new Set(this.design.group.filter((i) => this.outlines.has(i)));
    for (const el of this.selectedOutlines || []) {
      if (!wanted.has(el.dataset.item) || !el.isConnected) el.classList.remove('selected', 'primary');
    }
    this.selectedOutlines = [];
    this.layer.classList.toggle('several', wanted.size > 1);
    for (const item of wanted) {
      const el = this.outlines.get(item);
      el.classList.add('selected');
      el.classList.toggle('primary', item === this.design.selection && wanted.size > 1);
      this.selectedOutlines.push(el);
    }
    this.showPicture();
  }

  faceSize() {
    const face = this.design.state.face;
    if (face.image && face.width > 0 && face.height > 0) return { width: face.width, height: face.height };
    // No face: room enough for the outlines, so the buttons can still be chosen and moved.
    let width = 640;
    let height = 400;
    for (const item of this.design.items()) {
      if (!Design.movable(item)) continue;
      const data = this.design.itemData(item);
      width = Math.max(width, data.x + Math.max(data.width, EMPTY_SIZE));
      height = Math.max(height, data.y + Math.max(data.height, EMPTY_SIZE));
    }
    return { width, height };
  }

  syncOutlines() {
    const wanted = this.design.items().filter(Design.movable);
    const kept = new Set(wanted);
    for (const [item, el] of this.outlines) {
      if (!kept.has(item)) {
        el.remove();
        this.outlines.delete(item);
      }
    }
    const count = this.design.state.buttons.length;
    const unshown = this.unshownPictures();
    for (const item of wanted) {
      let el = this.outlines.get(item);
      if (!el) {
        el = document.createElement('div');
        el.className = 'outline';
        el.dataset.item = item;
        this.layer.appendChild(el);
        this.outlines.set(item, el);
      }
      const data = this.design.itemData(item);
      el.classList.toggle('exit', item === 'exit');
      el.classList.toggle('empty', !(data.width > 0 && data.height > 0));
      // Where no picture shows, the place that takes the button's clicks is marked, so that an
      // invisible button is seen where it would swallow the pointer.
      const placeholder = unshown.has(item) && data.width > 0 && data.height > 0;
      el.classList.toggle('placeholder', placeholder);
      if (placeholder) el.dataset.placeholder = t('face.placeholder');
      else delete el.dataset.placeholder;
      el.classList.toggle('has-finding', this.design.itemsWithFindings.has(item));
      el.dataset.label = item === 'exit' ? t('face.exit.label') : t('item.button', { n: data.number });
      el.title = data.tooltip || el.dataset.label;
      // The exit button is the dialog's own, above all; then the buttons, each under the ones
      // made before it.
      el.style.zIndex = String(item === 'exit' ? count + 2 : count + 1 - data.number);
    }
  }

  // The items whose picture the launcher does not draw: none named, or one it cannot load.
  unshownPictures() {
    const unshown = new Set();
    for (const item of this.design.items()) {
      if (!Design.movable(item)) continue;
      if (!this.design.itemData(item).normal) unshown.add(item);
    }
    for (const f of this.design.state.findings) {
      if (f.item && Design.movable(f.item) && f.field === 'normal' && f.severity === 'error') unshown.add(f.item);
    }
    return unshown;
  }

  placeAll() {
    for (const [item, el] of this.outlines) this.place(item, el);
    this.placeTip();
  }

  place(item, el) {
    const data = this.design.itemData(item);
    if (!data) return;
    const { x, y } = this.design.position(item);
    const sized = data.width > 0 && data.height > 0;
    el.style.left = `${x}px`;
    el.style.top = `${y}px`;
    el.style.width = `${sized ? data.width : EMPTY_SIZE}px`;
    el.style.height = `${sized ? data.height : EMPTY_SIZE}px`;
  }

  // ---- the picture: the face, or the selected item lit ----------------------------------------

  async showPicture() {
    const design = this.design;
    const state = design.state;
    const item = design.selection;
    // While dragging, the outline is what the author watches; the lit face follows when the
    // item is put down.
    const lit = design.showHover || design.showPressed;
    const wantHover = lit && Design.movable(item) && Boolean(state.face.image) && !design.dragging;
    this.root.classList.toggle('hovering', wantHover);
    this.placeTip();
    if (!wantHover) {
      this.hoverKey = null;
      this.hoverItem = null;
      this.setImage(state.face.image);
      return;
    }
    const pressed = Boolean(design.showPressed);
    const key = `${state.revision}:${item}:${pressed}`;
    if (key === this.hoverKey) {
      this.setImage(this.hoverImage || state.face.image);
      return;
    }
    this.hoverKey = key;
    // The same item's last lit picture stays until the new one comes: no flicker while it moves.
    if (this.hoverItem !== item) this.hoverImage = null;
    this.hoverItem = item;
    this.setImage(this.hoverImage || state.face.image);
    // One request at a time: a held arrow key makes a new revision at every repeat, and only
    // the last one's picture is worth drawing.
    if (this.hoverAsking) return;
    this.hoverAsking = true;
    try {
      const answer = await api.hover(item, pressed);
      if (this.hoverKey === key) {
        this.hoverImage = answer.image;
        this.setImage(answer.image);
      }
    } catch (error) {
      if (this.hoverKey === key) design.problem(error);
    } finally {
      this.hoverAsking = false;
    }
    if (this.hoverKey !== key && this.hoverKey !== null) {
      this.hoverKey = null;
      this.showPicture();
    }
  }

  setImage(src) {
    if (src === this.shownImage) return;
    this.shownImage = src;
    // The face itself is on the canvas; the image element shows only a lit face over it.
    if (this.tiles.show(src)) src = null;
    if (src) {
      this.image.src = src;
      this.image.hidden = false;
    } else {
      this.image.removeAttribute('src');
      this.image.hidden = true;
    }
  }

  placeTip() {
    const design = this.design;
    const item = design.selection;
    const data = design.itemData(item);
    const show = design.showHover && Design.movable(item) && data;
    this.tip.hidden = !show;
    if (!show) return;
    this.tip.textContent = data.tooltip || '(no tooltip)';
    this.tip.classList.toggle('none', !data.tooltip);
    const { x, y } = design.position(item);
    const width = data.width > 0 ? data.width : EMPTY_SIZE;
    const faceWidth = this.faceSize().width;
    // Beside the item, on whichever side has room.
    const right = x + width + 8;
    this.tip.style.top = `${Math.max(0, y)}px`;
    this.tip.style.left = `${right}px`;
    this.tip.style.right = '';
    if (right + this.tip.offsetWidth > faceWidth && x - 8 - this.tip.offsetWidth >= 0) {
      this.tip.style.left = `${x - 8 - this.tip.offsetWidth}px`;
    }
  }

  // ---- zoom ------------------------------------------------------------------------------------

  // The zoom at which the whole face fits the stage: at most its real size, since a face that
  // fits needs no enlarging to be seen whole.
  fitZoom() {
    const { width, height } = this.faceSize();
    const stage = this.root.parentElement;
    if (!width || !height || !stage) return 1;
    const room = Math.min((stage.clientWidth - 80) / width, (stage.clientHeight - 80) / height);
    return Math.max(0.05, Math.min(1, room));
  }

  applyZoom(zoom) {
    this.zoom = zoom;
    // CSS zoom lays the face out at its zoomed size (the stage scrolls to it) and repeats the
    // picture's pixels; events keep the page's coordinates, so drags divide by it.
    this.root.style.zoom = String(zoom);
    this.root.dataset.zoom = String(zoom);
    this.design.emit('zoom', { zoom, fitting: this.fitting });
  }

  setZoom(zoom) {
    this.fitting = false;
    this.applyZoom(zoom);
  }

  fit() {
    this.fitting = true;
    this.applyZoom(this.fitZoom());
  }

  // The next zoom offered in or out from the one shown; with `at` (a pointer event), the face's
  // pixel under the pointer stays under it.
  stepZoom(direction, at = null) {
    const next = direction > 0 ? ZOOMS.find((z) => z > this.zoom + 1e-6) : [...ZOOMS].reverse().find((z) => z < this.zoom - 1e-6);
    if (!next) return;
    const stage = this.root.parentElement;
    const before = at ? this.facePoint(at) : null;
    this.setZoom(next);
    if (before && stage) {
      const after = this.facePoint(at);
      stage.scrollLeft += (before.x - after.x) * next;
      stage.scrollTop += (before.y - after.y) * next;
    }
  }

  // The face's pixel under a pointer event, at the zoom shown.
  facePoint(e) {
    const box = this.root.getBoundingClientRect();
    // Under CSS zoom the box is in the page's pixels, zoomed.
    return { x: (e.clientX - box.left) / this.zoom, y: (e.clientY - box.top) / this.zoom };
  }

  // ---- pointer ---------------------------------------------------------------------------------

  // The rectangle an item takes on the face, where it is shown now.
  rectOf(item) {
    const data = this.design.itemData(item);
    const { x, y } = this.design.position(item);
    const sized = data.width > 0 && data.height > 0;
    return { x, y, width: sized ? data.width : EMPTY_SIZE, height: sized ? data.height : EMPTY_SIZE };
  }

  pointerDown(e) {
    if (e.button !== 0 || this.drag || this.band) return;
    // The face takes the keyboard: a field being typed in gives up (and keeps) its value, so
    // that the arrows and Ctrl+Z then act on the design.
    e.preventDefault();
    blurFields();
    this.root.focus({ preventScroll: true });
    const design = this.design;
    const outline = e.target.closest('.outline');
    const adding = e.shiftKey || e.ctrlKey || e.metaKey;
    if (!outline) {
      // The background: a rubber band when the pointer goes on, the background selected when
      // it does not.
      this.band = { pointerId: e.pointerId, start: this.facePoint(e), startX: e.clientX, startY: e.clientY, adding,
        before: adding ? design.movableGroup() : [], moved: false };
      this.root.setPointerCapture(e.pointerId);
      return;
    }
    const item = outline.dataset.item;
    if (adding) {
      design.toggle(item);
      if (!design.isSelected(item)) return;
    } else if (!design.isSelected(item)) {
      design.select(item);
    } else if (design.selection !== item) {
      // Pressed in a selection: it stays whole, and this one is the one spoken of.
      design.selectGroup(design.group, item);
    }
    const items = design.movableGroup();
    if (!items.length) return;
    const origins = new Map(items.map((i) => [i, design.position(i)]));
    const moving = new Set(items);
    this.drag = {
      items,
      origins,
      pointerId: e.pointerId,
      startX: e.clientX,
      startY: e.clientY,
      last: { dx: 0, dy: 0 },
      box: bounds(items.map((i) => this.rectOf(i))),
      // What the selection may snap to: the face and every item left where it is.
      others: design.items().filter((i) => Design.movable(i) && !moving.has(i)).map((i) => this.rectOf(i)),
      merge: design.beginDrag(items),
    };
    this.root.setPointerCapture(e.pointerId);
    this.root.classList.add('dragging');
  }

  pointerMove(e) {
    if (this.band && e.pointerId === this.band.pointerId) {
      this.moveBand(e);
      return;
    }
    const drag = this.drag;
    if (!drag || e.pointerId !== drag.pointerId) return;
    let dx = Math.round((e.clientX - drag.startX) / this.zoom);
    let dy = Math.round((e.clientY - drag.startY) / this.zoom);
    let guides = { x: [], y: [] };
    // Alt holds the snapping off for this move, as the toolbar's switch does for all; a press
    // that has not moved (a click) moves nothing, snapped or not.
    const pulled = !e.altKey && (dx !== 0 || dy !== 0);
    if (pulled && this.snapping) {
      const box = { ...drag.box, x: drag.box.x + dx, y: drag.box.y + dy };
      const { width, height } = this.faceSize();
      const snapped = snap(box, { face: { width, height }, others: drag.others, zoom: this.zoom, grid: this.grid });
      dx += snapped.dx;
      dy += snapped.dy;
      guides = snapped.guides;
    }
    this.showGuides(guides);
    if (drag.last.dx === dx && drag.last.dy === dy) return;
    drag.last = { dx, dy };
    const places = new Map();
    for (const item of drag.items) {
      const o = drag.origins.get(item);
      places.set(item, { x: o.x + dx, y: o.y + dy });
    }
    this.design.moveMany(places, drag.merge);
  }

  pointerUp(e) {
    if (this.band && e.pointerId === this.band.pointerId) {
      this.endBand(e);
      return;
    }
    const drag = this.drag;
    if (!drag || e.pointerId !== drag.pointerId) return;
    if (e.type === 'pointerup') this.pointerMove(e);
    this.drag = null;
    if (this.root.hasPointerCapture(e.pointerId)) this.root.releasePointerCapture(e.pointerId);
    this.root.classList.remove('dragging');
    this.showGuides({ x: [], y: [] });
    this.design.endDrag();
    this.render();
  }

  // The lines a drag snapped to, across the whole face; as thin on the screen at every zoom.
  showGuides(guides) {
    const thin = `${1 / this.zoom}px`;
    const line = (at, vertical) => {
      const el = document.createElement('div');
      el.className = vertical ? 'guide vertical' : 'guide horizontal';
      el.style[vertical ? 'left' : 'top'] = `${at}px`;
      el.style[vertical ? 'width' : 'height'] = thin;
      el.dataset.at = String(at);
      return el;
    };
    const lines = [...guides.x.map((x) => line(x, true)), ...guides.y.map((y) => line(y, false))];
    this.guideLayer.replaceChildren(...lines);
  }

  // ---- rubber band -------------------------------------------------------------------------------

  bandRect(e) {
    const a = this.band.start;
    const b = this.facePoint(e);
    return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), width: Math.abs(a.x - b.x), height: Math.abs(a.y - b.y) };
  }

  moveBand(e) {
    const band = this.band;
    if (!band.moved && Math.hypot(e.clientX - band.startX, e.clientY - band.startY) < BAND_START_PX) return;
    band.moved = true;
    const r = this.bandRect(e);
    Object.assign(this.bandEl.style, { left: `${r.x}px`, top: `${r.y}px`, width: `${r.width}px`, height: `${r.height}px` });
    this.bandEl.hidden = false;
    band.rect = r;
  }

  endBand(e) {
    const band = this.band;
    if (e.type === 'pointerup') this.moveBand(e);
    this.band = null;
    this.bandEl.hidden = true;
    if (this.root.hasPointerCapture(e.pointerId)) this.root.releasePointerCapture(e.pointerId);
    if (!band.moved) {
      if (!band.adding) this.design.select('main');
      return;
    }
    const r = band.rect;
    // Every item the band touches.
    const caught = this.design.items().filter((item) => {
      if (!Design.movable(item)) return false;
      const o = this.rectOf(item);
      return o.x < r.x + r.width && r.x < o.x + o.width && o.y < r.y + r.height && r.y < o.y + o.height;
    });
    const items = band.adding ? [...band.before, ...caught] : caught;
    this.design.selectGroup(items.length ? items : ['main']);
  }
}
