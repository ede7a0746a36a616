// The caller on the door's own standard input and output, usually a
// pseudo-terminal the BBS made: raw modes while the port is open, the
// BBS's modes back at Close (and at destruction). Carrier is lost at end of
// input, on EIO and on a broken pipe; a SIGHUP on the terminal is the
// door's to answer (the caller hung up).
#pragma once

#include "serial/descriptor_port.h"
#include "serial/terminal_modes.h"

namespace knowloft {

class StdioPort : public DescriptorPort {
 public:
  explicit StdioPort(int in_fd = 0, int out_fd = 1);
  // False when either descriptor is not open or the terminal refuses raw modes.
  bool Open(int flow_control) override;
  void Close() override { modes_.Restore(); }

 private:
  SavedTerminalModes modes_;
};

}  // namespace knowloft
