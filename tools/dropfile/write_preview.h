// What the door would write back at exit, found by running its own writers
// on copies of the BBS's files in a scratch directory: the BBS's files are
// not touched.
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

// The write-back of the call in `door` as a sysop reads it: for a text
// file every line written (with what the file held where that differs),
// for a record file every byte range that changes. The writers' failures
// come back as RunTimeFailure.
std::string PreviewWriteBack(Door& door);

}  // namespace knowloft
