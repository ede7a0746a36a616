#include "platform/deferred_console.h"

namespace knowloft {

void DeferredConsole::TerminalGone() {
  if (made_) made_->TerminalGone();
  make_ = nullptr;
  would_draw_ = false;
  if (!made_) made_ = std::make_unique<HeadlessConsole>();
}

// The console lets the terminal go as for a terminal gone away, so that
// nothing of the sysop's screen is printed on it for the caller.
void DeferredConsole::GiveTerminalToCaller() {
  if (made_) made_->TerminalGone();
  make_ = nullptr;
  would_draw_ = false;
  made_ = std::make_unique<HeadlessConsole>();
}

Console& DeferredConsole::Made() const {
  if (!made_) made_ = make_ ? make_() : nullptr;
  if (!made_) made_ = std::make_unique<HeadlessConsole>();
  return *made_;
}

}  // namespace knowloft
