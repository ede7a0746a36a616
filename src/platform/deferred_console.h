// A console made only when the door first draws or reads a key, so that
// nothing reaches the door's terminal before the door knows whose terminal
// it is: when the drop file puts the caller on it, the console is never
// made and the door runs headless.
#pragma once

#include <functional>
#include <memory>

#include "platform/console.h"

namespace knowloft {

class DeferredConsole : public Console {
 public:
  using Maker = std::function<std::unique_ptr<Console>()>;
  // `would_draw` tells, before the console is made, whether it will draw.
  DeferredConsole(Maker make, bool would_draw) : make_(std::move(make)), would_draw_(would_draw) {}

  void Present(const LocalScreen& screen) override { Made().Present(screen); }
  std::string ReadKey() override { return Made().ReadKey(); }
  int KeyFd() const override { return Made().KeyFd(); }
  void KeyFdReadable() override { Made().KeyFdReadable(); }
  void Suspend() override { Made().Suspend(); }
  void Resume() override { Made().Resume(); }
  // Asking does not make the console.
  bool headless() const override { return made_ ? made_->headless() : !would_draw_; }
  // Headless for good; a console already made lets its terminal go.
  void TerminalGone() override;
  void GiveTerminalToCaller() override;

 private:
  Console& Made() const;

  mutable Maker make_;
  bool would_draw_;
  mutable std::unique_ptr<Console> made_;
};

}  // namespace knowloft
