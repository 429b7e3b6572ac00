#pragma once
// One frame of the clock: the key colour, the "C" stretched over the window,
// the blue hour flag, the red minute flag over it and, when switched on, the
// time as "hh:nn" in the pixel font. Composed off-screen and copied to the
// window in one step, so the window never shows a half-drawn frame.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clock/flag_geometry.h"
#include "clock/pixel_font.h"
#include "core/polygon_raster.h"
#include "platform/canvas.h"
#include "core/extended.h"
#include "platform/system.h"
#include "core/types.h"

namespace tockel {

// The sixteen colours of the 8-bit home computer the logo comes from, in its own order.
inline constexpr std::array<Color, 16> kPalette = {
    MakeColor(0, 0, 0),       MakeColor(255, 255, 255), MakeColor(137, 64, 34),   MakeColor(122, 191, 199),
    MakeColor(138, 70, 174),  MakeColor(104, 169, 65),  MakeColor(62, 49, 162),   MakeColor(208, 220, 113),
    MakeColor(144, 95, 37),   MakeColor(92, 71, 0),     MakeColor(187, 119, 109), MakeColor(85, 85, 85),
    MakeColor(128, 128, 128), MakeColor(172, 234, 136), MakeColor(124, 112, 218), MakeColor(171, 171, 171)};

// The render state: what a frame reads and writes.
struct RenderState {
  std::array<Color, 16> Palette{};
  FlagGeometry flags;  // HourShape, MinuteShape in, Hours .. MinutePolygon out
  platform::LocalTime NowTime = 0;
  Extended TimeTextY;
  bool ShowTime = false;
  std::int32_t TimeColor = 0;
  // The time-text font: the pixel font, never antialiased.
  platform::FontSpec TextFont;
};

// The render state's values from the window's creation (all but the palette):
// the pixel font, non-antialiased, white, Round(H / 11) points; time text off
// at 0.795 of the height; colour 1; the two flag shapes.
void SetUpRenderState(RenderState& s, int H);

// The time text's colour. A colour index outside 0 .. 15 (only a hand-edited
// settings file brings one in) draws white, the colour a new clock starts with,
// rather than reading outside the palette.
Color TimeTextColor(const RenderState& s);

struct FrameTexts {
  int hour = 0, minute = 0, second = 0;
  std::string time_text;  // "hh:nn" with the locale's separator
};
FrameTexts TimeTexts(platform::LocalTime now, const std::string& separator);

class ClockFace {
 public:
  ClockFace(platform::Graphics& graphics, std::unique_ptr<platform::Picture> face_picture);

  // Draws a frame of a W x H window at time `now` into the off-screen image,
  // updating s; returns the time text for the tray hint. The image covers the
  // window plus a 10-pixel margin and is re-made only when the size changes.
  // Only what can differ from the frame before is redrawn: nothing when the
  // layers are the same, the pixels each moved flag left or took (in a few
  // rectangles) and the text's rows when only the flags and the minute moved.
  // Throws std::invalid_argument for W or H below 1.
  std::string Draw(RenderState& s, int W, int H, platform::LocalTime now, const std::string& separator);

  // The last frame; its top-left W x H pixels are the window's content.
  const platform::Canvas& Frame() const { return *frame_; }

  // What the last Draw changed in the window's W x H pixels: the whole, or
  // parts that cover the pixels a moved flag left or took and, when the text
  // shows a new minute, the rows it is written on (none when nothing changed).
  struct FrameChange {
    bool whole = true;
    std::vector<Rect> parts;  // right and bottom exclusive
  };
  const FrameChange& LastChange() const { return change_; }

  // The next Draw redraws the whole frame.
  void Invalidate() { drawn_.reset(); }

 private:
  // What a frame is drawn from; the same layers give the same picture.
  struct Layers {
    int W = 0, H = 0;
    std::array<Point, 4> hour{}, minute{};
    bool show_time = false;
    std::string text;
    platform::FontSpec font;
    int text_x = 0, text_y = 0;
    bool SameButMoving(const Layers& o) const;
  };
  // The rows of the flags of a drawn frame.
  struct FlagRows {
    PolygonRaster hour, minute;
  };
  // The text only when asked: a clip that does not reach it draws none of it.
  void Compose(const Layers& l, const FlagRows& rows, bool with_text);

  platform::Graphics& graphics_;
  std::unique_ptr<platform::Picture> face_;
  std::unique_ptr<platform::Canvas> frame_;
  // What the frame holds: the layers it was drawn from, and its flags' rows.
  struct Drawn {
    Layers layers;
    FlagRows rows;
  };
  std::optional<Drawn> drawn_;
  FrameChange change_;
  FlagPlacer placer_;
};

}  // namespace tockel
