// The checker's findings for the file as it stands after the last change. A finding about an
// item selects it and puts the keyboard in the field it is about.

import { t } from './i18n.js';

export class FindingList {
  constructor(design, list, count) {
    this.design = design;
    this.list = list;
    this.count = count;
    this.signature = null;
    design.addEventListener('state', () => this.render());
    list.addEventListener('click', (e) => {
      const row = e.target.closest('li[data-index]');
      if (!row) return;
      const finding = this.findings[Number(row.dataset.index)];
      if (finding && finding.item) design.select(finding.item, finding.field || null);
    });
    list.addEventListener('keydown', (e) => {
      if ((e.key === 'Enter' || e.key === ' ') && e.target.matches('li[data-index]')) {
        e.preventDefault();
        e.target.click();
      }
    });
  }

  render() {
    this.findings = this.design.state.findings || [];
    const signature = JSON.stringify(this.findings);
    if (signature === this.signature) return;
    this.signature = signature;
    const errors = this.findings.filter((f) => f.severity === 'error').length;
    const warnings = this.findings.length - errors;
    this.count.textContent = this.findings.length
      ? t('findings.count', { errors: t(errors === 1 ? 'findings.errors.one' : 'findings.errors', { n: errors }),
        warnings: t(warnings === 1 ? 'findings.warnings.one' : 'findings.warnings', { n: warnings }) })
      : '';
    this.count.className = `count ${errors ? 'has-errors' : warnings ? 'has-warnings' : ''}`;
    if (!this.findings.length) {
      const none = document.createElement('li');
      none.className = 'no-findings';
      none.textContent = t('findings.none');
      this.list.replaceChildren(none);
      return;
    }
    const rows = this.findings.map((finding, index) => {
      const row = document.createElement('li');
      row.dataset.index = String(index);
      row.className = `finding ${finding.severity === 'error' ? 'error' : 'warning'}`;
      if (finding.item) {
        row.dataset.item = finding.item;
        if (finding.field) row.dataset.field = finding.field;
        row.tabIndex = 0;
        row.classList.add('actionable');
        row.title = t('findings.select');
      }
      const badge = document.createElement('span');
      badge.className = 'severity';
      badge.textContent = finding.severity === 'error' ? t('finding.error') : t('finding.warning');
      const where = document.createElement('span');
      where.className = 'where';
      where.textContent = finding.line ? t('finding.line', { n: finding.line }) : 'Config.ini';
      const text = document.createElement('span');
      text.className = 'text';
      text.textContent = finding.text;
      row.append(badge, where, text);
      return row;
    });
    this.list.replaceChildren(...rows);
  }
}
