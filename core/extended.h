#pragma once
// Extended: the 80-bit extended floating-point format (sign, 15-bit exponent,
// 64-bit significand with explicit integer bit), computed in software so that
// every CPU and compiler gives the same bits. Each operation rounds its exact
// result once to the nearest representable value, ties to even, as the x87
// does at extended precision. The clock's pixels depend on it: at some window
// sizes a scaled coordinate is a hair either side of .5, and only extended
// evaluation decides it the intended way.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tockel {

// A floating-point error that the program does not mask, with the platform's
// wording ("Floating point division by zero", "Invalid floating point operation").
class FloatingPointError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Extended {
 public:
  constexpr Extended() = default;  // +0
  // Exact for every 64-bit integer.
  Extended(std::int64_t v);  // NOLINT(google-explicit-constructor): integers enter exactly
  Extended(std::int32_t v) : Extended(static_cast<std::int64_t>(v)) {}

  static Extended FromBits(std::uint16_t sign_exponent, std::uint64_t significand);
  // Exact: every double is an extended value.
  static Extended FromDouble(double d);
  // The nearest extended value to num / den (one correctly rounded division).
  static Extended Ratio(std::int64_t num, std::int64_t den) { return Extended(num) / Extended(den); }

  std::uint16_t SignExponent() const { return se_; }
  std::uint64_t Significand() const { return sig_; }

  // Rounded to the nearest double, ties to even.
  double ToDouble() const;

  bool IsNaN() const;
  bool IsInfinite() const;
  bool IsZero() const;
  bool IsNegative() const { return (se_ & 0x8000U) != 0; }

  Extended operator-() const;
  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b);
  friend Extended operator*(Extended a, Extended b);
  // Throws FloatingPointError("Floating point division by zero") for x / 0 with
  // x finite and non-zero, and "Invalid floating point operation" for 0 / 0.
  // Every other operation answers as the x87 does with its exceptions masked:
  // overflow gives an infinity, inf - inf, 0 * inf and inf / inf the default
  // NaN, a NaN operand a quiet NaN, tiny results subnormals.
  friend Extended operator/(Extended a, Extended b);

  Extended& operator+=(Extended o) { return *this = *this + o; }
  Extended& operator-=(Extended o) { return *this = *this - o; }
  Extended& operator*=(Extended o) { return *this = *this * o; }
  Extended& operator/=(Extended o) { return *this = *this / o; }

  friend bool operator==(Extended a, Extended b);  // IEEE: NaN unequal, +0 == -0
  friend bool operator<(Extended a, Extended b);
  friend bool operator<=(Extended a, Extended b) { return a < b || a == b; }
  friend bool operator>(Extended a, Extended b) { return b < a; }
  friend bool operator>=(Extended a, Extended b) { return b < a || a == b; }

  // Exact decimal-free debugging text: "se:significand" in hexadecimal.
  std::string Hex() const;

 private:
  std::uint16_t se_ = 0;   // sign bit and biased exponent (bias 16383)
  std::uint64_t sig_ = 0;  // explicit integer bit in bit 63 for normal numbers
};

// To the nearest integer, exact halves to the even neighbour (4.5 -> 4,
// 7.5 -> 8, -4.5 -> -4). The one real-to-integer conversion of the program.
// Throws FloatingPointError("Invalid floating point operation") for NaN,
// infinities and values outside the signed 64-bit range.
std::int64_t Round(Extended x);

// Sine and cosine of x radians as the x87's fsin and fcos define them: x is
// reduced by the x87's own pi, which has 66 significant bits
// (0xC90FDAA22168C234C * 2^-66, about 4e-21 below the true pi), and the sine
// or cosine of what is left is rounded once, to nearest, ties to even. Near a
// multiple of pi/2 that reduction decides the small result: the sine of Pi()
// is exactly -2^-64, where the true sine is about -5.0e-20.
// For |x| < 2^63 this is the x87's function. The x87 evaluates it to within
// about 1/32 of an ulp rather than rounding the exact value, so where that
// value lies so close to a midpoint the x87 may answer the neighbour: about
// 1 result in 100 of arbitrary arguments, the same share of the wave tables'
// and the hands' arguments, never more than one ulp apart. From 2^63 on the
// x87 refuses (it leaves the operand as it is); here the same exact reduction
// goes on for every finite x. A NaN comes back quiet, an infinity gives the
// default NaN. The same bits on every CPU: integer arithmetic only.
Extended Sin(Extended x);
Extended Cos(Extended x);

// The extended value nearest to pi (significand C90FDAA22168C235, exponent 0x4000).
Extended Pi();

}  // namespace tockel
