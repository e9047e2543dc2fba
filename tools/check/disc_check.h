// Checking a disc: what the launcher would do with its Config.ini, its pictures and its
// targets that the author evidently did not mean (errors), or may not have meant (warnings).
// Values come from the launcher's own configuration code and pictures from the platform's own
// loader; the line scanner only says where each finding belongs.
#pragma once

#include "finding.h"
#include "launcher_config.h"

namespace tallix::check {

struct DiscReport {
  Findings findings;
  // Whether the launcher opens its window at all (its background picture loads); only then is
  // there a face to preview.
  bool windowOpens = false;
  int faceWidth = 0;
  int faceHeight = 0;
};

DiscReport CheckDisc(const DiscLocation& disc);

}  // namespace tallix::check
