// The encoding of Config.ini: findings for a file that is not code page 936 text, and the text
// the line scanner works on (a file with a byte-order mark decoded, as the lookup decodes it).
#pragma once

#include <string>

#include "finding.h"

namespace tallix::check {

std::string CheckConfigEncoding(const std::string& bytes, Findings& findings);

}  // namespace tallix::check
