// A board's secret, kept only as a salted Argon2id hash (libsodium's
// crypto_pwhash_str) and checked by libsodium in constant time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace knowloft::rlogin {

// The hash of `secret`, or none when libsodium cannot start or has not the
// memory the hash needs.
std::optional<std::string> HashSecret(std::string_view secret);

// True only when `secret` is the one `hash` was made from.
bool SecretMatches(std::string_view secret, const std::string& hash);

}  // namespace knowloft::rlogin
