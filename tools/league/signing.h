// Signed league files: a text whose last line is "signature " and the
// Ed25519 signature (libsodium's crypto_sign) of every byte before that
// line, in hex. A board signs with its secret key; whoever holds the
// board's public key can tell that not one byte was changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace knowloft::league {

struct KeyPair {
  std::string public_hex;  // 64 hex digits
  std::string secret_hex;  // 128 hex digits
};

// A fresh key pair from the system's random source.
KeyPair MakeKeyPair();
// True for 64 hex digits: the form of a public key in the roster.
bool IsPublicKeyText(std::string_view text);

// `body` (lines ended by LF) followed by its signature line.
std::string SignText(std::string_view body, std::string_view secret_hex);

// The signed body, when `text` ends with a signature line that
// `public_hex` made over exactly the bytes before it; otherwise nullopt.
std::optional<std::string> VerifiedBody(std::string_view text, std::string_view public_hex);

// The body before the signature line, unverified (to find the signer);
// nullopt when the text has no well-formed signature line at its end.
std::optional<std::string> UnverifiedBody(std::string_view text);

}  // namespace knowloft::league
