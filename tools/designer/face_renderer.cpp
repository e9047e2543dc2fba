#include "face_renderer.h"

#include "config_encoding.h"
#include "host.h"

namespace tallix::designer {

std::string FacePng(const check::FacePicture& picture) {
  std::string png, error;
  if (!check::host::EncodePng(picture.width, picture.height, picture.pixels.data(), check::host::PngEffort::kFastest,
                              &png, &error)) {
    png.clear();
  }
  return png;
}

FaceRenderer::FaceRenderer(DiscLocation disc) : disc_(std::move(disc)) {}

FaceRenderer::~FaceRenderer() = default;

Rendition FaceRenderer::Render(const std::string& configBytes) {
  // One launcher window at a time: the old one goes before the new one reads the file.
  face_.reset();
  Rendition rendition;
  check::Findings ignored;  // the check reports the encoding's findings itself
  rendition.lines = check::ConfigLines::Scan(check::CheckConfigEncoding(configBytes, ignored));
  rendition.report = check::CheckDisc(disc_);
  // Only a window that opens may be made: the launcher ends the process when its background
  // does not load.
  if (!rendition.report.windowOpens) return rendition;
  face_ = std::make_unique<check::LauncherFace>(disc_);
  check::FacePicture picture;
  if (!face_->made() || !face_->CaptureNormal(&picture)) {
    face_.reset();
    return rendition;
  }
  if (picture.width != lastFace_.width || picture.height != lastFace_.height || picture.pixels != lastFace_.pixels) {
    lastPng_ = FacePng(picture);
    lastFace_ = std::move(picture);
  }
  rendition.facePng = lastPng_;
  return rendition;
}

FaceRenderer::Lit FaceRenderer::Light(int button, std::string* png) const {
  if (face_ == nullptr) return Lit::kNoFace;
  check::FacePicture lit;
  switch (face_->CaptureButtonStates(button, &lit, nullptr)) {
    case check::LauncherFace::StateCapture::kUnreachable: return Lit::kUnreachable;
    case check::LauncherFace::StateCapture::kFailed: return Lit::kFailed;
    case check::LauncherFace::StateCapture::kCaptured: break;
  }
  *png = FacePng(lit);
  return png->empty() ? Lit::kFailed : Lit::kLit;
}

}  // namespace tallix::designer
