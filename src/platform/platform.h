// Everything the door takes from the machine, in one bundle that main builds
// from the real pieces and tests build from doubles.
#pragma once

#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/local_screen.h"
#include "platform/serial_port.h"
#include "platform/shell.h"
#include "platform/signal_events.h"
#include "platform/system_log.h"

namespace knowloft {

class PortProvider {
 public:
  virtual ~PortProvider() = default;
  // The endpoint for port number n (1..15), not yet opened; the same
  // object for every call with the same n. Null when no endpoint exists.
  virtual SerialPort* PortFor(int port_number) = 0;
  // The endpoint the drop file names for port n (an endpoint text as
  // KNOWLOFT_COM<n> takes it), used when that variable is unset. Takes
  // effect for a port not yet asked for.
  virtual void NameEndpoint(int port_number, const std::string& endpoint_text) = 0;
  // Why the endpoint of port n cannot be the caller's line (an inherited
  // handle that is not open, not a socket or terminal, or one of the door's
  // own descriptors); nullopt when nothing is known against it.
  virtual std::optional<std::string> EndpointFault(int /*port_number*/) const {
    return std::nullopt;
  }
};

class Waiter {
 public:
  virtual ~Waiter() = default;
  // Sleeps until a key may be waiting on the console, a byte may be waiting
  // on `port` (may be null), a signal is pending, or the clock reaches its
  // next whole second, whichever comes first.
  virtual void WaitForActivity(SerialPort* port) = 0;
  // Sleeps until a byte may be waiting on `port` or `max_ms` milliseconds
  // have passed, whichever comes first: the short wait for an answer the
  // caller's terminal owes. Keys and signals are left for the next input
  // loop. Without a deadline of its own, a waiter waits for activity.
  virtual void WaitForCaller(SerialPort* port, int /*max_ms*/) { WaitForActivity(port); }
};

struct Platform {
  Clock& clock;
  LocalScreen& screen;
  Console& console;
  Shell& shell;
  Environment& env;
  PortProvider& ports;
  Waiter& waiter;
  SystemLog& log;
  SignalEvents& signals;
};

}  // namespace knowloft
