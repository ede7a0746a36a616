// The options on the command line the BBS starts the door with: the door
// configuration path (first word), "/FD" for the FOSSIL driver, "/n" or
// "%IRQ%" for the interrupt line. "LOCAL" is looked for by StartedLocal.
#pragma once

#include "core/door.h"

namespace knowloft {

// Sets ConfigPath, IrqNumber and UseFossil from CommandTail. An IRQ value
// outside 16 bits throws Overflow.
void ReadCommandTail(Door& door);

}  // namespace knowloft
