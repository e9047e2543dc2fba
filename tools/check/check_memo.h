// What a check of a disc keeps for the next check of the same disc, so that a tool checking it
// after every edit (the designer) reads again only the files that changed: each picture's
// verdict and each target's findings, with the stamp of the file they came from. A file whose
// stamp differs, or which changed too recently to have a settled one, is read again.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "finding.h"
#include "picture_check.h"

namespace tallix::check {

struct CheckMemo {
  struct Picture {
    std::string stamp;
    PictureVerdict verdict;
  };
  struct Target {
    std::string key;  // the stamp of the file opened, its spelling on the disc, the line named
    std::vector<Finding> findings;
  };
  std::unordered_map<std::string, Picture> pictures;  // by joined path, as the loader gets it
  std::unordered_map<std::string, Target> targets;    // by button number and joined path
};

}  // namespace tallix::check
