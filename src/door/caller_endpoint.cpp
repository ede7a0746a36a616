/*
 * Passes the drop file's endpoint to the port provider and frees the terminal for a stdio caller.
 */
#include "door/caller_endpoint.h"

#include <optional>

#include "serial/endpoint_name.h"

namespace knowloft {

void UseDropFileEndpoint(Door& door) {
  const CallerRecord& c = door.caller;
  if (c.CallerEndpoint.empty()) return;
  door.platform.ports.NameEndpoint(c.ComPort, c.CallerEndpoint);
  // Looks up the endpoint in effect, since the environment may override CallerEndpoint.
  std::optional<EndpointName> opened =
      ParseEndpointName(EndpointTextFor(door.platform.env, c.ComPort, c.CallerEndpoint));
  if (!opened || opened->kind != EndpointKind::kStdio) return;
  door.platform.console.GiveTerminalToCaller();
  door.platform.log.CallerTakesTerminal();
}

}  // namespace knowloft
