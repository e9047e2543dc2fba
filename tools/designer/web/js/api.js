// The designer's server, as the page sees it: JSON in, JSON out, and errors that carry what the
// server said so that the page can show it where it belongs.

export class ApiError extends Error {
  constructor(status, body, fallback) {
    super((body && typeof body.error === 'string' && body.error) || fallback);
    this.status = status;
    this.body = body || {};
  }
}

async function request(method, path, body) {
  const init = { method, headers: { Accept: 'application/json' }, credentials: 'same-origin', cache: 'no-store' };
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
  if (status === 403) return 'This page is no longer admitted. Open the address that tallix-designer printed.';
  if (status === 413) return 'That is too large to send to the designer.';
  return `The designer answered with an error (HTTP ${status}).`;
}

export const api = {
  state: () => request('GET', 'api/state'),
  change: (change) => request('POST', 'api/change', change),
  save: () => request('POST', 'api/save', {}),
  reload: () => request('POST', 'api/reload', {}),
  hover: (item) => request('GET', `api/hover?item=${encodeURIComponent(item)}`),
  importPicture: (item, field, file) =>
    request('POST', `api/import?item=${encodeURIComponent(item)}&field=${encodeURIComponent(field)}&name=${encodeURIComponent(file.name)}`, file),
  newDisc: (name) => request('POST', 'api/new', { name }),
  buildImage: (name, label) => request('POST', 'api/image', { name, label }),
  imageProgress: () => request('GET', 'api/image'),
  files: (kind) => request('GET', `api/files?kind=${encodeURIComponent(kind)}`),
};
