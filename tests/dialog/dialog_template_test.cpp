/*
 * Feeds templates assembled in memory to ParseDialogTemplate and compares the parsed fields with
 * what went in. AboutLike describes one dialog for both binary forms, and BuildTemplate turns it
 * into the bytes that the round-trip and truncation tests use. Strings go in as code page 936, are
 * stored as UTF-16 and must come back as code page 936, so expected Chinese texts pass through
 * Cp936 too. A refused template shows as an empty optional, which the tests check for before they
 * read fields.
 */
#include "dialog/dialog_template.h"

#include <gtest/gtest.h>

#include "dialog_template_builder.h"

namespace tallix::win32 {
namespace {

using test::BuildTemplate;
using test::Cp936;
using test::DialogSpec;
using test::ItemSpec;

// The About box's shape: classic form, icon by ordinal, texts in code page 936.
DialogSpec AboutLike(bool extended) {
  DialogSpec d;
  d.extended = extended;
  d.style = 0x80C800C0;
  d.cx = 235;
  d.cy = 55;
  d.title = Cp936("关于 Tallix");
  // BuildTemplate writes these three only in the extended form. In the classic case the parser has
  // to supply 0, 0 and 1 by itself.
  d.weight = extended ? 700 : 0;
  d.italic = extended ? 1 : 0;
  d.charset = extended ? 134 : 1;
  d.items = {
      {0x50000003, 0, 11, 17, 20, 20, static_cast<DWORD>(extended ? 0xFFFFFFFF : 0xFFFF), 0x82, "", "", 128},
      {0x50020080, 0, 40, 10, 119, 8, 0xFFFF, 0x82, "", Cp936("Tallix 1.0 版"), 0},
      {0x50030001, 0, 178, 7, 50, 14, extended ? 70000u : 1u, 0, "button", Cp936("确定"), 0},
  };
  return d;
}

TEST(DialogTemplateTest, ReadsBothFormsAlike) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "DLGTEMPLATEEX" : "DLGTEMPLATE");
    const std::vector<BYTE> bytes = BuildTemplate(AboutLike(extended));
    const auto parsed = ParseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->extended, extended);
    EXPECT_EQ(parsed->style, 0x80C800C0u);
    EXPECT_EQ(parsed->cx, 235);
    EXPECT_EQ(parsed->cy, 55);
    EXPECT_EQ(parsed->title, Cp936("关于 Tallix"));
    EXPECT_FALSE(parsed->menu.present);
    EXPECT_FALSE(parsed->windowClass.present);
    ASSERT_TRUE(parsed->font.has_value());
    EXPECT_EQ(parsed->font->pointSize, 9);
    EXPECT_EQ(parsed->font->faceName, Cp936("宋体"));
    EXPECT_EQ(parsed->font->weight, extended ? 700 : 0);
    EXPECT_EQ(parsed->font->italic, extended ? 1 : 0);
    EXPECT_EQ(parsed->font->charset, extended ? 134 : 1);

    ASSERT_EQ(parsed->items.size(), 3u);
    const DialogItemDesc& icon = parsed->items[0];
    // The bytes hold only ordinal 0x82 here, and the parser turns it into a class name; the third
    // item's "button" was written as text and keeps its spelling.
    EXPECT_EQ(icon.className, "Static");
    EXPECT_TRUE(icon.title.isOrdinal);
    EXPECT_EQ(icon.title.ordinal, 128);
    EXPECT_EQ(icon.title.AsResourceName(), MAKEINTRESOURCEA(128));
    EXPECT_EQ(icon.x, 11);
    EXPECT_EQ(icon.cy, 20);
    const DialogItemDesc& text = parsed->items[1];
    EXPECT_EQ(text.style, 0x50020080u);
    EXPECT_EQ(text.title.name, Cp936("Tallix 1.0 版"));
    const DialogItemDesc& ok = parsed->items[2];
    EXPECT_EQ(ok.className, "button");
    EXPECT_EQ(ok.id, extended ? 70000u : 1u);  // 32-bit IDs only in the extended form
    EXPECT_EQ(ok.title.name, Cp936("确定"));
  }
}

TEST(DialogTemplateTest, WithoutSetFontThereIsNoFontBlock) {
  DialogSpec d;
  // Replaces the default style, which includes DS_SETFONT, so only padding stands between the
  // title and the first item.
  d.style = WS_POPUP;
  d.items = {ItemSpec{}};
  d.items[0].title = "x";
  const std::vector<BYTE> bytes = BuildTemplate(d);
  const auto parsed = ParseDialogTemplate(bytes.data(), bytes.size());
  ASSERT_TRUE(parsed.has_value());
  EXPECT_FALSE(parsed->font.has_value());
  ASSERT_EQ(parsed->items.size(), 1u);
  EXPECT_EQ(parsed->items[0].title.name, "x");
}

TEST(DialogTemplateTest, EveryTruncationIsRejectedWithoutReadingPastTheEnd) {
  for (bool extended : {false, true}) {
    const std::vector<BYTE> bytes = BuildTemplate(AboutLike(extended));
    // The last item may end without the padding a following item would need.
    size_t complete = bytes.size();
    // Stops one byte short of the whole: even the last item's closing data count, a zero word, may
    // not lose a byte.
    for (size_t n = 0; n < complete; ++n) {
      // A copy of exactly n bytes, so that a sanitizer sees any read past them.
      std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
      EXPECT_FALSE(ParseDialogTemplate(cut.data(), cut.size()).has_value()) << "length " << n;
    }
    EXPECT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size()).has_value());
  }
  // A null pointer must be refused even when the length claims 100 bytes.
  EXPECT_FALSE(ParseDialogTemplate(nullptr, 100).has_value());
}

TEST(DialogTemplateTest, MenuAndClassFieldsAsNamesOrOrdinals) {
  // Written by hand because BuildTemplate puts zero words for menu and class. Without DS_SETFONT
  // and with no items, the title is the last field.
  test::TemplateBytes t;
  t.Put<DWORD>(WS_POPUP);
  t.Put<DWORD>(0);
  t.Put<WORD>(0);
  for (int i = 0; i < 4; ++i) t.Put<short>(0);
  t.Put<WORD>(0xFFFF);
  t.Put<WORD>(7);       // menu 7
  t.PutString("MyClass");
  t.PutString("T");
  const auto parsed = ParseDialogTemplate(t.bytes.data(), t.bytes.size());
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(parsed->menu.isOrdinal);
  EXPECT_EQ(parsed->menu.ordinal, 7);
  EXPECT_EQ(parsed->windowClass.name, "MyClass");
  EXPECT_EQ(parsed->title, "T");
}

}  // namespace
}  // namespace tallix::win32
