// The face as the server drew it, with the buttons and the exit button outlined over it, at its
// real size or zoomed (every picture pixel repeated, never smoothed). Outlines are the page's only
// drawing: they select, and they are dragged, in the face's own pixels whatever the zoom.

import { api } from './api.js';
import { Design } from './design.js';
import { blurFields } from './fields.js';
import { FaceTiles } from './face_tiles.js';

// An item the launcher gives no size (no picture) still needs something to grab.
const EMPTY_SIZE = 24;

// The zooms offered, as factors of the face's own size.
export const ZOOMS = [0.25, 0.33, 0.5, 0.67, 1, 1.5, 2, 3, 4];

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

    design.addEventListener('state', () => this.render());
    design.addEventListener('selection', () => this.showSelection());
    design.addEventListener('positions', () => this.placeAll());
    design.addEventListener('hover', () => this.render());

    root.addEventListener('pointerdown', (e) => this.pointerDown(e));
    root.addEventListener('pointermove', (e) => this.pointerMove(e));
    root.addEventListener('pointerup', (e) => this.pointerUp(e));
    root.addEventListener('pointercancel', (e) => this.pointerUp(e));
    root.addEventListener('lostpointercapture', (e) => this.pointerUp(e));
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
      ? 'No background picture yet.' : 'The launcher would not open this disc.';
    this.missing.querySelector('span').textContent = unnamed
      ? 'Choose one of the disc\'s pictures or import one in the panel.'
      : 'Its background picture cannot be loaded; see Findings.';
    this.syncOutlines();
    this.placeAll();
    this.showSelection();
  }

  // Only the outlines whose selection changed are touched: a disc may have a thousand.
  showSelection() {
    if (!this.design.state) return;
    const selected = this.design.selection;
    if (this.selectedOutline && this.selectedOutline.dataset.item !== selected) {
      this.selectedOutline.classList.remove('selected');
    }
    this.selectedOutline = this.outlines.get(selected) || null;
    if (this.selectedOutline) this.selectedOutline.classList.add('selected');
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
      el.classList.toggle('has-finding', this.design.itemsWithFindings.has(item));
      el.dataset.label = item === 'exit' ? 'Exit' : `Button ${data.number}`;
      el.title = data.tooltip || el.dataset.label;
    }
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
    const wantHover = design.showHover && Design.movable(item) && Boolean(state.face.image) && !design.dragging;
    this.root.classList.toggle('hovering', wantHover);
    this.placeTip();
    if (!wantHover) {
      this.hoverKey = null;
      this.hoverItem = null;
      this.setImage(state.face.image);
      return;
    }
    const key = `${state.revision}:${item}`;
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
      const answer = await api.hover(item);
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

  // The next zoom offered in or out from the one shown.
  stepZoom(direction) {
    const next = direction > 0 ? ZOOMS.find((z) => z > this.zoom + 1e-6) : [...ZOOMS].reverse().find((z) => z < this.zoom - 1e-6);
    if (next) this.setZoom(next);
  }

  // ---- pointer ---------------------------------------------------------------------------------

  pointerDown(e) {
    if (e.button !== 0 || this.drag) return;
    // The face takes the keyboard: a field being typed in gives up (and keeps) its value, so
    // that the arrows and Ctrl+Z then act on the design.
    e.preventDefault();
    blurFields();
    this.root.focus({ preventScroll: true });
    const outline = e.target.closest('.outline');
    const item = outline ? outline.dataset.item : 'main';
    this.design.select(item);
    if (!Design.movable(item)) return;
    const origin = this.design.position(item);
    this.drag = {
      item,
      pointerId: e.pointerId,
      startX: e.clientX,
      startY: e.clientY,
      origin,
      last: origin,
      merge: this.design.beginDrag(item),
    };
    this.root.setPointerCapture(e.pointerId);
    this.root.classList.add('dragging');
  }

  pointerMove(e) {
    const drag = this.drag;
    if (!drag || e.pointerId !== drag.pointerId) return;
    const x = drag.origin.x + Math.round((e.clientX - drag.startX) / this.zoom);
    const y = drag.origin.y + Math.round((e.clientY - drag.startY) / this.zoom);
    if (x === drag.last.x && y === drag.last.y) return;
    drag.last = { x, y };
    this.design.move(drag.item, x, y, drag.merge);
  }

  pointerUp(e) {
    const drag = this.drag;
    if (!drag || e.pointerId !== drag.pointerId) return;
    if (e.type === 'pointerup') this.pointerMove(e);
    this.drag = null;
    if (this.root.hasPointerCapture(e.pointerId)) this.root.releasePointerCapture(e.pointerId);
    this.root.classList.remove('dragging');
    this.design.endDrag();
    this.render();
  }
}
