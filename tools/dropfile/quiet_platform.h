// The platform a check of a drop file runs on: the real clock and the real
// environment, but nothing drawn, no keys, no caller's port, and no waiting,
// so that the door's own readers run without starting a call.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/local_screen.h"
#include "platform/platform.h"
#include "platform/shell.h"
#include "platform/signal_events.h"
#include "platform/system_log.h"

namespace knowloft {

// Reads the system clock; a pause of the door passes at once.
class UnwaitingClock : public Clock {
 public:
  ClockReading Now() override { return clock_.Now(); }
  void SleepMillis(int) override {}

 private:
  SystemClock clock_;
};

class NoShell : public Shell {
 public:
  void RunInteractive(SerialPort*) override {}
};

class NoPorts : public PortProvider {
 public:
  SerialPort* PortFor(int) override { return nullptr; }
  void NameEndpoint(int, const std::string&) override {}
};

class NoWaiter : public Waiter {
 public:
  void WaitForActivity(SerialPort*) override {}
};

// What would go to the system log stays in `log`; no signal is answered.
struct QuietPlatform {
  explicit QuietPlatform(Environment& environment)
      : platform{clock, screen, console, shell, environment, ports, waiter, log, signals} {}
  UnwaitingClock clock;
  LocalScreen screen;
  HeadlessConsole console;
  NoShell shell;
  NoPorts ports;
  NoWaiter waiter;
  MemoryLog log;
  QueuedSignalEvents signals;
  Platform platform;
};

}  // namespace knowloft
