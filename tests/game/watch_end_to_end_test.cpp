// A headless door watched as a sysop watches it: the real binary with the
// caller on a socket and no console, knowloft-watch on a terminal of its
// own. The test plays the caller and reads both screens.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/utf8_text.h"
#include "support/caller_game_dir.h"
#include "support/caller_terminal.h"
#include "support/door_process.h"
#include "support/test_platform.h"
#include "support/watcher_process.h"

namespace knowloft {
namespace {

using testing::CallerTerminal;
using testing::DoorProcess;
using testing::TempGameDir;
using testing::WatcherProcess;

const std::string kUp = "\x1b[A";
const std::string kF5 = "\x1b[15~";
const std::string kF10 = "\x1b[21~";
const std::string kDetach = "\x1d";
// Waited for to read what the door sends for a second.
const std::string kNothingSent = "\x01 nothing the door sends";

class WatchEndToEndTest : public ::testing::Test {
 protected:
  WatchEndToEndTest() { testing::PutCallersGameDir(dir); }

  std::string RunDir() const { return dir.path() + "/run"; }

  std::unique_ptr<DoorProcess> StartDoor(const std::string& config = "door.cfg",
                                         DoorProcess::Line line = DoorProcess::Line::kSocket,
                                         std::map<std::string, std::string> env = {}) {
    env.insert({{"KNOWLOFT_COM1", "fd:3"}, {"TERM", "xterm"}, {"KNOWLOFT_RUNTIME_DIR", RunDir()}});
    return std::make_unique<DoorProcess>(KNOWLOFT_BINARY, std::vector<std::string>{config},
                                         dir.path(), env, line);
  }

  // The caller at the first question of the sports category, read through
  // `terminal`.
  std::unique_ptr<DoorProcess> CallerAtFirstQuestion(CallerTerminal& terminal,
                                                     std::map<std::string, std::string> env = {}) {
    auto caller = StartDoor("door.cfg", DoorProcess::Line::kSocket, std::move(env));
    EXPECT_TRUE(PlayToTheMenu(*caller));
    caller->AnswerAs(terminal);
    caller->Send("1\r");
    EXPECT_TRUE(caller->WaitFor("YOUR ANSWER"));
    return caller;
  }

  std::unique_ptr<WatcherProcess> Watch(const std::string& node = "2", bool as_nobody = false) {
    return std::make_unique<WatcherProcess>(
        KNOWLOFT_WATCH_TOOL, std::vector<std::string>{"--dir", RunDir(), node}, as_nobody);
  }

  std::vector<std::string> WrittenDoorSys() { return ReadTextLines(dir.path() + "/DOOR.SYS"); }

  TempGameDir dir;
};

// The watcher's terminal shows code page 437 as Unicode; the caller's
// terminal (no code page of its own) keeps the low seven bits of each code.
std::string AsCallerSees(const std::string& utf8) {
  size_t at = 0;
  std::optional<char32_t> ch = NextUtf8Char(utf8, at);
  std::optional<uint8_t> code = ch ? UnicodeToCp437(*ch) : std::nullopt;
  return std::string(1, code ? static_cast<char>(*code & 0x7f) : '?');
}

// The first cell of rows 1-23 where the two screens differ, or "".
std::string FirstDifference(const CallerTerminal& caller, const CallerTerminal& watcher) {
  for (int row = 1; row <= 23; ++row)
    for (int col = 1; col <= 80; ++col) {
      std::string theirs = caller.Text(row, col, 1), ours = AsCallerSees(watcher.Text(row, col, 1));
      bool blank = theirs == " " && ours == " ";
      if (theirs != ours ||
          (!blank && (caller.Foreground(row, col) != watcher.Foreground(row, col) ||
                      caller.Background(row, col) != watcher.Background(row, col))))
        return "row " + std::to_string(row) + " col " + std::to_string(col) + ": caller '" +
               theirs + "' fg " + std::to_string(caller.Foreground(row, col)) + ", watcher '" +
               ours + "' fg " + std::to_string(watcher.Foreground(row, col));
    }
  return "";
}

// Reads both sides until their screens agree (each draws in its own time);
// the first difference left, or "".
std::string DifferenceOnceDrawn(DoorProcess& caller, const CallerTerminal& terminal,
                                WatcherProcess& watcher) {
  for (int i = 0; i < 20 && !FirstDifference(terminal, watcher.screen()).empty(); ++i) {
    caller.WaitFor(kNothingSent, 1);
    watcher.Pump(100);
  }
  return FirstDifference(terminal, watcher.screen());
}

bool RowHas(const CallerTerminal& screen, int row, const std::string& text) {
  return screen.Row(row).find(text) != std::string::npos;
}

bool ScreenHas(const CallerTerminal& screen, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (RowHas(screen, row, text)) return true;
  return false;
}

// Typed text is echoed a character at a time, each in its colours: the
// caller's terminal shows it whole.
bool CallerShows(DoorProcess& caller, const CallerTerminal& terminal, const std::string& text) {
  for (int second = 0; second < 20; ++second) {
    if (ScreenHas(terminal, text)) return true;
    caller.WaitFor(kNothingSent, 1);
  }
  return ScreenHas(terminal, text);
}

TEST_F(WatchEndToEndTest, WatcherAttachedMidQuestionSeesTheCallersScreenAndGivesTime) {
  CallerTerminal terminal;
  auto caller = CallerAtFirstQuestion(terminal);
  auto watcher = Watch();
  ASSERT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 21, "YOUR ANSWER"); }));
  EXPECT_EQ(DifferenceOnceDrawn(*caller, terminal, *watcher), "");
  // The status rows may come a moment after the caller's screen.
  EXPECT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 24, "JOHN DOE"); }))
      << watcher->screen().Row(24);
  EXPECT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 25, "^]=Detach"); }))
      << watcher->screen().Row(25);

  // The sysop's list names the caller, the board and the category played.
  WatcherProcess list(KNOWLOFT_WATCH_TOOL, {"--dir", RunDir(), "--list"});
  EXPECT_EQ(list.Wait(), 0);
  EXPECT_TRUE(
      std::regex_search(list.output(), std::regex("\n2 +JOHN DOE +Test BBS +SPORTS +4[45] +0:0")))
      << list.output();

  // The caller types; the watcher's screen follows.
  caller->Send("A");
  ASSERT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 21, "=====> A"); }));
  EXPECT_EQ(DifferenceOnceDrawn(*caller, terminal, *watcher), "");

  // Two presses of the add-time key: ten minutes more, written back.
  watcher->Send(kUp);
  watcher->Pump(300);
  watcher->Send(kUp);
  ASSERT_TRUE(watcher->PumpUntil([&] {
    return RowHas(watcher->screen(), 25, " 55 ") || RowHas(watcher->screen(), 25, " 54 ");
  })) << watcher->screen().Row(25);

  // The shell is not opened to watchers here: the watcher reads why.
  watcher->Send(kF5);
  ASSERT_TRUE(watcher->PumpUntil([&] {
    return RowHas(watcher->screen(), 25, "F5 (shell) is not open to watchers");
  })) << watcher->screen().Row(25);
  caller->HangUp();
  EXPECT_EQ(caller->Wait(), 0);
  std::vector<std::string> lines = WrittenDoorSys();
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_TRUE(lines[18] == "55" || lines[18] == "54") << lines[18];
  EXPECT_EQ(watcher->Wait(), 0) << "the watcher ends with the call";
  EXPECT_FALSE(std::filesystem::exists(RunDir() + "/node2.sock"));
}

TEST_F(WatchEndToEndTest, ChatFromAWatcherIsSeenOnBothSidesAndDetachingLeavesTheCallPlaying) {
  CallerTerminal terminal;
  auto caller = CallerAtFirstQuestion(terminal);
  auto watcher = Watch();
  ASSERT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 21, "YOUR ANSWER"); }));

  watcher->Send(kF10);
  ASSERT_TRUE(caller->WaitFor("Sysop CHAT active"));
  watcher->Send("hello caller\r");
  ASSERT_TRUE(CallerShows(*caller, terminal, "hello caller"));
  caller->Send("hi sysop\r");
  ASSERT_TRUE(watcher->PumpUntil([&] { return ScreenHas(watcher->screen(), "hi sysop"); }));
  watcher->Send("\x1b");
  ASSERT_TRUE(caller->WaitFor("Sysop CHAT ended"));
  caller->Send("\r");  // the press-enter after the chat
  ASSERT_TRUE(CallerShows(*caller, terminal, "YOUR ANSWER"));

  watcher->Send(kDetach);
  EXPECT_EQ(watcher->Wait(20), 0) << watcher->output().substr(watcher->output().size() - 300);
  caller->Send("A\r");
  ASSERT_TRUE(caller->WaitFor("YOUR ANSWER"));
  caller->Send("Q\r");
  ASSERT_TRUE(caller->WaitFor("H = HELP"));
  caller->Send("E\r");
  ASSERT_TRUE(caller->WaitFor("Top Ten List?", 30));
  caller->Send("n");
  ASSERT_TRUE(caller->WaitFor("reloads."));
  EXPECT_EQ(caller->Wait(), 0);
}

// The minutes left, as the time row shows them.
int MinutesLeftShown(const CallerTerminal& screen) {
  return std::atoi(screen.Text(25, 71, 3).c_str());
}

// Two sysops on one node: both see the call, the first one's keys act, and
// the second takes the keyboard over when the first detaches.
TEST_F(WatchEndToEndTest, SecondWatcherViewsUntilTheTypistDetachesThenTypes) {
  CallerTerminal terminal;
  auto caller = CallerAtFirstQuestion(terminal);
  auto typist = Watch();
  ASSERT_TRUE(typist->PumpUntil([&] { return RowHas(typist->screen(), 25, "^]=Detach"); }));
  auto viewer = Watch();
  ASSERT_TRUE(viewer->PumpUntil([&] { return RowHas(viewer->screen(), 25, "^] Viewer"); }))
      << viewer->screen().Row(25);
  EXPECT_EQ(DifferenceOnceDrawn(*caller, terminal, *viewer), "");
  EXPECT_EQ(DifferenceOnceDrawn(*caller, terminal, *typist), "");
  const int at_start = MinutesLeftShown(viewer->screen());
  ASSERT_TRUE(at_start == 45 || at_start == 44) << viewer->screen().Row(25);

  // A minute may pass meanwhile: the figures are read within one.
  viewer->Send(kUp);
  viewer->Pump(500);
  EXPECT_LE(MinutesLeftShown(viewer->screen()), at_start) << "the viewer's key did nothing";
  typist->Send(kUp);
  ASSERT_TRUE(
      viewer->PumpUntil([&] { return MinutesLeftShown(viewer->screen()) >= at_start + 4; }));
  EXPECT_LE(MinutesLeftShown(viewer->screen()), at_start + 5);

  typist->Send(kDetach);
  EXPECT_EQ(typist->Wait(20), 0);
  ASSERT_TRUE(viewer->PumpUntil([&] { return RowHas(viewer->screen(), 25, "^]=Detach"); }))
      << viewer->screen().Row(25);
  viewer->Send(kUp);
  ASSERT_TRUE(viewer->PumpUntil([&] {
    return MinutesLeftShown(viewer->screen()) >= at_start + 10;
  })) << viewer->screen().Row(25);

  caller->Send("A\r");
  ASSERT_TRUE(caller->WaitFor("YOUR ANSWER"));
  ASSERT_TRUE(viewer->PumpUntil([&] { return RowHas(viewer->screen(), 21, "YOUR ANSWER"); }));
  EXPECT_EQ(DifferenceOnceDrawn(*caller, terminal, *viewer), "");
  caller->HangUp();
  EXPECT_EQ(caller->Wait(), 0);
  std::vector<std::string> lines = WrittenDoorSys();
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_TRUE(lines[18] == "55" || lines[18] == "54") << lines[18];
  EXPECT_EQ(viewer->Wait(), 0);
}

// Killed mid-draw, or another user's: the call goes on as if nobody came.
TEST_F(WatchEndToEndTest, KilledWatcherAndAnotherUsersWatcherLeaveTheCallUnharmed) {
  CallerTerminal terminal;
  auto caller = CallerAtFirstQuestion(terminal);
  auto killed = Watch();
  killed->Pump(200);
  caller->Send("A\r");  // a new screen on its way to the watcher
  killed->Kill(SIGKILL);
  EXPECT_EQ(killed->Wait(), 128 + SIGKILL);
  ASSERT_TRUE(caller->WaitFor("YOUR ANSWER"));

  // Stopped with SIGTERM, a watcher gives its terminal back first (leaves
  // the alternate screen ncurses drew on).
  auto stopped = Watch();
  ASSERT_TRUE(stopped->PumpUntil([&] { return RowHas(stopped->screen(), 21, "YOUR ANSWER"); }));
  stopped->Kill(SIGTERM);
  EXPECT_EQ(stopped->Wait(), 0);
  EXPECT_NE(stopped->output().find("\x1b[?1049l"), std::string::npos);

  auto stranger = Watch("2", true);
  EXPECT_EQ(stranger->Wait(), 1);
  EXPECT_NE(stranger->output().find("only the door's user and group may watch"), std::string::npos)
      << stranger->output();

  auto watcher = Watch();
  ASSERT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 21, "YOUR ANSWER"); }));
  EXPECT_EQ(DifferenceOnceDrawn(*caller, terminal, *watcher), "");
  caller->Send("Q\r");
  ASSERT_TRUE(caller->WaitFor("H = HELP"));
  caller->HangUp();
  EXPECT_EQ(caller->Wait(), 0);
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
}

// A door whose sysop terminal closes during the call becomes watchable then,
// and not before.
TEST_F(WatchEndToEndTest, ConsoleLostDuringTheCallOffersTheNodeToWatchers) {
  CallerTerminal terminal;
  auto caller = StartDoor("door.cfg", DoorProcess::Line::kSocketAndConsole);
  ASSERT_TRUE(PlayToTheMenu(*caller));
  caller->AnswerAs(terminal);
  caller->Send("1\r");
  ASSERT_TRUE(caller->WaitFor("YOUR ANSWER"));
  EXPECT_FALSE(std::filesystem::exists(RunDir() + "/node2.sock"));
  caller->CloseConsole();
  caller->Send("R\r");  // a redraw: the door passes its wait and finds the terminal gone
  ASSERT_TRUE(CallerShows(*caller, terminal, "YOUR ANSWER"));
  // The redraw reaches the caller before the door's next wait finds the
  // terminal gone and opens the socket.
  for (int i = 0; i < 200 && !std::filesystem::exists(RunDir() + "/node2.sock"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto watcher = Watch();
  ASSERT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 21, "YOUR ANSWER"); }))
      << watcher->output();
  EXPECT_EQ(DifferenceOnceDrawn(*caller, terminal, *watcher), "");
  caller->HangUp();
  EXPECT_EQ(caller->Wait(), 0);
}

// The sysop has opened the shell to watchers.
const std::map<std::string, std::string> kShellOpen = {{"KNOWLOFT_WATCH_SHELL", "yes"},
                                                       {"SHELL", "/bin/sh"}};

bool ProcessGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

TEST_F(WatchEndToEndTest, WatcherGetsTheShellOnATerminalOfItsOwnAndTheCallGoesOnAfterIt) {
  CallerTerminal terminal;
  auto caller = CallerAtFirstQuestion(terminal, kShellOpen);
  auto watcher = Watch();
  ASSERT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 21, "YOUR ANSWER"); }));
  caller->Send("B");
  ASSERT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 21, "=====> B"); }));

  watcher->Send(kF5);
  ASSERT_TRUE(caller->WaitFor("Sysop has exited to DOS ..."));
  // Only the shell can have worked the sum out: the typed line shows the
  // sum unworked.
  watcher->Send("tty; echo hi$((6*7)); exit\r");
  ASSERT_TRUE(watcher->PumpUntil([&] {
    return watcher->output().find("hi42") != std::string::npos;
  })) << watcher->output().substr(watcher->output().size() - 300);
  EXPECT_NE(watcher->output().find("/dev/pts/"), std::string::npos) << "a terminal of its own";
  ASSERT_TRUE(caller->WaitFor("I'm back. Thanks for waiting!"));
  ASSERT_TRUE(watcher->PumpUntil([&] { return ScreenHas(watcher->screen(), "I'm back."); }));
  EXPECT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 25, "^]=Detach"); }))
      << watcher->screen().Row(25);

  caller->Send("\r");  // the press-enter after the shell
  ASSERT_TRUE(CallerShows(*caller, terminal, "YOUR ANSWER")) << terminal.Row(3) << terminal.Row(23);
  ASSERT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 21, "=====> B"); }))
      << "the half-typed answer is back: " << watcher->screen().Row(21) << "|" << terminal.Row(21);
  EXPECT_EQ(DifferenceOnceDrawn(*caller, terminal, *watcher), "");
  caller->Send("\r");
  ASSERT_TRUE(caller->WaitFor("YOUR ANSWER"));
  caller->HangUp();
  EXPECT_EQ(caller->Wait(), 0);
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
}

// Whoever goes first, the shell goes with them and is waited for.
TEST_F(WatchEndToEndTest, ShellIsHungUpWhenItsWatcherVanishesOrTheCallerHangsUp) {
  CallerTerminal terminal;
  auto caller = CallerAtFirstQuestion(terminal, kShellOpen);
  auto ShellPid = [&](WatcherProcess& watcher, const std::string& name) -> pid_t {
    watcher.Send(kF5);
    EXPECT_TRUE(caller->WaitFor("Sysop has exited to DOS ..."));
    std::string file = dir.path() + "/" + name;
    watcher.Send("echo $$ > " + file + ".tmp && mv " + file + ".tmp " + file + "\r");
    EXPECT_TRUE(watcher.PumpUntil([&] { return std::filesystem::exists(file); }));
    return static_cast<pid_t>(std::atoi(ReadTextLines(file).at(0).c_str()));
  };

  auto vanishing = Watch();
  ASSERT_TRUE(vanishing->PumpUntil([&] { return RowHas(vanishing->screen(), 21, "YOUR ANSWER"); }));
  pid_t first = ShellPid(*vanishing, "first.pid");
  ASSERT_GT(first, 0);
  vanishing->Kill(SIGKILL);
  EXPECT_EQ(vanishing->Wait(), 128 + SIGKILL);
  ASSERT_TRUE(caller->WaitFor("I'm back. Thanks for waiting!"));
  EXPECT_TRUE(ProcessGone(first));
  caller->Send("\r");
  ASSERT_TRUE(CallerShows(*caller, terminal, "YOUR ANSWER"));

  auto watcher = Watch();
  ASSERT_TRUE(watcher->PumpUntil([&] { return RowHas(watcher->screen(), 21, "YOUR ANSWER"); }));
  pid_t second = ShellPid(*watcher, "second.pid");
  ASSERT_GT(second, 0);
  caller->HangUp();
  EXPECT_EQ(caller->Wait(), 0);
  EXPECT_TRUE(ProcessGone(second));
  EXPECT_EQ(WrittenDoorSys().size(), 52u);
  EXPECT_EQ(watcher->Wait(), 0) << "the watcher ends with the call";
}

TEST_F(WatchEndToEndTest, ListShowsTheLivingNodesAndCleansUpAfterKilledOnes) {
  constexpr int kNodes = 50;
  std::vector<std::unique_ptr<DoorProcess>> doors;
  for (int node = 1; node <= kNodes; ++node) {
    std::string name = "n" + std::to_string(node);
    std::filesystem::create_directory(dir.path() + "/" + name);
    dir.Put(name + "/DOOR.SYS", JoinCrLf(testing::Com1DoorSysLines(node)));
    dir.Put(name + ".cfg", dir.path() + "/" + name + "/DOOR.SYS\r\nTest BBS\r\nSam\r\nSysop\r\n");
    doors.push_back(StartDoor(name + ".cfg"));
  }
  // Each at its first prompt, where a door takes keys.
  for (auto& door : doors) {
    ASSERT_TRUE(door->WaitFor("\x1b[6n"));
    door->Send("\x1b[12;40R");
    ASSERT_TRUE(door->WaitFor("Your choice please"));
  }
  for (int killed : {7, 31}) {
    doors[killed - 1]->Signal(SIGKILL);
    doors[killed - 1]->Wait();
  }
  WatcherProcess list(KNOWLOFT_WATCH_TOOL, {"--dir", RunDir(), "--list"});
  EXPECT_EQ(list.Wait(20), 0);
  int listed = 0;
  for (int node = 1; node <= kNodes; ++node) {
    bool shown =
        list.output().find("\n" + std::to_string(node) + std::string(node < 10 ? 5 : 4, ' ') +
                           "JOHN DOE") != std::string::npos;
    bool killed = node == 7 || node == 31;
    EXPECT_EQ(shown, !killed) << node << "\n" << list.output();
    listed += shown;
  }
  EXPECT_EQ(listed, kNodes - 2);
  EXPECT_FALSE(std::filesystem::exists(RunDir() + "/node7.sock"));
  EXPECT_FALSE(std::filesystem::exists(RunDir() + "/node31.sock"));
  EXPECT_TRUE(std::filesystem::exists(RunDir() + "/node8.sock"));
}

}  // namespace
}  // namespace knowloft
