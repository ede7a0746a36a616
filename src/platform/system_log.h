// Where a Linux sysop looks for what went wrong: the system log. The door
// writes there every end that is not a normal goodbye and every notice the
// local screen alone could not make sure the sysop saw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace knowloft {

class SystemLog {
 public:
  enum class Level { kNotice, kWarning, kError };
  virtual ~SystemLog() = default;
  virtual void Write(Level level, std::string_view message) = 0;
  // The drop file put the caller on the door's own standard input and
  // output: a log that writes to a terminal there writes no more to it.
  virtual void CallerTakesTerminal() {}
};

// syslog(3) under the name "knowloft", with the process id, and standard
// error as the sysop's terminal allows: not at all when it is the caller's
// line, after the console has given the terminal back when the console is
// drawn there (a line written meanwhile would garble the sysop's screen),
// and at once otherwise.
class SyslogLog : public SystemLog {
 public:
  enum class Stderr { kNow, kAtExit, kNever };
  SyslogLog();
  void UseStderr(Stderr to_stderr) { to_stderr_ = to_stderr; }
  // How standard error may be used, from where the caller and the console are.
  static Stderr StderrFor(bool caller_on_stdio, bool console_drawn);
  ~SyslogLog() override;  // prints what waited for the exit
  void Write(Level level, std::string_view message) override;
  // Standard error then is as for a caller on stdio from the start.
  void CallerTakesTerminal() override;

 private:
  Stderr to_stderr_ = Stderr::kNow;
  std::vector<std::string> held_;
};

// Keeps the messages, for tests.
class MemoryLog : public SystemLog {
 public:
  void Write(Level level, std::string_view message) override {
    entries.push_back({level, std::string(message)});
  }
  void CallerTakesTerminal() override { caller_took_terminal = true; }
  struct Entry {
    Level level;
    std::string message;
  };
  std::vector<Entry> entries;
  bool caller_took_terminal = false;
};

}  // namespace knowloft
