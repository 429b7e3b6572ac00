#pragma once
// A borderless layered top-level window showing the last presented frame.
// The layered attributes make the key colour see-through and click-through
// and apply the whole-window opacity; the tool-window style keeps it off the
// taskbar. It paints the frame on WM_PAINT and nothing else: the background
// is never erased.

#include "platform/desktop.h"
#include "platform/win32/message_window.h"

namespace tockel::platform {

class Win32Window final : public Window, private MessageWindow {
 public:
  Win32Window(Desktop& desktop, const WindowOptions& options, WindowEvents& events);

  void SetGeometry(int left, int top, int width, int height) override;
  void SetOpacity(std::uint8_t value) override;
  void SetStayOnTop(bool on) override;
  void Show() override;
  void Hide() override;
  bool Visible() const override;
  void BringToFront() override;
  void Present(const Picture& frame) override;
  void Present(const Picture& frame, std::span<const Rect> changed) override;
  void ReleaseCapture() override;
  void StartMove() override;
  int Left() const override;
  int Top() const override;

 private:
  LRESULT OnMessage(UINT message, WPARAM w, LPARAM l) override;
  void Paint();
  void ApplyLayering();
  void FollowPointer(WPARAM buttons);
  void Handle(const std::function<void()>& f) { RunHandler(desktop_, f); }

  Desktop& desktop_;
  WindowEvents& events_;
  const bool apply_opacity_;
  std::uint8_t alpha_;
  const Color key_;
  // The geometry last asked for or last reported to the program.
  RECT asked_{};
  const Picture* frame_ = nullptr;
  // A left press that may yet become a drag, and where it went down (screen
  // coordinates); the window holds the mouse while it waits.
  bool drag_pending_ = false;
  POINT press_{};
};

// True when the program runs under Wine, whose window manager bridge needs a
// few things done differently (see the uses).
bool RunningUnderWine();

}  // namespace tockel::platform
