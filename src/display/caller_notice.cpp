#include "display/caller_notice.h"

#include <string>

#include "display/sysop_log.h"
#include "platform/failure.h"
#include "serial/com.h"

namespace knowloft {

namespace {

constexpr int kLastPort = 15;
constexpr int kTakenWaitMillis = 1000;

bool Named(const Environment& env, int port) {
  return port >= 1 && !env.GetOr("KNOWLOFT_COM" + std::to_string(port)).empty();
}

// The caller's port as far as start-up knows it: the drop file's port when
// the sysop or the drop file named its endpoint, else the lowest port the
// sysop named; 0 when nothing names one.
int NamedCallerPort(Door& door) {
  const CallerRecord& c = door.caller;
  const Environment& env = door.platform.env;
  if (Named(env, c.ComPort)) return c.ComPort;
  if (c.ComPort >= 1 && !c.CallerEndpoint.empty()) {
    door.platform.ports.NameEndpoint(c.ComPort, c.CallerEndpoint);
    return c.ComPort;
  }
  for (int port = 1; port <= kLastPort; ++port)
    if (Named(env, port)) return port;
  return 0;
}

}  // namespace

void TellCallerNotSetUp(Door& door) {
  if (door.caller.LocalMode == 1) return;
  SerialLink& link = door.link;
  DisableCarrierLossEvent(link);
  link.InCarrierLoss = true;
  const std::string line = std::string("\r\n") + kNotSetUpLine + "\r\n";
  try {
    if (!link.Port) {
      int port = NamedCallerPort(door);
      if (port == 0) return;
      int16_t unused = 0;
      ComOpen(link, door.platform.ports, port, unused, 0, 0, 0, 0, 0);
      if (!link.Port) {
        LogForSysop(door, SystemLog::Level::kError,
                    "the caller could not be told: port " + std::to_string(port) + " did not open");
        return;
      }
    }
    ComSendString(link, line);
    ComWaitUntilTaken(link, kTakenWaitMillis);
    ComClose(link);
  } catch (const RunTimeFailure& failure) {
    LogForSysop(door, SystemLog::Level::kError,
                std::string("the caller could not be told: ") + failure.what());
  }
}

}  // namespace knowloft
