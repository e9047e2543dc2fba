// The designer's server, as the page sees it: JSON in, JSON out, and errors that carry what the
// server said so that the page can show it where it belongs.

export class ApiError extends Error {
  constructor(status, body, fallback) {
    super((body && typeof body.error === 'string' && body.error) || fallback);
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

async function request(method, path, body) {
  const init = {
    method,
    headers: { Accept: 'application/json', Authorization: `Bearer ${token}` },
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
    throw new ApiError(0, null, 'The designer is not answering. Is tallix-designer still running?');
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
  if (parsed === null) throw new ApiError(response.status, null, 'The designer sent an answer this page cannot read.');
  return parsed;
}

function describeStatus(status) {
  if (status === 403) return 'This tab is not admitted. Open the address that tallix-designer printed (a new tab needs it too).';
  if (status === 413) return 'That is too large to send to the designer.';
  return `The designer answered with an error (HTTP ${status}).`;
}

export const api = {
  state: () => request('GET', 'api/state'),
  face: () => request('GET', 'api/face'),
  change: (change) => request('POST', 'api/change', change),
  save: () => request('POST', 'api/save', {}),
  reload: () => request('POST', 'api/reload', {}),
  resolveJournal: (restore) => request('POST', 'api/journal', { restore }),
  hover: (item) => request('GET', `api/hover?item=${encodeURIComponent(item)}`),
  importPicture: (item, field, file) =>
    request('POST', `api/import?item=${encodeURIComponent(item)}&field=${encodeURIComponent(field)}&name=${encodeURIComponent(file.name)}`, file),
  newDisc: (name) => request('POST', 'api/new', { name }),
  openDisc: (path) => request('POST', 'api/open', { path }),
  tryDisc: () => request('POST', 'api/try', {}),
  buildImage: (name, label) => request('POST', 'api/image', { name, label }),
  imageProgress: () => request('GET', 'api/image'),
  files: (kind) => request('GET', `api/files?kind=${encodeURIComponent(kind)}`),
};
