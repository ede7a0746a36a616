// A drop file of the sysop's own description, for a BBS that writes a
// line-oriented file of a layout none of the door's kinds has. Every file
// whose name ends in ".drop" in the game directory is a description:
//
//   file DOORINFO.TXT      the drop file's name it is for (the end of the
//                          configured path, in any letter case)
//   name                   then one field per drop-file line, in order
//   minutes
//   ignore
//   ansi
//
// Blank lines and lines starting with '#' are not lines of the drop file.
// The fields: name (the caller's whole name), first-name, last-name, alias,
// minutes, seconds, hh:mm (the time left), ansi, node, port, speed, ignore.
// A description needs a name (name, first-name or alias) and a time left.
// The BBS reads nothing back: nothing is written at exit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/door.h"

namespace knowloft {

// The description in the current (game) directory for the drop file
// `path`; none when no description names it. Never throws: a description
// that names the file but is malformed is refused when it is read.
std::optional<std::string> DescriptionFor(std::string_view path);

// Reads DropFilePath as its description says; DropFileType becomes
// kDescribedDropFile. A malformed description or a drop file without the
// lines it describes throws StartRefusal.
void ReadDescribedDropFile(Door& door);

}  // namespace knowloft
