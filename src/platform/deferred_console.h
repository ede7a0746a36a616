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
  explicit DeferredConsole(Maker make) : make_(std::move(make)) {}

  void Present(const LocalScreen& screen) override { Made().Present(screen); }
  std::string ReadKey() override { return Made().ReadKey(); }
  int KeyFd() const override { return Made().KeyFd(); }
  void Suspend() override { Made().Suspend(); }
  void Resume() override { Made().Resume(); }
  bool headless() const override { return Made().headless(); }
  // Headless for good; a console already made lets its terminal go.
  void TerminalGone() override;
  void GiveTerminalToCaller() override;

 private:
  Console& Made() const;

  mutable Maker make_;
  mutable std::unique_ptr<Console> made_;
};

}  // namespace knowloft
