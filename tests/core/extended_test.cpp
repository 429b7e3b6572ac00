// The software Extended must give the x87's bits for every operation. Where an
// x87 is at hand the test compares with it directly; everywhere the same
// operand sequence is folded into a checksum whose expected value comes from
// the x87 (and is re-checked against it on every x86 run, so it cannot drift).

#include "core/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "split_mix.h"
#include "x87.h"


namespace tockel {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr int kBias = 16383;

// The folded results of the operand sequence below, as the x87 computes them.
constexpr std::uint64_t kX87Checksum = 0x49979D72CBCE8303ULL;

using testing_random::SplitMix64;

Extended Make(bool neg, int exp, std::uint64_t sig) {
  return Extended::FromBits(static_cast<std::uint16_t>((neg ? 0x8000 : 0) | (exp + kBias)), sig);
}

Extended Random(SplitMix64& r, int lo_exp, int hi_exp) {
  // One draw per statement: the order of evaluation of arguments differs
  // between compilers and targets, and the sequence must not.
  const bool neg = r.Coin();
  const int exp = r.Range(lo_exp, hi_exp);
  return Make(neg, exp, r.Next() | kTop);
}

struct Pair {
  Extended a, b;
};

// Operands chosen where rounding is hardest to get right, then many random ones.
std::vector<Pair> OperandSequence() {
  std::vector<Pair> pairs;
  // Products the clock's scaling step meets, whose exact values sit on or a
  // hair off a half.
  for (auto [k, w] : {std::pair{15, 420}, {55, 220}, {55, 860}, {15, 820}, {15, 60}, {55, 60}, {15, 100}}) {
    pairs.push_back({Extended(k), Extended::Ratio(w, 200)});
  }
  // Every pair of special values: zeros, infinities, NaNs, subnormals and the
  // ends of the normal range.
  const std::vector<Extended> specials = {
      Extended(0),
      -Extended(0),
      Extended(1),
      Extended(-3),
      Extended::Ratio(1, 10),
      Extended::FromBits(0x7FFF, kTop),
      Extended::FromBits(0xFFFF, kTop),
      Extended::FromBits(0x7FFF, 0xC000000000000001ULL),  // quiet NaN
      Extended::FromBits(0xFFFF, 0xC000000000000000ULL),  // the default NaN
      Extended::FromBits(0x7FFF, 0x8000000000000005ULL),  // signalling NaN
      Extended::FromBits(0x0000, 1),                      // smallest subnormal
      Extended::FromBits(0x8000, 0x7FFFFFFFFFFFFFFFULL),  // largest subnormal
      Extended::FromBits(0x0001, kTop),                   // smallest normal
      Extended::FromBits(0x7FFE, ~std::uint64_t{0}),      // largest finite
      Extended::FromBits(0x3FFF, ~std::uint64_t{0}),      // just below 2
  };
  for (Extended a : specials) {
    for (Extended b : specials) pairs.push_back({a, b});
  }

  SplitMix64 r{20240611};
  for (int i = 0; i < 40000; ++i) {
    const std::uint64_t category = r.Next() % 8;
    Extended a = Random(r, -80, 80);
    Extended b = Random(r, -80, 80);
    const bool neg = r.Coin();
    const int exp = r.Range(-60, 60);
    switch (category) {
      case 0:  // general
        break;
      case 1: {  // cancellation: nearly equal magnitudes, exponents equal or one apart
        const std::uint64_t sig = r.Next() | kTop;
        const std::uint64_t flip_bits = r.Next();
        const std::uint64_t flip = flip_bits >> r.Range(1, 63);
        const bool neg_b = r.Coin();
        const int exp_b = exp + r.Range(-1, 1);
        a = Make(neg, exp, sig);
        b = Make(neg_b, exp_b, (sig ^ flip) | kTop);
        break;
      }
      case 2: {  // additions at, or one bit beside, a half unit in the last place
        const std::uint64_t sig = r.Next() | kTop;
        const auto offset = static_cast<std::uint64_t>(r.Range(-2, 2));
        const std::uint64_t tiny = kTop + offset * (r.Next() % 3);
        const bool neg_b = r.Coin();
        const int exp_b = exp - r.Range(63, 66);
        a = Make(neg, exp, sig);
        b = Make(neg_b, exp_b, tiny | kTop);
        break;
      }
      case 3: {  // products of a short odd factor: ties are frequent
        const std::int64_t small[] = {3, 5, 7, 9, 15, 17, 55, 65, 129, 255, 257};
        const Extended factor = Extended(small[r.Next() % std::size(small)]);
        a = factor * Make(false, r.Range(-5, 5), kTop);
        break;
      }
      case 4: {  // integers, which must enter and combine exactly
        const int bits = r.Range(1, 63);
        a = Extended(static_cast<std::int64_t>(r.Next() >> (64 - bits)) * (neg ? -1 : 1));
        const std::uint64_t b_bits = r.Next();
        b = Extended(static_cast<std::int64_t>(b_bits >> r.Range(1, 63)));
        break;
      }
      case 5:  // results far below the normal range (gradual underflow) ...
        a = Random(r, -16382, -16300);  // the lowest normal exponents
        b = Random(r, -70, 70);
        break;
      case 6:  // ... and beyond the top of it
        a = Random(r, 16300, 16383);
        b = Random(r, -70, 70);
        break;
      case 7: {  // subnormal operands
        const std::uint64_t sig = r.Next();
        a = Extended::FromBits(neg ? 0x8000 : 0, sig >> r.Range(1, 63));
        break;
      }
    }
    if (r.Coin()) std::swap(a, b);
    pairs.push_back({a, b});
  }
  return pairs;
}

std::uint64_t Fold(std::uint64_t h, std::uint64_t v) {
  h ^= v;
  h *= 0x100000001B3ULL;
  return h ^ (h >> 31);
}

std::uint64_t Fold(std::uint64_t h, std::uint16_t se, std::uint64_t sig) { return Fold(Fold(h, se), sig); }

// Stand-ins in the checksum for the two division errors.
constexpr std::uint64_t kDivByZeroMark = 0xD1D0D1D0D1D0D1D0ULL;
constexpr std::uint64_t kInvalidMark = 0x1BAD1BAD1BAD1BADULL;

bool IsFinite(Extended x) { return !x.IsNaN() && !x.IsInfinite(); }

// Round is compared only where the x87's conversion does not overflow.
bool RoundInRange(Extended x) { return (x.SignExponent() & 0x7FFF) < kBias + 62; }

double RandomDouble(SplitMix64& r) {
  const std::uint64_t bits = r.Next();
  switch (bits % 4) {
    case 0:  // subnormal
      return std::bit_cast<double>(bits & 0x800FFFFFFFFFFFFFULL);
    case 1:  // infinity or NaN
      return std::bit_cast<double>(bits | 0x7FF0000000000000ULL);
    default:
      return std::bit_cast<double>(bits);
  }
}

std::uint64_t SoftwareChecksum(const std::vector<Pair>& pairs) {
  std::uint64_t h = 0;
  auto fold = [&h](Extended x) { h = Fold(h, x.SignExponent(), x.Significand()); };
  for (const Pair& p : pairs) {
    fold(p.a + p.b);
    fold(p.a - p.b);
    fold(p.a * p.b);
    try {
      fold(p.a / p.b);
    } catch (const FloatingPointError& e) {
      h = Fold(h, std::string(e.what()) == "Floating point division by zero" ? kDivByZeroMark : kInvalidMark);
    }
    h = Fold(h, std::bit_cast<std::uint64_t>(p.a.ToDouble()));
    if (RoundInRange(p.a)) h = Fold(h, static_cast<std::uint64_t>(Round(p.a)));
  }
  SplitMix64 r{99};
  for (int i = 0; i < 20000; ++i) fold(Extended::FromDouble(RandomDouble(r)));
  return h;
}

TEST(ExtendedChecksum, OperandSequenceGivesTheX87Results) {
  EXPECT_EQ(SoftwareChecksum(OperandSequence()), kX87Checksum);
}

#if TOCKEL_HAVE_X87

using x87::FromX87;
using x87::ToX87;

std::uint64_t HardwareChecksum(const std::vector<Pair>& pairs) {
  std::uint64_t h = 0;
  auto fold = [&h](long double v) {
    const Extended x = FromX87(v);
    h = Fold(h, x.SignExponent(), x.Significand());
  };
  for (const Pair& p : pairs) {
    const long double a = ToX87(p.a);
    const long double b = ToX87(p.b);
    fold(a + b);
    fold(a - b);
    fold(a * b);
    if (p.b.IsZero() && IsFinite(p.a)) {
      h = Fold(h, p.a.IsZero() ? kInvalidMark : kDivByZeroMark);
    } else {
      fold(a / b);
    }
    h = Fold(h, std::bit_cast<std::uint64_t>(static_cast<double>(a)));
    if (RoundInRange(p.a)) h = Fold(h, static_cast<std::uint64_t>(std::llrint(a)));
  }
  SplitMix64 r{99};
  for (int i = 0; i < 20000; ++i) fold(static_cast<long double>(RandomDouble(r)));
  return h;
}

TEST(ExtendedChecksum, RecordedValueIsTheX87s) {
  EXPECT_EQ(HardwareChecksum(OperandSequence()), kX87Checksum);
}

// Bit for bit against the x87, so that a mismatch names its operands.
TEST(ExtendedVersusX87, EveryOperationGivesTheSameBits) {
  int mismatches = 0;
  auto expect = [&mismatches](const char* op, const Pair& p, Extended got, long double want) {
    const std::string w = FromX87(want).Hex();
    if (got.Hex() != w && ++mismatches <= 20) {
      ADD_FAILURE() << p.a.Hex() << " " << op << " " << p.b.Hex() << ": got " << got.Hex() << ", x87 " << w;
    }
  };
  for (const Pair& p : OperandSequence()) {
    const long double a = ToX87(p.a);
    const long double b = ToX87(p.b);
    expect("+", p, p.a + p.b, a + b);
    expect("-", p, p.a - p.b, a - b);
    expect("*", p, p.a * p.b, a * b);
    if (p.b.IsZero() && IsFinite(p.a)) {
      EXPECT_THROW(p.a / p.b, FloatingPointError);
    } else {
      expect("/", p, p.a / p.b, a / b);
    }
    const double d = p.a.ToDouble();
    const auto want_d = static_cast<double>(a);
    if (std::bit_cast<std::uint64_t>(d) != std::bit_cast<std::uint64_t>(want_d) && ++mismatches <= 20) {
      ADD_FAILURE() << "ToDouble(" << p.a.Hex() << ") = " << d << ", x87 " << want_d;
    }
    if (RoundInRange(p.a) && Round(p.a) != std::llrint(a) && ++mismatches <= 20) {
      ADD_FAILURE() << "Round(" << p.a.Hex() << ") = " << Round(p.a) << ", x87 " << std::llrint(a);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

#endif  // TOCKEL_HAVE_X87

TEST(ExtendedRound, HalvesGoToTheEvenNeighbour) {
  const struct {
    Extended x;
    std::int64_t want;
  } cases[] = {
      {Extended::Ratio(9, 2), 4},
      {Extended::Ratio(15, 2), 8},
      {Extended::Ratio(-9, 2), -4},
      {Extended::Ratio(5, 2), 2},
      {Extended::Ratio(-5, 2), -2},
      {Extended::Ratio(1, 2), 0},
      {Extended::Ratio(-1, 2), 0},
      {Extended::Ratio(3, 2), 2},
      {Extended::Ratio(-3, 2), -2},
      {Extended::Ratio(11, 2), 6},
      {Extended::FromBits(0x3FFD, ~std::uint64_t{0}), 0},  // just below 0.5
      {Extended::FromBits(0x3FFE, kTop + 1), 1},           // just above 0.5
      {Extended::FromBits(0x4000, 0xA000000000000001ULL), 3},  // just above 2.5
      {Extended::Ratio(1, 3), 0},
      {Extended::Ratio(-2, 3), -1},
      {Extended(std::numeric_limits<std::int64_t>::max()), std::numeric_limits<std::int64_t>::max()},
      {Extended(std::numeric_limits<std::int64_t>::min()), std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.x), c.want) << c.x.Hex();
}

TEST(ExtendedRound, RejectsWhatNoInt64Holds) {
  const Extended inf = Extended(1) / Extended::FromBits(0x0001, kTop) / Extended::FromBits(0x0001, kTop);
  ASSERT_TRUE(inf.IsInfinite());
  const Extended two63 = Extended(std::numeric_limits<std::int64_t>::max()) + Extended(1);
  for (Extended x : {inf, -inf, inf - inf, two63,
                     // 2^63 - 0.5 is a tie whose even neighbour is 2^63.
                     Extended::FromBits(0x403D, ~std::uint64_t{0})}) {
    EXPECT_THROW(
        {
          try {
            Round(x);
          } catch (const FloatingPointError& e) {
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
            throw;
          }
        },
        FloatingPointError)
        << x.Hex();
  }
}

std::string DivisionError(Extended a, Extended b) {
  try {
    const Extended q = a / b;
    return "no error, " + q.Hex();
  } catch (const FloatingPointError& e) {
    return e.what();
  }
}

TEST(ExtendedDivision, ByZeroRaisesThePlatformErrors) {
  const Extended zero(0);
  EXPECT_EQ(DivisionError(Extended(180), zero), "Floating point division by zero");
  EXPECT_EQ(DivisionError(Extended(-1), -zero), "Floating point division by zero");
  EXPECT_EQ(DivisionError(Extended::FromBits(0, 1), zero), "Floating point division by zero");
  EXPECT_EQ(DivisionError(zero, zero), "Invalid floating point operation");
  EXPECT_EQ(DivisionError(-zero, zero), "Invalid floating point operation");
}

TEST(Extended, ConstantsAndComparisons) {
  EXPECT_EQ(Pi().Hex(), "4000:c90fdaa22168c235");
  EXPECT_EQ(Extended::Ratio(1, 10).Hex(), "3ffb:cccccccccccccccd");
  EXPECT_EQ(Extended(-200).Hex(), "c006:c800000000000000");
  EXPECT_EQ(Extended::FromDouble(0.1).ToDouble(), 0.1);

  const Extended zero(0);
  const Extended nan = zero * Extended::FromBits(0x7FFF, kTop);
  ASSERT_TRUE(nan.IsNaN());
  EXPECT_TRUE(zero == -zero);
  EXPECT_FALSE(zero < -zero);
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < Extended(1));
  EXPECT_FALSE(Extended(1) < nan);
  EXPECT_TRUE(Extended(-2) < Extended(-1));
  EXPECT_TRUE(Extended(-1) < zero);
  EXPECT_TRUE(Extended::FromBits(0, 1) > zero);  // the smallest subnormal
  EXPECT_TRUE(Extended::Ratio(1, 3) < Extended::Ratio(1, 3) + Extended::FromBits(0x3FBF, kTop));
  EXPECT_TRUE(Extended(7) <= Extended(7));
  EXPECT_TRUE(Extended(8) >= Extended(7));
}

TEST(Extended, SineAndCosineAreCloseToTheTrueValues) {
  const Extended third_turn = Pi() * Extended(2) / Extended(3);
  EXPECT_NEAR(Sin(third_turn).ToDouble(), std::sqrt(3.0) / 2, 1e-15);
  EXPECT_NEAR(Cos(third_turn).ToDouble(), -0.5, 1e-15);
  EXPECT_NEAR(Sin(Extended(100)).ToDouble(), -0.50636564110975879, 1e-15);
}

}  // namespace
}  // namespace tockel
