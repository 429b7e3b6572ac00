#include "platform/qt/desktop_qt.h"

#include <QApplication>
#include <QBackingStore>
#include <QBuffer>
#include <QCursor>
#include <QDesktopServices>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "platform/qt/canvas_qt.h"
#include "platform/qt/x11_qt.h"
#include "resources/resources.h"

namespace tockel::platform {

namespace {

MouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
  }
}

QString FromStd(const std::string& s) { return QString::fromStdString(s); }

// The columns of row y that are not the key colour, as [begin, end) runs.
using Runs = std::vector<std::pair<int, int>>;
// Appends the runs of row y within columns [from, to).
void AppendRowRuns(const QImage& img, int y, QRgb key, int from, int to, Runs& row) {
  key &= RGB_MASK;
  const auto is_key = [key](QRgb c) { return (c & RGB_MASK) == key; };
  const auto not_key = [key](QRgb c) { return (c & RGB_MASK) != key; };
  const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
  const QRgb* const end = line + to;
  for (const QRgb* p = line + from; p != end;) {
    const QRgb* start = std::find_if(p, end, not_key);
    if (start == end) break;
    p = std::find_if(start, end, is_key);
    row.emplace_back(static_cast<int>(start - line), static_cast<int>(p - line));
  }
}

// Row y's runs after only columns [from, to) changed: the old runs outside
// those columns stand, the columns are scanned again, and runs that meet at
// the edges are joined.
void UpdateRowRuns(const QImage& img, int y, QRgb key, int from, int to, Runs& row, Runs& scratch) {
  scratch.clear();
  for (const auto& [a, b] : row)
    if (a < from) scratch.emplace_back(a, std::min(b, from));
  AppendRowRuns(img, y, key, from, to, scratch);
  for (const auto& [a, b] : row)
    if (b > to) scratch.emplace_back(std::max(a, to), b);
  row.clear();
  for (const auto& run : scratch) {
    if (!row.empty() && row.back().second == run.first)
      row.back().second = run.second;
    else
      row.push_back(run);
  }
}

// The visible part of a frame: one rectangle per run of pixels that are not
// the key colour, where rows with the same runs as the row above extend that
// band instead of adding rectangles. That keeps the shape request small for
// the mostly round clock, and the result is in the y-x banded order that
// QRegion::setRects and the X shape request expect.
std::vector<QRect> Bands(const std::vector<Runs>& rows) {
  std::vector<QRect> rects;
  std::size_t band_start = 0;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const Runs& row = rows[y];
    if (y > 0 && !row.empty() && row == rows[y - 1]) {
      for (std::size_t i = band_start; i < rects.size(); ++i) rects[i].setBottom(static_cast<int>(y));
    } else {
      band_start = rects.size();
      for (const auto& [x0, x1] : row) rects.emplace_back(x0, static_cast<int>(y), x1 - x0, 1);
    }
  }
  return rects;
}

// Pixels (Manhattan) the mouse must move with the button down before a
// requested move starts; Windows' drag rectangle is 4 x 4.
constexpr int kMoveThreshold = 3;

// A borderless top-level window showing the last presented frame.
class QtWindow final : public QWidget, public Window {
 public:
  QtWindow(Desktop& desktop, const WindowOptions& o, WindowEvents& events)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
        desktop_(desktop),
        events_(events),
        alpha_blend_(o.alpha_blend),
        alpha_(o.alpha_blend_value),
        key_(ToQRgb(o.transparent_color)),
        asked_(o.left, o.top, o.width, o.height),
        class_name_(o.class_name) {
    // Every pixel comes from the frame: nothing is erased before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(FromStd(o.title));
    setGeometry(asked_);
    if (alpha_blend_) setWindowOpacity(alpha_ / 255.0);
    // Qt writes WM_CLASS from the program's name when it creates the native
    // window; ours must replace it before the window manager first sees it.
    native_id_ = NativeId();
    x11::SetClassHint(native_id_, class_name_);
    map_watch_.setInterval(50);
    QObject::connect(&map_watch_, &QTimer::timeout, this, [this] { CheckMapped(); });
    SetStayOnTop(o.stay_on_top);
  }

  void SetGeometry(int left, int top, int width, int height) override {
    asked_ = QRect(left, top, width, height);
    setGeometry(asked_);
  }

  void SetAlphaBlendValue(std::uint8_t value) override {
    alpha_ = value;
    if (!alpha_blend_) return;
    setWindowOpacity(value / 255.0);
    // Called from a timer, the property change would wait for the next event.
    x11::Flush();
  }

  // Stay-on-top reaches the window manager only as a change of a mapped
  // window, for three measured reasons: QWidget::setWindowFlags destroys and
  // re-creates the native window (flicker, lost focus, class and states);
  // QWindow::setFlags changing the hint makes Qt re-create the native window
  // on its next show, which for an unmapped window is the coming one; and
  // icewm never drops an _NET_WM_STATE_ABOVE that a window already had when
  // it was mapped. So an unmapped window keeps the hint in the widget's flags
  // only, and the QWindow gets it once the window is mapped.
  void SetStayOnTop(bool on) override {
    Qt::WindowFlags f = windowFlags();
    if (f.testFlag(Qt::WindowStaysOnTopHint) == on) return;
    f.setFlag(Qt::WindowStaysOnTopHint, on);
    overrideWindowFlags(f);
    flags_pending_ = true;
    if (Mapped()) {
      SyncFlags();
      WatchMapped();
    }
  }

  void Show() override {
    if (!isVisible()) x11::PrepareStateBeforeMap(NativeId());
    show();
    ReshapeIfRecreated();
    if (!x11::Available()) SyncFlags();
    WatchMapped();
  }

  void Hide() override { hide(); }
  bool Visible() const override { return isVisible(); }

  void BringToFront() override {
    raise();
    activateWindow();
  }

  void Present(const Picture& frame) override {
    if (!View(frame)) return;
    UpdateShape(frame_);
    update();
  }

  void Present(const Picture& frame, std::span<const TRect> changed) override {
    if (!View(frame)) return;
    UpdateShape(frame_, changed);
    for (const TRect& r : changed) update(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
  }

  void ReleaseCapture() override {
    if (mouseGrabber() == this) releaseMouse();
    move_ = MoveState::None;
  }

  // The move starts only once the mouse has moved a few pixels with the
  // button down, as on a title bar. Started on the press, the window manager
  // grabs the pointer; a quick click's release can then come before the grab,
  // and the window manager swallows the next click (measured under icewm:
  // double-clicks got lost at random).
  void StartMove() override {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    move_ = MoveState::Pending;
    move_mouse_ = QCursor::pos();
    move_window_ = geometry().topLeft();
  }

  int Left() const override { return geometry().x(); }
  int Top() const override { return geometry().y(); }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate) Handle([this] { events_.Activated(); });
    return QWidget::event(e);
  }

  void paintEvent(QPaintEvent* e) override {
    if (frame_.isNull()) return;
    if (CopyIntoBackingStore(e->region())) return;
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, frame_);
  }

  void keyPressEvent(QKeyEvent* e) override {
    char ch = 0;
    if (e->key() == Qt::Key_Escape) {
      ch = 27;
    } else if (const QString t = e->text(); !t.isEmpty() && t[0].unicode() != 0 && t[0].unicode() < 256) {
      ch = static_cast<char>(t[0].unicode());
    }
    if (ch == 0) {
      QWidget::keyPressEvent(e);
      return;
    }
    Handle([this, &ch] { events_.KeyPress(ch); });
  }

  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    const MouseButton b = ButtonOf(e->button());
    Handle([this, b, p] { events_.MouseDown(b, p.x(), p.y()); });
  }

  // As the desktop framework does it: the double-click event, then the press.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton) Handle([this, p] { events_.DblClick(p.x(), p.y()); });
    mousePressEvent(e);
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    if (move_ == MoveState::None) return;
    if (!(e->buttons() & Qt::LeftButton)) {
      move_ = MoveState::None;
      return;
    }
    const QPoint delta = e->globalPosition().toPoint() - move_mouse_;
    if (move_ == MoveState::Pending) {
      if (delta.manhattanLength() < kMoveThreshold) return;
      // The window manager takes over from the pointer's position now, so the
      // window trails the pointer by the few pixels moved so far: moving the
      // window first would not help, since Qt then reports the pointer
      // position against the moved window. With no window manager, follow
      // the mouse ourselves until the button goes up.
      QWindow* w = windowHandle();
      if (w && w->startSystemMove()) {
        move_ = MoveState::None;
        return;
      }
      move_ = MoveState::Manual;
    }
    MoveTo(move_window_ + delta);
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) move_ = MoveState::None;
  }

  // Only changes that the program did not ask for are reported, so a Form
  // that sets its geometry does not hear its own change back.
  void moveEvent(QMoveEvent*) override {
    const QPoint p = geometry().topLeft();
    if (p == asked_.topLeft()) return;
    asked_.moveTopLeft(p);
    Handle([this, p] { events_.Moved(p.x(), p.y()); });
  }

  void resizeEvent(QResizeEvent*) override {
    const QSize s = size();
    if (s == asked_.size()) return;
    asked_.setSize(s);
    Handle([this, s] { events_.Resized(s.width(), s.height()); });
  }

  // The window manager's close button or message: the program decides.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    Handle([this] { events_.CloseRequested(); });
  }

 private:
  void Handle(const std::function<void()>& f) { RunHandler(desktop_, f); }

  void MoveTo(QPoint p) {
    if (p == asked_.topLeft()) return;
    asked_.moveTopLeft(p);
    move(p);
    Handle([this, p] { events_.Moved(p.x(), p.y()); });
  }

  // Copies the frame's pixels of `region` straight into the window's backing
  // image, row by row. QPainter::drawImage hands a large blit to Qt's thread
  // pool, and waking those threads costs an idle clock more than the copy.
  // Only for the plain case of one backing pixel per window pixel in the
  // frame's own format; false leaves the paint to QPainter.
  bool CopyIntoBackingStore(const QRegion& region) {
    QBackingStore* store = backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || devicePixelRatio() != 1.0) return false;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
      return false;
    if (image->devicePixelRatio() != 1.0) return false;
    const QRect bounds = frame_.rect() & image->rect();
    for (const QRect& r : region) {
      const QRect k = r & bounds;
      if (k.isEmpty()) continue;
      const auto bytes = static_cast<std::size_t>(k.width()) * sizeof(QRgb);
      for (int y = k.top(); y <= k.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(image->scanLine(y)) + k.left(),
                    reinterpret_cast<const QRgb*>(frame_.constScanLine(y)) + k.left(), bytes);
    }
    return true;
  }

  // Qt has seen the window mapped (its expose follows the map).
  bool Mapped() const { return isVisible() && windowHandle() && windowHandle()->isExposed(); }

  void SyncFlags() {
    if (!flags_pending_) return;
    flags_pending_ = false;
    windowHandle()->setFlags(windowFlags());
  }

  WId NativeId() {
    winId();  // creates the native window the first time
    return windowHandle()->winId();
  }

  // Points frame_ at the picture's top-left part that the window shows;
  // false (and nothing to show) when that part is empty.
  bool View(const Picture& frame) {
    const int w = std::min(frame.Width(), asked_.width());
    const int h = std::min(frame.Height(), asked_.height());
    if (w <= 0 || h <= 0) {
      frame_ = QImage();
      update();
      return false;
    }
    if (dynamic_cast<const QtCanvas*>(&frame) || dynamic_cast<const QtPicture*>(&frame)) {
      // A view of the frame's pixels, not a copy: the frame outlives this
      // until the next Present (see Window::Present), and a shared copy would
      // make the canvas copy itself when it next draws.
      const QImage& src = ImageOf(frame);
      frame_ = QImage(src.constBits(), w, h, src.bytesPerLine(), QImage::Format_RGB32);
    } else {
      frame_ = QImage(w, h, QImage::Format_RGB32);
      for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame_.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = ToQRgb(frame.Pixel(x, y));
      }
    }
    return true;
  }

  // The window's shape from the whole of img.
  void UpdateShape(const QImage& img) {
    rows_.assign(static_cast<std::size_t>(img.height()), {});
    rows_width_ = img.width();
    for (int y = 0; y < img.height(); ++y) AppendRowRuns(img, y, key_, 0, img.width(), rows_[static_cast<std::size_t>(y)]);
    ApplyShape();
  }

  // Only the `changed` parts of img differ from the last shape's frame;
  // elsewhere the runs found before stand.
  void UpdateShape(const QImage& img, std::span<const TRect> changed) {
    if (rows_.size() != static_cast<std::size_t>(img.height()) || rows_width_ != img.width()) {
      UpdateShape(img);
      return;
    }
    Runs scratch;
    for (const TRect& r : changed) {
      const int from = std::max(r.Left, 0), to = std::min(r.Right, img.width());
      if (from >= to) continue;
      for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, img.height()); ++y)
        UpdateRowRuns(img, y, key_, from, to, rows_[static_cast<std::size_t>(y)], scratch);
    }
    ApplyShape();
  }

  void ApplyShape() {
    std::vector<QRect> runs = Bands(rows_);
    if (shape_known_ && runs == shape_) return;
    shape_ = std::move(runs);
    shape_known_ = true;
    if (x11::Available()) {
      shaped_id_ = NativeId();
      x11::SetShape(shaped_id_, shape_);
      return;
    }
    if (shape_.empty()) {
      // An empty region would mean "no shape", the whole window: keep a
      // region that lies outside the window instead.
      setMask(QRegion(-1, -1, 1, 1));
      return;
    }
    QRegion region;
    region.setRects(shape_.data(), static_cast<int>(shape_.size()));
    setMask(region);
  }

  // A native window that Qt made anew has no shape yet.
  void ReshapeIfRecreated() {
    if (!x11::Available() || !shape_known_ || NativeId() == shaped_id_) return;
    shaped_id_ = NativeId();
    x11::SetShape(shaped_id_, shape_);
  }

  // The window manager forgets the skip-taskbar state whenever the window is
  // withdrawn and honours requests only once it manages the window; and a
  // compositor behind icewm blends a window only if its opacity is written
  // after mapping. So, after every show, watch until the window is mapped,
  // then write both and check that the state stays.
  void WatchMapped() {
    if (!x11::Available()) return;
    watch_ticks_ = 0;
    settled_ = 0;
    opacity_written_ = false;
    map_watch_.start();
  }

  void CheckMapped() {
    if (!isVisible() || ++watch_ticks_ > 60) {
      map_watch_.stop();
      return;
    }
    const WId id = NativeId();
    if (id != native_id_) {
      // Qt re-created the window (a stay-on-top change before a hide):
      // too late for the window manager, but the class still names it.
      native_id_ = id;
      x11::SetClassHint(id, class_name_);
    }
    ReshapeIfRecreated();
    if (!x11::IsViewable(id)) return;
    if (Mapped()) SyncFlags();
    if (alpha_blend_ && !opacity_written_) {
      x11::WriteOpacity(id, alpha_);
      opacity_written_ = true;
    }
    if (!x11::HasSkipStates(id)) {
      settled_ = 0;
      x11::RequestSkipStates(id);
    } else if (++settled_ >= 6 && !flags_pending_) {
      map_watch_.stop();
    }
  }

  Desktop& desktop_;
  WindowEvents& events_;
  const bool alpha_blend_;
  std::uint8_t alpha_;
  const QRgb key_;
  // The geometry last asked for or last reported to the program.
  QRect asked_;
  const std::string class_name_;
  WId native_id_ = 0;
  WId shaped_id_ = 0;  // the native window that the X shape was last set on
  QImage frame_;
  std::vector<QRect> shape_;
  bool shape_known_ = false;
  std::vector<Runs> rows_;  // each row's visible runs, as last scanned
  int rows_width_ = 0;
  enum class MoveState { None, Pending, Manual };
  MoveState move_ = MoveState::None;
  // Where the pointer and the window were when the move was asked for.
  QPoint move_mouse_, move_window_;
  QTimer map_watch_;
  int watch_ticks_ = 0;
  int settled_ = 0;
  bool opacity_written_ = false;
  // The widget's stay-on-top flag is not yet the QWindow's.
  bool flags_pending_ = false;
};

class QtTimer final : public Timer {
 public:
  QtTimer(Desktop& desktop, int interval_ms, std::function<void()> on_timer)
      : desktop_(desktop), on_timer_(std::move(on_timer)), alive_(std::make_shared<bool>(true)) {
    timer_.setSingleShot(true);
    // Never early: the clock sleeps until the instant its picture changes,
    // and a coarse timer may fire a few per cent before it.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(interval_ms);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  ~QtTimer() override { *alive_ = false; }

  void SetEnabled(bool on) override {
    enabled_ = on;
    if (!on) {
      timer_.stop();
    } else if (!in_handler_ && !timer_.isActive()) {
      timer_.start();
    }
  }
  bool Enabled() const override { return enabled_; }
  void SetInterval(int interval_ms) override {
    timer_.setInterval(interval_ms);
    if (timer_.isActive()) timer_.start();
  }

 private:
  // The next tick is counted from the end of this one, like a timer thread
  // that sleeps, hands the event over and waits for it to be handled.
  void Tick() {
    const std::shared_ptr<bool> alive = alive_;
    in_handler_ = true;
    RunHandler(desktop_, on_timer_);
    if (!*alive) return;  // the handler destroyed this timer
    in_handler_ = false;
    if (enabled_) timer_.start();
  }

  Desktop& desktop_;
  std::function<void()> on_timer_;
  QTimer timer_;
  bool enabled_ = true;
  bool in_handler_ = false;
  std::shared_ptr<bool> alive_;
};

class QtPopupMenu final : public PopupMenu {
 public:
  QtPopupMenu(Desktop& desktop, std::vector<MenuItem> items) : items_(std::move(items)) {
    for (const MenuItem& item : items_) {
      QAction* action = menu_.addAction(FromStd(item.caption));
      const std::function<void()>* on_click = &item.on_click;
      QObject::connect(action, &QAction::triggered, [&desktop, on_click] {
        if (*on_click) RunHandler(desktop, *on_click);
      });
    }
  }

  void Popup(int x, int y) override { menu_.popup(QPoint(x, y)); }
  QMenu& menu() { return menu_; }

 private:
  std::vector<MenuItem> items_;
  QMenu menu_;
};

// Gives each tooltip window its text as its title, so that what the tray's
// hint says can be read from outside the program (by an accessibility tool, or
// a test): on X11 the tooltip is an ordinary window whose text is pixels only.
class TooltipTitles final : public QObject {
 public:
  TooltipTitles() { qApp->installEventFilter(this); }
  ~TooltipTitles() override { qApp->removeEventFilter(this); }
  TooltipTitles(const TooltipTitles&) = delete;
  TooltipTitles& operator=(const TooltipTitles&) = delete;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show || e->type() == QEvent::Paint) {
      auto* label = qobject_cast<QLabel*>(o);
      if (label && label->isWindow() && label->windowType() == Qt::ToolTip && label->windowTitle() != label->text())
        label->setWindowTitle(label->text());
    }
    return false;
  }
};

class QtTrayIcon final : public TrayIcon {
 public:
  QtTrayIcon(Desktop& desktop, const QIcon& icon, QMenu& menu, std::function<void(MouseButton)> on_click)
      : desktop_(desktop), on_click_(std::move(on_click)), icon_(icon) {
    icon_.setContextMenu(&menu);
    click_.setSingleShot(true);
    QObject::connect(&click_, &QTimer::timeout, [this] {
      if (on_click_) RunHandler(desktop_, [this] { on_click_(pending_); });
    });
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason r) {
      switch (r) {
        case QSystemTrayIcon::DoubleClick:
          click_.stop();  // a double click is no click at all
          return;
        case QSystemTrayIcon::Trigger: pending_ = MouseButton::Left; break;
        case QSystemTrayIcon::Context: pending_ = MouseButton::Right; break;
        case QSystemTrayIcon::MiddleClick: pending_ = MouseButton::Middle; break;
        default: return;
      }
      click_.start(QApplication::doubleClickInterval());
    });
    icon_.show();
  }

  // Set every frame, changed once a minute.
  void SetHint(const std::string& text) override {
    if (text == hint_) return;
    hint_ = text;
    icon_.setToolTip(FromStd(text));
  }

 private:
  Desktop& desktop_;
  std::function<void(MouseButton)> on_click_;
  QSystemTrayIcon icon_;
  TooltipTitles tooltip_titles_;
  std::string hint_;
  QTimer click_;
  MouseButton pending_ = MouseButton::Left;
};

}  // namespace

QtDesktop::QtDesktop(Graphics& graphics, QIcon tray_icon)
    : graphics_(graphics), tray_icon_(std::move(tray_icon)) {}

QIcon QtDesktop::ProgramIcon() {
  const auto bytes = FindResource("ICO", "TOCKEL");
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "ico");
  QIcon icon;
  for (int i = 0; i < std::max(reader.imageCount(), 1); ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    const QImage img = reader.read();
    if (!img.isNull()) icon.addPixmap(QPixmap::fromImage(img));
  }
  return icon;
}

TRect QtDesktop::ScreenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return TRect{};
  const QRect g = screen->geometry();
  return TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

std::unique_ptr<Window> QtDesktop::NewWindow(const WindowOptions& options, WindowEvents& events) {
  return std::make_unique<QtWindow>(*this, options, events);
}

std::unique_ptr<Timer> QtDesktop::NewTimer(int interval_ms, std::function<void()> on_timer) {
  return std::make_unique<QtTimer>(*this, interval_ms, std::move(on_timer));
}

std::unique_ptr<PopupMenu> QtDesktop::NewPopupMenu(std::vector<MenuItem> items) {
  return std::make_unique<QtPopupMenu>(*this, std::move(items));
}

std::unique_ptr<TrayIcon> QtDesktop::NewTrayIcon(PopupMenu& menu, std::function<void(MouseButton)> on_click) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return nullptr;
  return std::make_unique<QtTrayIcon>(*this, tray_icon_, dynamic_cast<QtPopupMenu&>(menu).menu(),
                                      std::move(on_click));
}

void QtDesktop::ShowError(const std::string& caption, const std::string& message) {
  QMessageBox::critical(nullptr, FromStd(caption), FromStd(message));
}

void QtDesktop::ShellOpen(const std::string& url) { QDesktopServices::openUrl(QUrl(FromStd(url))); }

void QtDesktop::Quit() {
  // exit rather than quit: quit first asks every window to close, and ours
  // refuse the window manager's close.
  QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace tockel::platform
