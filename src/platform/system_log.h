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
};

// syslog(3) under the name "knowloft", with the process id.
class SyslogLog : public SystemLog {
 public:
  SyslogLog();
  ~SyslogLog() override;
  void Write(Level level, std::string_view message) override;
};

// Keeps the messages, for tests.
class MemoryLog : public SystemLog {
 public:
  void Write(Level level, std::string_view message) override {
    entries.push_back({level, std::string(message)});
  }
  struct Entry {
    Level level;
    std::string message;
  };
  std::vector<Entry> entries;
};

}  // namespace knowloft
