// The two forms about the disc as a whole: a new disc beside this one, and the disc image.
// Both name a file or folder only; where it goes is the designer's choice (beside the disc),
// so the page never points the designer at any other place of the author's machine.

import { api, ApiError } from './api.js';

const $ = (id) => document.getElementById(id);

function say(node, text) {
  node.textContent = text || '';
  node.hidden = !text;
}

// The label the image gets when none is given, as the designer makes it from the folder's name.
function defaultLabel(disc) {
  const label = String(disc || '').toUpperCase().replace(/[^A-Z0-9_]+/g, '_').slice(0, 32);
  return label.replace(/_/g, '') ? label : 'TALLIX';
}

// The text with a place to break after every path separator, so that a long path wraps at its
// folders instead of inside a name.
function withBreaks(text) {
  const fragment = document.createDocumentFragment();
  for (const part of text.split(/(?<=[\\/])/)) {
    fragment.append(part, document.createElement('wbr'));
  }
  return fragment;
}

export function installNewDisc(design) {
  const dialog = $('new-disc-dialog');
  const name = $('new-disc-name');
  // Unsaved changes are said when the dialog opens, not after the name is typed, and saved
  // first on the author's word.
  const unsaved = () => Boolean(design.state && design.state.dirty);
  $('new-disc').addEventListener('click', () => {
    say($('new-disc-error'), '');
    say($('new-disc-done'), unsaved() ? 'This disc has unsaved changes: they are saved first.' : '');
    $('new-disc-make').textContent = unsaved() ? 'Save and make it' : 'Make it';
    name.value = '';
    dialog.showModal();
    name.focus();
  });
  $('new-disc-close').addEventListener('click', () => dialog.close());
  $('new-disc-form').addEventListener('submit', async (e) => {
    e.preventDefault();
    say($('new-disc-error'), '');
    say($('new-disc-done'), '');
    if (unsaved() && !(await design.save())) {
      say($('new-disc-error'), 'This disc could not be saved (see the message above): the new disc was not made.');
      return;
    }
    try {
      const made = await api.newDisc(name.value.trim(), $('new-disc-design').value || null);
      // The designer now serves the new disc: the page starts again on it, its history empty.
      say($('new-disc-done'), `Made ${made.folder}. Opening it…`);
      window.location.reload();
    } catch (error) {
      if (!(error instanceof ApiError)) throw error;
      say($('new-disc-error'), error.message);
    }
  });
}

export function installImage(design) {
  const dialog = $('image-dialog');
  const name = $('image-name');
  const label = $('image-label');
  const progress = $('image-progress');
  const statusLine = $('image-status');
  const findings = $('image-findings');
  const build = $('image-build');
  let polling = null;

  function showFindings(list) {
    findings.replaceChildren(...(list || []).map((f) => {
      const row = document.createElement('li');
      row.className = `finding ${f.severity}`;
      const where = f.path ? `${f.path}${f.line ? ` (line ${f.line})` : ''}: ` : '';
      const text = document.createElement('span');
      text.className = 'text';
      text.append(withBreaks(`${f.severity === 'error' ? 'Error' : 'Warning'} · ${where}${f.text}`));
      row.append(text);
      return row;
    }));
  }

  async function poll() {
    try {
      const job = await api.imageProgress();
      progress.hidden = !job.running && !job.done;
      progress.value = job.percent;
      if (job.running) {
        statusLine.textContent = `Writing ${job.output}: ${job.percent} %`;
        polling = setTimeout(poll, 400);
        return;
      }
      build.disabled = false;
      polling = null;
      if (job.done) statusLine.textContent = job.written ? `Written: ${job.output}` : `Not written: ${job.error || 'the image failed'}`;
    } catch (error) {
      build.disabled = false;
      polling = null;
      statusLine.textContent = error.message;
    }
  }

  $('build-image').addEventListener('click', () => {
    const disc = design.state ? design.state.disc : '';
    if (!name.value) name.value = `${disc || 'disc'}.iso`;
    label.placeholder = defaultLabel(disc);
    if (!polling) {
      statusLine.textContent = design.state && design.state.dirty ? 'The image holds Config.ini as saved: save first.' : '';
      showFindings([]);
      progress.hidden = true;
    }
    dialog.showModal();
    name.focus();
  });
  $('image-close').addEventListener('click', () => dialog.close());
  $('image-form').addEventListener('submit', async (e) => {
    e.preventDefault();
    if (polling) return;
    build.disabled = true;
    showFindings([]);
    statusLine.textContent = 'Checking the disc…';
    try {
      const started = await api.buildImage(name.value.trim(), label.value.trim() || null);
      showFindings(started.findings);
      statusLine.textContent = `Writing ${started.output}…`;
      progress.value = 0;
      progress.hidden = false;
      poll();
    } catch (error) {
      build.disabled = false;
      if (!(error instanceof ApiError)) throw error;
      showFindings(error.body.findings);
      statusLine.textContent = error.message;
    }
  });
}
