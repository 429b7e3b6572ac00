#pragma once
// TopLevelWindow: a window with the properties the program's windows set and
// read (position, size, opacity, stay-on-top, visibility), kept here as the
// authoritative values and pushed to the desktop's window. Setting the size
// runs OnSizeChanged at once, also from inside OnSizeChanged, so a resize rule
// that corrects the size sees its own correction. The size is only ever the
// program's: one that the desktop forces on the window (a tiling compositor,
// a window manager's maximise) is neither taken nor drawn nor saved.

#include <cstdint>
#include <memory>

#include "platform/desktop.h"

namespace tockel::platform {

class TopLevelWindow : public WindowEvents {
 public:
  struct Layout {
    WindowOptions window;
    // Centre on a monitor the first time the window is shown (see Show).
    bool center_on_first_show = false;
  };

  TopLevelWindow(Desktop& desktop, const Layout& layout);
  ~TopLevelWindow() override;
  TopLevelWindow(const TopLevelWindow&) = delete;
  TopLevelWindow& operator=(const TopLevelWindow&) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);

  // Whole-window opacity: 0 invisible, 255 opaque.
  std::uint8_t Opacity() const { return opacity_; }
  void SetOpacity(std::uint8_t v);

  bool StaysOnTop() const { return stay_on_top_; }
  // Setting what the window already has does nothing.
  void SetStayOnTop(bool on);

  // Shows and raises the window. The first showing of a form whose layout
  // asks for it centres the form on the monitor that holds `near`, a screen
  // point, or on the primary monitor when none holds it.
  void Show(Point near);
  void Show() { Show(Centre()); }
  void Hide();
  bool Visible() const;
  // The middle of the form, in screen pixels.
  Point Centre() const;

  // The mouse as both windows take it: any capture is released; the left
  // button starts the desktop's move, the right one opens menu, when there is
  // one, at the mouse (the window has no border, so Left + x, Top + y is the
  // screen point).
  void DragOrMenu(MouseButton button, int x, int y, PopupMenu* menu);

  Desktop& desktop() { return desktop_; }
  Window& window() { return *window_; }

  // WindowEvents: the desktop's own size and position changes. A size that
  // the desktop forces is left to the window, which shows the form's own
  // size in its top-left corner.
  void Resized(int, int) override {}
  void Moved(int left, int top) override;
  void MonitorsChanged() override;

 protected:
  virtual void OnSizeChanged() {}
  // The monitors changed and none of them holds the form's centre any more.
  // A form that centres itself is centred on the primary monitor again.
  virtual void OnOffEveryMonitor();

 private:
  void PushGeometry();
  // The monitor that holds p, or the primary one when none does.
  Rect MonitorAt(Point p);
  void CentreOn(const Rect& monitor);

  Desktop& desktop_;
  std::unique_ptr<Window> window_;
  int left_, top_, width_, height_;
  std::uint8_t opacity_;
  bool stay_on_top_;
  bool center_on_first_show_;
  bool shown_before_ = false;
};

}  // namespace tockel::platform
