// The state of the serial link to the caller: the open endpoint and the
// carrier-loss event. The Com operations (serial/com.h) work on it alone, so
// the link knows nothing of the rest of the door.
#pragma once

#include <functional>

#include "platform/serial_port.h"

namespace knowloft {

// Raised once when the caller is found gone; it ends the program, so it
// never returns to the Com operation that raised it.
using CarrierLossHandler = std::function<void()>;

struct SerialLink {
  SerialPort* Port = nullptr;  // the open endpoint; null when none is open
  bool PortOpened = false;     // the port was opened at least once
  bool CarrierEventEnabled = false;
  CarrierLossHandler CarrierLossEvent;
  bool InCarrierLoss = false;  // the handler is running: do not raise again
};

}  // namespace knowloft
