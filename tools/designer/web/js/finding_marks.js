// Whether what an item's findings say stops it working (an error) or only warns, marked on its
// row of the items list and its outline on the face: a button with only warnings is not
// flagged as one that is broken. The two views draw their marks; this says which kind each is.

import { t } from './i18n.js';

// The worst severity of each item's findings: 'error' or 'warning'.
export function severities(findings) {
  const worst = new Map();
  for (const f of findings || []) {
    if (!f.item) continue;
    if (f.severity === 'error') worst.set(f.item, 'error');
    else if (!worst.has(f.item)) worst.set(f.item, 'warning');
  }
  return worst;
}

export function installFindingMarks(design, list, face) {
  const apply = () => {
    if (!design.state) return;
    const worst = severities(design.state.findings);
    for (const root of [list, face]) {
      for (const el of root.querySelectorAll('[data-item]')) {
        const severity = worst.get(el.dataset.item);
        if (severity) el.dataset.severity = severity;
        else delete el.dataset.severity;
        const flag = el.querySelector('.item-flag');
        if (flag && severity) flag.title = severity === 'error' ? t('findings.has-errors') : t('findings.has-warnings');
      }
    }
  };
  // After the views have drawn (their listeners came first); only an answer makes rows and
  // outlines anew, and a selection or a drag keeps them.
  design.addEventListener('state', apply);
}
