#pragma once
// The end of the session as the program hears it: SIGTERM (logout, kill),
// SIGHUP (the terminal that started it closed), SIGINT (Ctrl+C) and the
// session manager's request to save before the session ends. Each reaches
// the handler on the GUI thread, between two events, never inside one: the
// signal handler only writes the signal's number into a socket that the
// event loop watches. So a second signal while the handler runs waits until
// it has returned, and then finds the program already ending.

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace tockel::platform {

class SessionEnd final : public QObject {
 public:
  // ending() tells whether the program is already on its way out; requests
  // that come then are dropped. Needs a QGuiApplication.
  SessionEnd(std::function<void()> on_end, std::function<bool()> ending);
  ~SessionEnd() override;
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

 private:
  void Request();

  std::function<void()> on_end_;
  std::function<bool()> ending_;
  int sockets_[2] = {-1, -1};  // [0] read by the loop, [1] written by signals
  std::unique_ptr<QSocketNotifier> notifier_;
  bool running_ = false;
};

}  // namespace tockel::platform
