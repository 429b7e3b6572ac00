/*
 * Builds a WaveTable by sampling one of 42 shape functions and mapping each sample linearly onto
 * an integer output range. Each shape combines sines and cosines of x, and kWaveKinds pairs it
 * with an exact reference maximum and minimum. The constructor picks the kind and computes the
 * step 180 / size. It then fills the entries in order, evaluating the shape at a running argument,
 * rescaling and rounding each value. The running argument stays in next_argument_ and remains
 * readable after construction.
 */
#include "wave/wave_table.h"

#include <array>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace tockel {

namespace {

// Every argument is x times pi first, then divided, each step rounded.
Extended Arg(Extended x, Extended divisor) { return x * Pi() / divisor; }

// The suffix is the frequency multiple: dividing x * pi by 180, 90, 45, 22.5 or 11.25 gives 1, 2,
// 4, 8 or 16 times x in degrees, so over 0 to 180 S1 spans half a sine period and S2 a full one.
Extended S1(Extended x) { return Sin(Arg(x, Extended(180))); }
Extended S2(Extended x) { return Sin(Arg(x, Extended(90))); }
Extended S4(Extended x) { return Sin(Arg(x, Extended(45))); }
Extended S8(Extended x) { return Sin(Arg(x, Extended::Ratio(45, 2))); }    // 22.5, exact
Extended S16(Extended x) { return Sin(Arg(x, Extended::Ratio(45, 4))); }   // 11.25, exact
Extended C2(Extended x) { return Cos(Arg(x, Extended(90))); }
Extended C4(Extended x) { return Cos(Arg(x, Extended(45))); }
Extended C8(Extended x) { return Cos(Arg(x, Extended::Ratio(45, 2))); }
Extended C16(Extended x) { return Cos(Arg(x, Extended::Ratio(45, 4))); }

// The wave shapes; x is the argument, in use 0 <= x < 180.
Extended Wave0(Extended x) { return S1(x) * Extended(2) - Extended(1); }
Extended Wave1(Extended x) { return Extended(1) - S1(x) * Extended(2); }
Extended Wave2(Extended x) { return S2(x); }
Extended Wave3(Extended x) { return C4(x) * S2(x); }
Extended Wave4(Extended x) { return S4(x) * C2(x); }
Extended Wave5(Extended x) { return C2(x) * S8(x); }
Extended Wave6(Extended x) { return S2(x) * C8(x); }
Extended Wave7(Extended x) { return S2(x) * C16(x); }
Extended Wave8(Extended x) { return C2(x) * S16(x); }
Extended Wave9(Extended x) { return C2(x) * (C2(x) * S4(x)); }
Extended Wave10(Extended x) { return S2(x) * (S2(x) * -C4(x)); }
Extended Wave11(Extended x) { return S2(x) * (S4(x) * -C4(x)); }
Extended Wave12(Extended x) { return C2(x) * (C4(x) * S8(x)); }
Extended Wave13(Extended x) { return S2(x) * (S2(x) * -C8(x)); }
Extended Wave14(Extended x) { return C2(x) * (C2(x) * S8(x)); }
Extended Wave15(Extended x) { return S2(x) * (S4(x) * S4(x)); }
Extended Wave16(Extended x) { return S2(x) * (S4(x) * S8(x)); }
Extended Wave17(Extended x) { return S2(x) * (C2(x) * C8(x)); }
Extended Wave18(Extended x) { return S2(x) * (C4(x) * C8(x)); }
Extended Wave19(Extended x) { return S4(x) + C2(x); }
Extended Wave20(Extended x) { return C2(x) - S8(x); }
Extended Wave21(Extended x) { return S2(x) - S8(x); }
Extended Wave22(Extended x) { return S8(x) * C2(x) + S4(x) * S8(x); }
Extended Wave23(Extended x) { return -(S8(x) * S4(x) + C4(x)); }
Extended Wave24(Extended x) { return S4(x) - S8(x) * S2(x); }
Extended Wave25(Extended x) { return S4(x) * C2(x) - S8(x) * S2(x); }
Extended Wave26(Extended x) { return S8(x) * S4(x) + S8(x); }
Extended Wave27(Extended x) { return C2(x) * S4(x) + S8(x); }
Extended Wave28(Extended x) { return S8(x) - C2(x) * S4(x); }
Extended Wave29(Extended x) { return C2(x) + (S8(x) - S4(x)); }
Extended Wave30(Extended x) { return (S4(x) + S8(x)) - C2(x); }
Extended Wave31(Extended x) { return S2(x) + (S4(x) + S8(x)); }
Extended Wave32(Extended x) { return -(C4(x) + C2(x) * C8(x)); }
Extended Wave33(Extended x) { return S2(x) * C8(x) - C4(x); }
Extended Wave34(Extended x) { return S2(x) * S8(x) - S4(x); }
Extended Wave35(Extended x) { return S4(x) + S2(x) * S4(x); }
// Sine is at least -1, so each S + 2 denominator in Wave36 to Wave39 is at least 1 and never zero.
Extended Wave36(Extended x) { return S2(x) * C4(x) / (S8(x) + Extended(2)); }
Extended Wave37(Extended x) { return S2(x) * C4(x) / (S4(x) + Extended(2)); }
Extended Wave38(Extended x) { return (C8(x) + S4(x)) / (C4(x) + Extended(2)); }
Extended Wave39(Extended x) { return (S2(x) - S8(x)) / (S4(x) + Extended(2)); }
Extended Wave40(Extended x) { return S8(x) * C2(x) + C4(x) * -S4(x); }
Extended Wave41(Extended x) {
  const Extended u = x * Pi() + Extended(171);  // 171 joins after the multiplication by pi
  // Unlike Arg, the divisor applies to the sum, so the added 171 is divided as well. u2 and u4 are
  // each evaluated once and reused.
  const Extended u2 = Cos(u / Extended(90));
  const Extended u4 = Cos(u / Extended(45));
  return u4 + (u2 + u2 * -u4);
}


// A decimal with six significant digits, as a ratio of whole numbers: the
// table keeps it exact and the extended value nearest it is taken when a
// table is built.
struct Decimal {
  // Every den in the table is positive; Value turns the pair into the nearest Extended only when a
  // table is built.
  std::int64_t num, den;
  Extended Value() const { return Extended::Ratio(num, den); }
};

// One row per shape: the function to sample plus the reference range that the constructor maps
// onto [min_out, max_out].
struct WaveKind {
  Extended (*shape)(Extended x);
  // The shape's reference maximum and minimum: a value equal to the maximum
  // becomes MaxOut, one equal to the minimum MinOut.
  Decimal max, min;
};

// The row index is the kind number, so row i must hold Wave i; reordering rows changes what each
// kind produces.
constexpr std::array<WaveKind, 42> kWaveKinds = {{
    {Wave0, {1, 1}, {-1, 1}},
    {Wave1, {1, 1}, {-1, 1}},
    {Wave2, {1, 1}, {-1, 1}},
    {Wave3, {1, 1}, {-1, 1}},
    {Wave4, {7698, 10000}, {-7698, 10000}},
    {Wave5, {928502, 1000000}, {-928502, 1000000}},
    {Wave6, {1, 1}, {-1, 1}},
    {Wave7, {1, 1}, {-1, 1}},
    {Wave8, {981084, 1000000}, {-981084, 1000000}},
    {Wave9, {649519, 1000000}, {-649519, 1000000}},
    {Wave10, {1, 1}, {-125, 1000}},
    {Wave11, {464251, 1000000}, {-464251, 1000000}},
    {Wave12, {735105, 1000000}, {-735105, 1000000}},
    {Wave13, {552063, 1000000}, {-1, 1}},
    {Wave14, {869619, 1000000}, {-869619, 1000000}},
    {Wave15, {743613, 1000000}, {-743613, 1000000}},
    {Wave16, {687305, 1000000}, {-687305, 1000000}},
    {Wave17, {5, 10}, {-5, 10}},
    {Wave18, {-1, 1}, {1, 1}},  // stored upside down: +1 becomes MinOut
    {Wave19, {176017, 100000}, {-176017, 100000}},
    {Wave20, {192821, 100000}, {-192821, 100000}},
    {Wave21, {192821, 100000}, {-192821, 100000}},
    {Wave22, {164849, 100000}, {-12041, 10000}},
    {Wave23, {141421, 100000}, {-141421, 100000}},
    {Wave24, {166023, 100000}, {-166023, 100000}},
    {Wave25, {121762, 100000}, {-121762, 100000}},
    {Wave26, {173924, 100000}, {-173924, 100000}},
    {Wave27, {167961, 100000}, {-167961, 100000}},
    {Wave28, {167961, 100000}, {-167961, 100000}},
    {Wave29, {223255, 100000}, {-223255, 100000}},
    {Wave30, {265788, 100000}, {-265788, 100000}},
    {Wave31, {223255, 100000}, {-223255, 100000}},
    {Wave32, {107929, 100000}, {-2, 1}},
    {Wave33, {2, 1}, {-107929, 100000}},
    {Wave34, {166023, 100000}, {-166023, 100000}},
    {Wave35, {173924, 100000}, {-173924, 100000}},
    {Wave36, {740343, 1000000}, {-740343, 1000000}},
    {Wave37, {560947, 1000000}, {-560947, 1000000}},
    {Wave38, {109787, 100000}, {-105559, 100000}},
    {Wave39, {120475, 100000}, {-1547, 1000}},
    {Wave40, {142696, 100000}, {-142696, 100000}},
    {Wave41, {1, 1}, {-137037, 100000}},
}};

}  // namespace

WaveTable::WaveTable(std::int32_t kind, std::int32_t size, std::int32_t min_out, std::int32_t max_out) {
  // Checked before assign, where a negative size cast to size_t would become a huge length.
  if (size < 0) throw std::range_error("Range check error");
  entries_.assign(static_cast<std::size_t>(size), Extended(0));

  // Out-of-range kinds fall back to the last row: kind 42 or -1 both select row 41.
  const WaveKind& k = kWaveKinds[static_cast<std::size_t>(kind >= 0 && kind <= 41 ? kind : 41)];
  const Extended wave_max = k.max.Value();
  const Extended wave_min = k.min.Value();

  // For example, size 4 gives step 45, so the samples fall at 0, 45, 90 and 135, and
  // next_argument_ ends 180 past its start.
  const Extended step = Extended(180) / Extended(size);  // size 0 fails here, by the division itself

  // The span is a 32-bit difference; where that would wrap, refuse instead.
  const std::int64_t span = std::int64_t{max_out} - min_out;
  // Example: min_out = -2147483648 with max_out = 1 gives a span of 2147483649, which is above the
  // int32 maximum and throws.
  if (span < std::numeric_limits<std::int32_t>::min() || span > std::numeric_limits<std::int32_t>::max()) {
    throw std::overflow_error("Integer overflow");
  }
  // out_span is negative when max_out < min_out, and wave_span is negative for upside-down rows
  // such as Wave18. Either sign flips the mapping.
  const Extended out_span(span);
  const Extended wave_span = wave_max - wave_min;

  for (Extended& entry : entries_) {
    // Each sample reads the argument before it is advanced, so the first entry is taken at
    // next_argument_'s starting value.
    const Extended w = k.shape(next_argument_);
    // Multiplying before dividing keeps the scaling in one expression. For example, Wave0 with
    // range -1 to 1 and output 0 to 255: w = 1 gives 2 * 255 / 2 + 0 = 255, and w = -1 gives 0.
    const Extended v = (w - wave_min) * out_span / wave_span + Extended(min_out);
    // Round's result is wrapped back into Extended, so every stored entry is a whole number held
    // as Extended.
    entry = Extended(Round(v));
    // Accumulated, not index * step: the arguments carry the sum's roundings.
    next_argument_ = next_argument_ + step;
  }
}

}  // namespace tockel
