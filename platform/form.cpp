/*
 * Keeps a window's position, size, opacity and stay-on-top as its own values and pushes each
 * change to the desktop window, skipping any set that changes nothing. The size setters push the
 * geometry before OnSizeChanged runs, so the rule sees a window that already has the new size. The
 * first Show may centre the form on the monitor that holds a given point. When monitors change and
 * the form's centre lies on none of them, a form that centres itself is moved to the primary
 * screen. Moved copies the desktop's position back without pushing it.
 */
#include "platform/form.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace tockel::platform {

namespace {
// a + b, or the nearest int: a stored position can lie anywhere.
int SaturatingAdd(int a, int b) {
  // Summed in 64 bits and clamped, so INT_MAX + 1 gives INT_MAX instead of overflowing.
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Right and bottom are exclusive: with monitors side by side at 0..1920 and 1920..3840, x = 1920
// belongs only to the second.
bool Holds(const TRect& r, TPoint p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }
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

void Form::Show(TPoint near) {
  if (!shown_before_) {
    shown_before_ = true;
    if (center_on_first_show_) CentreOn(MonitorAt(near));
  }
  window_->Show();
  window_->BringToFront();
}

// Saturating, so a stored position near the int limits still yields a point to test against the
// monitors.
TPoint Form::Centre() const { return TPoint{SaturatingAdd(left_, width_ / 2), SaturatingAdd(top_, height_ / 2)}; }

// The first monitor holding p; otherwise the first listed (the primary); ScreenRect only when the
// list is empty.
TRect Form::MonitorAt(TPoint p) {
  const std::vector<TRect> monitors = desktop_.Monitors();
  const auto holder = std::find_if(monitors.begin(), monitors.end(), [p](const TRect& m) { return Holds(m, p); });
  if (holder != monitors.end()) return *holder;
  return monitors.empty() ? desktop_.ScreenRect() : monitors.front();
}

// Integer halving: a 340-wide form on a monitor from 0 to 1920 gets left (1920 - 340) / 2 = 790; a
// form wider than the monitor gets a left edge before the monitor's own.
void Form::CentreOn(const TRect& monitor) {
  left_ = monitor.Left + (monitor.Right - monitor.Left - width_) / 2;
  top_ = monitor.Top + (monitor.Bottom - monitor.Top - height_) / 2;
  PushGeometry();
}

void Form::MonitorsChanged() {
  const TPoint centre = Centre();
  const std::vector<TRect> monitors = desktop_.Monitors();
  if (std::none_of(monitors.begin(), monitors.end(), [centre](const TRect& m) { return Holds(m, centre); }))
    OnOffEveryMonitor();
}

void Form::OnOffEveryMonitor() {
  if (center_on_first_show_) CentreOn(desktop_.ScreenRect());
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

// Only records the desktop's new position, with no PushGeometry, so the window gets no SetGeometry
// call back.
void Form::Moved(int left, int top) {
  left_ = left;
  top_ = top;
}

}  // namespace tockel::platform
