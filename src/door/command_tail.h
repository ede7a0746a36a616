// The options on the command line the BBS starts the door with: the door
// configuration path (first word), "/FD" for the FOSSIL driver, "/n" or
// "%IRQ%" for the interrupt line, and "LOCAL" for a call at the console.
#pragma once

#include "core/door.h"

namespace knowloft {

// Sets ConfigPath, IrqNumber and UseFossil from CommandTail. An IRQ value
// outside 16 bits throws Overflow.
void ReadCommandTail(Door& door);

// How the command tail asks for a call at the console.
enum class LocalStart {
  kNone,         // a call from the BBS
  kWithOptions,  // "LOCAL" with other words: local, but with the BBS's files
  kAlone,        // "LOCAL" and nothing else: the sysop playing at the console
};
LocalStart LocalStartOf(const Door& door);
// True when the command tail asks for a console start (either form).
bool StartedLocal(const Door& door);

}  // namespace knowloft
