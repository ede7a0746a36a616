// The seven operations of the serial link, as the door calls them, and the
// carrier-loss event they raise. Nothing here is called in local mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/door.h"

namespace knowloft {

constexpr int16_t kFossilSignature = 6484;  // 0x1954: "a driver answered"

// Opens the endpoint of `port_number`. With `fossil` 1, `status` receives
// kFossilSignature when the endpoint opened and 0 otherwise; without it
// `status` (the interrupt line) is only read.
void ComOpen(Door& door, int port_number, int16_t& status, int data_bits, int parity, int32_t speed,
             int flow_control, int fossil);
// Gives back what ComOpen changed; the caller stays connected.
void ComClose(Door& door);
void ComPurgeInput(Door& door);
// True while a byte is waiting; raises the carrier-loss event (and gives
// false) when the caller is gone.
bool ComCharReady(Door& door);
// The next byte, or 0 at once when none is waiting.
uint8_t ComReadChar(Door& door);
// True while the carrier is down; false when no port is open.
bool ComCarrierLost(Door& door);
// Sends all bytes; at carrier loss the send stops and the event is raised.
void ComSendString(Door& door, std::string_view bytes);

// Arms or disarms the carrier-loss event with its handler.
void EnableCarrierLossEvent(Door& door, CarrierLossHandler handler);
void DisableCarrierLossEvent(Door& door);

}  // namespace knowloft
