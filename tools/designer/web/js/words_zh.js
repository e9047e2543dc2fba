// 页面文字（简体中文），键与 words_en.js 相同（见 i18n.js）。

export const zh = {
  'language.en': 'English',
  'language.zh': '中文',
};
