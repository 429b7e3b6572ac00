#include "platform/qt/window_qt.h"

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/qt/canvas_qt.h"
#include "platform/qt/display_choice.h"
#include "platform/qt/x11_qt.h"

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

// Pixels (Manhattan) the mouse must move with the button down before a
// requested move starts; Windows' drag rectangle is 4 x 4.
constexpr int kMoveThreshold = 3;

// X keeps window positions and sizes in 16 bits, and QRect works out the
// right edge as left + width - 1. Stored settings can hold any int, so the
// window gets the nearest geometry that X can hold; the program keeps its own
// values (a clock far off the screen stays there until it is found).
constexpr int kCoordinateLimit = 32767;
QRect Placeable(int left, int top, int width, int height) {
  const auto place = [](int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); };
  const auto extent = [](int v) { return std::clamp(v, 1, kCoordinateLimit); };
  return QRect(place(left), place(top), extent(width), extent(height));
}

}  // namespace

QtWindow::QtWindow(QtDesktop& desktop, const WindowOptions& o, WindowEvents& events)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      desktop_(desktop),
      events_(events),
      apply_opacity_(o.apply_opacity),
      alpha_(o.opacity),
      asked_(Placeable(o.left, o.top, o.width, o.height)),
      class_name_(o.class_name),
      native_wayland_(OnNativeWayland()),
      key_(ToQRgb(o.key_color)),
      shape_(key_) {
  // Every pixel comes from the frame: nothing is erased before a paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  if (native_wayland_) setAttribute(Qt::WA_TranslucentBackground);
  setWindowTitle(QString::fromStdString(o.title));
  FixGeometry();
  if (apply_opacity_ && !native_wayland_) setWindowOpacity(alpha_ / 255.0);
  // Qt writes WM_CLASS from the program's name when it creates the native
  // window; ours must replace it before the window manager first sees it.
  native_id_ = NativeId();
  x11::SetClassHint(native_id_, class_name_);
  map_watch_.setInterval(50);
  QObject::connect(&map_watch_, &QTimer::timeout, this, [this] { CheckMapped(); });
  SetStayOnTop(o.stay_on_top);
  desktop_.Register(this);
}

QtWindow::~QtWindow() { desktop_.Unregister(this); }

void QtWindow::DesktopChanged() {
  if (isVisible()) WatchMapped();
}

void QtWindow::SetGeometry(int left, int top, int width, int height) {
  asked_ = Placeable(left, top, width, height);
  place_checked_ = true;  // a place the program asks for now stands
  FixGeometry();
}

// The size is fixed (minimum and maximum alike in the size hints), so that
// window managers offer no resize and tiling ones float the window at its
// own size instead of giving it a tile (sway does so for an xdg toplevel, as
// i3 does on X11). The hints go first, since Qt bounds a new geometry by the
// hints in force.
void QtWindow::FixGeometry() {
  setFixedSize(asked_.size());
  setGeometry(asked_);
}

void QtWindow::SetOpacity(std::uint8_t value) {
  alpha_ = value;
  if (!apply_opacity_) return;
  if (native_wayland_) {
    if (!frame_.isNull()) Translucify(frame_.rect());
    update();
    return;
  }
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
void QtWindow::SetStayOnTop(bool on) {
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

void QtWindow::Show() {
  if (!quick_switch_hinted_) {
    x11::HintNoQuickSwitch(class_name_);
    quick_switch_hinted_ = true;
  }
  if (!isVisible()) {
    placed_ = asked_.topLeft();
    place_checked_ = false;
    x11::PrepareStateBeforeMap(NativeId());
    x11::DeclareNoFrame(NativeId());
    ShapeBeforeMap();
  }
  show();
  ReshapeIfRecreated();
  if (!x11::Available()) SyncFlags();
  WatchMapped();
}

void QtWindow::BringToFront() {
  raise();
  activateWindow();
}

void QtWindow::Present(const Picture& frame) {
  if (!View(frame)) return;
  if (shape_.Update(frame_)) ApplyShape();
  if (native_wayland_) Translucify(frame_.rect());
  update();
}

void QtWindow::Present(const Picture& frame, std::span<const Rect> changed) {
  if (!View(frame)) return;
  const bool reshaped = shape_.Update(frame_, changed);
  if (native_wayland_) {
    if (translucent_.size() != frame_.size()) {
      Translucify(frame_.rect());
    } else {
      for (const Rect& r : changed) Translucify(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
    }
  }
  if (DrawDirectly(changed, reshaped)) return;
  if (reshaped)
    ApplyShape();
  else
    ReshapeIfRecreated();
  for (const Rect& r : changed) update(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

// An idle tick's few changed parts (and the new shape, if it changed) go to
// the X window straight away, beside Qt's backing store rather than through
// it: Qt's repaint would first wait for the X server to confirm it has read
// the last frame from shared memory, a round trip and two thread hand-offs on
// every wake. The backing store gets the parts only when Qt is about to show
// it, on an expose (see CatchUpBackingStore): copied on every wake, they cost
// the wake a cold write of every row they touch.
bool QtWindow::DrawDirectly(std::span<const Rect> changed, bool reshaped) {
  // The frame's pixels go to the window one for one.
  if (native_wayland_ || !x11::Available() || !Mapped() || devicePixelRatio() != 1.0) return false;
  WatchExposes();
  // The parts as they come: they seldom overlap, and a pixel sent twice costs
  // less than joining them into a region would.
  direct_parts_.clear();
  for (const Rect& r : changed) {
    const QRect k = QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top) & frame_.rect();
    if (!k.isEmpty()) direct_parts_.push_back(k);
  }
  behind_.insert(behind_.end(), direct_parts_.begin(), direct_parts_.end());
  // A window that is never exposed would gather parts without end.
  constexpr std::size_t kMostBehind = 1024;
  if (behind_.size() > kMostBehind) CatchUpBackingStore();
  const WId id = NativeId();
  // A patch of the shape needs the window to have the shape it patches.
  if (id != shaped_id_) return false;
  if (!reshaped) return x11::DrawParts(id, Shown(), direct_parts_, {}, {});
  const WindowShape::Patch& patch = shape_.LastPatch();
  if (patch.whole) return false;  // another size: ApplyShape sets it whole
  return x11::DrawParts(id, Shown(), direct_parts_, patch.gained, patch.lost);
}

void QtWindow::ReleaseCapture() {
  if (mouseGrabber() == this) releaseMouse();
  move_ = MoveState::None;
}

// The move starts only once the mouse has moved a few pixels with the
// button down, as on a title bar. Started on the press, the window manager
// grabs the pointer; a quick click's release can then come before the grab,
// and the window manager swallows the next click (measured under icewm:
// double-clicks got lost at random).
void QtWindow::StartMove() {
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  move_ = MoveState::Pending;
  place_checked_ = true;  // and so does a place the user drags it to
  move_mouse_ = QCursor::pos();
  move_window_ = geometry().topLeft();
}

// Qt answers an expose from its backing store, without a paint when it has
// nothing to repaint: the parts drawn beside it must be in it first. The
// filter sees the expose before the window acts on it.
bool QtWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Expose && watched == windowHandle()) CatchUpBackingStore();
  return QWidget::eventFilter(watched, e);
}

void QtWindow::WatchExposes() {
  QWindow* w = windowHandle();
  if (!w || w == watched_window_) return;
  w->installEventFilter(this);
  watched_window_ = w;
}

// Brings the backing store up to date with the parts drawn beside it: copied
// in when it is an image in the frame's format, otherwise repainted by Qt
// (an expose then paints them before it flushes).
void QtWindow::CatchUpBackingStore() {
  if (behind_.empty()) return;
  if (QImage* store = BackingImage())
    CopyInto(*store, behind_);
  else
    for (const QRect& r : behind_) update(r);
  behind_.clear();
}

bool QtWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Handle([this] { events_.Activated(); });
  return QWidget::event(e);
}

void QtWindow::paintEvent(QPaintEvent* e) {
  if (frame_.isNull()) return;
  const QRegion& exposed = e->region();
  if (QImage* store = BackingImage()) {
    CopyInto(*store, behind_);
    behind_.clear();
    CopyInto(*store, std::span<const QRect>(exposed.begin(), exposed.end()));
    return;
  }
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, Shown());
}

void QtWindow::keyPressEvent(QKeyEvent* e) {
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

void QtWindow::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const MouseButton b = ButtonOf(e->button());
  Handle([this, b, p] { events_.MouseDown(b, p.x(), p.y()); });
}

// As the desktop framework does it: the double-click event, then the press.
void QtWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) Handle([this, p] { events_.DblClick(p.x(), p.y()); });
  mousePressEvent(e);
}

void QtWindow::mouseMoveEvent(QMouseEvent* e) {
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

void QtWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) move_ = MoveState::None;
}

// Only changes that the program did not ask for are reported, so a TopLevelWindow
// that sets its geometry does not hear its own change back.
void QtWindow::moveEvent(QMoveEvent*) {
  if (native_wayland_) return;  // Qt's positions there are made up
  const QPoint p = geometry().topLeft();
  if (p == asked_.topLeft()) return;
  asked_.moveTopLeft(p);
  Handle([this, p] { events_.Moved(p.x(), p.y()); });
}

// A size forced on the window is reported but not taken: the window goes on
// showing the program's own size in its top-left corner.
void QtWindow::resizeEvent(QResizeEvent*) {
  const QSize s = size();
  if (s == asked_.size()) return;
  Handle([this, s] { events_.Resized(s.width(), s.height()); });
}

// The window manager's close button or message, or the session manager's
// end of the session: the program decides, unless it is already ending.
void QtWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (desktop_.Ending()) return;
  Handle([this] { events_.CloseRequested(); });
}

void QtWindow::MoveTo(QPoint p) {
  if (p == asked_.topLeft()) return;
  asked_.moveTopLeft(p);
  move(p);
  Handle([this, p] { events_.Moved(p.x(), p.y()); });
}

// The window's backing image, when the frame's pixels can be copied into it
// as they are: one backing pixel per window pixel, in the frame's own format.
QImage* QtWindow::BackingImage() {
  QBackingStore* store = backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image || devicePixelRatio() != 1.0) return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
    return nullptr;
  if (image->devicePixelRatio() != 1.0) return nullptr;
  if (native_wayland_ && image->format() != QImage::Format_ARGB32_Premultiplied) return nullptr;
  return image;
}

// Copies the frame's pixels of `parts` straight into the window's backing
// image, row by row. QPainter::drawImage hands a large blit to Qt's thread
// pool, and waking those threads costs an idle clock more than the copy.
void QtWindow::CopyInto(QImage& image, std::span<const QRect> parts) const {
  const QImage& shown = Shown();
  const QRect bounds = shown.rect() & image.rect();
  for (const QRect& r : parts) {
    const QRect k = r & bounds;
    if (k.isEmpty()) continue;
    const auto bytes = static_cast<std::size_t>(k.width()) * sizeof(QRgb);
    for (int y = k.top(); y <= k.bottom(); ++y)
      std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(y)) + k.left(),
                  reinterpret_cast<const QRgb*>(shown.constScanLine(y)) + k.left(), bytes);
  }
}

// Qt has seen the window mapped (its expose follows the map).
bool QtWindow::Mapped() const { return isVisible() && windowHandle() && windowHandle()->isExposed(); }

void QtWindow::SyncFlags() {
  if (!flags_pending_) return;
  flags_pending_ = false;
  windowHandle()->setFlags(windowFlags());
}

WId QtWindow::NativeId() {
  winId();  // creates the native window the first time
  return windowHandle()->winId();
}

// Points frame_ at the picture's top-left part that the window shows;
// false (and nothing to show) when that part is empty.
bool QtWindow::View(const Picture& frame) {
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
    // An idle clock presents the same frame again and again: the view it
    // has already is kept.
    if (frame_.constBits() == src.constBits() && frame_.width() == w && frame_.height() == h &&
        frame_.bytesPerLine() == src.bytesPerLine() && frame_.format() == QImage::Format_RGB32)
      return true;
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

// The key colour becomes alpha 0, every other pixel takes the window's
// opacity (the help window has none: opaque).
void QtWindow::Translucify(const QRect& part) {
  if (translucent_.size() != frame_.size())
    translucent_ = QImage(frame_.size(), QImage::Format_ARGB32_Premultiplied);
  const QRect k = part & frame_.rect();
  const int alpha = apply_opacity_ ? alpha_ : 255;
  const QRgb key = key_ & RGB_MASK;
  for (int y = k.top(); y <= k.bottom(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(frame_.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(translucent_.scanLine(y));
    for (int x = k.left(); x <= k.right(); ++x) {
      const QRgb c = in[x];
      out[x] = (c & RGB_MASK) == key ? 0 : qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), alpha));
    }
  }
}

void QtWindow::ApplyShape() {
  const std::vector<QRect>& rects = shape_.Rects();
  if (x11::Available()) {
    shaped_id_ = NativeId();
    x11::SetShape(shaped_id_, rects);
    return;
  }
  // The window's mask, not the widget's: a widget's mask also clips its
  // painting, so the pixels that a moved hand leaves would never be painted
  // see-through again (measured under sway: stale hand edges under load).
  QRegion region;
  if (rects.empty()) {
    // An empty region would mean "no shape", the whole window: keep a
    // region that lies outside the window instead.
    region = QRegion(-1, -1, 1, 1);
  } else {
    region.setRects(rects.data(), static_cast<int>(rects.size()));
  }
  windowHandle()->setMask(region);
}

// Some compositors (marco's) decide once, when the window manager takes a
// window in, whether it gets a shadow: a box the size of the window unless
// it is shaped then. So the window is shaped before every map, with nothing
// in it until the first frame is known.
void QtWindow::ShapeBeforeMap() {
  if (!x11::Available()) return;
  shaped_id_ = NativeId();
  x11::SetShape(shaped_id_, shape_.Known() ? std::span<const QRect>(shape_.Rects()) : std::span<const QRect>());
}

// A native window that Qt made anew has no shape yet.
void QtWindow::ReshapeIfRecreated() {
  if (!x11::Available() || !shape_.Known() || NativeId() == shaped_id_) return;
  shaped_id_ = NativeId();
  x11::SetShape(shaped_id_, shape_.Rects());
}

// A window manager that makes room for a frame and a title bar and then
// leaves them off (i3 does, for a window without decorations) maps the window
// that far from where it was asked to be; the clock would save the shifted
// place and creep further on every start. A window that fits on a screen
// where it was asked to be has no reason to be put elsewhere, so it is asked
// there once more, which such a window manager grants. A window that does
// not fit is left where the window manager put it, and once the program or
// the user has moved the window, its place is theirs.
void QtWindow::KeepPlace() {
  if (place_checked_ || move_ != MoveState::None) return;
  if (geometry().topLeft() == placed_) return;
  place_checked_ = true;
  const QRect wanted(placed_, size());
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->geometry().contains(wanted)) {
      move(placed_);
      return;
    }
  }
}

// The window manager forgets the skip-taskbar state whenever the window is
// withdrawn and honours requests only once it manages the window; and a
// compositor behind icewm blends a window only if its opacity is written
// after mapping. So, after every show, watch until the window is mapped,
// then write both and check that the state stays.
void QtWindow::WatchMapped() {
  if (!x11::Available()) return;
  watch_ticks_ = 0;
  settled_ = 0;
  opacity_written_ = false;
  map_watch_.start();
}

void QtWindow::CheckMapped() {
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
  KeepPlace();
  if (Mapped()) SyncFlags();
  // Once the window manager manages the window, it hears of shape changes:
  // the shape is set again for it to hear, and then the opacity written,
  // for an opaque window too, since a compositor may decide on a shadow
  // only when the opacity changes (see x11::WriteOpacity).
  if (!opacity_written_) {
    if (shape_.Known() && id == shaped_id_) x11::SetShape(id, shape_.Rects());
    x11::WriteOpacity(id, apply_opacity_ ? alpha_ : 255);
    opacity_written_ = true;
  }
  if (!x11::HasSkipStates(id)) {
    settled_ = 0;
    x11::RequestSkipStates(id);
  } else if (++settled_ >= 6 && !flags_pending_) {
    map_watch_.stop();
  }
}

}  // namespace tockel::platform
