// Everything decided about an image before xorriso runs: what goes on it, its label, and the
// findings that may stop it.
#pragma once

#include <string>
#include <vector>

#include "disc_image.h"
#include "image_layout.h"

namespace tallix::designer {

struct ImagePlan {
  bool discFound = false;  // the disc is a folder: `layout` describes it
  ImageLayout layout;
  std::string label;
  std::vector<ImageFinding> findings;  // errors first, then warnings, each in the order of paths

  bool HasErrors() const;
};

ImagePlan PlanImage(const ImageRequest& request);

}  // namespace tallix::designer
