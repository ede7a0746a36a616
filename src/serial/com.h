// The seven operations of the serial link, as the door calls them, and the
// carrier-loss event they raise. Nothing here is called in local mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/serial_link.h"
#include "platform/platform.h"

namespace knowloft {

constexpr int16_t kFossilSignature = 6484;  // 0x1954: "a driver answered"

// Opens the endpoint of `port_number`. With `fossil` 1, `status` receives
// kFossilSignature when the endpoint opened and 0 otherwise; without it
// `status` (the interrupt line) is only read.
void ComOpen(SerialLink& link, PortProvider& ports, int port_number, int16_t& status, int data_bits,
             int parity, int32_t speed, int flow_control, int fossil);
// Gives back what ComOpen changed; the caller stays connected.
void ComClose(SerialLink& link);
void ComPurgeInput(SerialLink& link);
// The idle reset of the line: purged and woken, its modes kept.
void ComResetLine(SerialLink& link);
// True while a byte is waiting; raises the carrier-loss event (and gives
// false) when the caller is gone.
bool ComCharReady(SerialLink& link);
// The next byte, or 0 at once when none is waiting. A UTF-8 caller's
// character arrives as its code page 437 byte (one the PC has no glyph for
// is dropped).
uint8_t ComReadChar(SerialLink& link);
// True while the carrier is down; false when no port is open.
bool ComCarrierLost(SerialLink& link);
// Sends all bytes (as UTF-8 to a UTF-8 caller); when the send meets a
// carrier loss it stops and the event is raised. It never polls the link
// itself: a hang-up the send did not meet is found by the next readiness
// test.
void ComSendString(SerialLink& link, std::string_view bytes);
// The same for a screen file's bytes, whose low codes are pictures.
void ComSendScreenFile(SerialLink& link, std::string_view bytes);
// Waits, at most `max_ms` milliseconds, until the caller's side has taken
// what was sent: the door sleeps meanwhile, so a reader of the link that
// shares its processor (the BBS's relay, a telnet server) is not kept
// waiting by work the door does next.
void ComWaitUntilTaken(SerialLink& link, int max_ms);

// Arms or disarms the carrier-loss event with its handler.
void EnableCarrierLossEvent(SerialLink& link, CarrierLossHandler handler);
void DisableCarrierLossEvent(SerialLink& link);

}  // namespace knowloft
