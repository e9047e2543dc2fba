// The two forms about the disc as a whole: a new disc beside this one, and the disc image.
// Both name a file or folder only; where it goes is the designer's choice (beside the disc),
// so the page never points the designer at any other place of the author's machine.

import { api, ApiError } from './api.js';
import { t } from './i18n.js';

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
  const discard = $('new-disc-discard');
  // Unsaved changes are said when the dialog opens, not after the name is typed; the author
  // then saves them or drops them, in the form itself.
  const unsaved = () => Boolean(design.state && design.state.dirty);
  $('new-disc').addEventListener('click', () => {
    say($('new-disc-error'), '');
    say($('new-disc-done'), unsaved() ? t('new.unsaved') : '');
    $('new-disc-make').textContent = unsaved() ? t('new.save-and-make') : t('new.make');
    discard.hidden = !unsaved();
    name.value = '';
    dialog.showModal();
    name.focus();
  });
  $('new-disc-close').addEventListener('click', () => dialog.close());

  async function make(before) {
    say($('new-disc-error'), '');
    if (!name.value.trim()) {
      say($('new-disc-error'), t('new.give-name'));
      name.focus();
      return;
    }
    say($('new-disc-done'), '');
    if (before && !(await before())) return;
    try {
      const made = await api.newDisc(name.value.trim(), $('new-disc-design').value || null);
      // The designer now serves the new disc: the page starts again on it, its history empty.
      say($('new-disc-done'), t('new.made', { folder: made.folder }));
      window.location.reload();
    } catch (error) {
      if (!(error instanceof ApiError)) throw error;
      say($('new-disc-error'), error.message);
    }
  }

  $('new-disc-form').addEventListener('submit', (e) => {
    e.preventDefault();
    make(unsaved() ? async () => {
      if (await design.save()) return true;
      say($('new-disc-error'), t('new.not-saved'));
      return false;
    } : null);
  });
  // Dropped as a reload from disk drops them: Config.ini stays as last saved.
  discard.addEventListener('click', () => make(async () => {
    if (await design.reload()) return true;
    say($('new-disc-error'), t('new.not-discarded'));
    return false;
  }));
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

  // As the disc's findings are shown: one row each, its kind, where (the path whole, broken
  // only at its separators) and what to do.
  function showFindings(list) {
    findings.replaceChildren(...(list || []).map((f) => {
      const row = document.createElement('li');
      row.className = `finding ${f.severity === 'error' ? 'error' : 'warning'}`;
      const badge = document.createElement('span');
      badge.className = 'severity';
      badge.textContent = f.severity === 'error' ? t('finding.error') : t('finding.warning');
      const where = document.createElement('span');
      where.className = 'where';
      where.append(withBreaks(f.path ? `${f.path}${f.line ? ` · ${t('finding.line', { n: f.line })}` : ''}` : t('finding.disc')));
      const text = document.createElement('span');
      text.className = 'text';
      text.append(withBreaks(f.text));
      row.append(badge, where, text);
      return row;
    }));
  }

  async function poll() {
    try {
      const job = await api.imageProgress();
      progress.hidden = !job.running && !job.done;
      progress.value = job.percent;
      if (job.running) {
        statusLine.textContent = t('image.writing.percent', { file: job.output, n: job.percent });
        polling = setTimeout(poll, 400);
        return;
      }
      build.disabled = false;
      polling = null;
      if (job.done) {
        statusLine.textContent = job.written ? t('image.written', { file: job.output })
          : t('image.not-written', { why: job.error || t('image.failed') });
      }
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
      statusLine.textContent = design.state && design.state.dirty ? t('image.save-first') : '';
      showFindings([]);
      progress.hidden = true;
    }
    countLabel();
    dialog.showModal();
    name.focus();
  });
  // The label's limit as it is typed, as the image's own check says it.
  const LABEL_CHARACTERS = 32;
  function countLabel() {
    const characters = [...label.value.trim()].length;
    $('image-label-counter').textContent = t('counter.characters', { n: characters, max: LABEL_CHARACTERS });
    const over = characters > LABEL_CHARACTERS;
    $('image-label-counter').classList.toggle('over', over);
    label.setAttribute('aria-invalid', String(over));
    say($('image-label-error'), over ? t('image.label-too-long', { max: LABEL_CHARACTERS }) : '');
    build.disabled = over || Boolean(polling);
  }
  label.addEventListener('input', countLabel);
  $('image-close').addEventListener('click', () => dialog.close());
  $('image-form').addEventListener('submit', async (e) => {
    e.preventDefault();
    if (polling) return;
    build.disabled = true;
    showFindings([]);
    statusLine.textContent = t('image.checking');
    try {
      const started = await api.buildImage(name.value.trim(), label.value.trim() || null);
      showFindings(started.findings);
      statusLine.textContent = t('image.writing', { file: started.output });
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
