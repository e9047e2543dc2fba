// A dialog template, classic (DLGTEMPLATE) or extended (DLGTEMPLATEEX), read from its bytes
// into one description. Strings in the template are UTF-16; here they are code page 936, the
// text of every A function.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallix::win32 {

// A field that is either a name or a 16-bit ordinal (the template's sz_Or_Ord).
struct NameOrOrdinal {
  bool present = false;      // the field was not the empty 0x0000
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::string name;          // code page 936, when !isOrdinal
  // For CreateWindowExA and friends: the name, or MAKEINTRESOURCE(ordinal), or null.
  LPCSTR AsResourceName() const;
};

struct DialogFont {
  WORD pointSize = 0;
  WORD weight = 0;     // extended templates only; 0 means normal
  BYTE italic = 0;
  BYTE charset = 1;    // DEFAULT_CHARSET unless the extended template says otherwise
  std::string faceName;
};

struct DialogItemDesc {
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;            // 16 bits in a classic template, 32 in an extended one
  std::string className;   // predefined ordinals (0x80 "Button" ...) already turned into names
  NameOrOrdinal title;     // an ordinal title names a resource (the icon of an SS_ICON static)
  std::vector<BYTE> creationData;
};

struct DialogTemplateDesc {
  bool extended = false;
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::string title;
  std::optional<DialogFont> font;  // present when the style has DS_SETFONT
  std::vector<DialogItemDesc> items;
};

// Reads the template in `data`, never past `size` bytes. Null when the bytes end early or a
// string is not terminated inside them.
std::optional<DialogTemplateDesc> ParseDialogTemplate(const void* data, std::size_t size);

// The name Windows gives a predefined control class ordinal (0x80 .. 0x85); empty otherwise.
const char* PredefinedClassName(WORD ordinal);

}  // namespace tallix::win32
