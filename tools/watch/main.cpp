// knowloft-watch: the sysop's console for doors that run without one.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "node_list.h"
#include "platform/watch_protocol.h"
#include "watch_connection.h"
#include "watch_session.h"

namespace {

constexpr const char* kUsage =
    "Usage: knowloft-watch [--dir FOLDER] NODE   watch node NODE: its screen, the sysop keys,\n"
    "                                            Ctrl-] detaches (the call goes on)\n"
    "       knowloft-watch [--dir FOLDER] --list every running node\n"
    "FOLDER: where the doors' sockets are: $KNOWLOFT_RUNTIME_DIR, else /run/knowloft.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace knowloft::watch;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string folder;
  // Taken off before the arguments are counted, so "--dir F 3" and "3" both leave just one
  // argument for the checks below. The option is recognised only in first place.
  if (args.size() >= 2 && args[0] == "--dir") {
    folder = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 1 || args[0] == "--help" || args[0] == "-h") {
    // In this branch a single argument can only be a request for help, which goes to standard
    // output with status 0; a wrong number of arguments prints the same text to standard error
    // with status 1.
    std::fputs(kUsage, args.size() == 1 ? stdout : stderr);
    return args.size() == 1 ? 0 : 1;
  }
  folder = WatchFolder(folder);
  if (args[0] == "--list") {
    std::vector<NodeLine> nodes;
    std::string error;
    if (!ListNodes(folder, nodes, error)) {
      std::fprintf(stderr, "knowloft-watch: %s\n", error.c_str());
      return 1;
    }
    PrintNodes(nodes, stdout);
    return 0;
  }
  // The argument is checked by building the socket name it would have, "node3.sock" for 3, and
  // parsing that, so the same function decides here and in the listing.
  std::optional<int> node = knowloft::NodeOfWatchSocket("node" + args[0] + ".sock");
  if (!node) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  return WatchNode(folder, *node);
}
