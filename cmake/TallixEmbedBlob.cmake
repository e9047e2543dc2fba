# Writes a C++ source that holds the bytes of a compiled .res file and hands them to the
# resource API before main runs. Called by tallix_embed_resources: -DIN, -DOUT, -DNAME.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Line breaks every 16 bytes keep the generated file readable in a debugger.
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
string(MAKE_C_IDENTIFIER "${NAME}" id)
file(WRITE ${OUT}.tmp "// Generated from ${NAME}.res; do not edit.
#include <cstddef>

extern \"C\" void tallix_register_resources(const unsigned char *data, std::size_t size);

namespace {
alignas(4) const unsigned char kResourceBlob_${id}[${size}] = {
  ${bytes}
};

struct RegisterResources_${id} {
  RegisterResources_${id}() { tallix_register_resources(kResourceBlob_${id}, ${size}); }
} registration_${id};
}  // namespace
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
