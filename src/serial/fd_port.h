// The caller on an inherited descriptor (a socket or a terminal) carrying
// plain bytes, as a BBS that decodes telnet itself hands it over. The
// descriptor is never closed here: the connection ends when the door exits.
#pragma once

#include "serial/descriptor_port.h"

namespace knowloft {

class FdPort : public DescriptorPort {
 public:
  explicit FdPort(int fd) : DescriptorPort(fd, fd) {}
  // False when `fd` is not an open descriptor.
  bool Open(int flow_control) override;
  // Nothing to give back: Open changed nothing on the descriptor.
  void Close() override {}
};

}  // namespace knowloft
