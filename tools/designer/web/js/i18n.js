// The page's own words in the author's language. English and simplified Chinese; the browser's
// languages choose, unless the author picked one with the switch (kept in this browser). The
// author's own texts (tooltips, names, paths) are never passed through here.
//
// Every text the page shows is a key in the word tables: `t('key')`, or `t('key', {n: 3})` for a
// text with `{n}` in it. Texts in index.html carry their key in `data-t` (the element's text),
// `data-t-title`, `data-t-label` (aria-label), `data-t-placeholder` or `data-t-alt`, filled in by
// translatePage().

import { en } from './words_en.js';
import { zh } from './words_zh.js';

const TABLES = { en, zh };
const CHOICE_KEY = 'tallix-designer-language';

function chosenLanguage() {
  let kept = null;
  try {
    kept = window.localStorage.getItem(CHOICE_KEY);
  } catch {
    // Storage refused (a private window's policy): the browser's languages still choose.
  }
  if (kept && TABLES[kept]) return kept;
  const wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
  for (const tag of wanted) {
    const primary = String(tag).toLowerCase().split('-')[0];
    if (TABLES[primary]) return primary;
  }
  return 'en';
}

let current = chosenLanguage();

export function language() {
  return current;
}

// The language's tag for <html lang>: the Chinese is simplified.
export function languageTag() {
  return current === 'zh' ? 'zh-CN' : 'en';
}

export function t(key, params = null) {
  let text = TABLES[current][key];
  if (text === undefined) text = en[key];
  if (text === undefined) return key;
  if (params) text = text.replace(/\{(\w+)\}/g, (whole, name) => (name in params ? String(params[name]) : whole));
  return text;
}

export function translatePage(root = document) {
  document.documentElement.lang = languageTag();
  for (const el of root.querySelectorAll('[data-t]')) el.textContent = t(el.dataset.t);
  for (const el of root.querySelectorAll('[data-t-title]')) el.title = t(el.dataset.tTitle);
  for (const el of root.querySelectorAll('[data-t-label]')) el.setAttribute('aria-label', t(el.dataset.tLabel));
  for (const el of root.querySelectorAll('[data-t-placeholder]')) el.placeholder = t(el.dataset.tPlaceholder);
  for (const el of root.querySelectorAll('[data-t-alt]')) el.alt = t(el.dataset.tAlt);
}

// The switch: the choice is kept, and the page is read again in it.
export function setLanguage(lang) {
  if (!TABLES[lang] || lang === current) return;
  try {
    window.localStorage.setItem(CHOICE_KEY, lang);
  } catch {
    // Not kept: this page still changes.
  }
  current = lang;
  window.location.reload();
}
