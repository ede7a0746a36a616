// CHAIN.TXT, the 31-line drop file of WWIV, also written by Synchronet: the
// reader fills the caller record from it. The BBS reads nothing back, so
// there is no writer.
#pragma once

#include "core/door.h"

namespace knowloft {

// Reads DropFilePath as CHAIN.TXT; DropFileType becomes kChainTxt. A file
// the door cannot use throws StartRefusal.
void ReadChainTxt(Door& door);

}  // namespace knowloft
