/*
 * Keeps the window's position, size, opacity and stay-on-top as fields and forwards each change to
 * the desktop's Window. Every setter returns early when the value is unchanged, so repeated writes
 * send nothing. A move reported by the desktop updates the fields without being sent back, and a
 * size it reports is ignored. The first Show can centre the form on a monitor, and a monitor
 * change that leaves the centre on no monitor re-centres it.
 */
#include "platform/top_level_window.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tockel::platform {

namespace {
// a + b, or the nearest int: a stored position can lie anywhere.
int SaturatingAdd(int a, int b) {
  // Widening to 64 bits first means the sum cannot overflow before the clamp; INT_MAX + 10 gives
  // INT_MAX.
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The monitor that holds p, when one does.
std::optional<Rect> MonitorHolding(const std::vector<Rect>& monitors, Point p) {
  // Right and Bottom are exclusive, and the first monitor in list order wins where monitors
  // overlap.
  for (const Rect& m : monitors)
    if (p.X >= m.Left && p.X < m.Right && p.Y >= m.Top && p.Y < m.Bottom) return m;
  return std::nullopt;
}
}  // namespace

TopLevelWindow::TopLevelWindow(Desktop& desktop, const Layout& layout)
    : desktop_(desktop),
      window_(desktop.NewWindow(layout.window, *this)),
      left_(layout.window.left),
      top_(layout.window.top),
      width_(layout.window.width),
      height_(layout.window.height),
      opacity_(layout.window.opacity),
      stay_on_top_(layout.window.stay_on_top),
      center_on_first_show_(layout.center_on_first_show) {}

TopLevelWindow::~TopLevelWindow() = default;

// All four values go out in one call, so each setter resends the whole geometry.
void TopLevelWindow::PushGeometry() { window_->SetGeometry(left_, top_, width_, height_); }

void TopLevelWindow::SetLeft(int v) {
  if (v == left_) return;
  left_ = v;
  PushGeometry();
}

void TopLevelWindow::SetTop(int v) {
  if (v == top_) return;
  top_ = v;
  PushGeometry();
}

void TopLevelWindow::SetWidth(int v) {
  if (v == width_) return;
  width_ = v;
  PushGeometry();
  // Geometry goes out before OnSizeChanged; a correction made from inside it calls SetWidth again,
  // which stops at the early return once the value is already there.
  OnSizeChanged();
}

void TopLevelWindow::SetHeight(int v) {
  if (v == height_) return;
  height_ = v;
  PushGeometry();
  OnSizeChanged();
}

void TopLevelWindow::SetOpacity(std::uint8_t v) {
  if (v == opacity_) return;
  opacity_ = v;
  window_->SetOpacity(v);
}

void TopLevelWindow::SetStayOnTop(bool on) {
  if (on == stay_on_top_) return;
  stay_on_top_ = on;
  window_->SetStayOnTop(on);
}

void TopLevelWindow::Show(Point near) {
  if (!shown_before_) {
    shown_before_ = true;
    // The flag is set before centring, so only the first show ever centres; later shows keep the
    // current position.
    if (center_on_first_show_) CentreOn(MonitorAt(near));
  }
  window_->Show();
  window_->BringToFront();
}

// Halves truncate: left 10 and width 101 give x 60.
Point TopLevelWindow::Centre() const { return Point{SaturatingAdd(left_, width_ / 2), SaturatingAdd(top_, height_ / 2)}; }

Rect TopLevelWindow::MonitorAt(Point p) {
  const std::vector<Rect> monitors = desktop_.Monitors();
  if (const std::optional<Rect> holder = MonitorHolding(monitors, p)) return *holder;
  // The first listed monitor, or the whole screen rectangle when the desktop lists none.
  return monitors.empty() ? desktop_.ScreenRect() : monitors.front();
}

void TopLevelWindow::CentreOn(const Rect& monitor) {
  // Example: a monitor spanning 0 to 1920 and width 200 give left 860; a form wider than the
  // monitor gets a smaller left and overhangs both sides.
  left_ = monitor.Left + (monitor.Right - monitor.Left - width_) / 2;
  top_ = monitor.Top + (monitor.Bottom - monitor.Top - height_) / 2;
  PushGeometry();
}

void TopLevelWindow::MonitorsChanged() {
  // Only the centre is tested, so a form half off its monitor stays where it is.
  if (!MonitorHolding(desktop_.Monitors(), Centre())) OnOffEveryMonitor();
}

void TopLevelWindow::OnOffEveryMonitor() {
  // Centres on the whole screen rectangle; forms without center_on_first_show stay where they are.
  if (center_on_first_show_) CentreOn(desktop_.ScreenRect());
}

void TopLevelWindow::Hide() { window_->Hide(); }

bool TopLevelWindow::Visible() const { return window_->Visible(); }

void TopLevelWindow::DragOrMenu(MouseButton button, int x, int y, PopupMenu* menu) {
  // Capture is released for every button, including ones that then do nothing.
  window_->ReleaseCapture();
  if (button == MouseButton::Left)
    window_->StartMove();
  else if (button == MouseButton::Right && menu)
    menu->Popup(SaturatingAdd(left_, x), SaturatingAdd(top_, y));
}

void TopLevelWindow::Moved(int left, int top) {
  // Stored without PushGeometry, because the position came from the desktop itself.
  left_ = left;
  top_ = top;
}

}  // namespace tockel::platform
