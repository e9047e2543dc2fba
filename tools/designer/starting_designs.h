// The complete designs a new disc may start from: a drawn background with a title, an exit
// button drawn as a symbol and three text buttons with example words in Chinese, each opening
// a file or folder the new disc holds, so that the disc is whole and the checker finds nothing
// the moment it is made. The author then changes the words and targets.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check_context.h"

namespace tallix::designer {

// "dark", "light", "colour".
std::vector<std::string> StartingDesignNames();

// Config.ini of the design, in code page 936 as the launcher reads it (its pictures still to be
// drawn); nullopt for a name not among StartingDesignNames().
std::optional<std::string> StartingDesignConfig(std::string_view name);

// The example targets the design's buttons open, made in the new disc's folder; what could not
// be made, for the author.
std::optional<check::Phrase> MakeStartingTargets(const std::filesystem::path& disc);

}  // namespace tallix::designer
