// The part every endpoint shares: bytes read from a descriptor without ever
// waiting, buffered until the door takes them, and bytes written in full,
// waiting (not spinning) while the descriptor is full and telling the stall
// watch about every second of that wait. Hang-ups the
// descriptor shows (end of input, POLLHUP, EIO, EPIPE, ECONNRESET) latch
// the carrier as lost; other read or write errors are run-time failures.
#pragma once

#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace knowloft {

// A write to a caller who has gone must end the call, not the process:
// every endpoint calls this when it opens. Safe to call repeatedly.
void IgnoreBrokenPipe();

class DescriptorPort : public SerialPort {
 public:
  ~DescriptorPort() override;
  void PurgeInput() override;
  bool CharReady() override;
  uint8_t ReadChar() override;
  bool CarrierLost() override;
  bool CarrierLossSeen() override;
  void Send(std::string_view bytes) override;
  // Watches the descriptor's output queue (a socket's unread or unacknowledged
  // bytes, a terminal's untransmitted ones) in steps of a millisecond.
  void WaitUntilTaken(int max_ms) override;
  int WaitFd() const override { return in_fd_; }
  bool HangsUpWithSighup() const override { return controlling_terminal_; }

 protected:
  DescriptorPort(int in_fd, int out_fd) { UseDescriptors(in_fd, out_fd); }
  // Takes the descriptors and notes whether they are the door's
  // controlling terminal (a device opened with O_NOCTTY never is).
  void UseDescriptors(int in_fd, int out_fd);
  // Turns bytes as they arrived into bytes for the door; the plain form
  // passes them on unchanged.
  virtual void TakeReceived(std::string_view received, std::string& input);
  // A reason the caller is gone that the descriptor cannot show itself.
  virtual bool LineDown() { return false; }
  // Writes `bytes` exactly as given (no encoding by the endpoint).
  void SendRaw(std::string_view bytes);
  int in_fd() const { return in_fd_; }
  int out_fd() const { return out_fd_; }

 private:
  short PollLink(short in_events, short out_events, int wait_ms);
  bool Pump();
  bool ReadAvailable();
  void WaitWritable();
  int WriteFd() const { return write_fd_ >= 0 ? write_fd_ : out_fd_; }
  void OnError(int err);
  size_t Waiting() const { return input_.size() - head_; }

  int in_fd_ = -1;
  int out_fd_ = -1;
  bool out_is_socket_ = false;
  bool controlling_terminal_ = false;
  // The output descriptor opened again without blocking, so that a caller
  // who takes nothing cannot hold the door inside write(); -1 for a socket
  // (sent with MSG_DONTWAIT) or when it cannot be opened again.
  int write_fd_ = -1;
  bool hung_up_ = false;
  std::string input_;  // received for the door; input_[head_] is next
  size_t head_ = 0;
};

}  // namespace knowloft
