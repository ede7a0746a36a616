#include "door/ansi_detection.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "door/signal_handling.h"
#include "platform/text.h"
#include "serial/com.h"

namespace knowloft {

namespace {

// How long a terminal is given to answer: two of the door's seconds.
constexpr int kAnswerLimitMs = 2 * 18 * 10000 / 182;
// A cursor-position report is "[row;colR" after the ESC; anything longer is
// not one.
constexpr size_t kLongestReport = 16;
constexpr int64_t kMillisPerDay = 24 * 3600 * 1000LL;

// The sysop's setting for the caller's character set: "cp437", "utf8", or
// "auto" (the default: the probe finds out).
std::optional<CallerCharset> CharsetSetting(Door& door) {
  std::string setting = ToLower(Trim(door.platform.env.GetOr("KNOWLOFT_CHARSET")));
  if (setting == "cp437") return CallerCharset::kCp437;
  if (setting == "utf8" || setting == "utf-8") return CallerCharset::kUtf8;
  return std::nullopt;
}

// The character-set probe rides on the ANSI question: at the line's start
// the door writes one character as its two UTF-8 bytes and asks where the
// cursor is. A UTF-8 terminal moved one column, any other two. The
// character is erased again, whatever the terminal.
const std::string kUtf8Probe = "\r\xc3\xa9";
const std::string kProbeErased = "\r  \r";

struct ProbeAnswer {
  bool seen = false;      // a "[" came: the terminal understood the request
  bool complete = false;  // the report ended (its "R", or as long as one can be)
  std::string report;     // what followed the "[", without the "R"
};

// Takes in what the terminal has sent so far. Bytes before the "[" are the
// caller's typing or line noise and are dropped.
void TakeArrived(Door& door, ProbeAnswer& answer) {
  while (!answer.complete && ComCharReady(door.link)) {
    char c = static_cast<char>(ComReadChar(door.link));
    if (!answer.seen)
      answer.seen = c == '[';
    else if (c == 'R')
      answer.complete = true;
    else
      answer.report += c;
    if (answer.report.size() >= kLongestReport) answer.complete = true;
  }
}

int64_t MillisOfDay(const ClockReading& r) {
  return ((r.hour * 60LL + r.minute) * 60 + r.second) * 1000 + r.millisecond;
}

// Waits for the answer to the request just sent: until it is complete, so a
// terminal that answers at once does not keep the caller waiting, or until
// the limit for a terminal that answers slowly or not at all.
ProbeAnswer AwaitAnswer(Door& door) {
  Clock& clock = door.platform.clock;
  const int64_t sent = MillisOfDay(clock.Now());
  door.platform.console.Present(door.platform.screen);
  ProbeAnswer answer;
  for (;;) {
    // A signal ends the wait; one that ends the call ends it here, before
    // the wait would find it pending again at once.
    if (door.platform.signals.Pending()) HandlePendingSignals(door);
    TakeArrived(door, answer);
    int64_t waited = (MillisOfDay(clock.Now()) - sent + kMillisPerDay) % kMillisPerDay;
    if (answer.complete || waited >= kAnswerLimitMs) return answer;
    door.platform.waiter.WaitForCaller(door.link.Port, static_cast<int>(kAnswerLimitMs - waited));
  }
}

// The column of a report "row;col"; 0 when it holds none.
int ReportedColumn(const std::string& report) {
  size_t semicolon = report.find(';');
  return semicolon == std::string::npos ? 0 : std::atoi(report.c_str() + semicolon + 1);
}

// Every drop-file reader puts the file's graphics field into ColorEnabled
// (the game turns colour on for everybody only after the detection), and
// some set AnsiMode themselves.
bool DropFileSaysGraphics(const CallerRecord& caller) {
  return caller.AnsiMode == kOn || caller.ColorEnabled == kOn;
}

}  // namespace

void DetectAnsi(Door& door) {
  if (door.caller.LocalMode == 1) {
    door.caller.AnsiMode = kOn;
    return;
  }
  std::optional<CallerCharset> forced = CharsetSetting(door);
  const std::string probe = (forced ? "" : kUtf8Probe) + door.screen.EscChar + "[6n";
  bool answered = false;
  for (int attempt = 0; attempt < 2 && !answered; ++attempt) {
    ComPurgeInput(door.link);
    ComSendString(door.link, probe);
    ProbeAnswer answer = AwaitAnswer(door);
    if (!answer.seen) continue;
    answered = true;
    door.caller.AnsiMode = kOn;
    if (!forced && ReportedColumn(answer.report) == 2) door.link.Charset = CallerCharset::kUtf8;
    ComPurgeInput(door.link);
  }
  // Some terminals draw ANSI but do not answer the request: the screens are
  // ANSI, so a caller the BBS knows to use graphics is not sent them with
  // the texts around them as plain lines.
  if (!answered && DropFileSaysGraphics(door.caller)) door.caller.AnsiMode = kOn;
  if (forced)
    door.link.Charset = *forced;
  else
    ComSendString(door.link, kProbeErased);
}

}  // namespace knowloft
