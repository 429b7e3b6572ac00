// The help window's picture through the real canvas: the panel's outline,
// fill and see-through margins, the help text on an exact 8 x 10 grid compared
// glyph by glyph with the font's source bitmaps, and the logo whose background
// stays see-through.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "help/help_window.h"
#include "platform/null_desktop.h"
#include "platform/qt/canvas_qt.h"

namespace tockel {
namespace {

constexpr Color kLightBlue = MakeColor(0, 136, 255);
constexpr Color kDarkBlue = MakeColor(0, 0, 170);

using Glyph = std::vector<std::string>;  // 8 rows of 8, '#' ink

// The bitmaps the font is built from, for the ASCII characters the text uses.
std::map<unsigned char, Glyph> ReadGlyphs() {
  std::ifstream in(std::string(TOCKEL_SOURCE_DIR) + "/resources/gen/glyphs.txt");
  std::map<unsigned char, Glyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("char 0x", 0) != 0) continue;
    const unsigned long code = std::stoul(line.substr(7), nullptr, 16);
    Glyph g(8);
    for (auto& row : g) std::getline(in, row);
    if (code < 0x80) glyphs[static_cast<unsigned char>(code)] = g;
  }
  return glyphs;
}

class HelpGuiTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    graphics = new platform::QtGraphics;
    desktop = new platform::NullDesktop(*graphics);
    help = new HelpWindow(*desktop, no_clock, "https://quolmi.example.org/");
    help->Create();
  }
  static void TearDownTestSuite() {
    delete help;
    delete desktop;
    delete graphics;
  }

  static Color At(int x, int y) { return help->Frame().Pixel(x, y); }

  static inline NoClock no_clock;
  static inline platform::QtGraphics* graphics = nullptr;
  static inline platform::NullDesktop* desktop = nullptr;
  static inline HelpWindow* help = nullptr;
};

TEST(PixelFont, CellIsEightByTenAtPixelSizeTen) {
  const QFont f = platform::PixelExactFont(platform::FontSpec{kPixelFontFamily, 10, kLightBlue});
  EXPECT_EQ(QFontInfo(f).family(), QString(kPixelFontFamily));
  const QFontMetrics m(f);
  EXPECT_EQ(m.ascent(), 9);
  EXPECT_EQ(m.descent(), 1);
  EXPECT_EQ(m.height(), 10);
  EXPECT_EQ(m.lineSpacing(), 10);
  EXPECT_EQ(m.horizontalAdvance(QString("T")), 8);
  EXPECT_EQ(m.horizontalAdvance(QString::fromLatin1(kHelpText[10].data(), static_cast<qsizetype>(kHelpText[10].size()))),
            8 * static_cast<int>(kHelpText[10].size()));
}

TEST_F(HelpGuiTest, PanelOutlineFillAndSeeThroughMargins) {
  const platform::Canvas& bg = help->Backdrop();
  // The outline through columns 0 and 338 and rows 75 and 292, away from the
  // rounded corners; the fill just inside it.
  for (int y = 90; y < 280; ++y) {
    ASSERT_EQ(bg.Pixel(0, y), kBlack) << y;
    ASSERT_EQ(bg.Pixel(338, y), kBlack) << y;
    ASSERT_EQ(bg.Pixel(1, y), kLightBlue) << y;
    ASSERT_EQ(bg.Pixel(337, y), kLightBlue) << y;
  }
  for (int x = 15; x < 325; ++x) {
    ASSERT_EQ(bg.Pixel(x, 75), kBlack) << x;
    ASSERT_EQ(bg.Pixel(x, 292), kBlack) << x;
    ASSERT_EQ(bg.Pixel(x, 76), kLightBlue) << x;
    ASSERT_EQ(bg.Pixel(x, 291), kLightBlue) << x;
  }
  // The last column and row, the band above the panel and the cut-off
  // corners keep the key colour.
  for (int y = 0; y < 294; ++y) ASSERT_EQ(bg.Pixel(339, y), kKeyColor) << y;
  for (int x = 0; x < 340; ++x) {
    ASSERT_EQ(bg.Pixel(x, 293), kKeyColor) << x;
    ASSERT_EQ(bg.Pixel(x, 74), kKeyColor) << x;
  }
  for (auto [x, y] : {std::pair{0, 75}, {338, 75}, {0, 292}, {338, 292}, {1, 76}, {337, 291}})
    EXPECT_EQ(bg.Pixel(x, y), kKeyColor) << x << "," << y;
  // Only the three colours, and the picture shows them where the label and
  // the logo leave the backdrop uncovered.
  std::set<Color> colours;
  for (int y = 0; y < 294; ++y)
    for (int x = 0; x < 340; ++x) colours.insert(bg.Pixel(x, y));
  EXPECT_EQ(colours, (std::set<Color>{kBlack, kKeyColor, kLightBlue}));
  EXPECT_EQ(At(0, 200), kBlack);
  EXPECT_EQ(At(5, 200), kLightBlue);
  EXPECT_EQ(At(9, 200), kLightBlue);
  EXPECT_EQ(At(10, 200), kDarkBlue);
  EXPECT_EQ(At(329, 283), kDarkBlue);
  EXPECT_EQ(At(330, 283), kLightBlue);
  EXPECT_EQ(At(329, 284), kLightBlue);
  EXPECT_EQ(At(339, 200), kKeyColor);
}

TEST_F(HelpGuiTest, EveryCharacterLandsOnItsEightByTenCell) {
  const auto glyphs = ReadGlyphs();
  ASSERT_EQ(glyphs.size(), 95u);
  // The "T" of "Tockel": line 3, column 31, in the window's picture.
  const Glyph& t = glyphs.at('T');
  const int x0 = 10 + 31 * 8, y0 = 84 + 2 * 10;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 8; ++c) {
      const bool ink = r >= 1 && r <= 8 && t[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)] == '#';
      EXPECT_EQ(At(x0 + c, y0 + r), ink ? kLightBlue : kDarkBlue) << "T at " << c << "," << r;
    }

  // Every cell of the label: glyph rows 0 .. 7 on cell rows 1 .. 8, the top
  // and bottom rows paper. Drift of a fraction of a pixel per character
  // would show by the fortieth column.
  const platform::Canvas& label = help->Text().Canvas();
  for (std::size_t line = 0; line < 20; ++line) {
    const std::string_view text = line < kHelpText.size() ? kHelpText[line] : std::string_view();
    for (std::size_t col = 0; col < 40; ++col) {
      const unsigned char ch = col < text.size() ? static_cast<unsigned char>(text[col]) : ' ';
      const Glyph& g = glyphs.at(ch);
      for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c) {
          const bool ink = r >= 1 && r <= 8 && g[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)] == '#';
          const int x = static_cast<int>(col) * 8 + c, y = static_cast<int>(line) * 10 + r;
          ASSERT_EQ(label.Pixel(x, y), ink ? kLightBlue : kDarkBlue)
              << "line " << line + 1 << " column " << col << " '" << ch << "' pixel " << c << "," << r;
        }
    }
  }
}

TEST_F(HelpGuiTest, LogoBackgroundStaysSeeThroughAboveThePanel) {
  const platform::Canvas& logo = help->Logo();
  const Color background = logo.Pixel(0, logo.Height() - 1);
  ASSERT_EQ(background, kDarkBlue);
  int letters = 0;
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < logo.Width(); ++x) {
      const Color c = logo.Pixel(x, y);
      ASSERT_NE(c, kKeyColor);
      ASSERT_EQ(At(x + 11, y), c == background ? kKeyColor : c) << x << "," << y;
      letters += c != background;
    }
  EXPECT_GT(letters, 500);
}

}  // namespace
}  // namespace tockel
