// A script of input that becomes available over simulated time: each entry
// turns up `delay_ms` after the entry before it was taken (or after the
// script was first looked at). Feeds the scripted keyboard and caller.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace knowloft::testing {

class ScriptedInput {
 public:
  explicit ScriptedInput(Clock& clock) : clock_(clock) {}
  // Each character of `text` becomes one entry; the first after `delay_ms`.
  void Add(const std::string& text, int64_t delay_ms = 0);
  // One entry holding `item` as a whole (an extended key, for instance).
  void AddItem(const std::string& item, int64_t delay_ms = 0);
  bool Ready();
  // The next entry when it is due, else nullopt.
  std::optional<std::string> Take();
  bool empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string item;
    int64_t delay_ms;
    std::optional<int64_t> due;
  };
  int64_t NowMs();
  Clock& clock_;
  std::deque<Entry> entries_;
};

}  // namespace knowloft::testing
