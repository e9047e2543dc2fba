// The face the page shows, held on a canvas: drawn whole from a picture, or patched by the tiles
// a change sends (only the parts of the face it drew again). Tiles name the face version they
// apply to; over any other the whole face is asked for instead, so the canvas never mixes two.
// Drawing is in the order the answers came, one after the other.

import { api } from './api.js';

// What the state's face.image holds while the canvas shows the face: face.js treats it as the
// face's picture and hands it back to show().
export const FACE_ON_CANVAS = 'face-canvas:';

function loaded(url) {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('a face picture did not load'));
    image.src = url;
  });
}

export class FaceTiles {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.version = -1;   // of the face drawn, or on its way
    this.taken = null;   // the last face object taken
    this.drawing = Promise.resolve();
  }

  // A state's face: drawn on the canvas (whole, or its tiles), and its `image` made the
  // canvas's mark, so that whoever asks whether there is a face picture finds one.
  take(face) {
    if (!face || face === this.taken) return;
    this.taken = face;
    if (!face.shown) {
      face.image = null;
      return;
    }
    const whole = face.image;
    face.image = FACE_ON_CANVAS;
    if (whole) {
      this.queue(() => this.drawWhole(face.version, whole));
    } else if (face.tiles) {
      this.queue(() => (this.version === face.base ? this.drawTiles(face) : this.askWhole()));
    } else if (face.version !== this.version) {
      this.queue(() => (face.version === this.version ? null : this.askWhole()));
    }
  }

  // Whether `src` is the face the canvas holds; shows the canvas when it is.
  show(src) {
    const mine = src === FACE_ON_CANVAS;
    this.canvas.hidden = !mine && !src;
    return mine;
  }

  queue(step) {
    this.drawing = this.drawing.then(step).catch(() => this.askWhole().catch(() => {}));
  }

  async askWhole() {
    const face = await api.face();
    if (face.shown && face.image) await this.drawWhole(face.version, face.image);
  }

  async drawWhole(version, url) {
    const image = await loaded(url);
    if (this.canvas.width !== image.naturalWidth) this.canvas.width = image.naturalWidth;
    if (this.canvas.height !== image.naturalHeight) this.canvas.height = image.naturalHeight;
    this.context.drawImage(image, 0, 0);
    this.version = version;
  }

  async drawTiles(face) {
    const images = await Promise.all(face.tiles.map((tile) => loaded(tile.image)));
    face.tiles.forEach((tile, i) => this.context.drawImage(images[i], tile.x, tile.y));
    this.version = face.version;
  }
}
