#pragma once
// Form: a top-level window with the properties the program's windows set and
// read (position, size, opacity, stay-on-top, visibility), kept here as the
// authoritative values and pushed to the desktop's window. Setting the size
// runs OnSizeChanged at once, also from inside OnSizeChanged, so a resize rule
// that corrects the size sees its own correction.

#include <cstdint>
#include <memory>

#include "platform/desktop.h"

namespace tockel::platform {

class Form : public WindowEvents {
 public:
  struct Layout {
    WindowOptions window;
    // Centre on the screen the first time the form is shown.
    bool center_on_first_show = false;
  };

  Form(Desktop& desktop, const Layout& layout);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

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
  // Setting what the form already has does nothing.
  void SetStayOnTop(bool on);

  void Show();
  void Hide();
  bool Visible() const;

  // The mouse as both windows take it: any capture is released; the left
  // button starts the desktop's move, the right one opens menu, when there is
  // one, at the mouse (the window has no border, so Left + x, Top + y is the
  // screen point).
  void DragOrMenu(MouseButton button, int x, int y, PopupMenu* menu);

  Desktop& desktop() { return desktop_; }
  Window& window() { return *window_; }

  // WindowEvents: the desktop's own size and position changes.
  void Resized(int width, int height) override;
  void Moved(int left, int top) override;

 protected:
  virtual void OnSizeChanged() {}

 private:
  void PushGeometry();

  Desktop& desktop_;
  std::unique_ptr<Window> window_;
  int left_, top_, width_, height_;
  std::uint8_t opacity_;
  bool stay_on_top_;
  bool center_on_first_show_;
  bool shown_before_ = false;
};

}  // namespace tockel::platform
