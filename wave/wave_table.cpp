#include "wave/wave_table.h"

#include <array>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace tockel {

namespace {

// Every argument is x times pi first, then divided, each step rounded.
Extended Arg(Extended x, Extended divisor) { return x * Pi() / divisor; }

Extended S1(Extended x) { return Sin(Arg(x, Extended(180))); }
Extended S2(Extended x) { return Sin(Arg(x, Extended(90))); }
Extended S4(Extended x) { return Sin(Arg(x, Extended(45))); }
Extended S8(Extended x) { return Sin(Arg(x, Extended::Ratio(45, 2))); }    // 22.5, exact
Extended S16(Extended x) { return Sin(Arg(x, Extended::Ratio(45, 4))); }   // 11.25, exact
Extended C2(Extended x) { return Cos(Arg(x, Extended(90))); }
Extended C4(Extended x) { return Cos(Arg(x, Extended(45))); }
Extended C8(Extended x) { return Cos(Arg(x, Extended::Ratio(45, 2))); }
Extended C16(Extended x) { return Cos(Arg(x, Extended::Ratio(45, 4))); }

// The extended value nearest a decimal with six significant digits.
Extended Dec(std::int64_t num, std::int64_t den) { return Extended::Ratio(num, den); }

struct Kind {
  TWaveFunc func;
  Extended max;
  Extended min;
};

// Symmetric kinds keep one constant and negate it for the minimum.
Kind Sym(TWaveFunc f, Extended max) { return {f, max, -max}; }

Kind Select(std::int32_t kind) {
  switch (kind) {
    case 0: return Sym(Wave0, Extended(1));
    case 1: return Sym(Wave1, Extended(1));
    case 2: return Sym(Wave2, Extended(1));
    case 3: return Sym(Wave3, Extended(1));
    case 4: return Sym(Wave4, Dec(7698, 10000));
    case 5: return Sym(Wave5, Dec(928502, 1000000));
    case 6: return Sym(Wave6, Extended(1));
    case 7: return Sym(Wave7, Extended(1));
    case 8: return Sym(Wave8, Dec(981084, 1000000));
    case 9: return Sym(Wave9, Dec(649519, 1000000));
    case 10: return {Wave10, Extended(1), Dec(-125, 1000)};
    case 11: return Sym(Wave11, Dec(464251, 1000000));
    case 12: return Sym(Wave12, Dec(735105, 1000000));
    case 13: return {Wave13, Dec(552063, 1000000), Extended(-1)};
    case 14: return Sym(Wave14, Dec(869619, 1000000));
    case 15: return Sym(Wave15, Dec(743613, 1000000));
    case 16: return Sym(Wave16, Dec(687305, 1000000));
    case 17: return Sym(Wave17, Dec(5, 10));
    // Stored upside down: the wave's +1 becomes MinOut, its -1 MaxOut.
    case 18: return {Wave18, Extended(-1), Extended(1)};
    case 19: return Sym(Wave19, Dec(176017, 100000));
    case 20: return Sym(Wave20, Dec(192821, 100000));
    case 21: return Sym(Wave21, Dec(192821, 100000));
    case 22: return {Wave22, Dec(164849, 100000), Dec(-12041, 10000)};
    case 23: return Sym(Wave23, Dec(141421, 100000));
    case 24: return Sym(Wave24, Dec(166023, 100000));
    case 25: return Sym(Wave25, Dec(121762, 100000));
    case 26: return Sym(Wave26, Dec(173924, 100000));
    case 27: return Sym(Wave27, Dec(167961, 100000));
    case 28: return Sym(Wave28, Dec(167961, 100000));
    case 29: return Sym(Wave29, Dec(223255, 100000));
    case 30: return Sym(Wave30, Dec(265788, 100000));
    case 31: return Sym(Wave31, Dec(223255, 100000));
    case 32: return {Wave32, Dec(107929, 100000), Extended(-2)};
    case 33: return {Wave33, Extended(2), Dec(-107929, 100000)};
    case 34: return Sym(Wave34, Dec(166023, 100000));
    case 35: return Sym(Wave35, Dec(173924, 100000));
    case 36: return Sym(Wave36, Dec(740343, 1000000));
    case 37: return Sym(Wave37, Dec(560947, 1000000));
    case 38: return {Wave38, Dec(109787, 100000), Dec(-105559, 100000)};
    case 39: return {Wave39, Dec(120475, 100000), Dec(-1547, 1000)};
    case 40: return Sym(Wave40, Dec(142696, 100000));
    default: return {Wave41, Extended(1), Dec(-137037, 100000)};
  }
}

}  // namespace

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
Extended Wave36(Extended x) { return S2(x) * C4(x) / (S8(x) + Extended(2)); }
Extended Wave37(Extended x) { return S2(x) * C4(x) / (S4(x) + Extended(2)); }
Extended Wave38(Extended x) { return (C8(x) + S4(x)) / (C4(x) + Extended(2)); }
Extended Wave39(Extended x) { return (S2(x) - S8(x)) / (S4(x) + Extended(2)); }
Extended Wave40(Extended x) { return S8(x) * C2(x) + C4(x) * -S4(x); }
Extended Wave41(Extended x) {
  const Extended u = x * Pi() + Extended(171);  // 171 joins after the multiplication by pi
  const Extended u2 = Cos(u / Extended(90));
  const Extended u4 = Cos(u / Extended(45));
  return u4 + (u2 + u2 * -u4);
}

Sinus::Sinus(std::int32_t WaveKind, std::int32_t size, std::int32_t MinOut, std::int32_t MaxOut) {
  if (size < 0) throw std::range_error("Range check error");
  Table.assign(static_cast<std::size_t>(size), Extended(0));
  Size = size;

  const Kind k = Select(WaveKind);
  WaveFunc = k.func;
  WaveMax = k.max;
  WaveMin = k.min;

  Count = 0;
  Angle = Extended(0);
  Step = Extended(180) / Extended(Size);  // Size = 0 fails here, by the division itself

  // The span is a 32-bit difference; where that would wrap, refuse instead.
  const std::int64_t span = std::int64_t{MaxOut} - MinOut;
  if (span < std::numeric_limits<std::int32_t>::min() || span > std::numeric_limits<std::int32_t>::max()) {
    throw std::overflow_error("Integer overflow");
  }
  OutSpan = Extended(span);
  WaveSpan = WaveMax - WaveMin;

  while (Count < Size) {
    const Extended w = WaveFunc(Angle);
    const Extended v = (w - WaveMin) * OutSpan / WaveSpan + Extended(MinOut);
    Table[static_cast<std::size_t>(Count)] = Extended(Round(v));
    ++Count;
    // Accumulated, not Count * Step: the arguments carry the sum's roundings.
    Angle = Angle + Step;
  }
}

}  // namespace tockel
