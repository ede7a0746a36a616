/*
 * Leads a caller through name and PIN over the serial port, one timed answer after another. A
 * known name leads to its PIN, an unknown one to choosing a new PIN that is then stored under the
 * name. An empty result from any question means that the caller is gone or too slow, and it is
 * passed straight up to end the login. Refused answers are asked again, up to a fixed number of
 * tries.
 */
#include "login/login_dialogue.h"

#include <poll.h>

#include <chrono>

#include "game/players.h"
#include "platform/text.h"

namespace knowloft::login {

namespace {

constexpr int kTries = 3;
// The prompt in NewPin spells out both limits, so it must change along with them.
constexpr size_t kLeastPin = 4;
constexpr size_t kLongestPin = 64;

using Clock = std::chrono::steady_clock;

// One answer, echoed as typed (or as stars); none when the caller hung up
// or did not finish it in time.
std::optional<std::string> ReadAnswer(SerialPort& port, size_t longest, bool hidden, int seconds) {
  // The deadline is set once for the whole answer, so steady typing does not extend it.
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  std::string answer;
  while (true) {
    // Waiting characters are used up before carrier and clock are looked at, so an answer whose CR
    // has already arrived still counts.
    while (port.CharReady()) {
      const uint8_t ch = port.ReadChar();
      // A telnet client ends a line with CR and a LF or NUL after it.
      if (ch == '\r') {
        port.Send("\r\n");
        return answer;
      }
      // With nothing left to erase, a backspace or DEL fails the next test too and is ignored,
      // which keeps the prompt from being rubbed out. The LF or NUL left over from the line before
      // is dropped in the same way, as are characters past `longest`.
      if ((ch == 8 || ch == 127) && !answer.empty()) {
        answer.pop_back();
        port.Send("\b \b");
      } else if (ch >= 0x20 && ch < 0x7f && answer.size() < longest) {
        answer += static_cast<char>(ch);
        port.Send(hidden ? std::string("*") : std::string(1, static_cast<char>(ch)));
      }
    }
    if (port.CarrierLost()) return std::nullopt;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    // Waits a second at most, so a lost carrier is noticed even when the descriptor stays silent.
    // The result of poll does not matter, because the loop looks at everything again.
    pollfd wait{port.WaitFd(), POLLIN, 0};
    ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 1000)));
  }
}

std::optional<std::string> Ask(SerialPort& port, std::string_view prompt, size_t longest,
                               bool hidden, const LoginSettings& settings) {
  port.Send(prompt);
  return ReadAnswer(port, longest, hidden, settings.input_seconds);
}

// A new caller's PIN, typed twice alike.
std::optional<std::string> NewPin(SerialPort& port, const LoginSettings& settings) {
  // Short PINs and pairs that differ use up the same three tries.
  for (int i = 0; i < kTries; ++i) {
    std::optional<std::string> pin =
        Ask(port, "Choose a PIN or password (4 to 64 characters): ", kLongestPin, true, settings);
    if (!pin) return std::nullopt;
    if (pin->size() < kLeastPin) {
      port.Send("That is too short.\r\n");
      continue;
    }
    std::optional<std::string> again = Ask(port, "Once more: ", kLongestPin, true, settings);
    if (!again) return std::nullopt;
    if (*again == *pin) return pin;
    port.Send("The two differ.\r\n");
  }
  return std::nullopt;
}

bool KnownPin(SerialPort& port, const std::string& hash, const LoginSettings& settings) {
  for (int i = 0; i < kTries; ++i) {
    std::optional<std::string> pin = Ask(port, "PIN or password: ", kLongestPin, true, settings);
    if (!pin) return false;
    if (PinMatches(*pin, hash)) return true;
    port.Send("Wrong PIN or password.\r\n");
  }
  return false;
}

}  // namespace

std::optional<std::string> NameFault(std::string_view name, std::string_view guest_name) {
  if (name.empty()) return "Please give a name.";
  if (name.size() > static_cast<size_t>(kPlayerNameWidth))
    return "A name is at most " + std::to_string(kPlayerNameWidth) + " characters.";
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(name[i]);
    if (ch < 0x20 || ch >= 0x7f) return "Letters, digits and signs only, please.";
    // The end of the name is tested before name[i + 1] is read. "A  B" fails at its first blank,
    // because another follows.
    if (ch == ' ' && (i == 0 || i + 1 == name.size() || name[i + 1] == ' '))
      return "Single blanks between words only, please.";
  }
  // "GUEST" stays barred when guests are not allowed or go by another name, so no caller can own
  // it.
  if (ToUpper(name) == ToUpper(guest_name) || ToUpper(name) == "GUEST")
    return "That name is for guests.";
  return std::nullopt;
}

std::optional<std::string> RunLogin(SerialPort& port, const CallerPins& pins,
                                    const LoginSettings& settings) {
  const std::string prompt =
      settings.guests_allowed ? "\r\nYour name (or GUEST): " : "\r\nYour name: ";
  for (int i = 0; i < kTries; ++i) {
    // The limit of 64 is wider than a name may be, so that a long name is refused with a message
    // and not silently cut.
    std::optional<std::string> typed = Ask(port, prompt, 64, false, settings);
    if (!typed) return std::nullopt;
    const std::string name = Trim(*typed);
    // This must come before NameFault, which refuses GUEST as a name.
    if (settings.guests_allowed && ToUpper(name) == "GUEST") return settings.guest_name;
    if (std::optional<std::string> fault = NameFault(name, settings.guest_name)) {
      port.Send(*fault + "\r\n");
      continue;
    }
    if (std::optional<std::string> hash = pins.HashOf(name)) {
      // Failing the PIN of a known name ends the login; the remaining tries for a name are not
      // used.
      if (!KnownPin(port, *hash, settings)) return std::nullopt;
      return name;
    }
    port.Send("Welcome, new caller " + name + ".\r\n");
    std::optional<std::string> pin = NewPin(port, settings);
    if (!pin) return std::nullopt;
    // Another session can take the name while this caller chooses a PIN, so Take looks again under
    // the file's lock. When it refuses, the next round starts over at the name.
    if (pins.Take(name, HashPin(*pin))) return name;
    port.Send("Another caller has just taken that name.\r\n");
  }
  return std::nullopt;
}

}  // namespace knowloft::login
