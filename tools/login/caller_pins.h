// The telnet callers' names and PINs, one caller a line in a file of the
// game directory: the PIN or password only as libsodium's salted Argon2id
// hash (crypto_pwhash_str), never in the clear. Names are told apart
// without regard to letter case, as the player file tells them apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace knowloft::login {

inline constexpr const char* kCallerPinsName = "CALLERS.PIN";

class CallerPins {
 public:
  explicit CallerPins(std::string path) : path_(std::move(path)) {}
  // The stored hash of `name`; none for a name no caller has taken. A file
  // that is there but cannot be read throws std::runtime_error.
  std::optional<std::string> HashOf(std::string_view name) const;
  // Takes `name` for a new caller with `hash`; false when another caller
  // took it first (the check and the write are one, under the file's lock).
  // A file that cannot be written throws std::runtime_error.
  bool Take(std::string_view name, const std::string& hash) const;

 private:
  std::string path_;
};

// The hash of `pin` to store; throws std::runtime_error when libsodium has
// not the memory for it.
std::string HashPin(std::string_view pin);
// True when `pin` is the one `hash` was made from (compared by libsodium in
// constant time).
bool PinMatches(std::string_view pin, const std::string& hash);

}  // namespace knowloft::login
