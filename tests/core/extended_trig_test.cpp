// Sin and Cos must give the x87's bits for the arguments the clock uses: the
// wave tables' and the hands' angles. The x87 reduces by its own 66-bit pi,
// which Sin and Cos model exactly, and then evaluates to within 1/32 of an
// ulp, which they do not: they round the exact value. So where the exact
// value lies that close to a midpoint, the two may be one ulp apart; the
// differential test below bounds how often, and demands bit equality where
// the 66-bit pi decides the result.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/extended.h"
#include "split_mix.h"
#include "x87.h"

namespace tockel {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

Extended Bits(const char* hex) {
  unsigned se = 0;
  unsigned long long sig = 0;
  std::sscanf(hex, "%x:%llx", &se, &sig);
  return Extended::FromBits(static_cast<std::uint16_t>(se), sig);
}

// The extended value nearest 3 pi / 2, as the hands use it.
Extended ThreeHalvesPi() { return Extended::FromBits(0x4001, 0x96CBE3F9990E91A8ULL); }

// Every argument the clock passes to Sin or Cos, computed as the wave tables
// and the hands compute them, in the same order of operations.
std::vector<Extended> ClockArguments() {
  std::vector<Extended> args;
  const Extended divisors[] = {Extended(180), Extended(90), Extended(45), Extended::Ratio(45, 2),
                               Extended::Ratio(45, 4)};
  for (int size = 1; size <= 1000; ++size) {
    const Extended step = Extended(180) / Extended(size);
    Extended angle(0);
    for (int i = 0; i < size; ++i) {
      for (const Extended d : divisors) args.push_back(angle * Pi() / d);
      const Extended u = angle * Pi() + Extended(171);  // the one wave with a shifted argument
      args.push_back(u / Extended(90));
      args.push_back(u / Extended(45));
      angle = angle + step;
    }
  }
  for (int hour = 0; hour <= 12; ++hour) {
    for (int minute = 0; minute < 60; ++minute) {
      args.push_back(((Extended(minute) - Extended(15)) / Extended(60) + Extended(hour)) * Extended(2) * Pi() /
                         Extended(12) +
                     ThreeHalvesPi());
    }
  }
  for (int minute = 0; minute < 60; ++minute) {
    for (int second = 0; second < 60; ++second) {
      args.push_back((Extended(second) / Extended(60) + Extended(minute)) * Extended(2) * Pi() / Extended(60) +
                     ThreeHalvesPi());
    }
  }
  return args;
}

// The extended values at and around k pi/2 (the true pi's and the x87's,
// which lie within an ulp or two of each other here), where the result is
// small and every bit of the reduction shows.
std::vector<Extended> NearQuarterTurns() {
  std::vector<Extended> args;
  for (int k = 1; k <= 400; ++k) {
    const Extended centre = Extended(k) * Pi() / Extended(2);
    for (int d = -4; d <= 4; ++d) {
      const std::uint64_t sig = centre.Significand() + static_cast<std::uint64_t>(static_cast<std::int64_t>(d));
      if ((sig & kTop) == 0) continue;  // across a power of two: not a neighbour in this form
      args.push_back(Extended::FromBits(centre.SignExponent(), sig));
      args.push_back(-Extended::FromBits(centre.SignExponent(), sig));
    }
  }
  return args;
}

std::uint64_t Fold(std::uint64_t h, Extended x) {
  for (std::uint64_t v : {std::uint64_t{x.SignExponent()}, x.Significand()}) {
    h ^= v;
    h *= 0x100000001B3ULL;
    h ^= h >> 31;
  }
  return h;
}

TEST(ExtendedSinCos, ValuesTheX87Gives) {
  const struct {
    const char* x;
    const char* sin;
    const char* cos;
  } cases[] = {
      // Pi(), Pi()/2, the hands' 3 pi/2 and 2 Pi(): reduced by the x87's pi,
      // the small results are exact powers of two (the true sine of Pi() is
      // about -5.0e-20, the x87's -2^-64).
      {"4000:c90fdaa22168c235", "bfbf:8000000000000000", "bfff:8000000000000000"},
      {"3fff:c90fdaa22168c235", "3fff:8000000000000000", "bfbe:8000000000000000"},
      {"4001:96cbe3f9990e91a8", "bfff:8000000000000000", "3fc0:e000000000000000"},
      {"4001:c90fdaa22168c235", "3fc0:8000000000000000", "3fff:8000000000000000"},
      {"4005:c800000000000000", "bffe:81a12dbc626dc036", "3ffe:dcc0edfb32fefb21"},  // 100
      {"c008:b400000000000000", "3ffe:8b48485ee163c867", "bffe:d6cb3dfe1663c025"},  // -360
      {"3ffe:8000000000000000", "3ffd:f57743a2582f7f44", "3ffe:e0a94032dbea7cee"},  // 1/2, not reduced
      {"3ffb:cccccccccccccccd", "3ffb:cc75765c5e595e98", "3ffe:feb897cd40be0413"},  // 1/10
      {"bfff:8000000000000000", "bffe:d76aa47848677021", "3ffe:8a51407da8345c92"},  // -1
      {"3fd7:8000000000000001", "3fd7:8000000000000001", "3fff:8000000000000000"},  // tiny: sin x = x
      {"0000:0000000000000001", "0000:0000000000000001", "3fff:8000000000000000"},  // smallest subnormal
      {"8000:0000000000000000", "8000:0000000000000000", "3fff:8000000000000000"},  // -0
      {"403d:8000000000000000", "bffe:b506a9dd559cf157", "bffe:b5033c867715345a"},  // 2^62
      {"403d:ffffffffffffffff", "3ffe:e0ab9300da6d2684", "3ffd:f56ec1e0a37c4176"},  // the x87's largest
      // Past 2^63 the x87 leaves its operand unchanged; the same exact
      // reduction goes on (checked against a 17000-bit evaluation).
      {"403e:8000000000000000", "3ffe:fffffff44143b1d8", "bff1:9b17d8897ac1b377"},
      {"7ffe:ffffffffffffffff", "bffb:d55335126b40ccd2", "3ffe:fe9b80a40c3bfcf5"},
      // A NaN comes back quiet with its payload; an infinity gives the default NaN.
      {"7fff:8000000000000005", "7fff:c000000000000005", "7fff:c000000000000005"},
      {"ffff:8000000000000000", "ffff:c000000000000000", "ffff:c000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sin(Bits(c.x)).Hex(), c.sin) << "Sin(" << c.x << ")";
    EXPECT_EQ(Cos(Bits(c.x)).Hex(), c.cos) << "Cos(" << c.x << ")";
#if TOCKEL_HAVE_X87
    if ((Bits(c.x).SignExponent() & 0x7FFF) < 0x403E) {
      EXPECT_EQ(x87::Sin(Bits(c.x)).Hex(), c.sin) << "fsin(" << c.x << ")";
      EXPECT_EQ(x87::Cos(Bits(c.x)).Hex(), c.cos) << "fcos(" << c.x << ")";
    }
#endif
  }
}

std::vector<Extended> RandomArguments() {
  std::vector<Extended> args;
  testing_random::SplitMix64 r{1234};
  for (int i = 0; i < 50000; ++i) {
    const std::uint64_t bits = r.Next();
    const int exp = static_cast<int>(bits % 133) - 70;  // 2^-70 .. 2^62
    const bool neg = (bits & 0x10000) != 0;
    args.push_back(Extended::FromBits(static_cast<std::uint16_t>((neg ? 0x8000 : 0) | (exp + 16383)), r.Next() | kTop));
  }
  return args;
}

// Folds Sin and Cos at every argument into a checksum and, where there is an
// x87, compares them with fsin and fcos: a result may be one ulp from the
// x87's for at most `share` of them, and no further.
std::uint64_t SinCosChecked(const char* name, const std::vector<Extended>& args, double share) {
  std::uint64_t h = 0;
  std::size_t one_ulp = 0;
  int reported = 0;
  for (const Extended x : args) {
    for (const bool sine : {true, false}) {
      const Extended got = sine ? Sin(x) : Cos(x);
      h = Fold(h, got);
#if TOCKEL_HAVE_X87
      const Extended want = sine ? x87::Sin(x) : x87::Cos(x);
      const std::uint64_t a = got.Significand();
      const std::uint64_t b = want.Significand();
      if (got.SignExponent() == want.SignExponent() && a == b) continue;
      if (got.SignExponent() == want.SignExponent() && (a > b ? a - b : b - a) == 1) {
        ++one_ulp;
      } else if (++reported <= 10) {
        ADD_FAILURE() << name << ": " << (sine ? "Sin(" : "Cos(") << x.Hex() << ") = " << got.Hex() << ", x87 "
                      << want.Hex();
      }
#endif
    }
  }
  const double results = 2.0 * static_cast<double>(args.size());
  EXPECT_LE(static_cast<double>(one_ulp), share * results)
      << name << ": " << one_ulp << " of " << results << " results one ulp from the x87's";
  return h;
}

// Recorded from Sin and Cos on x86-64, where the same test holds each of
// these values against the x87: every other CPU must fold the same.
constexpr std::uint64_t kClockArgumentsChecksum = 0xF5AECBE3E5517417ULL;

TEST(ExtendedSinCos, ClockArgumentsGiveTheX87sBitsOnEveryCpu) {
  // fsin and fcos round their last bit in microcode that is not the same on
  // every generation of x87: against the one this test was written on, under
  // 2 % of these results were an ulp away, against another (family 6, model
  // 167) 2.8 %. The checksum, not the share, is what holds every CPU to the
  // same pixels.
  const std::uint64_t h = SinCosChecked("clock", ClockArguments(), 0.04);
  EXPECT_EQ(h, kClockArgumentsChecksum) << std::hex << h;
}

TEST(ExtendedSinCos, AgreesWithTheX87) {
  if (!TOCKEL_HAVE_X87) GTEST_SKIP() << x87::kMissing;
  // The reduction by the x87's pi decides these: not one result may differ.
  SinCosChecked("near k pi/2", NearQuarterTurns(), 0.0);
  SinCosChecked("random", RandomArguments(), 0.02);
}

}  // namespace
}  // namespace tockel
