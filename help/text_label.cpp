#include "help/text_label.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace tockel {

TextLabel::TextLabel(platform::Graphics& graphics, int width, int height) : canvas_(graphics.NewBitmap(width, height)) {
  Paint();
}

void TextLabel::SetFont(const platform::FontSpec& font) {
  font_ = font;
  Paint();
}

void TextLabel::SetBackgroundColor(Color color) {
  color_ = color;
  Paint();
}

void TextLabel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Paint();
}

void TextLabel::Paint() {
  canvas_->FillRect(Rect{0, 0, canvas_->Width(), canvas_->Height()}, color_);
  // Lines go down by the font's cell height; the canvas clips what passes the
  // label's edges, and nothing wraps.
  std::size_t start = 0;
  int y = 0;
  while (start < caption_.size()) {
    std::size_t end = caption_.find("\r\n", start);
    const bool last = end == std::string::npos;
    if (last) end = caption_.size();
    if (end > start) {
      canvas_->WriteText(0, y, std::string_view(caption_).substr(start, end - start), font_, platform::TextAlign::Left);
    }
    if (last) break;
    start = end + 2;
    y += font_.pixel_size;
  }
}

}  // namespace tockel
