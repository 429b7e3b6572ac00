#pragma once
// A fixed-size label with an opaque background: its caption, broken into lines
// at CR LF, is drawn line by line from the top-left corner, each line one font
// height (the font's pixel size) below the one before, left-aligned and
// clipped to the label. Every change repaints it.

#include <memory>
#include <string>

#include "core/types.h"
#include "platform/canvas.h"

namespace tockel {

class TextLabel {
 public:
  TextLabel(platform::Graphics& graphics, int width, int height);

  void SetFont(const platform::FontSpec& font);
  // The background colour.
  void SetBackgroundColor(Color color);
  void SetCaption(std::string caption);

  const platform::FontSpec& Font() const { return font_; }
  Color BackgroundColor() const { return color_; }
  const std::string& Caption() const { return caption_; }
  const platform::Canvas& Canvas() const { return *canvas_; }

 private:
  void Paint();

  std::unique_ptr<platform::Canvas> canvas_;
  platform::FontSpec font_;
  Color color_ = kBlack;
  std::string caption_;
};

}  // namespace tockel
