/*
 * Releases scripted entries against a simulated clock. A delay begins only when its entry is at
 * the front and Ready() looks at it, directly or through Take().
 */
#include "support/scripted_input.h"

#include <ctime>

namespace knowloft::testing {

void ScriptedInput::Add(const std::string& text, int64_t delay_ms) {
  for (size_t i = 0; i < text.size(); ++i)
    entries_.push_back({std::string(1, text[i]), i == 0 ? delay_ms : 0, std::nullopt});
}

void ScriptedInput::AddItem(const std::string& item, int64_t delay_ms) {
  entries_.push_back({item, delay_ms, std::nullopt});
}

int64_t ScriptedInput::NowMs() {
  ClockReading r = clock_.Now();
  std::tm t{};
  t.tm_year = r.year - 1900;
  t.tm_mon = r.month - 1;
  t.tm_mday = r.day;
  t.tm_hour = r.hour;
  t.tm_min = r.minute;
  t.tm_sec = r.second;
  return static_cast<int64_t>(timegm(&t)) * 1000 + r.millisecond;
}

bool ScriptedInput::Ready() {
  if (entries_.empty()) return false;
  Entry& front = entries_.front();
  // The due time is set at the first look and then kept, so repeated polling does not push it
  // back.
  if (!front.due) front.due = NowMs() + front.delay_ms;
  return NowMs() >= *front.due;
}

std::optional<std::string> ScriptedInput::Take() {
  if (!Ready()) return std::nullopt;
  std::string item = entries_.front().item;
  entries_.pop_front();
  return item;
}

}  // namespace knowloft::testing
