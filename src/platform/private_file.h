// Files only their owner may read: the league's signing key. Made with the
// owner's permissions from the first byte, so there is no moment in which
// another user of the machine could open them.
#pragma once

#include <string_view>

namespace knowloft {

// Creates `path` with mode 0600 and writes `data` into it, flushed to the
// disk. An existing file is never overwritten: kFileAlreadyExists.
void CreatePrivateFile(std::string_view path, std::string_view data);
// Creates the directory with mode 0700 when it is missing.
void MakePrivateDirectory(std::string_view path);
// True when neither the file's group nor others may read, write or run it.
bool IsPrivateToOwner(std::string_view path);

}  // namespace knowloft
