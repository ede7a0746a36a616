// A door on the test platform inside a fresh game directory, with helpers
// to make the call a remote ANSI one (the link already open) or a local one.
#pragma once

#include <gtest/gtest.h>

#include "core/door.h"
#include "display/status_line.h"
#include "support/caller_terminal.h"
#include "support/test_platform.h"

namespace knowloft::testing {

class DoorTest : public ::testing::Test {
 protected:
  DoorTest() : door(tp.platform) {
    door.program = {"KNOWLOFT ", "Version 1.0B", "KNLFT1"};
    door.caller.LocalDisplay = -1;
    door.caller.AnsiMode = -1;
    door.caller.ColorEnabled = -1;
    door.caller.TimeLeftAtStart = 60;
    door.caller.NodeNumber = 1;
    door.caller.BaudRate = "38400";
    door.caller.UserName = "JOHN DOE";
    door.caller.DoorStartMinute = MinuteOfDay(tp.clock);
    door.caller.LogonMinute = door.caller.DoorStartMinute;
    RecomputeTimeFigures(door);
  }

  // The caller is connected and the port is open.
  void ConnectCaller() {
    door.caller.LocalMode = 0;
    tp.link.Open(3);
    door.link.Port = &tp.link;
    door.link.PortOpened = true;
  }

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

  TempGameDir dir;
  TestPlatform tp;
  Door door;

 private:
  std::unique_ptr<CallerTerminal> terminal_;
};

}  // namespace knowloft::testing
