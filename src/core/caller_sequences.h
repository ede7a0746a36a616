// The caller's terminal sends escape sequences of its own: arrow and
// function keys, late answers to the cursor-position request. They are
// keys the door does not know, so they are taken out of the caller's input
// whole instead of typing "[A" or "[12;40R" into an answer.
#pragma once

#include <cstdint>

namespace knowloft {

class CallerSequenceFilter {
 public:
  // The byte as input, or 0 when it belongs to an escape sequence.
  uint8_t Filter(uint8_t byte);

 private:
  enum class State { kText, kEscape, kControlSequence };
  State state_ = State::kText;
};

}  // namespace knowloft
