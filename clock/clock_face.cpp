#include "clock/clock_face.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>
#include <stdexcept>

#include "core/changed_parts.h"
#include "core/polygon_raster.h"

namespace tockel {

void SetUpRenderState(RenderState& s, int H) {
  s.TextFont.family = kPixelFontFamily;
  s.ShowTime = false;
  s.TimeTextY = Extended::Ratio(795, 1000);
  s.TextFont.color = kWhite;
  s.TextFont.pixel_size = platform::PointsToPixels(static_cast<int>(Round(Extended(H) / Extended(11))));
  s.TimeColor = 1;
  s.flags.HourShape = kHourShape;
  s.flags.MinuteShape = kMinuteShape;
}

Color TimeTextColor(const RenderState& s) {
  if (s.TimeColor < 0 || s.TimeColor > 15) return kWhite;
  return s.Palette[static_cast<std::size_t>(s.TimeColor)];
}

FrameTexts TimeTexts(platform::LocalTime now, const std::string& separator) {
  const platform::TimeOfDay t = platform::TimeOfDayOf(now);
  FrameTexts r{t.hour, t.minute, t.second, {}};
  // Two digits each, by hand: the C library's formatting is a large piece
  // of code for an idle wake to bring back into the cache.
  const auto two_digits = [&r](int v) {
    r.time_text += static_cast<char>('0' + v / 10);
    r.time_text += static_cast<char>('0' + v % 10);
  };
  r.time_text.reserve(4 + separator.size());
  two_digits(t.hour);
  r.time_text += separator;
  two_digits(t.minute);
  return r;
}

ClockFace::ClockFace(platform::Graphics& graphics, std::unique_ptr<platform::Picture> face_picture)
    : graphics_(graphics), face_(std::move(face_picture)), frame_(graphics.NewBitmap(1, 1)) {}

namespace {
// The canvas clipped to the parts for the scope's life, however it is left.
class ClipScope {
 public:
  ClipScope(platform::Canvas& c, std::span<const Rect> parts) : c_(c) { c_.SetClip(parts); }
  ~ClipScope() { c_.ResetClip(); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  platform::Canvas& c_;
};
}  // namespace

std::string ClockFace::Draw(RenderState& s, int W, int H, platform::LocalTime now, const std::string& separator) {
  if (W < 1 || H < 1) throw std::invalid_argument("window size must be positive");
  s.NowTime = now;
  const FrameTexts t = TimeTexts(now, separator);
  placer_.Place(s.flags, W, H, t.hour, t.minute, t.second);
  Layers l{W, H, s.flags.HourPolygon, s.flags.MinutePolygon, s.ShowTime, {}, {}, 0, 0};
  if (s.ShowTime) {
    s.TextFont.color = TimeTextColor(s);
    s.TextFont.pixel_size = platform::PointsToPixels(static_cast<int>(Round(Extended(H) / Extended(14))));
    l.text = t.time_text;
    l.font = s.TextFont;
    l.text_x = static_cast<int>(Round(Extended(W) / Extended(2))) + 2;
    l.text_y = static_cast<int>(Round(Extended(H) * s.TimeTextY));
  }

  // The frame covers the window and the 10-pixel margin that the key-colour
  // fill reaches; remade only when the window's size changes.
  const bool same_size = frame_->Width() == W + 10 && frame_->Height() == H + 10;
  if (!same_size) frame_ = graphics_.NewBitmap(W + 10, H + 10);
  // Forgotten until this frame is complete: a drawing step that throws leaves
  // a frame that the next Draw must redraw whole.
  std::optional<Drawn> before = std::exchange(drawn_, std::nullopt);
  // Each flag's rows are worked out once per place, over the frame's rows:
  // a flag that stays put keeps its own, and the rows that find what a
  // moved flag changed are those it is then drawn from.
  const auto rows_of = [&](const std::array<Point, 4>& p) {
    PolygonRaster r(p);
    r.KeepRows(0, H + 10);
    return r;
  };

  // Most ticks draw what the frame already holds, and the flags move a pixel
  // now and then: redrawing only what can differ keeps an idle clock nearly
  // free. The parts are redrawn with every layer, so whatever overlaps there
  // comes out as in a whole frame.
  change_.parts.clear();
  if (same_size && before && before->layers.SameButMoving(l)) {
    const Layers& was = before->layers;
    change_.whole = false;
    // Only the pixels a moved flag left or took can differ; the layers
    // under and over them are the same as before.
    ChangedParts moved;
    FlagRows rows{was.hour == l.hour ? std::move(before->rows.hour) : rows_of(l.hour),
                  was.minute == l.minute ? std::move(before->rows.minute) : rows_of(l.minute)};
    if (was.hour != l.hour) moved.AddPolygonMove(before->rows.hour, rows.hour);
    if (was.minute != l.minute) moved.AddPolygonMove(before->rows.minute, rows.minute);
    std::vector<Rect> parts = moved.Cover();
    // The band of rows that the text can reach, a text height above and
    // below its cell, across the whole window: all of it for a new minute's
    // text, and the text is drawn again only where a part meets it.
    const int p = std::max(l.font.pixel_size, 1);
    const Rect text_band{0, l.text_y - p, W, l.text_y + 2 * p};
    if (l.show_time && was.text != l.text) parts.push_back(text_band);
    const bool text_reached = l.show_time && std::any_of(parts.begin(), parts.end(), [&](const Rect& r) {
      return r.Top < text_band.Bottom && text_band.Top < r.Bottom;
    });
    if (!parts.empty()) {
      const ClipScope clip(*frame_, parts);
      Compose(l, rows, text_reached);
    }
    for (const Rect& r : parts) {
      const Rect shown{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, W), std::min(r.Bottom, H)};
      if (shown.Left < shown.Right && shown.Top < shown.Bottom) change_.parts.push_back(shown);
    }
    drawn_ = Drawn{std::move(l), std::move(rows)};
    return t.time_text;
  }
  FlagRows rows{rows_of(l.hour), rows_of(l.minute)};
  Compose(l, rows, l.show_time);
  change_.whole = true;
  drawn_ = Drawn{std::move(l), std::move(rows)};
  return t.time_text;
}

// The same but for where the flags are and which time the text shows.
bool ClockFace::Layers::SameButMoving(const Layers& o) const {
  return W == o.W && H == o.H && show_time == o.show_time && font.family == o.font.family &&
         font.pixel_size == o.font.pixel_size && font.color == o.font.color && text_x == o.text_x &&
         text_y == o.text_y;
}

void ClockFace::Compose(const Layers& l, const FlagRows& rows, bool with_text) {
  platform::Canvas& c = *frame_;
  // The key colour under everything; the face then covers every pixel of
  // the window, so only the margin beyond it needs the fill.
  c.FillRect(Rect{l.W, 0, l.W + 10, l.H + 10}, kKeyColor);
  c.FillRect(Rect{0, l.H, l.W, l.H + 10}, kKeyColor);
  c.StretchDraw(Rect{0, 0, l.W, l.H}, *face_);
  c.PolygonRows(rows.hour, kBlue);
  c.PolygonRows(rows.minute, kRed);
  if (with_text) c.WriteText(l.text_x, l.text_y, l.text, l.font, platform::TextAlign::Right);
}

}  // namespace tockel
