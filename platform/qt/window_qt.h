#pragma once
// A borderless top-level window showing the last presented frame. Its shape
// (the X bounding region) leaves out the key-coloured pixels, so they are both
// see-through and click-through. It keeps no taskbar button by asking the
// window manager for the skip-taskbar state on every show.
//
// On a native Wayland desktop, which has no window shapes and no window
// opacity, the window is translucent instead: key-coloured pixels are painted
// with alpha 0 and the others with the window's opacity, and the visible
// pixels are the input region. There a window learns nothing of its place,
// so it reports no moves and keeps the position it was given.

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/qt/desktop_qt.h"
#include "platform/qt/window_shape.h"

namespace tockel::platform {

class QtWindow final : public QWidget, public Window {
 public:
  QtWindow(QtDesktop& desktop, const WindowOptions& o, WindowEvents& events);
  ~QtWindow() override;
  QtWindow(const QtWindow&) = delete;
  QtWindow& operator=(const QtWindow&) = delete;

  // A window manager or compositor came (or went): the states that they
  // read are written again.
  void DesktopChanged();
  // A monitor came, went or changed: the program is told.
  void MonitorsChanged() { Handle([this] { events_.MonitorsChanged(); }); }

  void SetGeometry(int left, int top, int width, int height) override;
  void SetOpacity(std::uint8_t value) override;
  void SetStayOnTop(bool on) override;
  void Show() override;
  void Hide() override { hide(); }
  bool Visible() const override { return isVisible(); }
  void BringToFront() override;
  void Present(const Picture& frame) override;
  void Present(const Picture& frame, std::span<const Rect> changed) override;
  void ReleaseCapture() override;
  void StartMove() override;
  int Left() const override { return native_wayland_ ? asked_.x() : geometry().x(); }
  int Top() const override { return native_wayland_ ? asked_.y() : geometry().y(); }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Handle(const std::function<void()>& f) { RunHandler(desktop_, f); }
  void MoveTo(QPoint p);
  QImage* BackingImage();
  void CopyInto(QImage& image, std::span<const QRect> parts) const;
  bool DrawDirectly(std::span<const Rect> changed, bool reshaped);
  void WatchExposes();
  void CatchUpBackingStore();
  bool Mapped() const;
  void SyncFlags();
  WId NativeId();
  bool View(const Picture& frame);
  void Translucify(const QRect& part);
  const QImage& Shown() const { return native_wayland_ ? translucent_ : frame_; }
  void ApplyShape();
  void ShapeBeforeMap();
  void ReshapeIfRecreated();
  void KeepPlace();
  void FixGeometry();
  void WatchMapped();
  void CheckMapped();

  QtDesktop& desktop_;
  WindowEvents& events_;
  const bool apply_opacity_;
  std::uint8_t alpha_;
  // The size last asked for, and the position last asked for or last
  // reported to the program.
  QRect asked_;
  const std::string class_name_;
  WId native_id_ = 0;
  WId shaped_id_ = 0;  // the native window that the X shape was last set on
  QImage frame_;
  const bool native_wayland_;
  const QRgb key_;
  // On native Wayland: frame_ with the key colour see-through and the
  // opacity in its alpha, premultiplied.
  QImage translucent_;
  WindowShape shape_;
  std::vector<QRect> direct_parts_;  // kept, so that a wake allocates nothing for its parts
  // Parts drawn straight to the X window that Qt's backing store lacks.
  std::vector<QRect> behind_;
  QPointer<QWindow> watched_window_;  // the native window whose exposes are watched
  enum class MoveState { None, Pending, Manual };
  MoveState move_ = MoveState::None;
  // Where the pointer and the window were when the move was asked for.
  QPoint move_mouse_, move_window_;
  QTimer map_watch_;
  int watch_ticks_ = 0;
  int settled_ = 0;
  bool opacity_written_ = false;
  // Where the window was asked to be when it was last shown, and whether the
  // window manager's first placement has been checked against it.
  QPoint placed_;
  bool place_checked_ = true;
  bool quick_switch_hinted_ = false;
  // The widget's stay-on-top flag is not yet the QWindow's.
  bool flags_pending_ = false;
};

}  // namespace tockel::platform
