// A text file that draws with cursor movements (an animation): the viewer
// sends it in one piece, its lines joined without their line ends, instead
// of paging it. Both are done a piece at a time as the file is read, so a
// file of a megabyte is never held whole and its first bytes leave at once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/file_reader.h"

namespace knowloft {

// True when a line of the file holds ESC "[" followed by A, B, C, D or S
// (cursor movements and the cursor save) in either letter case.
bool IsAnimated(FileReader& reader);

// The file's lines joined without their line ends (LF, and a CR right before
// it or at the end of the file), from the start: `take` gets each piece, with
// `last` set on the final one (which may be empty). Gives the number of lines,
// counted as the line reader counts them.
size_t ForEachJoinedPiece(FileReader& reader,
                          const std::function<void(std::string& piece, bool last)>& take);

}  // namespace knowloft
