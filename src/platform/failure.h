// The two ways the program stops early: a run-time failure that the error
// trap reports, and the end of the program itself. Only main catches
// ProgramEnd; the game's trap catches RunTimeFailure and hands it on.
#pragma once

#include <exception>
#include <string>

namespace knowloft {

// Error codes of the error trap's table (the old BASIC run-time numbers).
enum ErrorCode : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kDeviceTimeout = 24,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// An expected run-time failure: the error code and the number that tells
// where it happened (0 when the place carries none).
class RunTimeFailure : public std::exception {
 public:
  RunTimeFailure(int code, int location, std::string detail = {});
  int code() const { return code_; }
  int location() const { return location_; }
  const char* what() const noexcept override { return detail_.c_str(); }

 private:
  int code_;
  int location_;
  std::string detail_;
};

// The process exit codes. A call that ran ends 0 whatever way it ended (BBS
// batch files rely on it); a start the door refused and a run-time failure
// caught by the error trap are told apart from it.
enum ExitCode : int {
  kExitCallRan = 0,
  kExitStartRefused = 1,
  kExitErrorTrap = 2,
};

// Carries the process exit code up to main, the only catcher. Thrown only
// by EndProgram.
struct ProgramEnd {
  int exit_code = kExitCallRan;
};

// The program's one way out once a call is under way: ExitDoor, ErrorTrap
// and RefuseStart end here, main turns it into the exit code.
[[noreturn]] void EndProgram(ExitCode code);

// A start the door will not go on with (no configuration, a drop file it
// cannot use, a port that does not answer, a game file missing). Thrown
// where it is found, by code that draws nothing; start-up shows, logs and
// ends it in one place (RefuseStart).
struct StartRefusal {
  std::string message;  // the short text the sysop's screen shows
  std::string reason;   // for the logs: what failed, with every file's full path
  std::string file;     // the file concerned, as configured (empty when none)
  int code = 0;         // the error trap's code when one applies
  int location = 0;     // the location number when one applies
  // False when the caller's endpoint is itself what is wrong (a handle that
  // is not the caller's): nothing may be written to it.
  bool caller_reachable = true;
};

[[noreturn]] void ThrowFailure(int code, int location = 0, std::string detail = {});

// The one place where errno becomes an error-trap code.
int ErrorCodeFromErrno(int err);

// Throws the failure for errno `err` about `what`.
[[noreturn]] void ThrowErrno(int err, const std::string& what, int location = 0);

}  // namespace knowloft
