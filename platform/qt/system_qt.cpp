#include "platform/qt/system_qt.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <time.h>
#include <utility>

namespace tockel::platform {

namespace {

// One spelling per file: "dir//f", "dir/./f" and a symbolic link all name the
// same registration. A file that is already gone falls back to the cleaned
// absolute path, which is what it was registered under if it had no links.
std::string FileKey(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  QString key = info.canonicalFilePath();
  if (key.isEmpty()) key = QDir::cleanPath(info.absoluteFilePath());
  return key.toStdString();
}

}  // namespace

// The C library's local time, not QDateTime's: Qt re-reads the time zone on
// every call, which is most of what an idle tick costs. While the zone file is
// watched, the zone is looked up again only when it changes; otherwise once a
// minute, so a change of the system's zone still shows soon.
LocalTime QtClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const bool watched = watch_ && watch_->WatchesZone();
  if (!zone_checked_at_ || (!watched && (ts.tv_sec - *zone_checked_at_ >= 60 || ts.tv_sec < *zone_checked_at_))) {
    tzset();
    zone_checked_at_ = ts.tv_sec;
  }
  std::tm local{};
  if (!localtime_r(&ts.tv_sec, &local)) throw std::runtime_error("the local time is not available");
  return MakeLocalTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       std::min(local.tm_sec, 59), static_cast<int>(ts.tv_nsec / 1000000));
}

void QtClock::OnChange(std::function<void()> on_change) {
  watch_.reset();
  if (!on_change) return;
  watch_ = std::make_unique<ClockWatch>(zone_file_, [this, on_change = std::move(on_change)] {
    zone_checked_at_.reset();  // the zone may be another now
    on_change();
  });
}

std::string TimeSeparatorOf(const std::string& format) {
  const std::size_t hour = format.find_first_of("hH");
  if (hour == std::string::npos) return ":";
  std::size_t i = format.find_first_not_of("hH", hour);
  for (; i < format.size(); ++i) {
    const char c = format[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && c != '\'') return std::string(1, c);
  }
  return ":";
}

// Asked every frame; the locale's format is read once, on the first frame.
std::string QtClock::TimeSeparator() {
  if (separator_.empty()) separator_ = TimeSeparatorOf(QLocale::system().timeFormat(QLocale::ShortFormat).toStdString());
  return separator_;
}

QtFontTable::~QtFontTable() = default;

// Qt hands a font file's path to FreeType, which maps the file and reads
// glyphs from the mapping whenever a new size or character is drawn: a file
// that shrinks under the running program (the user's own "truncate", a full
// disk while someone rewrites it) then kills it with SIGBUS. The text engine
// gets a copy in memory instead, which nothing outside can change.
void QtFontTable::AddFontFile(const std::string& path) {
  // Far more than any font of ours; a larger file is no font to load whole.
  constexpr qint64 kLargestFont = 16 << 20;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFont) return;
  const QByteArray bytes = file.read(kLargestFont);
  const int id = QFontDatabase::addApplicationFontFromData(bytes);
  if (id >= 0) ids_[FileKey(path)].push_back(id);
}

void QtFontTable::RemoveFontFile(const std::string& path) {
  auto it = ids_.find(FileKey(path));
  if (it == ids_.end()) return;
  QFontDatabase::removeApplicationFont(it->second.back());
  it->second.pop_back();
  if (it->second.empty()) ids_.erase(it);
}

void QtFontTable::BroadcastFontChange() {
  // Qt's application fonts belong to this process alone and Qt tells its own
  // widgets when the set changes; no other program can see them, so there is
  // nobody else to tell.
}

}  // namespace tockel::platform
