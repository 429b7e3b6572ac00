#include "platform/form.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tockel::platform {

namespace {
// a + b, or the nearest int: a stored position can lie anywhere.
int SaturatingAdd(int a, int b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

Form::Form(Desktop& desktop, const Layout& layout)
    : desktop_(desktop),
      window_(desktop.NewWindow(layout.window, *this)),
      left_(layout.window.left),
      top_(layout.window.top),
      width_(layout.window.width),
      height_(layout.window.height),
      opacity_(layout.window.alpha_blend_value),
      stay_on_top_(layout.window.stay_on_top),
      center_on_first_show_(layout.center_on_first_show) {}

Form::~Form() = default;

void Form::PushGeometry() { window_->SetGeometry(left_, top_, width_, height_); }

void Form::SetLeft(int v) {
  if (v == left_) return;
  left_ = v;
  PushGeometry();
}

void Form::SetTop(int v) {
  if (v == top_) return;
  top_ = v;
  PushGeometry();
}

void Form::SetWidth(int v) {
  if (v == width_) return;
  width_ = v;
  PushGeometry();
  OnSizeChanged();
}

void Form::SetHeight(int v) {
  if (v == height_) return;
  height_ = v;
  PushGeometry();
  OnSizeChanged();
}

void Form::SetOpacity(std::uint8_t v) {
  if (v == opacity_) return;
  opacity_ = v;
  window_->SetAlphaBlendValue(v);
}

void Form::SetStayOnTop(bool on) {
  if (on == stay_on_top_) return;
  stay_on_top_ = on;
  window_->SetStayOnTop(on);
}

void Form::Show() {
  if (!shown_before_) {
    shown_before_ = true;
    if (center_on_first_show_) {
      const TRect screen = desktop_.ScreenRect();
      left_ = screen.Left + (screen.Right - screen.Left - width_) / 2;
      top_ = screen.Top + (screen.Bottom - screen.Top - height_) / 2;
      PushGeometry();
    }
  }
  window_->Show();
  window_->BringToFront();
}

void Form::Hide() { window_->Hide(); }

bool Form::Visible() const { return window_->Visible(); }

void Form::DragOrMenu(MouseButton button, int x, int y, PopupMenu* menu) {
  window_->ReleaseCapture();
  if (button == MouseButton::Left)
    window_->StartMove();
  else if (button == MouseButton::Right && menu)
    menu->Popup(SaturatingAdd(left_, x), SaturatingAdd(top_, y));
}

void Form::Resized(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  OnSizeChanged();
}

void Form::Moved(int left, int top) {
  left_ = left;
  top_ = top;
}

}  // namespace tockel::platform
