// One endpoint of the serial link to the caller: a serial line, the BBS's
// stdio, or an inherited socket. The door reaches it only through the seven
// Com operations (serial/com.h), which add the carrier-loss event on top.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace knowloft {

// Flow-control bits the door asks for (it always asks for both).
enum FlowControl : int { kFlowXonXoff = 1, kFlowRtsCts = 2 };

// Told about a send that waits for the caller to take bytes, at every wait
// (a second at most) and at once when a signal comes; `stall_begins` is
// true when bytes went out since it was last told, so that a stall counts
// from then. It may end the program (throw); it gives false when the rest
// of the send is to be dropped.
using SendStallWatch = std::function<bool(bool stall_begins)>;

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Takes the endpoint over (raw modes, flow control); false when it cannot
  // be opened. Opening again after Close must find the same caller.
  virtual bool Open(int flow_control) = 0;
  // Gives back what Open changed; never ends the caller's connection.
  virtual void Close() = 0;
  // Discards received bytes not yet read.
  virtual void PurgeInput() = 0;
  // The idle reset: discards what is waiting and wakes the line, keeping
  // the modes Open set (the caller's terminal stays raw).
  virtual void Reset() { PurgeInput(); }
  // True when the caller's end is the door's controlling terminal, the only
  // terminal whose hang-up comes as SIGHUP; any other SIGHUP is the sysop's
  // console. Known from the start, since a hung-up terminal no longer says
  // what it was.
  virtual bool HangsUpWithSighup() const { return false; }
  // True while a received byte is waiting (never waits itself).
  virtual bool CharReady() = 0;
  // The next received byte, or 0 at once when none is waiting.
  virtual uint8_t ReadChar() = 0;
  // True once the caller is gone (hang-up, closed socket, dropped DCD).
  virtual bool CarrierLost() = 0;
  // True once the endpoint has found the caller gone on its own (a send or
  // read that met a hang-up). It asks the line nothing new, so a send can
  // look at it for free; an endpoint without that knowledge asks the line.
  virtual bool CarrierLossSeen() { return CarrierLost(); }
  // Sends every byte in order; stops early when the carrier drops.
  virtual void Send(std::string_view bytes) = 0;
  // Waits, at most `max_ms` milliseconds, until the caller's side has taken
  // every byte sent (an endpoint that cannot tell returns at once).
  virtual void WaitUntilTaken(int /*max_ms*/) {}
  // Descriptor that becomes readable when a byte may be waiting or the
  // caller hangs up; -1 when there is none to wait on.
  virtual int WaitFd() const = 0;
  // Who is told while a send cannot make progress (see SendStallWatch).
  void WatchStalledSends(SendStallWatch watch) { stall_watch_ = std::move(watch); }

 protected:
  // False when the send is to give up (nobody watching: it waits on).
  bool SendStalled(bool stall_begins) { return !stall_watch_ || stall_watch_(stall_begins); }

 private:
  SendStallWatch stall_watch_;
};

}  // namespace knowloft
