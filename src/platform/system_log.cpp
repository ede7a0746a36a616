/*
 * Passes each message to syslog and then, by the mode in to_stderr_, prints it to standard error
 * at once, holds it for the destructor, or leaves it out. StderrFor only works out a mode;
 * UseStderr or CallerTakesTerminal puts one into force.
 */
#include "platform/system_log.h"

#include <syslog.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace knowloft {

SyslogLog::SyslogLog() { ::openlog("knowloft", LOG_PID, LOG_USER); }

SyslogLog::Stderr SyslogLog::StderrFor(bool caller_on_stdio, bool console_drawn) {
  if (caller_on_stdio && ::isatty(STDERR_FILENO)) return Stderr::kNever;
  if (console_drawn && ::isatty(STDERR_FILENO)) return Stderr::kAtExit;
  return Stderr::kNow;
}

SyslogLog::~SyslogLog() {
  for (const std::string& line : held_) std::fprintf(stderr, "%s\n", line.c_str());
  ::closelog();
}

void SyslogLog::CallerTakesTerminal() {
  // Standard error redirected to a file keeps its mode and its held lines.
  if (StderrFor(true, false) != Stderr::kNever) return;
  to_stderr_ = Stderr::kNever;
  held_.clear();  // in the system log already; the caller must not get them
}

void SyslogLog::Write(Level level, std::string_view message) {
  int priority = level == Level::kError     ? LOG_ERR
                 : level == Level::kWarning ? LOG_WARNING
                                            : LOG_NOTICE;
  // The %s below needs a closing NUL, which a string_view does not promise.
  std::string text(message);
  ::syslog(priority, "%s", text.c_str());
  if (to_stderr_ == Stderr::kNever) return;
  std::string line = "knowloft: " + text;
  if (to_stderr_ == Stderr::kAtExit)
    held_.push_back(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace knowloft
