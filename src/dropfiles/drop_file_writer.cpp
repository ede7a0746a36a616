#include "dropfiles/drop_file_writer.h"

#include "dropfiles/door_sys.h"

namespace knowloft {

bool WriteDropFile(Door& door) {
  switch (door.caller.DropFileType) {
    case kDoorSys:
      WriteDoorSys(door);
      return true;
    case 5:
    case kGtUserBbs:
      return true;  // these kinds take nothing back
    default:
      // PCBOARD.SYS, USERS.SYS, CALLINFO.BBS, DORINFOx.DEF, SFDOORS.DAT,
      // USERINFO.DAT and TRIBBS.SYS have no writer yet.
      return false;
  }
}

}  // namespace knowloft
