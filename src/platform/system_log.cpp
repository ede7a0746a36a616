#include "platform/system_log.h"

#include <syslog.h>

#include <string>

namespace knowloft {

SyslogLog::SyslogLog() { ::openlog("knowloft", LOG_PID, LOG_USER); }

SyslogLog::~SyslogLog() { ::closelog(); }

void SyslogLog::Write(Level level, std::string_view message) {
  int priority = level == Level::kError     ? LOG_ERR
                 : level == Level::kWarning ? LOG_WARNING
                                            : LOG_NOTICE;
  std::string text(message);
  ::syslog(priority, "%s", text.c_str());
}

}  // namespace knowloft
