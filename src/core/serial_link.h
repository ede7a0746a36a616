// The state of the serial link to the caller: the open endpoint and the
// carrier-loss event. The Com operations (serial/com.h) work on it alone, so
// the link knows nothing of the rest of the door.
#pragma once

#include <functional>

#include "platform/serial_port.h"
#include "platform/utf8_text.h"

namespace knowloft {

// Raised once when the caller is found gone; it ends the program, so it
// never returns to the Com operation that raised it.
using CarrierLossHandler = std::function<void()>;
// Raised while a send waits for a caller who takes nothing (SendStallWatch):
// the door answers its signals and clocks there, and may end the call.
using SendStallHandler = std::function<void(bool stall_begins)>;

// How the caller's terminal takes characters: code page 437 bytes as they
// are, or UTF-8.
enum class CallerCharset { kCp437, kUtf8 };

struct SerialLink {
  SerialPort* Port = nullptr;  // the open endpoint; null when none is open
  CallerCharset Charset = CallerCharset::kCp437;
  Utf8Decoder Utf8In;       // the caller's UTF-8, kept across reads
  bool PortOpened = false;  // the port was opened at least once
  bool CarrierEventEnabled = false;
  CarrierLossHandler CarrierLossEvent;
  bool InCarrierLoss = false;  // the handler is running: do not raise again
  SendStallHandler SendStallEvent;
  // The call is ending inside a stalled send: what the caller would not
  // take is dropped from here on, so that the ending cannot stall again.
  bool SendsAbandoned = false;
};

}  // namespace knowloft
