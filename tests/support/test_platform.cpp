/*
 * Stands in for the caller's line, the passing of time and the game directory, so a door runs in a
 * test without a modem or real delays. Bytes the door sends collect in `sent` and may queue
 * scripted replies in `incoming`, which the read calls then take as they fall due. The waiter
 * moves the shared simulated clock on, and that is what makes later entries due.
 */
#include "support/test_platform.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace knowloft::testing {

bool MemoryLink::Open(int flow_control) {
  ++opens;
  last_flow = flow_control;
  if (refuse_open) return false;
  is_open = true;
  return true;
}

// Drops entries up to the first one not yet due; later typing survives the purge.
void MemoryLink::PurgeInput() {
  ++purges;
  while (incoming.Ready()) incoming.Take();
}

bool MemoryLink::CharReady() { return carrier && incoming.Ready(); }

uint8_t MemoryLink::ReadChar() {
  if (!carrier) return 0;
  auto byte = incoming.Take();
  return byte ? static_cast<uint8_t>((*byte)[0]) : 0;
}

bool MemoryLink::CarrierLost() {
  // Entries not yet due still count as undrained, so the carrier holds until the whole script is
  // taken.
  if (hang_up_when_drained && incoming.empty()) carrier = false;
  return !carrier;
}

void MemoryLink::Send(std::string_view bytes) {
  ++sends;
  if (!carrier) return;
  // An hour is far beyond any limit of the door's: it must have given up.
  constexpr int kLongestWait = 3600;
  // `takes_nothing` is read again each simulated second, so `while_stalled` can clear it and the
  // bytes still go out; `begins` is true on the first pass only.
  for (bool begins = true; takes_nothing && stalled_seconds < kLongestWait; begins = false) {
    if (!SendStalled(begins)) return;
    clock_.SleepMillis(1000);
    ++stalled_seconds;
    if (while_stalled) while_stalled(stalled_seconds);
  }
  if (takes_nothing) return;
  sent.append(bytes);
  if (!answer_to_cursor_request.empty() && bytes.find("\x1b[6n") != std::string_view::npos)
    incoming.Add(answer_to_cursor_request);
  if (terminal_answers) {
    std::string answer = terminal_answers(bytes);
    if (!answer.empty()) incoming.Add(answer);
  }
}

void SimulatedWaiter::WaitForActivity(SerialPort* port) {
  ++waits;
  if (console_.keys.Ready()) return;
  if (port == &link_ && link_.incoming.Ready()) return;
  clock_.Advance(MillisToNextSecond(clock_.Now()));
}

void SimulatedWaiter::WaitForCaller(SerialPort* port, int max_ms) {
  ++waits;
  constexpr int kStepMs = 10;
  for (int waited = 0; waited < max_ms; waited += kStepMs) {
    if (port == &link_ && link_.incoming.Ready()) return;
    // The last step is cut short to keep to the limit: 25 ms passes as 10, 10 and 5.
    clock_.Advance(std::min(kStepMs, max_ms - waited));
  }
}

TestPlatform::TestPlatform(ClockReading start)
    : clock(start),
      console(clock),
      link(clock),
      ports(link),
      shell(clock),
      waiter(clock, console, link),
      platform{clock, screen, console, shell, env, ports, waiter, log, signals} {}

TempGameDir::TempGameDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "knowloft-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TempGameDir::~TempGameDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempGameDir::Put(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as empty; `Has` tells the two apart.
std::string TempGameDir::Get(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempGameDir::Has(const std::string& name) const {
  return std::filesystem::exists(path_ + "/" + name);
}

}  // namespace knowloft::testing
