#include "platform/win32/window_win32.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/win32/canvas_win32.h"
#include "platform/win32/gdi_region.h"
#include "platform/win32/wide_text.h"

namespace tockel::platform {

namespace {

int X(LPARAM l) { return static_cast<short>(LOWORD(l)); }
int Y(LPARAM l) { return static_cast<short>(HIWORD(l)); }

// The system's command for moving a window with the mouse as if by its title bar.
constexpr WPARAM kMoveByMouse = 0xF012;

}  // namespace

bool RunningUnderWine() {
  static const bool wine = [] {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

Win32Window::Win32Window(Desktop& desktop, const WindowOptions& o, WindowEvents& events)
    : desktop_(desktop),
      events_(events),
      apply_opacity_(o.apply_opacity),
      alpha_(o.opacity),
      key_(o.key_color),
      asked_{o.left, o.top, o.left + o.width, o.top + o.height} {
  const std::wstring class_name = WideOrEmpty(o.class_name.empty() ? std::string("TockelWindow") : o.class_name);
  Create(class_name, CS_DBLCLKS, WS_EX_LAYERED | WS_EX_TOOLWINDOW | (o.stay_on_top ? WS_EX_TOPMOST : 0), WS_POPUP,
         WideOrEmpty(o.title), o.left, o.top, o.width, o.height);
  ApplyLayering();
}

void Win32Window::ApplyLayering() {
  ::SetLayeredWindowAttributes(hwnd(), static_cast<COLORREF>(key_), apply_opacity_ ? alpha_ : 255,
                               LWA_COLORKEY | (apply_opacity_ ? LWA_ALPHA : 0));
}

void Win32Window::SetGeometry(int left, int top, int width, int height) {
  asked_ = RECT{left, top, left + width, top + height};
  ::SetWindowPos(hwnd(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetOpacity(std::uint8_t value) {
  alpha_ = value;
  if (apply_opacity_) ApplyLayering();
}

// Switched in place. Wine does not take the window manager's "above" state
// back on HWND_NOTOPMOST (measured); a visible window is hidden and shown
// again there, which it does take.
void Win32Window::SetStayOnTop(bool on) {
  const bool visible = ::IsWindowVisible(hwnd()) != FALSE;
  const bool reshow = !on && visible && RunningUnderWine();
  if (reshow) ::ShowWindow(hwnd(), SW_HIDE);
  ::SetWindowPos(hwnd(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (reshow) {
    ::ShowWindow(hwnd(), SW_SHOWNA);
    ApplyLayering();
  }
}

void Win32Window::Show() {
  ::ShowWindow(hwnd(), SW_SHOW);
  ApplyLayering();
}

void Win32Window::Hide() { ::ShowWindow(hwnd(), SW_HIDE); }

bool Win32Window::Visible() const { return ::IsWindowVisible(hwnd()) != FALSE; }

// Under Wine a window that the X window manager manages (any that has been
// active) keeps its place in the manager's stacking when it is made the
// foreground window: it was measured staying under the help window that had
// been clicked last. A window mapped again comes up on top there, so it is
// hidden and shown once more, as for the stay-on-top switch.
void Win32Window::BringToFront() {
  if (RunningUnderWine() && ::IsWindowVisible(hwnd())) {
    ::ShowWindow(hwnd(), SW_HIDE);
    ::ShowWindow(hwnd(), SW_SHOW);
    ApplyLayering();
  }
  ::SetForegroundWindow(hwnd());
  ::BringWindowToTop(hwnd());
}

void Win32Window::Present(const Picture& frame) {
  frame_ = &frame;
  ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void Win32Window::Present(const Picture& frame, std::span<const Rect> changed) {
  frame_ = &frame;
  if (changed.empty()) return;
  HRGN region = RegionOfRects(changed);
  if (!region) {
    ::InvalidateRect(hwnd(), nullptr, FALSE);
    return;
  }
  ::InvalidateRgn(hwnd(), region, FALSE);
  ::DeleteObject(region);
}

void Win32Window::ReleaseCapture() { ::ReleaseCapture(); }

// A left press becomes the system's move only once the pointer leaves the
// drag rectangle (SM_CXDRAG by SM_CYDRAG either side of the press, as
// DragDetect measures it) with the button still down; a press and release
// inside it is a click that moves nothing, so two of them make a double-click
// (the class has CS_DBLCLKS). The press is watched with the window's own
// capture and ordinary messages, not DragDetect's or the move's modal loop,
// so keys typed meanwhile reach the window.
//
// This is right on both platforms. On Windows the move loop started on the
// press would take the release, and with it the second press's double-click.
// Under Wine the move is handed to the X window manager, which holds the
// pointer until it sees a release: started by a press whose release has
// already happened, it drags the window with no button held until the next
// click. Started from a motion with the button down, the move ends with that
// button's release on both.
void Win32Window::StartMove() {
  if (::GetKeyState(VK_LBUTTON) >= 0) return;
  const DWORD at = ::GetMessagePos();
  press_ = POINT{X(static_cast<LPARAM>(at)), Y(static_cast<LPARAM>(at))};
  drag_pending_ = true;
  ::SetCapture(hwnd());
}

void Win32Window::FollowPointer(WPARAM buttons) {
  if (!drag_pending_) return;
  if (!(buttons & MK_LBUTTON)) {
    // The release went elsewhere: the press stays a click.
    drag_pending_ = false;
    ::ReleaseCapture();
    return;
  }
  const DWORD at = ::GetMessagePos();
  const int dx = X(static_cast<LPARAM>(at)) - press_.x, dy = Y(static_cast<LPARAM>(at)) - press_.y;
  if (std::abs(dx) <= ::GetSystemMetrics(SM_CXDRAG) && std::abs(dy) <= ::GetSystemMetrics(SM_CYDRAG)) return;
  drag_pending_ = false;
  ::ReleaseCapture();
  // The system's move loop runs until the button is released; the window's
  // new place then arrives as WM_MOVE.
  ::SendMessageW(hwnd(), WM_SYSCOMMAND, kMoveByMouse, 0);
  // Wine hands a moved popup over to the window manager, which drops the
  // opacity it had (measured): give it again.
  ApplyLayering();
}

int Win32Window::Left() const {
  RECT r{};
  ::GetWindowRect(hwnd(), &r);
  return r.left;
}

int Win32Window::Top() const {
  RECT r{};
  ::GetWindowRect(hwnd(), &r);
  return r.top;
}

void Win32Window::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(hwnd(), &ps);
  if (frame_) {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    const int w = std::min<int>(frame_->Width(), client.right);
    const int h = std::min<int>(frame_->Height(), client.bottom);
    const RECT& p = ps.rcPaint;
    const int x0 = std::max<int>(p.left, 0), y0 = std::max<int>(p.top, 0);
    const int x1 = std::min<int>(p.right, w), y1 = std::min<int>(p.bottom, h);
    if (x0 < x1 && y0 < y1) {
      if (const auto* canvas = dynamic_cast<const Win32Canvas*>(frame_)) {
        ::BitBlt(dc, x0, y0, x1 - x0, y1 - y0, canvas->dc(), x0, y0, SRCCOPY);
      } else {
        // A loaded picture: its rows as a top-down DIB.
        const PixelView v = ViewOf(*frame_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(v.stride);
        info.bmiHeader.biHeight = -v.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(v.height),
                            v.bits, &info, DIB_RGB_COLORS);
      }
    }
  }
  ::EndPaint(hwnd(), &ps);
}

LRESULT Win32Window::OnMessage(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_ERASEBKGND: return 1;  // every pixel comes from the frame
    case WM_PAINT: Paint(); return 0;
    case WM_CHAR:
      // The program's keys are single bytes (Latin-1), Escape included.
      if (w < 256) {
        char key = static_cast<char>(static_cast<unsigned char>(w));
        Handle([this, &key] { events_.KeyPress(key); });
      }
      return 0;
    case WM_LBUTTONDOWN: Handle([&] { events_.MouseDown(MouseButton::Left, X(l), Y(l)); }); return 0;
    case WM_MOUSEMOVE: FollowPointer(w); return 0;
    case WM_LBUTTONUP:
      if (std::exchange(drag_pending_, false)) ::ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED: drag_pending_ = false; return 0;
    // The menu opens where Windows opens context menus: on the right button's
    // release (DefWindowProc turns it into WM_CONTEXTMENU), or from the
    // keyboard (menu key, Shift+F10) at the window's corner.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return 0;
    case WM_CONTEXTMENU: {
      POINT p{0, 0};
      if (l != -1) {
        p = POINT{X(l), Y(l)};
        ::ScreenToClient(hwnd(), &p);
      }
      Handle([&] { events_.MouseDown(MouseButton::Right, p.x, p.y); });
      return 0;
    }
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: Handle([&] { events_.MouseDown(MouseButton::Middle, X(l), Y(l)); }); return 0;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK: Handle([&] { events_.MouseDown(MouseButton::Other, X(l), Y(l)); }); return TRUE;
    // As the desktop framework does it: the double-click event, then the press.
    case WM_LBUTTONDBLCLK:
      Handle([&] { events_.DblClick(X(l), Y(l)); });
      Handle([&] { events_.MouseDown(MouseButton::Left, X(l), Y(l)); });
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(w) != WA_INACTIVE) {
        ApplyLayering();
        Handle([this] { events_.Activated(); });
      }
      return 0;
    // Only changes that the program did not ask for are reported, so a TopLevelWindow
    // that sets its geometry does not hear its own change back.
    case WM_MOVE: {
      RECT r{};
      ::GetWindowRect(hwnd(), &r);
      if (r.left != asked_.left || r.top != asked_.top) {
        const LONG width = asked_.right - asked_.left, height = asked_.bottom - asked_.top;
        asked_ = RECT{r.left, r.top, r.left + width, r.top + height};
        Handle([this, r] { events_.Moved(r.left, r.top); });
      }
      return 0;
    }
    case WM_SIZE: {
      const int width = LOWORD(l), height = HIWORD(l);
      if (width != asked_.right - asked_.left || height != asked_.bottom - asked_.top) {
        asked_.right = asked_.left + width;
        asked_.bottom = asked_.top + height;
        Handle([this, width, height] { events_.Resized(width, height); });
      }
      return 0;
    }
    // The window manager's or another program's close: the program decides.
    case WM_CLOSE: Handle([this] { events_.CloseRequested(); }); return 0;
    default: return MessageWindow::OnMessage(message, w, l);
  }
}

}  // namespace tockel::platform
