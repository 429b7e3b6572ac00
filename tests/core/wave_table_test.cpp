#include "wave/wave_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "x87.h"

namespace tockel {
namespace {

std::vector<std::int64_t> Entries(const WaveTable& s) {
  std::vector<std::int64_t> v;
  for (std::int32_t i = 0; i < s.Size(); ++i) v.push_back(Round(s[i]));
  return v;
}

std::vector<std::int64_t> Entries(std::int32_t kind, std::int32_t size, std::int32_t min_out, std::int32_t max_out) {
  return Entries(*std::make_unique<WaveTable>(kind, size, min_out, max_out));
}

// The help window's table: kind 2, 105 entries from -3 to 12.
TEST(WaveTable, HelpWindowTable) {
  const std::vector<std::pair<int, int>> runs = {
      {4, 1},  {5, 2},  {6, 2},   {7, 2},  {8, 3},  {9, 3},  {10, 3}, {11, 5}, {12, 12}, {11, 5}, {10, 3},
      {9, 3},  {8, 2},  {7, 2},   {6, 3},  {5, 2},  {4, 2},  {3, 3},  {2, 2},  {1, 2},   {0, 3},  {-1, 3},
      {-2, 5}, {-3, 12}, {-2, 5}, {-1, 3}, {0, 3},  {1, 3},  {2, 2},  {3, 2},  {4, 2}};
  std::vector<std::int64_t> want;
  for (auto [value, count] : runs) want.insert(want.end(), static_cast<std::size_t>(count), value);
  ASSERT_EQ(want.size(), 105u);

  const auto s = std::make_unique<WaveTable>(2, 105, -3, 12);
  EXPECT_EQ(s->Size(), 105);
  EXPECT_EQ(s->Entries().size(), 105u);
  ASSERT_EQ(s->Entries().size(), 105u);
  EXPECT_EQ(Entries(*s), want);
  // Entry 0 is an exact 4.5, which goes to the even 4.
  EXPECT_EQ((*s)[0].Hex(), Extended(4).Hex());
  // Every entry is stored as a whole number.
  for (const Extended& e : s->Entries()) EXPECT_EQ(Extended(Round(e)), e);
  // The argument was accumulated step by step: 105 additions of 12/7.
  Extended angle(0);
  for (int i = 0; i < 105; ++i) angle = angle + Extended(180) / Extended(105);
  EXPECT_EQ(s->NextArgument().Hex(), angle.Hex());
}

TEST(WaveTable, TablesOfOtherKindsSizesAndRanges) {
  const struct {
    std::int32_t kind, size, min_out, max_out;
    std::vector<std::int64_t> want;
  } cases[] = {
      {2, 1, -3, 12, {4}},
      {2, 8, 0, 10, {5, 9, 10, 9, 5, 1, 0, 1}},
      {2, 8, 10, 0, {5, 1, 0, 1, 5, 9, 10, 9}},  // MaxOut below MinOut: upside down
      {0, 4, 0, 100, {0, 71, 100, 71}},
      {1, 4, 0, 100, {100, 29, 0, 29}},
      {18, 8, 0, 10, {5, 5, 10, 5, 5, 5, 0, 5}},  // stored upside down
      {41, 6, 0, 100, {0, 94, 21, 49, 100, 84}},
      {42, 6, 0, 100, {0, 94, 21, 49, 100, 84}},
      {1000, 6, 0, 100, {0, 94, 21, 49, 100, 84}},
      {-1, 6, 0, 100, {0, 94, 21, 49, 100, 84}},
      {10, 8, 0, 100, {11, 11, 100, 11, 11, 11, 100, 11}},
      {32, 8, 0, 100, {0, 88, 97, 42, 65, 42, 97, 88}},
      {7, 5, 7, 7, {7, 7, 7, 7, 7}},  // MinOut = MaxOut
      {2, 4, 2147483547, 2147483647, {2147483597, 2147483647, 2147483597, 2147483547}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Entries(c.kind, c.size, c.min_out, c.max_out), c.want)
        << "kind " << c.kind << ", size " << c.size << ", " << c.min_out << " .. " << c.max_out;
  }
}

// Kind 6, 208 entries from -536 to -785: in the x87's arithmetic entry 13 is
// exactly -660.5, which goes to the even -660. Only sines right to their last
// bit land on that tie.
TEST(WaveTable, TableWithATieIsTheX87s) {
  const std::vector<std::int64_t> got = Entries(6, 208, -536, -785);
  EXPECT_EQ(got[13], -660);
#if TOCKEL_HAVE_X87
  // The whole table again in the x87's own arithmetic, step by step as the
  // table is built; Wave6 is sin(x pi / 90) * cos(x pi / 22.5).
  const long double pi = x87::ToX87(Pi());
  const long double step = 180.0L / 208.0L;
  std::vector<std::int64_t> want;
  long double angle = 0;
  for (int i = 0; i < 208; ++i) {
    const long double w = x87::Fsin(angle * pi / 90.0L) * x87::Fcos(angle * pi / 22.5L);
    want.push_back(std::llrint((w - -1.0L) * (-785.0L - -536.0L) / (1.0L - -1.0L) + -536.0L));
    angle = angle + step;
  }
  EXPECT_EQ(want[13], -660);
  EXPECT_EQ(got, want);
#endif
}

// Every kind stays within its range for moderate spans, and the kinds whose
// wave repeats after 90 sample it twice.
TEST(WaveTable, EveryKindStaysInRange) {
  for (std::int32_t kind = 0; kind <= 41; ++kind) {
    const std::vector<std::int64_t> t = Entries(kind, 360, -1000, 1000);
    for (std::int64_t v : t) {
      EXPECT_GE(v, -1000) << "kind " << kind;
      EXPECT_LE(v, 1000) << "kind " << kind;
    }
  }
  for (std::int32_t kind : {9, 10, 13, 14, 17, 23, 26, 38}) {
    const std::vector<std::int64_t> t = Entries(kind, 64, -1000, 1000);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_LE(std::abs(t[i] - t[i + 32]), 1) << "kind " << kind << " entry " << i;
  }
}

std::string ConstructionError(std::int32_t kind, std::int32_t size, std::int32_t min_out, std::int32_t max_out) {
  try {
    const auto s = std::make_unique<WaveTable>(kind, size, min_out, max_out);
    return "built, " + std::to_string(s->Size()) + " entries";
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(WaveTable, BadSizesAndSpansLeaveNoObject) {
  EXPECT_EQ(ConstructionError(2, -1, -3, 12), "Range check error");
  EXPECT_EQ(ConstructionError(2, -2147483647 - 1, 0, 1), "Range check error");
  EXPECT_EQ(ConstructionError(2, 0, -3, 12), "Floating point division by zero");
  EXPECT_THROW(WaveTable(2, 0, -3, 12), FloatingPointError);
  EXPECT_THROW(WaveTable(2, -5, -3, 12), std::range_error);
  // The division comes before the span, so an empty table fails on it first.
  EXPECT_EQ(ConstructionError(2, 0, -2147483647 - 1, 2147483647), "Floating point division by zero");
  EXPECT_EQ(ConstructionError(2, 8, -2147483647 - 1, 2147483647), "Integer overflow");
  EXPECT_EQ(ConstructionError(2, 8, 2147483647, -2), "Integer overflow");
  EXPECT_EQ(ConstructionError(2, 2, 2147483647, -1), "built, 2 entries");  // exactly -2^31
}

}  // namespace
}  // namespace tockel
