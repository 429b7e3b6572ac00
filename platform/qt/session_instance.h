#pragma once
// One clock per user and display. The first clock takes a lock file and
// listens on a Unix socket beside it, both in the user's private runtime
// directory, named after the display; a later start finds the lock taken,
// connects to the socket, which asks the first clock to come to the front,
// and ends. No other user can reach that directory, so nobody else can keep
// the clock from starting, answer in its place, or call it. The lock goes
// with its process, so a clock that crashed blocks no later start; the
// socket file it leaves is replaced.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace tockel::platform {

class SessionInstance final : public QObject {
 public:
  enum class Result {
    kFirst,       // this process is the clock of this display now
    kAnswered,    // a clock runs and has been asked to come to the front
    kNoAnswer,    // a clock runs but did not answer before the deadline
    kUnknown,     // whether one runs cannot be told (see Problem)
  };

  // Needs a QCoreApplication for the first clock's listening. directory ends
  // with '/'; name tells the displays apart.
  SessionInstance(std::string directory, std::string name, int answer_ms = kAnswerMs);
  ~SessionInstance() override;
  SessionInstance(const SessionInstance&) = delete;
  SessionInstance& operator=(const SessionInstance&) = delete;

  // Takes the display, or asks the clock that holds it; never blocks longer
  // than the answer deadline.
  Result Claim();
  // For kUnknown: why, as one line.
  const std::string& Problem() const { return problem_; }

  // What a later start asks of this one, on the GUI thread.
  void SetOnLaterStart(std::function<void()> on_later_start) { on_later_start_ = std::move(on_later_start); }

  // How long a later start waits for the running clock (which may still be
  // starting, or busy) to answer.
  static constexpr int kAnswerMs = 5000;

 private:
  enum class Ask { kAnswered, kNoAnswer, kNobody };
  Ask AskRunning(long long deadline_ms);
  bool Listen();
  void Accept();
  Result Unknown(const std::string& what, int error_number);

  const std::string lock_path_;
  const std::string socket_path_;
  const int answer_ms_;
  int lock_ = -1;
  int listener_ = -1;
  std::string problem_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> on_later_start_;
};

// The name of this process's display, as a file name: ":0" and ":0.0" are
// the same display to the user.
std::string SessionInstanceName();

}  // namespace tockel::platform
