/*
 * Desktop parts that do nothing on screen: a window that only remembers its position and
 * visibility, a timer that only remembers whether it is enabled, and a menu that never opens.
 * Errors are printed to standard error instead of shown in a box.
 */
#include "platform/null_desktop.h"

#include <cstdio>

namespace tockel::platform {

namespace {

class NullWindow final : public Window {
 public:
  explicit NullWindow(const WindowOptions& o) : left_(o.left), top_(o.top) {}
  // Width and height are dropped; Left and Top report the last geometry set.
  void SetGeometry(int left, int top, int, int) override { left_ = left, top_ = top; }
  void SetOpacity(std::uint8_t) override {}
  void SetStayOnTop(bool) override {}
  void Show() override { visible_ = true; }
  void Hide() override { visible_ = false; }
  bool Visible() const override { return visible_; }
  void BringToFront() override {}
  // Frames are neither shown nor kept.
  void Present(const Picture&) override {}
  void Present(const Picture&, std::span<const Rect>) override {}
  void ReleaseCapture() override {}
  void StartMove() override {}
  int Left() const override { return left_; }
  int Top() const override { return top_; }

 private:
  int left_, top_;
  bool visible_ = false;
};

class NullTimer final : public Timer {
 public:
  void SetEnabled(bool on) override { enabled_ = on; }
  bool Enabled() const override { return enabled_; }
  void SetInterval(int) override {}

 private:
  bool enabled_ = false;
};

class NullMenu final : public PopupMenu {
 public:
  void Popup(int, int) override {}
};

}  // namespace

std::unique_ptr<Window> NullDesktop::NewWindow(const WindowOptions& options, WindowEvents&) {
  return std::make_unique<NullWindow>(options);
}

// The interval and the handler are discarded, so the handler never runs; Enabled only reflects the
// last SetEnabled.
std::unique_ptr<Timer> NullDesktop::NewTimer(int, std::function<void()>) { return std::make_unique<NullTimer>(); }

std::unique_ptr<PopupMenu> NullDesktop::NewPopupMenu(std::vector<MenuItem>) { return std::make_unique<NullMenu>(); }

void NullDesktop::ShowError(const std::string& caption, const std::string& message) {
  // One line per error, such as "Tockel: message." when it comes from RunHandler.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
}

}  // namespace tockel::platform
