// knowloft-watch --list: one line for every door running in the folder.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace knowloft::watch {

struct NodeLine {
  int node = 0;
  std::vector<std::string> fields;  // caller, board, category, minutes left, seconds idle
};

// Asks every node's socket in `folder` at once; a door that does not
// answer within a few seconds is left out, a dead door's socket removed.
// False when the folder cannot be read.
bool ListNodes(const std::string& folder, std::vector<NodeLine>& nodes, std::string& error);
void PrintNodes(const std::vector<NodeLine>& nodes, FILE* out);

}  // namespace knowloft::watch
