#include "core/extended.h"

// How the arithmetic works:
//  1. Every operand is unpacked into a sign, an unbiased exponent and a 64-bit
//     significand with its leading one in bit 63 (subnormals are normalised
//     here, so the operations never see them).
//  2. An operation forms its exact result, or enough of it, in a 128-bit
//     integer whose lowest bit is "sticky": it is set when any non-zero bits
//     were dropped below it, which is all that correct rounding needs to know.
//  3. Pack() rounds that once to 64 bits, nearest, ties to even, and encodes
//     it: gradual underflow into subnormals, overflow into infinity.
// Specials (zeros, infinities, NaNs) are settled before step 2, with the
// results the x87 gives when its exceptions are masked, except that the two
// division errors are raised, as the program's floating-point setting does.

#include <bit>
#include <cstdio>
#include <limits>

namespace tockel {

namespace {

__extension__ typedef unsigned __int128 u128;  // GCC and Clang on every 64-bit target

constexpr int kBias = 16383;
constexpr std::uint16_t kMaxExp = 0x7FFF;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr std::uint16_t kSignBit = 0x8000;

enum class Kind { Zero, Finite, Infinite, NaN };

struct Unpacked {
  bool neg = false;
  Kind kind = Kind::Zero;
  int exp = 0;            // unbiased exponent of bit 63 of sig
  std::uint64_t sig = 0;  // bit 63 set for Finite
};

Kind Classify(std::uint16_t se, std::uint64_t sig) {
  const unsigned e = se & kMaxExp;
  if (e == kMaxExp) return sig == kTopBit ? Kind::Infinite : Kind::NaN;
  if (e == 0) return sig == 0 ? Kind::Zero : Kind::Finite;  // subnormal or pseudo-subnormal
  // An "unnormal" (exponent set, integer bit clear) is not a valid operand on
  // the x87, which answers it with the default NaN.
  return (sig & kTopBit) != 0 ? Kind::Finite : Kind::NaN;
}

Unpacked Unpack(std::uint16_t se, std::uint64_t sig) {
  Unpacked u;
  u.neg = (se & kSignBit) != 0;
  u.kind = Classify(se, sig);
  if (u.kind != Kind::Finite) return u;
  const int e = se & kMaxExp;
  const int shift = std::countl_zero(sig);  // non-zero only for subnormals
  u.sig = sig << shift;
  u.exp = (e == 0 ? 1 : e) - kBias - shift;
  return u;
}

// Shifts right by n, OR-ing every bit shifted out into the lowest bit.
u128 ShiftRightSticky(u128 m, int n) {
  if (n <= 0) return m;
  if (n >= 128) return m != 0 ? 1 : 0;
  const u128 lost = m & ((u128{1} << n) - 1);
  return (m >> n) | (lost != 0 ? 1 : 0);
}

// Divides m by 2^shift and rounds to the nearest integer, ties to even.
u128 RoundShift(u128 m, int shift) {
  if (shift <= 0) return m;
  if (shift > 127) return 0;  // m < 2^128 <= half of 2^shift
  const u128 q = m >> shift;
  const u128 rem = m - (q << shift);
  const u128 half = u128{1} << (shift - 1);
  return (rem > half || (rem == half && (q & 1) != 0)) ? q + 1 : q;
}

// The value is m * 2^(exp - 127) with bit 127 of m set (or m = 0); its lowest
// bits may include a sticky bit. Rounds once and encodes.
Extended Pack(bool neg, int exp, u128 m) {
  const std::uint16_t sign = neg ? kSignBit : 0;
  if (m == 0) return Extended::FromBits(sign, 0);
  int be = exp + kBias;
  if (be <= 0) {
    // Below the normal range: the significand gets fewer bits, and rounding
    // happens at the subnormal grid (gradual underflow).
    m = ShiftRightSticky(m, 1 - be);
    be = 0;
  }
  auto sig = static_cast<std::uint64_t>(m >> 64);
  const auto low = static_cast<std::uint64_t>(m);
  if (low > kTopBit || (low == kTopBit && (sig & 1) != 0)) {
    ++sig;
    if (sig == 0) {  // carried out of 64 bits
      sig = kTopBit;
      ++be;
    }
  }
  if (be == 0 && (sig & kTopBit) != 0) be = 1;  // a subnormal rounded up to the smallest normal
  if (be >= kMaxExp) return Extended::FromBits(static_cast<std::uint16_t>(sign | kMaxExp), kTopBit);
  return Extended::FromBits(static_cast<std::uint16_t>(sign | be), sig);
}

// m with its leading one moved to bit 127; exp adjusted to keep the value.
Extended Normalize(bool neg, int exp_of_bit127, u128 m) {
  if (m == 0) return Extended::FromBits(neg ? kSignBit : 0, 0);
  const auto hi = static_cast<std::uint64_t>(m >> 64);
  const int lz = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
  return Pack(neg, exp_of_bit127 - lz, m << lz);
}

Extended DefaultNaN() { return Extended::FromBits(kSignBit | kMaxExp, kTopBit | kQuietBit); }

Extended Quiet(Extended x) { return Extended::FromBits(x.SignExponent(), x.Significand() | kQuietBit); }

bool IsSignaling(Extended x) { return (x.Significand() & kQuietBit) == 0; }

// The x87's choice among NaN operands: a quiet one over a signalling one,
// otherwise the larger significand; the result is always quiet.
Extended PropagateNaN(Extended a, Extended b) {
  if (!a.IsNaN()) return Quiet(b);
  if (!b.IsNaN()) return Quiet(a);
  if (IsSignaling(a) != IsSignaling(b)) return IsSignaling(a) ? Quiet(b) : Quiet(a);
  const std::uint64_t sa = a.Significand();
  const std::uint64_t sb = b.Significand();
  if (sa != sb) return Quiet(sa > sb ? a : b);
  return Quiet(a.IsNegative() ? b : a);
}

bool AnyNaN(Extended a, Extended b) { return a.IsNaN() || b.IsNaN(); }

// Operands the x87 rejects as invalid but which are not NaN encodings with a
// payload to propagate (unnormals, pseudo-infinities) give the default NaN.
bool IsInvalidEncoding(Extended x) {
  const unsigned e = x.SignExponent() & kMaxExp;
  return e != 0 && (x.Significand() & kTopBit) == 0;
}

Extended Add(Extended x, Extended y) {
  if (IsInvalidEncoding(x) || IsInvalidEncoding(y)) return DefaultNaN();
  const Unpacked a = Unpack(x.SignExponent(), x.Significand());
  const Unpacked b = Unpack(y.SignExponent(), y.Significand());
  if (a.kind == Kind::Infinite || b.kind == Kind::Infinite) {
    if (a.kind == Kind::Infinite && b.kind == Kind::Infinite && a.neg != b.neg) return DefaultNaN();
    return a.kind == Kind::Infinite ? x : y;
  }
  if (a.kind == Kind::Zero && b.kind == Kind::Zero) {
    // -0 only when both are -0 (rounding to nearest).
    return Extended::FromBits(a.neg && b.neg ? kSignBit : 0, 0);
  }
  if (a.kind == Kind::Zero) return y;
  if (b.kind == Kind::Zero) return x;

  // Order by magnitude so that the difference below is never negative.
  const bool swap = b.exp > a.exp || (b.exp == a.exp && b.sig > a.sig);
  const Unpacked& big = swap ? b : a;
  const Unpacked& small = swap ? a : b;
  // 62 bits of room below each significand, two above for the carry.
  const u128 mb = u128{big.sig} << 62;  // leading one at bit 125
  const u128 ms = ShiftRightSticky(u128{small.sig} << 62, big.exp - small.exp);
  if (big.neg == small.neg) return Normalize(big.neg, big.exp + 2, mb + ms);
  const u128 diff = mb - ms;
  if (diff == 0) return Extended::FromBits(0, 0);  // exact cancellation gives +0
  return Normalize(big.neg, big.exp + 2, diff);
}

}  // namespace

Extended::Extended(std::int64_t v) {
  if (v == 0) return;
  const bool neg = v < 0;
  // Magnitude without overflow, also for the most negative value.
  const std::uint64_t mag = neg ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const int lz = std::countl_zero(mag);
  sig_ = mag << lz;
  se_ = static_cast<std::uint16_t>((neg ? kSignBit : 0) | (kBias + 63 - lz));
}

Extended Extended::FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
  Extended x;
  x.se_ = sign_exponent;
  x.sig_ = significand;
  return x;
}

Extended Extended::FromDouble(double d) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  const bool neg = (bits >> 63) != 0;
  const auto e = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint16_t sign = neg ? kSignBit : 0;
  if (e == 0x7FF) {
    if (frac == 0) return FromBits(static_cast<std::uint16_t>(sign | kMaxExp), kTopBit);
    // A NaN keeps its payload and, as the x87's load does, becomes quiet.
    return FromBits(static_cast<std::uint16_t>(sign | kMaxExp), kTopBit | kQuietBit | (frac << 11));
  }
  if (e == 0) {
    if (frac == 0) return FromBits(sign, 0);
    const int lz = std::countl_zero(frac);  // at least 12
    return FromBits(static_cast<std::uint16_t>(sign | (1 - 1023 - (lz - 11) + kBias)), frac << lz);
  }
  return FromBits(static_cast<std::uint16_t>(sign | (e - 1023 + kBias)), kTopBit | (frac << 11));
}

double Extended::ToDouble() const {
  const Unpacked u = Unpack(se_, sig_);
  const std::uint64_t sign = u.neg ? kTopBit : 0;
  switch (u.kind) {
    case Kind::Zero:
      return std::bit_cast<double>(sign);
    case Kind::Infinite:
      return std::bit_cast<double>(sign | 0x7FF0000000000000ULL);
    case Kind::NaN: {
      // The payload's top bits, made quiet; unnormals give the default NaN.
      if (IsInvalidEncoding(*this)) return std::bit_cast<double>(0xFFF8000000000000ULL);
      return std::bit_cast<double>(sign | 0x7FF8000000000000ULL | ((sig_ >> 11) & ((std::uint64_t{1} << 52) - 1)));
    }
    case Kind::Finite:
      break;
  }
  if (u.exp > 1023) return std::bit_cast<double>(sign | 0x7FF0000000000000ULL);
  if (u.exp >= -1022) {
    // Keep 53 bits. A carry into bit 53 moves the exponent on by itself
    // (and into infinity past the largest double).
    const auto q = static_cast<std::uint64_t>(RoundShift(u.sig, 11));
    const std::uint64_t biased = static_cast<std::uint64_t>(u.exp + 1023) << 52;
    return std::bit_cast<double>(sign | (biased + q - (std::uint64_t{1} << 52)));
  }
  // Subnormal double: the grid is 2^-1074. A carry into bit 52 gives the
  // smallest normal double's encoding by itself.
  const auto q = static_cast<std::uint64_t>(RoundShift(u.sig, 11 + (-1022 - u.exp)));
  return std::bit_cast<double>(sign | q);
}

bool Extended::IsNaN() const { return Classify(se_, sig_) == Kind::NaN; }
bool Extended::IsInfinite() const { return Classify(se_, sig_) == Kind::Infinite; }
bool Extended::IsZero() const { return Classify(se_, sig_) == Kind::Zero; }

Extended Extended::operator-() const { return FromBits(static_cast<std::uint16_t>(se_ ^ kSignBit), sig_); }

Extended operator+(Extended a, Extended b) {
  if (AnyNaN(a, b) && !IsInvalidEncoding(a) && !IsInvalidEncoding(b)) return PropagateNaN(a, b);
  return Add(a, b);
}

Extended operator-(Extended a, Extended b) {
  // A NaN operand comes back with its own sign, so settle it before negating.
  if (AnyNaN(a, b) && !IsInvalidEncoding(a) && !IsInvalidEncoding(b)) return PropagateNaN(a, b);
  return Add(a, -b);
}

Extended operator*(Extended x, Extended y) {
  if (IsInvalidEncoding(x) || IsInvalidEncoding(y)) return DefaultNaN();
  if (AnyNaN(x, y)) return PropagateNaN(x, y);
  const Unpacked a = Unpack(x.se_, x.sig_);
  const Unpacked b = Unpack(y.se_, y.sig_);
  const bool neg = a.neg != b.neg;
  const std::uint16_t sign = neg ? kSignBit : 0;
  if (a.kind == Kind::Infinite || b.kind == Kind::Infinite) {
    if (a.kind == Kind::Zero || b.kind == Kind::Zero) return DefaultNaN();
    return Extended::FromBits(static_cast<std::uint16_t>(sign | kMaxExp), kTopBit);
  }
  if (a.kind == Kind::Zero || b.kind == Kind::Zero) return Extended::FromBits(sign, 0);
  // The exact 128-bit product: its leading one is in bit 126 or 127.
  const u128 p = u128{a.sig} * b.sig;
  return Normalize(neg, a.exp + b.exp + 1, p);
}

Extended operator/(Extended x, Extended y) {
  if (IsInvalidEncoding(x) || IsInvalidEncoding(y)) return DefaultNaN();
  if (AnyNaN(x, y)) return PropagateNaN(x, y);
  const Unpacked a = Unpack(x.se_, x.sig_);
  const Unpacked b = Unpack(y.se_, y.sig_);
  const bool neg = a.neg != b.neg;
  const std::uint16_t sign = neg ? kSignBit : 0;
  const Extended inf = Extended::FromBits(static_cast<std::uint16_t>(sign | kMaxExp), kTopBit);
  if (b.kind == Kind::Zero) {
    if (a.kind == Kind::Zero) throw FloatingPointError("Invalid floating point operation");
    if (a.kind == Kind::Infinite) return inf;
    throw FloatingPointError("Floating point division by zero");
  }
  if (a.kind == Kind::Infinite) return b.kind == Kind::Infinite ? DefaultNaN() : inf;
  if (b.kind == Kind::Infinite || a.kind == Kind::Zero) return Extended::FromBits(sign, 0);

  // Long division in two 64-bit digits: q1 = a.sig * 2^64 / b.sig lies in
  // (2^63, 2^65), q2 carries the next 64 bits, and the final remainder only
  // tells whether the quotient is exact.
  const u128 n1 = u128{a.sig} << 64;
  const u128 q1 = n1 / b.sig;
  const u128 r1 = n1 % b.sig;
  const u128 n2 = r1 << 64;  // r1 < b.sig < 2^64
  const u128 q2 = n2 / b.sig;
  const u128 r2 = n2 % b.sig;
  // m = quotient * 2^126, with the dropped bits folded into the sticky bit.
  u128 m = (q1 << 62) | (q2 >> 2);
  if ((q2 & 3) != 0 || r2 != 0) m |= 1;
  return Normalize(neg, a.exp - b.exp + 1, m);
}

bool operator==(Extended a, Extended b) {
  if (a.IsNaN() || b.IsNaN()) return false;
  const Unpacked x = Unpack(a.se_, a.sig_);
  const Unpacked y = Unpack(b.se_, b.sig_);
  if (x.kind == Kind::Zero || y.kind == Kind::Zero) return x.kind == y.kind;
  return x.neg == y.neg && x.kind == y.kind && x.exp == y.exp && x.sig == y.sig;
}

bool operator<(Extended a, Extended b) {
  if (a.IsNaN() || b.IsNaN()) return false;
  const Unpacked x = Unpack(a.se_, a.sig_);
  const Unpacked y = Unpack(b.se_, b.sig_);
  if (x.kind == Kind::Zero && y.kind == Kind::Zero) return false;
  if (x.kind == Kind::Zero) return !y.neg;
  if (y.kind == Kind::Zero) return x.neg;
  if (x.neg != y.neg) return x.neg;
  // Same sign: compare magnitudes, infinity above every finite value.
  auto key = [](const Unpacked& u) {
    return u.kind == Kind::Infinite ? std::pair<int, std::uint64_t>{std::numeric_limits<int>::max(), 0}
                                    : std::pair<int, std::uint64_t>{u.exp, u.sig};
  };
  const bool less_mag = key(x) < key(y);
  const bool greater_mag = key(y) < key(x);
  return x.neg ? greater_mag : less_mag;
}

std::string Extended::Hex() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04x:%016llx", static_cast<unsigned>(se_), static_cast<unsigned long long>(sig_));
  return buf;
}

std::int64_t Round(Extended x) {
  const Unpacked u = Unpack(x.SignExponent(), x.Significand());
  if (u.kind == Kind::NaN || u.kind == Kind::Infinite) throw FloatingPointError("Invalid floating point operation");
  if (u.kind == Kind::Zero) return 0;
  // |x| = sig * 2^(exp - 63); below 0.5 everything rounds to 0.
  if (u.exp < -1) return 0;
  if (u.exp >= 63) {
    if (u.neg && u.exp == 63 && u.sig == kTopBit) return std::numeric_limits<std::int64_t>::min();
    throw FloatingPointError("Invalid floating point operation");
  }
  const auto q = static_cast<std::uint64_t>(RoundShift(u.sig, 63 - u.exp));  // at most 2^63
  if (q > kTopBit || (q == kTopBit && !u.neg)) throw FloatingPointError("Invalid floating point operation");
  if (u.neg) return q == kTopBit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(q);
  return static_cast<std::int64_t>(q);
}

namespace {

// Sine and cosine: the argument is reduced exactly by the x87's own pi/2
// (0x3243F6A8885A308D3 * 2^-65, 66 significant bits). What is left, r, lies in
// [-pi/4, pi/4]; its sine and cosine come from their Taylor series, summed in
// 128-bit fixed point with an error below 2^-120 of the result, so the one
// rounding at the end goes the way the exact value would, unless that value
// lies within about 2^-56 of an ulp of a midpoint.

constexpr u128 kHalfPi66 = (u128{0x3} << 64) | 0x243F6A8885A308D3ULL;  // pi/2 * 2^65, as the x87 has it
constexpr u128 kInverseHalfPi66 = ~u128{0} / kHalfPi66;                    // 2^128 / that, rounded down

// The top 128 bits of the 256-bit product.
inline u128 MulHigh(u128 a, u128 b) {
  const u128 a_hi = a >> 64;
  const u128 a_lo = static_cast<std::uint64_t>(a);
  const u128 b_hi = b >> 64;
  const u128 b_lo = static_cast<std::uint64_t>(b);
  const u128 lo_lo = a_lo * b_lo;
  const u128 hi_lo = a_hi * b_lo;
  const u128 lo_hi = a_lo * b_hi;
  const u128 mid = (lo_lo >> 64) + static_cast<std::uint64_t>(hi_lo) + static_cast<std::uint64_t>(lo_hi);
  return a_hi * b_hi + (hi_lo >> 64) + (lo_hi >> 64) + (mid >> 64);
}

// 2^128 / n!, less at most one unit, for n = 0 .. 34 (34! still fits in 128 bits).
struct InverseFactorials {
  u128 value[35] = {};
  constexpr InverseFactorials() {
    u128 f = 1;
    value[0] = ~u128{0};
    for (int n = 1; n < 35; ++n) {
      f *= static_cast<unsigned>(n);
      value[n] = ~u128{0} / f;
    }
  }
};
constexpr InverseFactorials kInverseFactorial;

// z * a / 2^128 for a below 2^64: two multiplications instead of four.
u128 MulHighShort(u128 z, std::uint64_t a) {
  return ((z >> 64) * a + ((u128{static_cast<std::uint64_t>(z)} * a) >> 64)) >> 64;
}

// With z = r^2 (fixed point, 128 fraction bits, z < 0.62), sin r = r (1 - T)
// and cos r = 1 - U, where T and U are the series' tails summed from the last
// term kept: z^16 / 33! (for T) and z^17 / 34! (for U) are below 2^-130.
// Terms from 1/21! on fit 64 bits and take the cheaper product.
u128 SeriesTail(u128 z, int last) {
  u128 a = kInverseFactorial.value[last];
  int n = last - 2;
  for (; n >= 21; n -= 2) a = kInverseFactorial.value[n] - MulHighShort(z, static_cast<std::uint64_t>(a));
  for (; n >= 2; n -= 2) a = kInverseFactorial.value[n] - MulHigh(z, a);
  return MulHigh(z, a);
}
u128 SineTail(u128 z) { return SeriesTail(z, 33); }
u128 CosineTail(u128 z) { return SeriesTail(z, 34); }

// |x| reduced by the x87's pi/2: |x| = k pi66/2 + r, |r| <= pi66/4. r is
// mag * 2^(exp - 127), with mag's leading one in bit 127; quadrant is k mod 4.
struct Reduced {
  bool neg = false;
  int exp = 0;
  u128 mag = 0;
  unsigned quadrant = 0;
};

// x is finite and non-zero.
Reduced Reduce(const Unpacked& x) {
  Reduced r;
  if (x.exp < -1) {  // |x| < 1/2: nothing to take away, and x is kept to its last bit
    r.exp = x.exp;
    r.mag = u128{x.sig} << 64;
    return r;
  }
  // n = |x| * 2^65 is a whole number; only n mod 4 (pi66/2 * 2^65) matters.
  const int shift = x.exp + 2;  // n = sig * 2^shift, shift >= 1
  u128 n;
  if (shift <= 63) {
    n = u128{x.sig} << shift;
  } else {
    // Beyond the x87's own range (|x| >= 2^63 it refuses), reduced all the
    // same, one doubling at a time.
    constexpr u128 kPeriod = kHalfPi66 * 4;  // below 2^68
    n = (u128{x.sig} << 63) % kPeriod;
    for (int i = 63; i < shift; ++i) {
      n <<= 1;
      if (n >= kPeriod) n -= kPeriod;
    }
  }
  // The quotient from a reciprocal comes out at most two short; the
  // remainder puts it right.
  u128 k = MulHigh(n, kInverseHalfPi66);
  u128 rem = n - k * kHalfPi66;
  while (rem >= kHalfPi66) {
    rem -= kHalfPi66;
    ++k;
  }
  // pi66/2 is odd in units of 2^-65, so rem is never exactly half of it.
  if (rem > kHalfPi66 / 2) {
    ++k;
    rem = kHalfPi66 - rem;
    r.neg = true;
  }
  r.quadrant = static_cast<unsigned>(k) & 3;
  // rem is non-zero: a multiple of pi66/2 needs at least 66 significant bits.
  const auto hi = static_cast<std::uint64_t>(rem >> 64);
  const int lz = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<std::uint64_t>(rem));
  r.mag = rem << lz;
  r.exp = 127 - 65 - lz;
  return r;
}

enum class Which { Sine, Cosine };

Extended SineOrCosine(Extended x, Which which) {
  if (IsInvalidEncoding(x)) return DefaultNaN();
  if (x.IsNaN()) return Quiet(x);
  const Unpacked u = Unpack(x.SignExponent(), x.Significand());
  if (u.kind == Kind::Infinite) return DefaultNaN();
  if (u.kind == Kind::Zero) return which == Which::Sine ? x : Extended(1);

  const Reduced r = Reduce(u);
  // r * 2^128, truncated; r^2 in the same fixed point.
  const int fixed_shift = -1 - r.exp;  // at least 0, as |r| < 1
  const u128 r_fixed = fixed_shift >= 128 ? 0 : r.mag >> fixed_shift;
  const u128 z = MulHigh(r_fixed, r_fixed);

  // sin(r + k pi/2) and cos(r + k pi/2) as sin r or cos r, each with a sign;
  // cos x = sin(x + pi/2). The sine is odd, the cosine even.
  const unsigned q = r.quadrant + (which == Which::Cosine ? 1 : 0);
  const bool use_sine = (q & 1) == 0;
  bool neg = ((q & 2) != 0) != (which == Which::Sine && u.neg);
  if (use_sine) {
    if (r.neg) neg = !neg;
    return Normalize(neg, r.exp, r.mag - MulHigh(r.mag, SineTail(z)));
  }
  const u128 tail = CosineTail(z);  // at most 0.31
  if (tail == 0) return Pack(neg, 0, u128{1} << 127);
  return Normalize(neg, -1, u128{0} - tail);
}

}  // namespace

Extended Sin(Extended x) { return SineOrCosine(x, Which::Sine); }
Extended Cos(Extended x) { return SineOrCosine(x, Which::Cosine); }

Extended Pi() { return Extended::FromBits(0x4000, 0xC90FDAA22168C235ULL); }

}  // namespace tockel
