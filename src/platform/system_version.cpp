#include "platform/system_version.h"

namespace knowloft {

void DosVersion(int& majorOut, int& minorOut) {
  // The door runs on a system that offers everything DOS 3 and later gave.
  majorOut = 7;
  minorOut = 10;
}

}  // namespace knowloft
