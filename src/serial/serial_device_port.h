// The caller on a serial line (a device path): raw modes and the door's
// flow control while open, carrier from the DCD line. The device stays
// open from the first Open to destruction and Close never drops DTR, so
// the caller survives the idle port reset.
#pragma once

#include <string>

#include "serial/descriptor_port.h"
#include "serial/terminal_modes.h"

namespace knowloft {

class SerialDevicePort : public DescriptorPort {
 public:
  explicit SerialDevicePort(std::string path) : DescriptorPort(-1, -1), path_(std::move(path)) {}
  ~SerialDevicePort() override;
  // False when the device cannot be opened or is not a terminal.
  bool Open(int flow_control) override;
  void Close() override { modes_.Restore(); }

 private:
  bool OpenDevice();
  bool LineDown() override;

  std::string path_;
  int fd_ = -1;
  SavedTerminalModes modes_;
};

// The modes of the serial line while the door has it: raw, the flow control
// asked for (kFlowRtsCts, kFlowXonXoff), and no hang-up on close.
termios SerialLineModes(const termios& current, int flow_control);

}  // namespace knowloft
