// A remote caller from DOOR.SYS as start-up leaves the call: the drop file
// read, the port opened through the Com operations and the link's events
// armed, so the exit routine writes DOOR.SYS back.
#pragma once

#include <string>

#include "door/exit.h"
#include "dropfiles/door_sys.h"
#include "platform/text.h"
#include "serial/com.h"
#include "support/door_sys_fixture.h"
#include "support/test_platform.h"

namespace knowloft::testing {

inline void BeginDoorSysCall(Door& door, TestPlatform& tp, const TempGameDir& dir) {
  dir.Put("DOOR.SYS", JoinLinesLf(DoorSysLines()));
  door.caller.DropFilePath = "DOOR.SYS";
  ReadDoorSys(door);
  door.caller.LocalMode = 0;
  int16_t status = 0;
  ComOpen(door.link, tp.ports, 2, status, 0, 0, 0, kFlowXonXoff | kFlowRtsCts, 0);
  ArmCarrierLossEvent(door);
}

// True once the exit routine has rewritten the LF-ended DOOR.SYS.
inline bool DoorSysWrittenBack(const TempGameDir& dir) {
  return dir.Get("DOOR.SYS").find("\r\n") != std::string::npos;
}

}  // namespace knowloft::testing
