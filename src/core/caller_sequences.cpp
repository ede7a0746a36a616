#include "core/caller_sequences.h"

namespace knowloft {

namespace {

constexpr uint8_t kEscape = 27;

}  // namespace

uint8_t CallerSequenceFilter::Filter(uint8_t byte) {
  switch (state_) {
    case State::kText:
      if (byte == kEscape) state_ = State::kEscape;
      return byte;  // ESC itself is dropped by the input rules
    case State::kEscape:
      if (byte == '[' || byte == 'O') {  // CSI, or SS3 of the keypad keys
        state_ = State::kControlSequence;
        return 0;
      }
      state_ = byte == kEscape ? State::kEscape : State::kText;
      return byte;
    case State::kControlSequence:
      if (byte >= 0x20 && byte <= 0x3f) return 0;  // parameters and intermediates
      state_ = byte == kEscape ? State::kEscape : State::kText;
      return (byte >= 0x40 && byte <= 0x7e) ? 0 : byte;  // the final byte ends it
  }
  return byte;
}

}  // namespace knowloft
