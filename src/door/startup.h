// Start-up of a call from the BBS's command line: options, the door
// configuration file, the drop file, the status rows, the port, and the
// ANSI detection.
#pragma once

#include <string_view>

#include "core/door.h"
#include "door/ansi_detection.h"

namespace knowloft {

// Fills the caller record from the drop file DropFilePath names.
using DropFileReader = void (*)(Door&);
// The reader of the first drop-file kind that `path` names, the kinds
// tested in the start-up's order (door/drop_file_choice.h); null when the
// name is of no kind.
DropFileReader DropFileReaderFor(std::string_view path);

// Fills the caller record and the framework state, or ends the program.
void DoorStartup(Door& door);
// The built-in values of a call at the console.
void SetLocalCallValues(Door& door);

}  // namespace knowloft
