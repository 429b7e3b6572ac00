#include "platform/qt/system_qt.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>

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

TDateTime QtClock::Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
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

void QtFontTable::AddFontResource(const std::string& path) {
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
  if (id >= 0) ids_[FileKey(path)].push_back(id);
}

void QtFontTable::RemoveFontResource(const std::string& path) {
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
