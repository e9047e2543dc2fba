// Coordinate arithmetic that stops at the ends of the 32-bit range instead of overflowing.
//
// Positions and sizes come from configuration files, and a configured -2147483648 or
// 2147483647 must not wrap a rectangle's far edge around to the other end of the range (nor
// be undefined behaviour on the way). Every sum or difference of coordinates that builds a
// rectangle, moves one, or converts between coordinate systems goes through these.
#pragma once

#include <cstdint>
#include <limits>

namespace tallix {

constexpr int32_t SaturateToInt32(int64_t value) {
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < kLow ? kLow : value > kHigh ? kHigh : value);
}

constexpr int32_t SaturatingAdd(int32_t a, int32_t b) { return SaturateToInt32(int64_t{a} + b); }
constexpr int32_t SaturatingSub(int32_t a, int32_t b) { return SaturateToInt32(int64_t{a} - b); }
constexpr int32_t SaturatingNeg(int32_t a) { return SaturateToInt32(-int64_t{a}); }

}  // namespace tallix
