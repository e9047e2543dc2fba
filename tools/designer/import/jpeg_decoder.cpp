// JPEG through libjpeg(-turbo), baseline and progressive, grey, colour and CMYK/YCCK.
//
// libjpeg reports a fatal error by calling a handler that must not return, so the handler
// jumps back to the one setjmp below. A jump must not leave a frame that owns C++ objects with
// destructors, so everything libjpeg touches lives in one plain struct owned by the caller,
// whose destructor releases libjpeg's memory whether or not the decode got to its end; the
// steps run under the guard are plain functions with nothing to destroy.
// jpeglib.h uses size_t and FILE without including their headers.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "picture_decoders.h"

namespace tallix::designer {
namespace {

// A progressive file may hold any number of scans, each a pass over the whole picture; real
// ones hold about ten. Past this, a small file could keep the decoder busy for minutes.
constexpr int kMaxJpegScans = 500;

struct JpegState {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  const unsigned char* data;
  unsigned long size;
  unsigned char* out;  // RGBA rows, or CMYK rows for a CMYK file, top row first
  std::size_t stride;
};

JpegState* StateOf(j_common_ptr info) {
  // The error manager is a member of the state; step back from it to the whole.
  return reinterpret_cast<JpegState*>(reinterpret_cast<char*>(info->err) - offsetof(JpegState, errors));
}

[[noreturn]] void FailJpeg(j_common_ptr info) {
  JpegState* state = StateOf(info);
  info->err->format_message(info, state->message);
  std::longjmp(state->jump, 1);
}

// Warnings that mean pixels are missing or made up: libjpeg would go on with grey blocks and
// call the picture read, but the author should know the file is damaged.
void NoteJpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
      FailJpeg(info);
    default:
      break;
  }
}

void WatchScans(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) {
    JpegState* state = StateOf(info);
    std::snprintf(state->message, sizeof state->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(state->jump, 1);
  }
}

void ReadHeaderStep(JpegState* state) {
  jpeg_create_decompress(&state->info);
  state->info.progress = &state->progress;
  jpeg_mem_src(&state->info, state->data, state->size);
  jpeg_save_markers(&state->info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&state->info, TRUE);
  const bool cmyk = state->info.jpeg_color_space == JCS_CMYK || state->info.jpeg_color_space == JCS_YCCK;
  state->info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
}

void ReadPixelsStep(JpegState* state) {
  jpeg_start_decompress(&state->info);
  while (state->info.output_scanline < state->info.output_height) {
    JSAMPROW row = state->out + state->info.output_scanline * state->stride;
    jpeg_read_scanlines(&state->info, &row, 1);
  }
  jpeg_finish_decompress(&state->info);
}

// The only frame a jump lands in.
bool Guarded(JpegState* state, void (*step)(JpegState*)) {
  if (setjmp(state->jump) != 0) return false;
  step(state);
  return true;
}

class JpegDecoder {
 public:
  explicit JpegDecoder(std::string_view bytes) {
    std::memset(&state_, 0, sizeof state_);
    state_.info.err = jpeg_std_error(&state_.errors);
    state_.errors.error_exit = FailJpeg;
    state_.errors.emit_message = NoteJpegMessage;
    state_.progress.progress_monitor = WatchScans;
    state_.data = reinterpret_cast<const unsigned char*>(bytes.data());
    state_.size = static_cast<unsigned long>(bytes.size());
  }
  // Safe after a failure at any step, and on a decompressor never created.
  ~JpegDecoder() { jpeg_destroy_decompress(&state_.info); }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  JpegState& state() { return state_; }
  std::string message() const { return state_.message; }

 private:
  JpegState state_;
};

// The orientation an Exif block asks the picture to be shown in (1 to 8, 1 as stored); viewers
// and browsers turn the picture so, and the author expects the disc to show it as they did.
int ExifOrientation(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    const unsigned char* data = marker->data;
    const std::size_t size = marker->data_length;
    if (marker->marker != JPEG_APP0 + 1 || size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) continue;
    const unsigned char* tiff = data + 6;
    const std::size_t tiffSize = size - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) continue;
    auto u16 = [&](std::size_t at) {
      return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
    };
    auto u32 = [&](std::size_t at) {
      return static_cast<std::size_t>(little ? u16(at) | (std::uint32_t(u16(at + 2)) << 16)
                                             : (std::uint32_t(u16(at)) << 16) | u16(at + 2));
    };
    const std::size_t ifd = u32(4);
    if (ifd > tiffSize || tiffSize - ifd < 2) continue;
    const std::size_t entries = static_cast<std::size_t>(u16(ifd));
    for (std::size_t i = 0; i < entries; ++i) {
      const std::size_t at = ifd + 2 + i * 12;
      if (at + 12 > tiffSize) break;
      if (u16(at) == 0x0112 && u16(at + 2) == 3) {
        const int orientation = u16(at + 8);
        return orientation >= 1 && orientation <= 8 ? orientation : 1;
      }
    }
  }
  return 1;
}

RgbaPixels Oriented(RgbaPixels stored, int orientation) {
  if (orientation == 1) return stored;
  const std::size_t w = static_cast<std::size_t>(stored.width);
  const std::size_t h = static_cast<std::size_t>(stored.height);
  const bool turned = orientation >= 5;
  RgbaPixels shown;
  shown.width = turned ? stored.height : stored.width;
  shown.height = turned ? stored.width : stored.height;
  shown.rgba.resize(stored.rgba.size());
  for (std::size_t y = 0; y < static_cast<std::size_t>(shown.height); ++y) {
    for (std::size_t x = 0; x < static_cast<std::size_t>(shown.width); ++x) {
      std::size_t sx = x;
      std::size_t sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
        default: break;
      }
      std::memcpy(&shown.rgba[(y * shown.width + x) * 4], &stored.rgba[(sy * w + sx) * 4], 4);
    }
  }
  return shown;
}

}  // namespace

DecodedPicture DecodeJpeg(std::string_view fileBytes) {
  JpegDecoder decoder(fileBytes);
  JpegState& state = decoder.state();
  const auto damaged = [&] {
    return Refused("The JPEG file cannot be read: it is damaged or cut short (" + decoder.message() + ").",
                   "无法读取这个 JPEG 文件：它已损坏或不完整（" + decoder.message() + "）。");
  };
  if (!Guarded(&state, ReadHeaderStep)) return damaged();
  // Saved markers are gone once the decode is finished.
  const int orientation = ExifOrientation(state.info);
  if (std::optional<DecodedPicture> refused = TooLarge(state.info.image_width, state.info.image_height)) return *refused;

  RgbaPixels pixels;
  pixels.width = static_cast<int>(state.info.image_width);
  pixels.height = static_cast<int>(state.info.image_height);
  pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
  state.out = pixels.rgba.data();
  state.stride = static_cast<std::size_t>(pixels.width) * 4;
  if (!Guarded(&state, ReadPixelsStep)) return damaged();

  if (state.info.out_color_space == JCS_CMYK) {
    // Photoshop, and most programs after it, store CMYK inverted and say so with an Adobe
    // marker: there a byte is how much of the colour is left, not how much ink.
    const bool inverted = state.info.saw_Adobe_marker;
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
      unsigned char* p = &pixels.rgba[i];
      const unsigned k = inverted ? p[3] : 255u - p[3];
      for (int c = 0; c < 3; ++c) {
        const unsigned left = inverted ? p[c] : 255u - p[c];
        p[c] = static_cast<unsigned char>((left * k + 127) / 255);
      }
      p[3] = 255;
    }
  }
  return DecodedPicture{Oriented(std::move(pixels), orientation), {}};
}

}  // namespace tallix::designer
