/*
 * Carries the door's serial calls to the port in link.Port, which is null after a failed open or a
 * close; reads, sends and tests then do nothing or give 0 or false. The readiness test and the
 * sends turn a lost carrier into the carrier-loss event, while ComReadChar and ComCarrierLost
 * raise nothing.
 */
#include "serial/com.h"

#include <optional>
#include <utility>

namespace knowloft {

namespace {

void RaiseCarrierLoss(SerialLink& link) {
  if (!link.CarrierEventEnabled || !link.CarrierLossEvent || link.InCarrierLoss) return;
  // Set before the call, so a send or readiness test made inside the handler cannot raise the
  // event again.
  link.InCarrierLoss = true;
  link.CarrierLossEvent();  // does not return
}

}  // namespace

void ComOpen(SerialLink& link, PortProvider& ports, int port_number, int16_t& status,
             int /*data_bits*/, int /*parity*/, int32_t /*speed*/, int flow_control, int fossil) {
  SerialPort* port = ports.PortFor(port_number);
  bool opened = port && port->Open(flow_control);
  link.Port = opened ? port : nullptr;
  if (opened)
    port->WatchStalledSends([&link](bool stall_begins) {
      if (!link.SendsAbandoned && link.SendStallEvent) link.SendStallEvent(stall_begins);
      // Read again after the event, whose handler may have given up the sends; false makes the
      // port drop the rest. The lambda holds the link by reference, so the link must outlive its
      // use.
      return !link.SendsAbandoned;
    });
  if (opened) link.PortOpened = true;
  if (fossil == 1) status = opened ? kFossilSignature : 0;
}

void ComClose(SerialLink& link) {
  if (link.Port) link.Port->Close();
  link.Port = nullptr;
}

void ComPurgeInput(SerialLink& link) {
  if (link.Port) link.Port->PurgeInput();
}

void ComResetLine(SerialLink& link) {
  if (link.Port) link.Port->Reset();
}

bool ComCharReady(SerialLink& link) {
  SerialPort* port = link.Port;
  if (!port) return false;
  if (port->CarrierLost()) {
    RaiseCarrierLoss(link);
    return false;
  }
  return port->CharReady();
}

uint8_t ComReadChar(SerialLink& link) {
  if (!link.Port) return 0;
  if (link.Charset != CallerCharset::kUtf8) return link.Port->ReadChar();
  // Bytes that complete no character yield nothing and the loop reads on: é arrives as C3 A9 and
  // comes out once, as 82.
  while (link.Port->CharReady())
    if (std::optional<uint8_t> byte = link.Utf8In.Take(link.Port->ReadChar())) return *byte;
  return 0;
}

bool ComCarrierLost(SerialLink& link) { return link.Port && link.Port->CarrierLost(); }

namespace {

// A UTF-8 caller's text is converted a piece at a time, each piece sent
// before the next is made, so that the first bytes leave at once.
constexpr size_t kUtf8Piece = 64 * 1024;

void SendInCharset(SerialLink& link, std::string_view bytes, LowBytes low) {
  SerialPort* port = link.Port;
  if (!port || link.SendsAbandoned) return;
  if (link.Charset != CallerCharset::kUtf8) {
    port->Send(bytes);
  } else {
    Utf8Encoder encoder;
    // 150,000 bytes go out as pieces of 65,536, 65,536 and 18,928, through one encoder.
    for (size_t at = 0; at < bytes.size(); at += kUtf8Piece) {
      port->Send(encoder.Encode(bytes.substr(at, kUtf8Piece), low));
      if (port->CarrierLossSeen() || link.SendsAbandoned) break;
    }
  }
  // Comes last because the handler does not return.
  if (port->CarrierLossSeen()) RaiseCarrierLoss(link);
}

}  // namespace

void ComSendString(SerialLink& link, std::string_view bytes) {
  SendInCharset(link, bytes, LowBytes::kControls);
}

void ComSendScreenFile(SerialLink& link, std::string_view bytes) {
  SendInCharset(link, bytes, LowBytes::kScreenPictures);
}

void ComWaitUntilTaken(SerialLink& link, int max_ms) {
  if (link.Port && !link.SendsAbandoned) link.Port->WaitUntilTaken(max_ms);
}

void EnableCarrierLossEvent(SerialLink& link, CarrierLossHandler handler) {
  link.CarrierLossEvent = std::move(handler);
  link.CarrierEventEnabled = true;
}

// The handler stays stored; RaiseCarrierLoss tests this flag first.
void DisableCarrierLossEvent(SerialLink& link) { link.CarrierEventEnabled = false; }

}  // namespace knowloft
