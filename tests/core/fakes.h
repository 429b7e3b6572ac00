/*
 * Tests build a FakeDesktop and hand it to the code under test. The desktop makes windows, timers,
 * menus and a tray, gives ownership to the caller, and keeps raw pointers in its public vectors so
 * the test can inspect and drive them; those pointers are valid only while the caller holds the
 * returned object. FakeGraphics returns FakeCanvas objects for both new bitmaps and decoded BMPs,
 * so every picture can be read back pixel by pixel. MemoryStore hands out Session objects that all
 * read and write its one shared key map; fail_create and fail_write make the next matching call
 * throw StoreError.
 */
#pragma once
// Small stand-ins for the desktop, so the windows' logic runs without a
// display: a pixel canvas that does fills and copies for real and records
// polygons, rounded rectangles and text; windows that remember what was asked
// of them; a fixed clock; an in-memory settings store.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/desktop.h"
#include "core/settings_store.h"
#include "platform/system.h"

namespace tockel::fakes {

using namespace tockel::platform;

// Pixels start black and are stored row-major. Pixel and Index throw out_of_range for any
// coordinate off the canvas. Polygons, rounded rectangles and text are only recorded, never
// rasterised; Rectangle is recorded and also filled with its brush, and its pen is not drawn.
class FakeCanvas : public Canvas {
 public:
  struct Text {
    int x, y;
    std::string text;
    FontSpec font;
    TextAlign align;
  };
  struct Shape {
    std::vector<Point> points;  // polygon corners, or a rectangle's two corners
    Color pen, brush;
  };

  // The pixel count is multiplied in size_t so that large sizes do not overflow int.
  FakeCanvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kBlack) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  Color Pixel(int x, int y) const override { return px_.at(Index(x, y)); }
  // Outside the clip a drawing operation leaves the pixel as it is.
  void SetPixel(int x, int y, Color c) {
    // The clip is a union of half-open rectangles. A clip set from an empty span admits no pixel,
    // because any_of over nothing is false.
    const auto inside = [x, y](const Rect& r) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; };
    if (!clip_ || std::any_of(clip_->begin(), clip_->end(), inside)) px_.at(Index(x, y)) = c;
  }
  // Replaces any earlier clip with a copy of the given rectangles.
  void SetClip(std::span<const Rect> parts) override { clip_.emplace(parts.begin(), parts.end()); }
  void ResetClip() override { clip_.reset(); }

  // The loops are clamped to the canvas, so a rectangle partly off the canvas fills its visible
  // part instead of throwing.
  void FillRect(const Rect& r, Color c) override {
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, h_); ++y)
      for (int x = std::max(r.Left, 0); x < std::min(r.Right, w_); ++x) SetPixel(x, y, c);
  }
  void StretchDraw(const Rect& r, const Picture& src) override {
    CopyRect(r, src, Rect{0, 0, src.Width(), src.Height()});
  }
  // Nearest-neighbour scaling: each destination pixel takes the source pixel under its centre. An
  // empty or inverted rectangle on either side draws nothing.
  void CopyRect(const Rect& d, const Picture& src, const Rect& s) override {
    const int dw = d.Right - d.Left, dh = d.Bottom - d.Top, sw = s.Right - s.Left, sh = s.Bottom - s.Top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    for (int y = std::max(d.Top, 0); y < std::min(d.Bottom, h_); ++y)
      for (int x = std::max(d.Left, 0); x < std::min(d.Right, w_); ++x) {
        // For example, with dw = 4 and sw = 2, destination columns 0, 1, 2 and 3 give (1, 3, 5, 7)
        // * 2 / 8 = 0, 0, 1, 1.
        const int sx = s.Left + (2 * (x - d.Left) + 1) * sw / (2 * dw);
        const int sy = s.Top + (2 * (y - d.Top) + 1) * sh / (2 * dh);
        // Samples that fall outside the source picture are skipped and leave the destination pixel
        // as it was.
        if (sx >= 0 && sy >= 0 && sx < src.Width() && sy < src.Height()) SetPixel(x, y, src.Pixel(sx, sy));
      }
  }
  // Unscaled copies share Blit; with no key, every source pixel is drawn.
  void Draw(int x, int y, const Picture& src) override { Blit(x, y, src, std::nullopt); }
  void DrawTransparent(int x, int y, const Picture& src, Color key) override { Blit(x, y, src, key); }
  void Polygon(std::span<const Point> points, Color c) override {
    // The single colour is recorded as both pen and brush.
    polygons.push_back({{points.begin(), points.end()}, c, c});
  }
  void Rectangle(const Rect& r, Color pen, Color brush) override {
    rectangles.push_back({{{r.Left, r.Top}, {r.Right, r.Bottom}}, pen, brush});
    FillRect(r, brush);
  }
  // The corner sizes are ignored and nothing is painted.
  void RoundRect(const Rect& r, int, int, Color pen, Color brush) override {
    round_rects.push_back({{{r.Left, r.Top}, {r.Right, r.Bottom}}, pen, brush});
  }
  void WriteText(int x, int y, std::string_view text, const FontSpec& font, TextAlign align) override {
    texts.push_back({x, y, std::string(text), font, align});
  }

  std::vector<Shape> polygons, rectangles, round_rects;
  std::vector<Text> texts;

 private:
  std::size_t Index(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) throw std::out_of_range("pixel outside the canvas");
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
  }
  void Blit(int x0, int y0, const Picture& src, std::optional<Color> key) {
    for (int y = 0; y < src.Height(); ++y)
      for (int x = 0; x < src.Width(); ++x) {
        const int tx = x0 + x, ty = y0 + y;
        if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
        const Color c = src.Pixel(x, y);
        // A pixel whose colour equals the key stays transparent; every other pixel still passes
        // through the clip in SetPixel.
        if (!key || c != *key) SetPixel(tx, ty, c);
      }
  }
  int w_, h_;
  std::vector<Color> px_;
  // nullopt means there is no clip at all, which is different from an empty clip.
  std::optional<std::vector<Rect>> clip_;
};

class FakeGraphics : public Graphics {
 public:
  std::unique_ptr<Canvas> NewBitmap(int w, int h) override { return std::make_unique<FakeCanvas>(w, h); }
  // Decodes the uncompressed 24-bit BMPs the program carries.
  std::unique_ptr<Picture> PictureFromBmp(std::span<const unsigned char> b) override {
    auto u32 = [&](std::size_t o) {
      return static_cast<std::uint32_t>(b[o] | b[o + 1] << 8 | b[o + 2] << 16 | b[o + 3] << 24);
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw std::runtime_error("Bitmap image is not valid");
    const int w = static_cast<int>(u32(18)), h = static_cast<int>(u32(22));
    const std::size_t off = u32(10), stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    auto pic = std::make_unique<FakeCanvas>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t p = off + static_cast<std::size_t>(h - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
        pic->SetPixel(x, y, MakeColor(b[p + 2], b[p + 1], b[p]));
      }
    return pic;
  }
};

// Each call is recorded in a public field or counter for the test to assert on.
struct FakeWindow : Window {
  explicit FakeWindow(const WindowOptions& o) : options(o) {
    left = o.left, top = o.top, width = o.width, height = o.height;
    alpha = o.opacity, on_top = o.stay_on_top;
  }
  void SetGeometry(int l, int t, int w, int h) override { left = l, top = t, width = w, height = h; }
  void SetOpacity(std::uint8_t v) override { alpha = v; }
  // Every call is counted, including one that sets the value it already has.
  void SetStayOnTop(bool on) override { on_top = on, ++on_top_changes; }
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  bool Visible() const override { return visible; }
  void BringToFront() override { ++raised; }
  void Present(const Picture& frame) override {
    ++presents;
    // Keeps the caller's frame by address only, so the frame must outlive any use of presented.
    presented = &frame;
  }
  void Present(const Picture& frame, std::span<const Rect> changed) override {
    ++partial_presents;
    // last_changed is updated only by partial presents; a full Present leaves it as it was.
    last_changed.assign(changed.begin(), changed.end());
    presented = &frame;
  }
  void ReleaseCapture() override { ++captures_released; }
  void StartMove() override { ++moves_started; }
  int Left() const override { return left; }
  int Top() const override { return top; }

  WindowOptions options;
  int left, top, width, height;
  std::uint8_t alpha;
  bool on_top;
  bool visible = false;
  int on_top_changes = 0, raised = 0, presents = 0, partial_presents = 0, captures_released = 0, moves_started = 0;
  std::vector<Rect> last_changed;
  const Picture* presented = nullptr;
};

// The timer never fires by itself; a test runs fire() to simulate a tick. It starts enabled.
struct FakeTimer : Timer {
  FakeTimer(int ms, std::function<void()> f) : interval(ms), fire(std::move(f)) {}
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  // Setting the interval starts the count anew (platform::Timer's contract).
  void SetInterval(int ms) override { interval = ms, ++restarts; }
  int interval;
  int restarts = 0;
  std::function<void()> fire;
  bool enabled = true;
};

struct FakeMenu : PopupMenu {
  explicit FakeMenu(std::vector<MenuItem> i) : items(std::move(i)) {}
  void Popup(int x, int y) override { popups.push_back({x, y}); }
  // Runs the first item whose caption matches exactly, and throws invalid_argument if no item
  // matches.
  void Click(const std::string& caption) {
    for (auto& i : items)
      if (i.caption == caption) return i.on_click();
    throw std::invalid_argument("no menu item " + caption);
  }
  std::vector<MenuItem> items;
  std::vector<Point> popups;
};

struct FakeTray : TrayIcon {
  void SetHint(const std::string& t) override { hint = t; }
  std::string hint;
  // Filled in by FakeDesktop::NewTrayIcon so that a test can simulate a click on the icon.
  std::function<void(MouseButton)> on_click;
};

class FakeDesktop : public Desktop {
 public:
  Graphics& graphics() override { return graphics_; }
  // Throws out_of_range if a test has emptied monitors.
  Rect ScreenRect() override { return monitors.at(0); }
  std::vector<Rect> Monitors() override { return monitors; }
  std::unique_ptr<Window> NewWindow(const WindowOptions& o, WindowEvents& e) override {
    auto w = std::make_unique<FakeWindow>(o);
    windows.push_back(w.get());
    events.push_back(&e);
    return w;
  }
  std::unique_ptr<Timer> NewTimer(int ms, std::function<void()> f) override {
    auto t = std::make_unique<FakeTimer>(ms, std::move(f));
    timers.push_back(t.get());
    return t;
  }
  std::unique_ptr<PopupMenu> NewPopupMenu(std::vector<MenuItem> items) override {
    auto m = std::make_unique<FakeMenu>(std::move(items));
    menus.push_back(m.get());
    return m;
  }
  std::unique_ptr<TrayIcon> NewTrayIcon(PopupMenu&, std::function<void(MouseButton)> f) override {
    // With has_tray false the caller receives nullptr, which models a system that has no tray.
    if (!has_tray) return nullptr;
    auto t = std::make_unique<FakeTray>();
    t->on_click = std::move(f);
    tray = t.get();
    return t;
  }
  void ShowError(const std::string& caption, const std::string& message) override {
    errors.push_back(caption + ": " + message);
  }
  void ShellOpen(const std::string& url) override { opened.push_back(url); }
  void Quit() override { ++quits; }

  bool has_tray = true;
  // The primary monitor first.
  std::vector<Rect> monitors = {{0, 0, 1280, 1024}};
  std::vector<FakeWindow*> windows;
  std::vector<WindowEvents*> events;
  std::vector<FakeTimer*> timers;
  std::vector<FakeMenu*> menus;
  FakeTray* tray = nullptr;
  std::vector<std::string> errors, opened;
  int quits = 0;

 private:
  FakeGraphics graphics_;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime t) : now(t) {}
  // Every frame reads the clock once, so reads count frames drawn.
  LocalTime Now() override {
    ++reads;
    return now;
  }
  std::string TimeSeparator() override { return separator; }
  // What the system would call when the time jumps; the tests call it.
  void OnChange(std::function<void()> f) override { on_change = std::move(f); }
  // Changes only the time of day. It does not call on_change; a test must call that itself.
  void Set(int h, int m, int s) { now = MakeLocalTime(2026, 12, 13, h, m, s, 0); }
  LocalTime now;
  std::function<void()> on_change;
  std::string separator = ":";
  int reads = 0;
};

class FakeFontTable : public FontTable {
 public:
  void AddFontFile(const std::string& path) override { log.push_back("add " + path); }
  void RemoveFontFile(const std::string& path) override { log.push_back("remove " + path); }
  void BroadcastFontChange() override { log.push_back("broadcast"); }
  std::vector<std::string> log;
};

// Keys and values in memory. A value is a 32-bit number or "other" data of a
// given length, to model values of the wrong type.
class MemoryStore : public SettingsStoreFactory {
 public:
  // A value with is_dword false models data of another type, and other_size gives its length in
  // bytes.
  struct Value {
    bool is_dword = true;
    std::int32_t number = 0;
    std::size_t other_size = 0;
  };
  struct Key {
    std::map<std::string, Value> values;  // names kept as written
  };

  std::unique_ptr<SettingsStore> Open() override { return std::make_unique<Session>(*this); }

  // The key path must match exactly, because the map lookup is case-sensitive. The value name is
  // found by a linear, case-insensitive scan. The returned pointer stays valid until that entry is
  // erased.
  Value* Find(const std::string& key, const std::string& name) {
    auto k = keys.find(key);
    if (k == keys.end()) return nullptr;
    for (auto& [n, v] : k->second.values)
      if (Same(n, name)) return &v;
    return nullptr;
  }
  void Put(const std::string& key, const std::string& name, std::int32_t v) { Set(key, name, {true, v, 0}); }
  // An existing entry is overwritten under its original spelling, so putting "Width" and then
  // "width" leaves one entry named "Width".
  void Set(const std::string& key, const std::string& name, Value v) {
    if (Value* old = Find(key, name)) *old = v;
    else keys[key].values[name] = v;
  }

  std::map<std::string, Key> keys;
  bool fail_create = false;
  std::optional<std::string> fail_write;  // name whose write fails
  std::vector<std::string> writes;        // names in write order

  // Characters go through unsigned char before tolower, so bytes above 127 are well defined. Only
  // single-byte case folding is done.
  static bool Same(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  }

 private:
  // Reads look in the key chosen by the last successful OpenKey; a failed OpenKey leaves the
  // previous choice in place.
  class Session : public SettingsStore {
   public:
    explicit Session(MemoryStore& s) : s_(s) {}
    bool OpenKey(const std::string& path) override {
      if (!s_.keys.count(path)) return false;
      key_ = path;
      return true;
    }
    // Does not select the key, and leaves an existing key and its values untouched.
    void CreateKey(const std::string& path) override {
      if (s_.fail_create) throw StoreError("Failed to create key " + path);
      s_.keys[path];
    }
    bool ValueExists(const std::string& name) override { return s_.Find(key_, name) != nullptr; }
    std::int32_t ReadInteger(const std::string& name) override {
      const Value* v = s_.Find(key_, name);
      // A missing value, or non-integer data longer than four bytes, reports a failure to get
      // data. Non-integer data of four bytes or fewer reports an invalid type. For example,
      // other_size 8 gives "Failed to get data" and other_size 2 gives "Invalid data type".
      if (!v || (!v->is_dword && v->other_size > 4)) throw StoreError("Failed to get data for '" + name + "'");
      if (!v->is_dword) throw StoreError("Invalid data type for '" + name + "'");
      return v->number;
    }
    void Commit() override {}
    void WriteInteger(const std::string& name, std::int32_t value) override {
      // The failure is thrown before the store and the log change, so writes lists only the names
      // that were stored.
      if (s_.fail_write && MemoryStore::Same(*s_.fail_write, name))
        throw StoreError("Failed to set data for '" + name + "'");
      s_.Put(key_, name, value);
      s_.writes.push_back(name);
    }

   private:
    MemoryStore& s_;
    std::string key_;
  };
};

}  // namespace tockel::fakes
