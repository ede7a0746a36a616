#include "serial/com.h"

namespace knowloft {

namespace {

void RaiseCarrierLoss(Door& door) {
  DoorState& s = door.state;
  if (!s.CarrierEventEnabled || !s.CarrierLossEvent || s.InCarrierLoss) return;
  s.InCarrierLoss = true;
  s.CarrierLossEvent(door);  // does not return
}

}  // namespace

void ComOpen(Door& door, int port_number, int16_t& status, int /*data_bits*/, int /*parity*/,
             int32_t /*speed*/, int flow_control, int fossil) {
  SerialPort* port = door.platform.ports.PortFor(port_number);
  bool opened = port && port->Open(flow_control);
  door.state.Port = opened ? port : nullptr;
  if (opened) door.state.PortOpened = true;
  if (fossil == 1) status = opened ? kFossilSignature : 0;
}

void ComClose(Door& door) {
  if (door.state.Port) door.state.Port->Close();
  door.state.Port = nullptr;
}

void ComPurgeInput(Door& door) {
  if (door.state.Port) door.state.Port->PurgeInput();
}

bool ComCharReady(Door& door) {
  SerialPort* port = door.state.Port;
  if (!port) return false;
  if (port->CarrierLost()) {
    RaiseCarrierLoss(door);
    return false;
  }
  return port->CharReady();
}

uint8_t ComReadChar(Door& door) { return door.state.Port ? door.state.Port->ReadChar() : 0; }

bool ComCarrierLost(Door& door) { return door.state.Port && door.state.Port->CarrierLost(); }

void ComSendString(Door& door, std::string_view bytes) {
  SerialPort* port = door.state.Port;
  if (!port) return;
  port->Send(bytes);
  if (port->CarrierLost()) RaiseCarrierLoss(door);
}

void EnableCarrierLossEvent(Door& door, CarrierLossHandler handler) {
  door.state.CarrierLossEvent = handler;
  door.state.CarrierEventEnabled = true;
}

void DisableCarrierLossEvent(Door& door) { door.state.CarrierEventEnabled = false; }

}  // namespace knowloft
