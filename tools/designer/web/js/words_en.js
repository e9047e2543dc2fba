// The page's words in English, by key (see i18n.js).

export const en = {
  'language.en': 'English',
  'language.zh': '中文',
};
