// The .res parser on hand-built blobs: what a well-formed file yields, and that each kind of
// damage refuses the whole blob instead of reading past it.
#include "resources/res_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "res_blob_builder.h"

namespace tallix::win32 {
namespace {

using test::Named;
using test::Ord;
using test::ResBlobBuilder;

std::string Text(std::span<const std::byte> data) {
  return std::string(reinterpret_cast<const char *>(data.data()), data.size());
}

TEST(ResFile, ReadsOrdinalAndNamedEntriesInOrderSkippingTheMarker) {
  ResBlobBuilder blob;
  blob.Add(Ord(10), Ord(7), 0x0409, {'a', 'b', 'c'})  // odd size: the next entry is padded
      .Add(Named(u"Images"), Named(u"Logo_1"), 0x0804, {})
      .Add(Ord(6), Ord(1), 0, {'x', 'y', 'z', 'w'});
  auto entries = ParseResFile(blob.span());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].type, ResourceId::Ordinal(10));
  EXPECT_EQ((*entries)[0].name, ResourceId::Ordinal(7));
  EXPECT_EQ((*entries)[0].language, 0x0409);
  EXPECT_EQ(Text((*entries)[0].data), "abc");
  // Names are kept upper-cased so that lookups ignore case.
  EXPECT_EQ((*entries)[1].type, ResourceId::Name(u"IMAGES"));
  EXPECT_EQ((*entries)[1].name.name, u"LOGO_1");
  EXPECT_TRUE((*entries)[1].data.empty());
  EXPECT_EQ(Text((*entries)[2].data), "xyzw");
}

TEST(ResFile, AnEmptyBlobHasNoEntriesAndAMissingFinalPadIsAccepted) {
  EXPECT_TRUE(ParseResFile({}).value().empty());
  ResBlobBuilder blob;
  blob.Add(Ord(10), Ord(1), 0, {'a'});
  blob.bytes().resize(blob.bytes().size() - 3);
  auto entries = ParseResFile(blob.span());
  ASSERT_TRUE(entries);
  EXPECT_EQ(Text(entries->at(0).data), "a");
}

struct Damage {
  const char *what;
  std::function<void(std::vector<uint8_t> &)> apply;
};

// Offsets into a blob of the marker (32 bytes) followed by one entry with a named type
// "AB" and ordinal name: data size at 32, header size at 36, type name at 40.
class ResFileDamage : public testing::TestWithParam<Damage> {};

TEST_P(ResFileDamage, RefusesTheWholeBlob) {
  ResBlobBuilder blob;
  blob.Add(Named(u"AB"), Ord(1), 0, {'d', 'a', 't', 'a'});
  ASSERT_TRUE(ParseResFile(blob.span())) << "the undamaged fixture must parse";
  GetParam().apply(blob.bytes());
  EXPECT_FALSE(ParseResFile(blob.span()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResFileDamage,
    testing::Values(
        Damage{"cut inside the sizes", [](auto &b) { b.resize(36); }},
        Damage{"cut inside the header", [](auto &b) { b.resize(50); }},
        Damage{"data runs past the end", [](auto &b) { b[32] = 5; }},
        Damage{"huge data size", [](auto &b) { b[35] = 0xFF; }},
        Damage{"header size past the end", [](auto &b) { b[37] = 0x10; }},
        Damage{"header too short for its fields", [](auto &b) { b[36] = 16; }},
        Damage{"header size not a multiple of four", [](auto &b) { b[36] += 2; }},
        // The type name's terminator overwritten: the name runs into the fixed fields and
        // the header can no longer hold them.
        Damage{"unterminated name",
               [](auto &b) {
                 for (size_t i = 44; i < 64; i += 2) b[i] = 'Z', b[i + 1] = 0;
               }},
        Damage{"trailing garbage shorter than a header", [](auto &b) { b.insert(b.end(), {1, 2, 3}); }}),
    [](const auto &info) {
      std::string name = info.param.what;
      for (auto &c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace tallix::win32
