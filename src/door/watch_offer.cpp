/*
 * Publishes the call to watching sysops: the console gets a socket path made from a directory and
 * the node number, and a callback that composes the node's tab-separated line when it is asked
 * for. The callback holds the Door by reference, so the Door must outlive every use of it.
 */
#include "door/watch_offer.h"

#include <filesystem>

#include "display/status_line.h"
#include "platform/watch_protocol.h"

namespace knowloft {

namespace {

// Tabs separate the fields and a line ends the reply: neither may come
// from a name.
std::string Field(std::string text) {
  // Without the cast, a signed char above 127 would be negative and an accented letter would be
  // blanked like a control code.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

}  // namespace

std::string WatchDirectory(const Door& door) {
  const Environment& env = door.platform.env;
  if (std::string named = env.GetOr("KNOWLOFT_RUNTIME_DIR"); !named.empty()) return named;
  // systemd lists every RuntimeDirectory= of the unit, separated by colons.
  if (std::string systemd = env.GetOr("RUNTIME_DIRECTORY"); !systemd.empty())
    return systemd.substr(0, systemd.find(':'));
  std::error_code error;
  if (std::filesystem::is_directory(kDefaultWatchDirectory, error)) return kDefaultWatchDirectory;
  const std::string& drop_file = door.caller.DropFileReadPath.empty()
                                     ? door.caller.DropFilePath
                                     : door.caller.DropFileReadPath;
  // Made absolute first, because a bare file name has no parent path; this way it gives the
  // current directory.
  std::filesystem::path beside = std::filesystem::absolute(drop_file, error).parent_path();
  return beside.empty() ? "." : beside.string();
}

std::string DescribeCall(Door& door) {
  RecomputeTimeFigures(door);
  const CallerRecord& c = door.caller;
  int idle = SecondsSince(door.state.LastKeyTime, SecondsOfDay(door.platform.clock));
  return std::to_string(c.NodeNumber) + "\t" + Field(c.UserName) + "\t" + Field(c.BbsName) + "\t" +
         Field(door.state.CategoryPlayed) + "\t" + std::to_string(c.TimeLeft) + "\t" +
         std::to_string(idle);
}

void OfferToWatchers(Door& door) {
  door.platform.console.OfferToWatchers(
      {.socket_path = WatchSocketPath(WatchDirectory(door), door.caller.NodeNumber),
       .describe = [&door] { return DescribeCall(door); },
       .shell_for_watchers = door.platform.env.GetOr("KNOWLOFT_WATCH_SHELL") == "yes"});
}

}  // namespace knowloft
