// A door on the test platform inside a fresh game directory, with helpers
// to make the call a remote ANSI one (the link already open) or a local one.
#pragma once

#include <gtest/gtest.h>

#include "core/door.h"
#include "display/status_line.h"
#include "support/caller_terminal.h"
#include "support/test_call.h"
#include "support/test_platform.h"

namespace knowloft::testing {

class DoorTest : public ::testing::Test {
 protected:
  DoorTest() : door(tp.platform) { SetUpTestCall(door, tp.clock); }

  // The caller is connected and the port is open.
  void ConnectCaller() { ConnectTestCaller(door, tp.link); }

  void MakeLocal() {
    door.caller.LocalMode = 1;
    door.caller.BaudRate = "LOCAL";
  }

  // What the caller's terminal shows now.
  CallerTerminal& CallerScreen() {
    terminal_ = std::make_unique<CallerTerminal>();
    terminal_->Feed(tp.link.sent);
    return *terminal_;
  }

  // True when a system-log entry holds `text`.
  bool LoggedWith(const std::string& text) const {
    for (const auto& entry : tp.log.entries)
      if (entry.message.find(text) != std::string::npos) return true;
    return false;
  }

  TempGameDir dir;
  TestPlatform tp;
  Door door;

 private:
  std::unique_ptr<CallerTerminal> terminal_;
};

}  // namespace knowloft::testing
