// The designer's server, as the page sees it: JSON in, JSON out, and errors that carry what the
// server said so that the page can show it where it belongs. Every request names the page's
// language, so that what the designer says (refusals, findings) reads as the page does.

import { language, t } from './i18n.js';

// The gate's refusals (403 not admitted, 413 too large) are said in the page's own words, in
// its language; every other error in what the designer said.
const GATE_STATUSES = new Set([403, 413]);

export class ApiError extends Error {
  constructor(status, body, fallback) {
    super((!GATE_STATUSES.has(status) && body && typeof body.error === 'string' && body.error) || fallback);
    this.status = status;
    this.body = body || {};
  }
}

// The session's token comes in the address's fragment, which no browser sends to a server. It
// leaves the address bar and the history entry at once and lives in this tab's storage alone, so
// that a reload keeps working; it goes to the designer in a header and nowhere else.
const TOKEN_KEY = 'tallix-designer-token';

function takeToken() {
  const match = /^#(?:.*&)?token=([0-9A-Za-z_-]+)/.exec(window.location.hash);
  if (match) {
    window.sessionStorage.setItem(TOKEN_KEY, match[1]);
    window.history.replaceState(window.history.state, '', window.location.pathname + window.location.search);
  }
  return window.sessionStorage.getItem(TOKEN_KEY) || '';
}

const token = takeToken();

const ACCEPT_LANGUAGE = { zh: 'zh-CN,zh;q=0.9', en: 'en' };

function headers(extra = {}) {
  return { Authorization: `Bearer ${token}`, 'Accept-Language': ACCEPT_LANGUAGE[language()] || 'en', ...extra };
}

async function request(method, path, body) {
  const init = {
    method,
    headers: headers({ Accept: 'application/json' }),
    credentials: 'omit',
    cache: 'no-store',
  };
  if (body instanceof Blob) {
    // A file of the author's, sent as its bytes: the designer never reads a path the page names.
    init.headers['Content-Type'] = 'application/octet-stream';
    init.body = body;
  } else if (body !== undefined) {
    init.headers['Content-Type'] = 'application/json';
    init.body = JSON.stringify(body);
  }
  let response;
  try {
    response = await fetch(path, init);
  } catch {
    throw new ApiError(0, null, t('api.unreachable'));
  }
  let parsed = null;
  try {
    parsed = await response.json();
  } catch {
    parsed = null;
  }
  if (!response.ok) {
    throw new ApiError(response.status, parsed, describeStatus(response.status));
  }
  if (parsed === null) throw new ApiError(response.status, null, t('api.unreadable'));
  return parsed;
}

function describeStatus(status) {
  if (status === 403) return t('api.forbidden');
  if (status === 413) return t('api.too-large');
  return t('api.failed', { status });
}

export const api = {
  state: () => request('GET', 'api/state'),
  face: () => request('GET', 'api/face'),
  change: (change) => request('POST', 'api/change', change),
  save: () => request('POST', 'api/save', {}),
  reload: () => request('POST', 'api/reload', {}),
  resolveJournal: (restore) => request('POST', 'api/journal', { restore }),
  hover: (item, pressed = false) => request('GET', `api/hover?item=${encodeURIComponent(item)}${pressed ? '&pressed=1' : ''}`),
  importPicture: (item, field, file) =>
    request('POST', `api/import?item=${encodeURIComponent(item)}&field=${encodeURIComponent(field)}&name=${encodeURIComponent(file.name)}`, file),
  newDisc: (name, design = null) => request('POST', 'api/new', design ? { name, design } : { name }),
  textButton: (recipe) => request('POST', 'api/text-button', recipe),
  background: (recipe) => request('POST', 'api/background', recipe),
  openDisc: (path) => request('POST', 'api/open', { path }),
  tryDisc: () => request('POST', 'api/try', {}),
  buildImage: (name, label) => request('POST', 'api/image', { name, label }),
  imageProgress: () => request('GET', 'api/image'),
  files: (kind) => request('GET', `api/files?kind=${encodeURIComponent(kind)}`),
  pictures: () => request('GET', 'api/pictures'),
  thumbnail,
  added: (name) => request('GET', `api/added?name=${encodeURIComponent(name)}`),
  addFile: (name, file, replace) =>
    request('POST', `api/add?name=${encodeURIComponent(name)}${replace ? '&replace=1' : ''}`, file),
};

// A picture of the disc as a small PNG, for its picker: a blob, since an <img> cannot send the
// token. `version` is the file's, so that a changed file is never shown from the browser's cache.
async function thumbnail(file, version) {
  let response;
  try {
    response = await fetch(`api/thumbnail?file=${encodeURIComponent(file)}&v=${encodeURIComponent(version)}`, {
      headers: headers(),
      credentials: 'omit',
    });
  } catch {
    throw new ApiError(0, null, t('api.unreachable'));
  }
  if (!response.ok) throw new ApiError(response.status, null, describeStatus(response.status));
  return { blob: await response.blob(), loads: response.headers.get('X-Picture-Loads') !== 'no' };
}
