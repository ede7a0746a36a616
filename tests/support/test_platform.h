// Test doubles of the whole platform: a simulated clock, a scripted sysop
// keyboard, an in-memory caller link that records everything the caller was
// sent, a recording shell, and a waiter that moves the clock instead of
// sleeping. TempGameDir runs a test inside a fresh game directory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "support/scripted_input.h"

namespace knowloft::testing {

class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(Clock& clock) : keys(clock) {}
  void Present(const LocalScreen&) override { ++presents; }
  std::string ReadKey() override {
    std::optional<std::string> key = keys.Take();
    if (key) delivered = true;
    if (!key && delivered && keys.empty() && on_idle) {
      auto hook = std::move(on_idle);
      on_idle = nullptr;
      hook();
    }
    return key.value_or("");
  }
  int KeyFd() const override { return -1; }
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  void TerminalGone() override { gone = true; }
  bool headless() const override { return gone; }
  bool gone = false;
  void GiveTerminalToCaller() override { given_to_caller = true; }

  ScriptedInput keys;
  // Called once, the first time the door looks for a key after the script
  // has been used up: the moment to look at a screen mid-call.
  std::function<void()> on_idle;
  bool delivered = false;
  bool given_to_caller = false;
  int presents = 0, suspends = 0, resumes = 0;
};

// The caller's end of the link.
class MemoryLink : public SerialPort {
 public:
  explicit MemoryLink(Clock& clock) : incoming(clock), clock_(clock) {}
  bool Open(int flow_control) override;
  void Close() override {
    ++closes;
    is_open = false;
  }
  void PurgeInput() override;
  void Reset() override {
    ++resets;
    PurgeInput();
  }
  bool HangsUpWithSighup() const override { return controlling_terminal; }
  bool CharReady() override;
  uint8_t ReadChar() override;
  bool CarrierLost() override;
  void Send(std::string_view bytes) override;
  int WaitFd() const override { return -1; }

  ScriptedInput incoming;  // bytes the caller types
  std::string sent;        // everything the caller received
  bool carrier = true;
  bool hang_up_when_drained = false;  // carrier drops once `incoming` is used up
  bool refuse_open = false;
  bool is_open = false;
  bool controlling_terminal = false;  // the caller's end is the door's controlling terminal
  // The caller stops reading: a send takes nothing and waits, telling the
  // stall watch once a simulated second, as a full descriptor does.
  bool takes_nothing = false;
  int stalled_seconds = 0;                                 // how long sends have waited so far
  std::function<void(int stalled_seconds)> while_stalled;  // after each second
  int opens = 0, closes = 0, purges = 0, resets = 0, last_flow = 0, sends = 0;
  // Replies sent back when the door asks for the cursor position.
  std::string answer_to_cursor_request;
  // When set, sees every send and gives what the caller's terminal answers.
  std::function<std::string(std::string_view)> terminal_answers;

 private:
  Clock& clock_;
};

class MemoryPorts : public PortProvider {
 public:
  explicit MemoryPorts(MemoryLink& link) : link_(link) {}
  SerialPort* PortFor(int port_number) override {
    last_port = port_number;
    return available ? &link_ : nullptr;
  }
  void NameEndpoint(int port_number, const std::string& endpoint_text) override {
    named[port_number] = endpoint_text;
  }
  bool available = true;
  int last_port = 0;
  std::map<int, std::string> named;  // endpoints the drop file named, by port

 private:
  MemoryLink& link_;
};

class RecordingShell : public Shell {
 public:
  explicit RecordingShell(Clock& clock) : clock_(clock) {}
  void RunInteractive(SerialPort*) override {
    ++runs;
    clock_.SleepMillis(minutes_inside * 60000);
  }
  int runs = 0;
  int minutes_inside = 0;

 private:
  Clock& clock_;
};

class SimulatedWaiter : public Waiter {
 public:
  SimulatedWaiter(SimulatedClock& clock, ScriptedConsole& console, MemoryLink& link)
      : clock_(clock), console_(console), link_(link) {}
  void WaitForActivity(SerialPort* port) override;
  // Moves the clock on until the caller's next byte is due or `max_ms` have
  // passed.
  void WaitForCaller(SerialPort* port, int max_ms) override;
  int waits = 0;

 private:
  SimulatedClock& clock_;
  ScriptedConsole& console_;
  MemoryLink& link_;
};

struct TestPlatform {
  explicit TestPlatform(ClockReading start = {1994, 3, 15, 14, 30, 0, 0});
  SimulatedClock clock;
  LocalScreen screen;
  ScriptedConsole console;
  MemoryLink link;
  MemoryPorts ports;
  RecordingShell shell;
  MapEnvironment env;
  SimulatedWaiter waiter;
  MemoryLog log;
  QueuedSignalEvents signals;
  Platform platform;
};

// Makes a fresh directory, changes into it, and removes it afterwards.
class TempGameDir {
 public:
  TempGameDir();
  ~TempGameDir();
  const std::string& path() const { return path_; }
  // Writes a file of the game directory (bytes as given).
  void Put(const std::string& name, const std::string& bytes) const;
  std::string Get(const std::string& name) const;
  bool Has(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace knowloft::testing
