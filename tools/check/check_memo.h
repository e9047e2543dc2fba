// What a check of a disc keeps for the next check of the same disc, so that a tool checking it
// after every edit (the designer) reads again only the files that changed: each picture's
// verdict, each target's findings and each button's findings about its pictures, with the
// stamps of the files they came from. A file whose stamp differs, or which changed too recently
// to have a settled one, is read again.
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
  // A button's findings about its two pictures, and the pictures as they were then: a move of
  // one button among a thousand makes the others' findings again only from unchanged inputs.
  struct Button {
    std::string key;  // its section's values and lines, the face, the pictures' stamps and spellings
    std::vector<Finding> findings;
    PictureVerdict normal, hover;
  };
  std::unordered_map<std::string, Picture> pictures;  // by joined path, as the loader gets it
  std::unordered_map<std::string, Target> targets;    // by button number and joined path
  std::unordered_map<int, Button> buttons;            // by number; 0: the exit button
};

}  // namespace tallix::check
