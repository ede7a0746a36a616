#include "door/command_tail.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "door/door_config.h"
#include "platform/text.h"

namespace knowloft {

namespace {

bool Holds(const std::string& text, std::string_view token) {
  return text.find(token) != std::string::npos;
}

// The interrupt line: from the IRQ variable when "%IRQ%" is given, else the
// two characters after the first "/" (the first two when there is none).
int16_t InterruptLine(const Door& door, const std::string& options) {
  if (Holds(options, "%IRQ%")) return Int16In(door.platform.env.GetOr("IRQ"), kDoorConfigLocation);
  size_t slash = options.find('/');
  return Int16In(options.substr(slash == std::string::npos ? 0 : slash + 1, 2),
                 kDoorConfigLocation);
}

// The blank-separated words of `text`.
std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

}  // namespace

LocalStart LocalStartOf(const Door& door) {
  // A word of its own only: "/usr/local/bbs/knowloft.cfg" is a BBS's call.
  std::vector<std::string> words = SplitWords(ToUpper(door.state.CommandTail));
  if (std::find(words.begin(), words.end(), "LOCAL") == words.end()) return LocalStart::kNone;
  return words.size() == 1 ? LocalStart::kAlone : LocalStart::kWithOptions;
}

bool StartedLocal(const Door& door) { return LocalStartOf(door) != LocalStart::kNone; }

void ReadCommandTail(Door& door) {
  DoorState& s = door.state;
  std::string tail = TrimLeft(s.CommandTail);
  size_t blank = tail.find(' ');
  s.ConfigPath = tail.substr(0, blank);
  // The switches are looked for after the configuration path only: on this
  // system "/" also separates the directories of that path.
  std::string options = blank == std::string::npos ? "" : ToUpper(tail.substr(blank + 1));
  if (!Holds(options, "/") && !Holds(options, "*")) return;
  s.IrqNumber = InterruptLine(door, options);
  if (Holds(options, "/FD")) s.UseFossil = 1;
}

}  // namespace knowloft
