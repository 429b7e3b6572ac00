/*
 * Runs handlers so that a std::exception becomes an error box; other exceptions propagate.
 */
#include <exception>

#include "platform/desktop.h"

namespace tockel::platform {

std::string ErrorText(const std::string& message) {
  // "Disk full" gains a period; "Done." and "(x)" do not.
  if (!message.empty() && message.back() > '.') return message + ".";
  return message;
}

void RunHandler(Desktop& desktop, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    desktop.ShowError("Tockel", ErrorText(e.what()));
  }
}

}  // namespace tockel::platform
