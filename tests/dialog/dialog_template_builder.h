// Builds dialog templates byte by byte, in either binary form, for tests.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/codepage.h"

namespace tallix::test {

// Tests fill this by position in brace lists, so moving, adding or removing a field changes what
// those lists mean.
struct ItemSpec {
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 10, cy = 10;
  DWORD id = 0;
  WORD classOrdinal = 0x80;   // Button; 0 means use className
  std::string className;      // code page 936
  std::string title;          // code page 936, used unless titleOrdinal is set
  WORD titleOrdinal = 0;
};

struct DialogSpec {
  bool extended = false;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 100, cy = 50;
  std::string title;
  WORD pointSize = 9;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 1;
  std::string face = "宋体";  // this file is UTF-8; converted below
  std::vector<ItemSpec> items;
};

class TemplateBytes {
 public:
  std::vector<BYTE> bytes;

  // Appends the value's bytes as they lie in memory, so T must be a plain scalar. Name T at the
  // call, because it sets the field's width: Put<WORD>(0) writes two bytes, while Put(0) would
  // write an int's four and shift all that follows.
  template <typename T>
  void Put(T value) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void PutString(const std::string& cp936) {
    for (char16_t unit : tallix::win32::Cp936ToUtf16(cp936)) Put<WORD>(unit);
    Put<WORD>(0);
  }
  // Pads relative to the start of bytes, so the template must begin at offset 0: for n = 4, 50
  // grows to 52 and 52 stays. n must not be 0.
  void Align(size_t n) {
    while (bytes.size() % n) bytes.push_back(0);
  }
};

inline std::string Cp936(const std::string& utf8) { return tallix::win32::Utf8ToCp936(utf8); }

inline std::vector<BYTE> BuildTemplate(const DialogSpec& d) {
  TemplateBytes t;
  if (d.extended) {
    // The extended form opens with a version, a 0xFFFF marker and a help ID, and puts exStyle
    // before style; the classic form has style first.
    t.Put<WORD>(1);
    t.Put<WORD>(0xFFFF);
    t.Put<DWORD>(0);
    t.Put<DWORD>(d.exStyle);
    t.Put<DWORD>(d.style);
  } else {
    t.Put<DWORD>(d.style);
    t.Put<DWORD>(d.exStyle);
  }
  t.Put<WORD>(static_cast<WORD>(d.items.size()));
  t.Put<short>(d.x);
  t.Put<short>(d.y);
  t.Put<short>(d.cx);
  t.Put<short>(d.cy);
  t.Put<WORD>(0);  // no menu
  t.Put<WORD>(0);  // default class
  t.PutString(d.title);
  if (d.style & DS_SETFONT) {
    t.Put<WORD>(d.pointSize);
    if (d.extended) {
      t.Put<WORD>(d.weight);
      t.Put<BYTE>(d.italic);
      t.Put<BYTE>(d.charset);
    }
    t.PutString(Cp936(d.face));
  }
  for (const ItemSpec& item : d.items) {
    // Padding goes before an item, never after it, so the last one ends right at its data count.
    t.Align(4);
    if (d.extended) {
      t.Put<DWORD>(0);
      t.Put<DWORD>(item.exStyle);
      t.Put<DWORD>(item.style);
    } else {
      t.Put<DWORD>(item.style);
      t.Put<DWORD>(item.exStyle);
    }
    t.Put<short>(item.x);
    t.Put<short>(item.y);
    t.Put<short>(item.cx);
    t.Put<short>(item.cy);
    if (d.extended) {
      t.Put<DWORD>(item.id);
    } else {
      // Only the low 16 bits fit here: 70000 would be stored as 4464.
      t.Put<WORD>(static_cast<WORD>(item.id));
    }
    if (item.classOrdinal) {
      // 0xFFFF announces an ordinal in the next word instead of text.
      t.Put<WORD>(0xFFFF);
      t.Put<WORD>(item.classOrdinal);
    } else {
      t.PutString(item.className);
    }
    if (item.titleOrdinal) {
      t.Put<WORD>(0xFFFF);
      t.Put<WORD>(item.titleOrdinal);
    } else {
      t.PutString(item.title);
    }
    t.Put<WORD>(0);
  }
  return t.bytes;
}

}  // namespace tallix::test
