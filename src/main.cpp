// Builds the real platform, runs the game, and turns the program's end into
// the exit code the BBS's batch file sees.
#include <cstdio>
#include <optional>
#include <string>

#include "core/door.h"
#include "game/game_state.h"
#include "game/knowloft.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/inherited_handles.h"
#include "platform/local_screen.h"
#include "platform/poll_waiter.h"
#include "platform/shell.h"
#include "platform/signal_events.h"
#include "platform/system_log.h"
#include "platform/watched_console.h"
#include "serial/endpoint_ports.h"

namespace {

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
  return tail;
}

// With the caller on the door's own stdio, the terminal is the caller's and
// the sysop's screen must not be drawn on it.
bool CallerOnStdio(const knowloft::Environment& env) {
  for (int n = 1; n <= 15; ++n)
    if (env.GetOr("KNOWLOFT_COM" + std::to_string(n)) == "stdio") return true;
  return false;
}

constexpr const char* kUsage =
    "Usage: knowloft CONFIG [/FD]    a call the BBS hands over: CONFIG is the door\n"
    "                                configuration file, /FD a FOSSIL-style driver\n"
    "       knowloft LOCAL           a game at the console\n"
    "       knowloft --help | --version\n"
    "Exit codes: 0 a call that ran, 1 a refused start, 2 an error-trap end.\n"
    "Why a start was refused: the system log and KNLFTERR.LOG in the game directory.\n";

// The two options that are no call at all; answered before anything is
// opened, so that a sysop's question never writes a log or a file.
std::optional<int> AnsweredOption(int argc, char** argv) {
  if (argc != 2) return std::nullopt;
  const std::string option = argv[1];
  if (option == "--help" || option == "-h") {
    std::fputs(kUsage, stdout);
    return knowloft::kExitCallRan;
  }
  if (option == "--version") {
    std::printf("knowloft %s\n", knowloft::kVersionText);
    return knowloft::kExitCallRan;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace knowloft;
  if (std::optional<int> answered = AnsweredOption(argc, argv)) return *answered;
  // Before the door opens a descriptor of its own.
  const InheritedHandles inherited = InheritedHandles::AtStart();
  ProcessEnvironment env;
  SystemClock clock;
  LocalScreen screen;
  // Made before the console, so gone after it: what waited for standard
  // error is printed once the terminal is given back.
  SyslogLog log;
  std::unique_ptr<Console> console =
      std::make_unique<WatchedConsole>(MakeTerminalConsole(CallerOnStdio(env)), log);
  log.UseStderr(SyslogLog::StderrFor(CallerOnStdio(env), !console->headless()));
  SystemShell shell(*console);
  EndpointPorts ports(env, &inherited);
  std::optional<ProcessSignalEvents> signals;
  try {
    signals.emplace();
  } catch (const RunTimeFailure& failure) {
    // Nothing of the call is read yet: the BBS's files stay as they are.
    log.Write(SystemLog::Level::kError, std::string("the door cannot start: ") + failure.what());
    return kExitStartRefused;
  }
  PollWaiter waiter(clock, *console, *signals);
  Platform platform{clock, screen, *console, shell, env, ports, waiter, log, *signals};
  Door door(platform);
  door.state.CommandTail = CommandTail(argc, argv);
  try {
    RunKnowloft(door);
  } catch (const ProgramEnd& end) {
    console->Present(screen);
    return end.exit_code;
  }
}
