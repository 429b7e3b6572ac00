#pragma once
// Wave tables: one of 42 fixed wave shapes sampled at `size` equal steps over
// the argument range 0 to 180 (one period for most shapes), scaled so that
// the shape's reference minimum lands on min_out and its maximum on max_out,
// and rounded to whole numbers. All the work happens while the object is
// made; afterwards it is only read, so a reader indexing it many times a
// second evaluates no sines.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/extended.h"

namespace tockel {

class WaveTable {
 public:
  // Builds the whole table. Kind 0 .. 41 selects a shape; any other value,
  // negative ones too, selects 41. max_out below min_out turns the table
  // upside down. Errors, each leaving no object behind:
  //  - size < 0: std::range_error("Range check error");
  //  - size = 0: FloatingPointError("Floating point division by zero"), from
  //    the step 180 / size itself;
  //  - max_out - min_out outside the signed 32-bit range:
  //    std::overflow_error("Integer overflow"), rather than a wrapped span.
  WaveTable(std::int32_t kind, std::int32_t size, std::int32_t min_out, std::int32_t max_out);

  std::int32_t Size() const { return static_cast<std::int32_t>(entries_.size()); }
  // Entry i, 0 <= i < Size(), a whole number.
  Extended operator[](std::int32_t i) const { return entries_[static_cast<std::size_t>(i)]; }
  std::span<const Extended> Entries() const { return entries_; }
  // The argument the entry after the last would have: the sum of Size() steps.
  Extended NextArgument() const { return next_argument_; }

 private:
  std::vector<Extended> entries_;
  Extended next_argument_;
};

}  // namespace tockel
