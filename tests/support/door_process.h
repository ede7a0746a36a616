// The real knowloft binary started as a BBS starts it, with the caller on
// the other end of a socket pair: the test plays the caller.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace knowloft::testing {

class CallerTerminal;

// Copies the game's built files (screens, questions, SYSOP.CFG) from
// `built` into `dir`, as a sysop installs them in a game directory.
void PutGameFiles(const std::string& built, const std::string& dir);

class DoorProcess {
 public:
  enum class Line { kSocket, kTerminal, kSocketAndConsole, kTerminalDescriptor };
  // Starts `binary` with `args` in `dir`; `env` is added to the environment.
  // On a socket the door's end is descriptor 3; on a terminal the door's
  // standard input and output are a pseudo-terminal (its controlling one),
  // left in cooked mode with echo as a BBS might leave it. With a console,
  // the caller is on the socket and the door's standard input and output
  // are the sysop's terminal, a pseudo-terminal of its own. On a terminal
  // descriptor the caller's pseudo-terminal is descriptor 3, as a BBS hands
  // over a serial line. A `door_send_buffer` above 0 shrinks the door's
  // socket buffer to about that many bytes, so a caller who stops reading
  // fills it soon.
  DoorProcess(const std::string& binary, const std::vector<std::string>& args,
              const std::string& dir, const std::map<std::string, std::string>& env,
              Line line = Line::kSocket, int door_send_buffer = 0);
  ~DoorProcess();

  // Waits until `text` arrives after what earlier waits consumed; false on
  // time-out or end of the connection.
  bool WaitFor(const std::string& text, int seconds = 20);
  void Send(const std::string& bytes);
  // From now on everything received is fed to `terminal`, and what it
  // answers (cursor position reports) is sent back at once, as the caller's
  // own terminal would. `terminal` must outlive the process.
  void AnswerAs(CallerTerminal& terminal) { terminal_ = &terminal; }
  // Closes the caller's end (a hang-up).
  void HangUp();
  // Sends `signal_number` to the door.
  void Signal(int signal_number);
  // On a terminal line: true while it is in line mode with echo (as the BBS
  // left it, or given back by the door).
  bool LineIsCooked() const;
  // The sysop's terminal (kSocketAndConsole): everything the door drew on
  // it, and closing it as a closed terminal window does.
  const std::string& console_output() const { return console_received_; }
  void CloseConsole();
  void ConsoleSend(const std::string& keys);
  // The door's CPU time so far, in seconds.
  double CpuSeconds() const;
  // Waits for the door to end; the exit code, or -1 when it did not end in
  // time (it is then killed) or died from a signal.
  int Wait(int seconds = 30);
  const std::string& received() const { return received_; }
  // Bytes the door sent that the caller has not read yet.
  int Unread() const;

 private:
  bool ReadSome(int timeout_ms);
  void Answer(const char* bytes, size_t size);
  pid_t pid_ = -1;
  int fd_ = -1;
  int console_fd_ = -1;
  std::string received_;
  std::string console_received_;
  size_t consumed_ = 0;
  CallerTerminal* terminal_ = nullptr;
  size_t answered_ = 0;
};

// The caller's way from the start to the menu: answers the ANSI probe, says
// yes to ANSI and passes the title. False at the first step that did not
// come.
bool PlayToTheMenu(DoorProcess& caller);

}  // namespace knowloft::testing
