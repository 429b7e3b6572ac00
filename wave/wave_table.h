#pragma once
// Wave tables: one of 42 fixed wave shapes sampled at Size equal steps over
// the argument range 0 to 180 (one period for most shapes), scaled so that
// the shape's reference minimum lands on MinOut and its maximum on MaxOut,
// and rounded to whole numbers. All the work happens while the object is
// made; afterwards it is only read, so a reader indexing it many times a
// second evaluates no sines.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/extended.h"

namespace tockel {

using TWaveFunc = Extended (*)(Extended x);

// The wave shapes; x is the argument, in use 0 <= x < 180.
Extended Wave0(Extended x);
Extended Wave1(Extended x);
Extended Wave2(Extended x);
Extended Wave3(Extended x);
Extended Wave4(Extended x);
Extended Wave5(Extended x);
Extended Wave6(Extended x);
Extended Wave7(Extended x);
Extended Wave8(Extended x);
Extended Wave9(Extended x);
Extended Wave10(Extended x);
Extended Wave11(Extended x);
Extended Wave12(Extended x);
Extended Wave13(Extended x);
Extended Wave14(Extended x);
Extended Wave15(Extended x);
Extended Wave16(Extended x);
Extended Wave17(Extended x);
Extended Wave18(Extended x);
Extended Wave19(Extended x);
Extended Wave20(Extended x);
Extended Wave21(Extended x);
Extended Wave22(Extended x);
Extended Wave23(Extended x);
Extended Wave24(Extended x);
Extended Wave25(Extended x);
Extended Wave26(Extended x);
Extended Wave27(Extended x);
Extended Wave28(Extended x);
Extended Wave29(Extended x);
Extended Wave30(Extended x);
Extended Wave31(Extended x);
Extended Wave32(Extended x);
Extended Wave33(Extended x);
Extended Wave34(Extended x);
Extended Wave35(Extended x);
Extended Wave36(Extended x);
Extended Wave37(Extended x);
Extended Wave38(Extended x);
Extended Wave39(Extended x);
Extended Wave40(Extended x);
Extended Wave41(Extended x);

class Sinus {
 public:
  // Builds the whole table. WaveKind 0 .. 41 selects Wave0 .. Wave41; any
  // other value, negative ones too, selects 41. MaxOut below MinOut turns the
  // table upside down. Errors, each leaving no object behind:
  //  - Size < 0: std::range_error("Range check error");
  //  - Size = 0: FloatingPointError("Floating point division by zero"), from
  //    the step 180 / Size itself;
  //  - MaxOut - MinOut outside the signed 32-bit range:
  //    std::overflow_error("Integer overflow"), rather than a wrapped span.
  Sinus(std::int32_t WaveKind, std::int32_t Size, std::int32_t MinOut, std::int32_t MaxOut);

  static std::unique_ptr<Sinus> Create(std::int32_t WaveKind, std::int32_t Size, std::int32_t MinOut,
                                       std::int32_t MaxOut) {
    return std::make_unique<Sinus>(WaveKind, Size, MinOut, MaxOut);
  }

  // Readers use Table[i] for 0 <= i < Size; each entry is a whole number.
  // The other fields are the construction's working state, kept as it left them.
  Extended WaveMax;   // a wave value equal to it becomes MaxOut
  Extended WaveMin;   // a wave value equal to it becomes MinOut
  std::int32_t Count = 0;  // entries computed; equals Size when built
  Extended Step;      // 180 / Size
  Extended Angle;     // the argument of the next entry
  Extended OutSpan;   // MaxOut - MinOut
  Extended WaveSpan;  // WaveMax - WaveMin
  std::vector<Extended> Table;
  std::int32_t Size = 0;
  TWaveFunc WaveFunc = nullptr;
};

}  // namespace tockel
