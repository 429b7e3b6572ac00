// The yardsticks for the idle figures: a clock written the plain Qt way (a
// widget that repaints itself every second with QPainter), and, with
// --timer-only MS, a shown window whose timer wakes every MS milliseconds and
// does nothing, the least a wake can cost on this desktop. With --put as well,
// each wake also sends a 16 x 16 patch of new pixels straight to the X
// window: the least a wake that changes what is on the screen can cost.
// Usage: naive_clock [--size N] [--timer-only MS [--put]]

#include <xcb/xcb.h>

#include <QApplication>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class NaiveClock : public QWidget {
 public:
  NaiveClock() {
    setWindowTitle("naive clock");
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    timer_.start(1000);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(side / 200.0, side / 200.0);
    p.setBrush(QColor(40, 80, 200));
    p.drawEllipse(QPointF(0, 0), 96, 96);
    const QTime t = QTime::currentTime();
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.save();
    p.rotate(30.0 * (t.hour() % 12 + t.minute() / 60.0));
    p.drawLine(0, 0, 0, -50);
    p.restore();
    p.save();
    p.rotate(6.0 * (t.minute() + t.second() / 60.0));
    p.drawLine(0, 0, 0, -80);
    p.restore();
    p.setPen(Qt::yellow);
    p.drawText(QRectF(-60, 30, 120, 30), Qt::AlignCenter, t.toString("hh:mm:ss"));
  }

 private:
  QTimer timer_;
};

// Sends a 16 x 16 patch in the next of two colours to the window's top-left
// corner, as one image request, and flushes it to the server.
void PutPatch(QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  xcb_connection_t* c = x11->connection();
  static xcb_gcontext_t gc = 0;
  const auto win = static_cast<xcb_window_t>(window.winId());
  if (!gc) {
    gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, win, 0, nullptr);
  }
  static bool odd = false;
  odd = !odd;
  std::array<std::uint32_t, 16 * 16> pixels;
  pixels.fill(odd ? 0x00FF0000U : 0x000000FFU);
  xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, win, gc, 16, 16, 0, 0, 0, 24,
                static_cast<std::uint32_t>(pixels.size() * sizeof(std::uint32_t)),
                reinterpret_cast<const std::uint8_t*>(pixels.data()));
  xcb_flush(c);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int size = 239;
  int timer_only_ms = 0;
  bool put = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--put") == 0) put = true;
    if (i + 1 == argc) break;
    if (std::strcmp(argv[i], "--size") == 0) size = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--timer-only") == 0) timer_only_ms = std::atoi(argv[i + 1]);
  }
  if (timer_only_ms > 0) {
    QWidget window;
    window.setWindowTitle("bare timer");
    window.resize(size, size);
    window.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&window, put] {
      if (put) PutPatch(window);
    });
    timer.start(timer_only_ms);
    return QApplication::exec();
  }
  NaiveClock clock;
  clock.resize(size, size);
  clock.show();
  return QApplication::exec();
}
