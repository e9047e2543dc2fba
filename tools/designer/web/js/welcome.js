// The page of a designer started with no disc (from the desktop's menu): the discs designed
// last, a new disc in the author's folder of discs, or a disc folder typed. Whichever is chosen,
// the designer opens it and the page starts again on it.

import { api, ApiError } from './api.js';
import { t } from './i18n.js';

const $ = (id) => document.getElementById(id);

function say(text) {
  $('welcome-error').textContent = text || '';
  $('welcome-error').hidden = !text;
}

async function open(request) {
  say('');
  try {
    await request();
    window.location.reload();
  } catch (error) {
    if (!(error instanceof ApiError)) throw error;
    say(error.message);
  }
}

export function showWelcome(welcome) {
  document.body.classList.add('welcoming');
  $('welcome').hidden = false;
  const list = $('welcome-recent');
  list.replaceChildren(...welcome.recent.map((folder) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'quiet';
    const name = document.createElement('strong');
    name.textContent = folder.split('/').filter(Boolean).pop() || folder;
    const where = document.createElement('span');
    where.textContent = folder;
    button.append(name, where);
    button.addEventListener('click', () => open(() => api.openDisc(folder)));
    item.append(button);
    return item;
  }));
  $('welcome-no-recent').hidden = welcome.recent.length > 0;
  $('welcome-new-where').textContent = welcome.discsFolder
    ? t('welcome.where', { folder: welcome.discsFolder }) : '';
  $('welcome-new').addEventListener('submit', (e) => {
    e.preventDefault();
    open(() => api.newDisc($('welcome-new-name').value.trim()));
  });
  $('welcome-open').addEventListener('submit', (e) => {
    e.preventDefault();
    open(() => api.openDisc($('welcome-open-path').value.trim()));
  });
  $('welcome-new-name').focus();
}
