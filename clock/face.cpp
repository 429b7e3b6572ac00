/*
 * Sets up the text and time-colour state, formats the time text as two-digit hour, separator and
 * two-digit minute, and draws one frame: the key-colour fill, the stretched face picture, the hour
 * flag in blue and the minute flag in red from ComputeFlags, then the time text when it is shown.
 */
#include "clock/face.h"

#include <cstdio>
#include <stdexcept>

namespace tockel {

void SetUpRenderState(RenderState& s, int H) {
  s.TextFont.family = kPixelFontFamily;
  s.ShowTime = false;
  s.TimeTextY = Extended::Ratio(795, 1000);
  s.TextFont.color = clWhite;
  s.TextFont.pixel_size = platform::PointsToPixels(static_cast<int>(Round(Extended(H) / Extended(11))));
  s.TimeColor = 1;
  s.flags.HourShape = kHourShape;
  s.flags.MinuteShape = kMinuteShape;
}

TColor TimeTextColor(const RenderState& s) {
  // Any TimeColor outside 0 .. 15 falls back to white, so the palette is read only at indexes 0 ..
  // 15.
  if (s.TimeColor < 0 || s.TimeColor > 15) return clWhite;
  return s.Palette[static_cast<std::size_t>(s.TimeColor)];
}

FrameTexts TimeTexts(platform::TDateTime now, const std::string& separator) {
  const platform::TimeOfDay t = platform::DecodeTime(now);
  FrameTexts r{t.hour, t.minute, t.second, {}};
  char hh[8], nn[8];
  std::snprintf(hh, sizeof hh, "%02d", t.hour);
  std::snprintf(nn, sizeof nn, "%02d", t.minute);
  r.time_text = std::string(hh) + separator + nn;
  return r;
}

ClockFace::ClockFace(platform::Graphics& graphics, std::unique_ptr<platform::Picture> face_picture)
    : graphics_(graphics), face_(std::move(face_picture)), frame_(graphics.NewBitmap(1, 1)) {}

std::string ClockFace::Draw(RenderState& s, int W, int H, platform::TDateTime now, const std::string& separator) {
  if (W < 1 || H < 1) throw std::invalid_argument("window size must be positive");
  // The frame covers the window and the 10-pixel margin that the key-colour
  // fill reaches; remade only when the window's size changes.
  if (frame_->Width() != W + 10 || frame_->Height() != H + 10) frame_ = graphics_.NewBitmap(W + 10, H + 10);
  platform::Canvas& c = *frame_;

  s.NowTime = now;
  c.FillRect(TRect{-10, -10, W + 10, H + 10}, clYellow);
  const FrameTexts t = TimeTexts(now, separator);
  ComputeFlags(s.flags, W, H, t.hour, t.minute, t.second);
  c.StretchDraw(TRect{0, 0, W, H}, *face_);
  c.Polygon(s.flags.HourPolygon, clBlue);
  c.Polygon(s.flags.MinutePolygon, clRed);
  if (s.ShowTime) {
    s.TextFont.color = TimeTextColor(s);
    // The H/11 text size from the set-up is replaced on every frame that shows the time by one
    // worked out from H/14.
    s.TextFont.pixel_size = platform::PointsToPixels(static_cast<int>(Round(Extended(H) / Extended(14))));
    // For a 220 x 220 window the text ends at x = 110 + 2 = 112, right-aligned, with y = Round(220
    // * 0.795) = Round(174.9) = 175.
    const int x = static_cast<int>(Round(Extended(W) / Extended(2))) + 2;
    const int y = static_cast<int>(Round(Extended(H) * s.TimeTextY));
    c.TextOut(x, y, t.time_text, s.TextFont, platform::TextAlign::Right);
  }
  return t.time_text;
}

}  // namespace tockel
