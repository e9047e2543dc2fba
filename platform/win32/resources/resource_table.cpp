// FindResourceA and friends over the registered blobs. An HRSRC is the address of an entry
// in the table, checked against the table before use; the HGLOBAL of LoadResource is the
// data's own address, as on Windows, so LockResource only hands it back.
#include "resources/resource_table.h"

#include <deque>
#include <memory>
#include <string>

#include "kernel/codepage.h"
#include "win32/kernel_api.h"
#include "win32/resource_api.h"

namespace tallix::win32 {

namespace {

struct RegisteredBlob {
  std::span<const std::byte> bytes;
  std::vector<ResourceEntry> entries;
};

// Registration happens from static constructors of generated sources, so the table is a
// function-local static that is built on first use, whatever the order of initialisation.
std::deque<RegisteredBlob> &Blobs() {
  static std::deque<RegisteredBlob> blobs;
  return blobs;
}

// Language preference when none is asked for: neutral, then the system's own (a Chinese
// Windows), then US English, then whatever the entry has.
constexpr WORD kLanguagePreference[] = {
    MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
    MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED),
    MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
};

enum class Lookup { kFound, kNoType, kNoName, kNoLanguage };

// Every entry of `type` and `name`, across blobs in registration order.
template <typename Visit>
Lookup ForEachMatch(const ResourceId &type, const ResourceId &name, Visit visit) {
  bool type_seen = false, name_seen = false;
  for (const auto &blob : Blobs()) {
    for (const auto &entry : blob.entries) {
      if (!(entry.type == type)) continue;
      type_seen = true;
      if (!(entry.name == name)) continue;
      name_seen = true;
      if (visit(entry)) return Lookup::kFound;
    }
  }
  if (!type_seen) return Lookup::kNoType;
  return name_seen ? Lookup::kNoLanguage : Lookup::kNoName;
}

const ResourceEntry *FindWithLanguage(const ResourceId &type, const ResourceId &name, WORD language,
                                      Lookup &outcome) {
  const ResourceEntry *found = nullptr;
  outcome = ForEachMatch(type, name, [&](const ResourceEntry &e) {
    if (e.language != language) return false;
    found = &e;
    return true;
  });
  return found;
}

void ReportFailure(Lookup outcome) {
  switch (outcome) {
    case Lookup::kNoType: SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND); break;
    case Lookup::kNoName: SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); break;
    case Lookup::kNoLanguage: SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND); break;
    case Lookup::kFound: break;
  }
}

const ResourceEntry *EntryFromHandle(HRSRC handle) {
  auto *wanted = reinterpret_cast<const ResourceEntry *>(handle);
  if (wanted == nullptr) return nullptr;
  for (const auto &blob : Blobs()) {
    for (const auto &entry : blob.entries) {
      if (&entry == wanted) return &entry;
    }
  }
  return nullptr;
}

}  // namespace

bool RegisterResourceBlob(std::span<const std::byte> blob) {
  auto entries = ParseResFile(blob);
  if (!entries) return false;
  Blobs().push_back({blob, std::move(*entries)});
  return true;
}

void ClearResourceBlobs() { Blobs().clear(); }

ResourceId ResourceIdFromArgument(const char *argument) {
  if (IS_INTRESOURCE(argument)) {
    return ResourceId::Ordinal(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(argument)));
  }
  std::string text(argument);
  // "#123" names the ordinal 123, as the resource compiler writes numeric names.
  if (text.size() > 1 && text[0] == '#') {
    unsigned value = 0;
    bool digits = true;
    for (size_t i = 1; i < text.size() && digits; ++i) {
      digits = text[i] >= '0' && text[i] <= '9';
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
      if (value > 0xFFFF) digits = false;
    }
    if (digits) return ResourceId::Ordinal(static_cast<uint16_t>(value));
  }
  return ResourceId::Name(Cp936ToUtf16(text));
}

const ResourceEntry *FindProgramResource(const ResourceId &type, const ResourceId &name) {
  Lookup outcome = Lookup::kNoType;
  for (WORD language : kLanguagePreference) {
    if (auto *e = FindWithLanguage(type, name, language, outcome)) return e;
    if (outcome != Lookup::kNoLanguage) break;
  }
  const ResourceEntry *any = nullptr;
  if (outcome == Lookup::kNoLanguage) {
    ForEachMatch(type, name, [&](const ResourceEntry &e) {
      any = &e;
      return true;
    });
  }
  if (any == nullptr) ReportFailure(outcome);
  return any;
}

bool IsProgramModule(HMODULE module) {
  return module == nullptr || module == GetModuleHandleA(nullptr);
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" void tallix_register_resources(const unsigned char *data, std::size_t size) {
  // A blob that does not parse is a build fault; the program then simply has no resources
  // from it, and every lookup reports "not found" instead of crashing.
  RegisterResourceBlob(std::as_bytes(std::span<const unsigned char>(data, size)));
}

extern "C" {

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (lpName == nullptr || lpType == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!IsProgramModule(hModule)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto *entry = FindProgramResource(ResourceIdFromArgument(lpType), ResourceIdFromArgument(lpName));
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry *>(entry));
}

HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
  if (lpName == nullptr || lpType == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!IsProgramModule(hModule)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ResourceId type = ResourceIdFromArgument(lpType), name = ResourceIdFromArgument(lpName);
  // The neutral language asks for the ordinary preference order.
  if (wLanguage == MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)) {
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry *>(FindProgramResource(type, name)));
  }
  Lookup outcome;
  const ResourceEntry *entry = FindWithLanguage(type, name, wLanguage, outcome);
  // A specific sublanguage falls back to its primary language's neutral entry.
  if (entry == nullptr && outcome == Lookup::kNoLanguage) {
    entry = FindWithLanguage(type, name, MAKELANGID(PRIMARYLANGID(wLanguage), SUBLANG_NEUTRAL),
                             outcome);
  }
  if (entry == nullptr) ReportFailure(outcome);
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry *>(entry));
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const ResourceEntry *entry = IsProgramModule(hModule) ? EntryFromHandle(hResInfo) : nullptr;
  if (entry == nullptr) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return const_cast<std::byte *>(entry->data.data());
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const ResourceEntry *entry = IsProgramModule(hModule) ? EntryFromHandle(hResInfo) : nullptr;
  if (entry == nullptr) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(entry->data.size());
}

// Resources live in the executable's image; there is nothing to release.
BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

}  // extern "C"
