/*
 * Names the drop file's endpoint to the port provider, gives up the terminal if the call runs over
 * it, and turns a fault the provider finds into a refusal to start.
 */
#include "door/caller_endpoint.h"

#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/files.h"
#include "serial/endpoint_name.h"

namespace knowloft {

void UseDropFileEndpoint(Door& door) {
  const CallerRecord& c = door.caller;
  if (c.CallerEndpoint.empty()) return;
  door.platform.ports.NameEndpoint(c.ComPort, c.CallerEndpoint);
  // Judged on the text left after the sysop's setting, not on CallerEndpoint itself: a setting
  // that names another line keeps the terminal with the console.
  std::optional<EndpointName> opened =
      ParseEndpointName(EndpointTextFor(door.platform.env, c.ComPort, c.CallerEndpoint));
  if (!opened || opened->kind != EndpointKind::kStdio) return;
  door.platform.console.GiveTerminalToCaller();
  door.platform.log.CallerTakesTerminal();
}

void CheckCallerEndpoint(const Door& door) {
  const CallerRecord& c = door.caller;
  // Asked by port number alone, so UseDropFileEndpoint has to name the endpoint first.
  std::optional<std::string> fault = door.platform.ports.EndpointFault(c.ComPort);
  if (!fault) return;
  throw StartRefusal{
      .message = "The caller's line is not there!",
      .reason = "the caller's line " +
                EndpointTextFor(door.platform.env, c.ComPort, c.CallerEndpoint) + " (port " +
                std::to_string(c.ComPort) + ", named by " + FullPath(c.DropFilePath) +
                ") cannot be used: " + *fault,
      .file = c.DropFilePath,
      .code = 0,
      .location = 0,
      .caller_reachable = false,
  };
}

}  // namespace knowloft
