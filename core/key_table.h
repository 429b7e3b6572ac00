#pragma once
// A window's key commands as one ordered table: each row names the characters
// that run its step, and every typed character runs through the rows from the
// top, so the table reads exactly as the user meets the commands.

#include <span>
#include <string_view>

namespace tockel {

template <class Step>
struct KeyRow {
  // The characters that run the step; an empty set runs it for every character.
  std::string_view keys;
  Step step;
};

// Runs the steps of the rows that match key, top to bottom. run(step) returns
// false to stop there, for a step after which the window no longer exists.
template <class Step, class Run>
void RunKeyTable(std::span<const KeyRow<Step>> table, char key, Run&& run) {
  for (const KeyRow<Step>& row : table) {
    if (!row.keys.empty() && row.keys.find(key) == std::string_view::npos) continue;
    if (!run(row.step)) return;
  }
}

}  // namespace tockel
