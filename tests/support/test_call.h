// The call every door test and fuzz harness starts from: the game's
// identity and a remote ANSI caller on node 1 with an hour left, and the
// step that puts that caller on the test link.
#pragma once

#include "core/door.h"
#include "display/status_line.h"
#include "support/test_platform.h"

namespace knowloft::testing {

inline void SetUpTestCall(Door& door, Clock& clock) {
  door.program = {"KNOWLOFT ", "Version 1.0B", "KNLFT1"};
  door.caller.LocalDisplay = -1;
  door.caller.AnsiMode = -1;
  door.caller.ColorEnabled = -1;
  door.caller.TimeLeftAtStart = 60;
  door.caller.NodeNumber = 1;
  door.caller.BaudRate = "38400";
  door.caller.UserName = "JOHN DOE";
  door.caller.DoorStartMinute = MinuteOfDay(clock);
  door.caller.LogonMinute = door.caller.DoorStartMinute;
  RecomputeTimeFigures(door);
}

// The caller is connected and the port is open.
inline void ConnectTestCaller(Door& door, MemoryLink& link) {
  door.caller.LocalMode = 0;
  link.Open(3);
  door.link.Port = &link;
  door.link.PortOpened = true;
}

}  // namespace knowloft::testing
