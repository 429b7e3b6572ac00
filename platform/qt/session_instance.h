#pragma once
// One clock per user and display. The first clock listens on an abstract
// Unix socket named after the user and the display; a later start connects
// to it, which asks the first clock to come to the front, and ends. An
// abstract socket has no file: it vanishes with its process, so a clock that
// crashed leaves nothing behind that could block the next start.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace tockel::platform {

class SessionInstance final : public QObject {
 public:
  // Needs a QCoreApplication. name tells the sessions apart (user, display).
  explicit SessionInstance(std::string name);
  ~SessionInstance() override;
  SessionInstance(const SessionInstance&) = delete;
  SessionInstance& operator=(const SessionInstance&) = delete;

  // True when another process of this user holds the name; it has then been
  // asked to come to the front (waiting briefly for its answer). False when
  // this process now holds it, when another user's process holds it, or when
  // sockets fail (a clock then runs anyway).
  bool AnotherIsRunning();

  // What a later start asks of this one, on the GUI thread.
  void SetOnLaterStart(std::function<void()> on_later_start) { on_later_start_ = std::move(on_later_start); }

 private:
  bool AskRunning();
  void Accept();

  const std::string name_;
  int listener_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> on_later_start_;
};

// The instance name of this user on this process's display.
std::string SessionInstanceName();

}  // namespace tockel::platform
