// A background the designer draws: one colour or a gradient of two, at a chosen size, with a
// title and a subtitle in the designer's fonts. Text buttons on it are drawn again to match.

import { api } from './api.js';
import { refuseNumberOutOfRange } from './fields.js';
import { t } from './i18n.js';

const $ = (id) => document.getElementById(id);

const DEFAULTS = {
  width: 640,
  height: 400,
  fill: 'down',
  from: '#101C2C',
  to: '#243B55',
  titles: '#FFFFFF',
  title: '',
  subtitle: '',
};
const NUMBERS = ['width', 'height'];

export function installBackground(design) {
  const dialog = $('background-dialog');
  const form = $('background-form');
  const field = (name) => form.elements[`bg-${name}`];

  $('new-background').addEventListener('click', () => {
    const drawn = design.state && design.state.main.drawn;
    const recipe = { ...DEFAULTS, ...(drawn || {}) };
    for (const name of Object.keys(DEFAULTS)) field(name).value = recipe[name];
    field('logo').value = '';
    field('no-logo').checked = false;
    $('bg-no-logo-row').hidden = !(drawn && drawn.logo);
    $('background-error').hidden = true;
    dialog.showModal();
    field('title').focus();
  });
  $('background-cancel').addEventListener('click', () => dialog.close());
  form.addEventListener('submit', async (e) => {
    e.preventDefault();
    if (refuseNumberOutOfRange(form, $('background-error'))) return;
    const body = {};
    for (const name of Object.keys(DEFAULTS)) {
      const value = field(name).value;
      body[name] = NUMBERS.includes(name) ? Number.parseInt(value, 10) || 0 : value;
    }
    if (field('no-logo').checked) body.logo = '';
    const logo = field('logo').files[0];
    dialog.close();
    // The picture goes onto the background just drawn: one step each, in that order.
    if (!(await design.draw(() => api.background(body)))) return;
    if (logo) {
      await design.draw(async () => {
        await api.importPicture('main', 'logo', logo);
        return api.state();
      });
    }
    $('status').textContent = t('background.drawn');
  });
}
