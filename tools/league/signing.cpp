/*
 * Makes and checks texts that carry their own signature as the last line. Keys and signatures
 * travel as hex and are turned to bytes only around the libsodium calls, which take fixed sizes.
 * Signing appends the line; verifying cuts it off again with the same splitter and checks the
 * bytes before it, so both sides must agree on the tag and on the closing LF.
 */
#include "signing.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace knowloft::league {

namespace {

constexpr std::string_view kSignatureTag = "signature ";

void StartSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::string Hex(const unsigned char* bytes, size_t size) {
  // sodium_bin2hex also writes a closing NUL, hence the extra character that pop_back removes: 32
  // bytes need 65 characters and give 64 digits.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

// The bytes of `hex`, when it is exactly `size` bytes' worth of hex digits.
std::optional<std::vector<unsigned char>> Bytes(std::string_view hex, size_t size) {
  if (hex.size() != size * 2) return std::nullopt;
  std::vector<unsigned char> bytes(size);
  size_t written = 0;
  const char* end = nullptr;
  // Given an end pointer, sodium_hex2bin stops quietly at the first character that is no hex
  // digit, so the count and the end position must be checked as well.
  if (sodium_hex2bin(bytes.data(), size, hex.data(), hex.size(), nullptr, &written, &end) != 0 ||
      written != size || end != hex.data() + hex.size())
    return std::nullopt;
  return bytes;
}

// Both views point into the text that was split and must not outlive it.
struct SplitText {
  std::string_view body;
  std::string_view signature_hex;
};

std::optional<SplitText> Split(std::string_view text) {
  if (text.empty() || text.back() != '\n') return std::nullopt;
  // Starting at size - 2 steps over the closing LF to find the one before the last line. For a
  // lone LF the subtraction wraps round, the search finds that LF itself, and the empty line after
  // it fails the tag test.
  const size_t line_start = text.rfind('\n', text.size() - 2);
  const size_t start = line_start == std::string_view::npos ? 0 : line_start + 1;
  std::string_view line = text.substr(start, text.size() - 1 - start);
  if (line.substr(0, kSignatureTag.size()) != kSignatureTag) return std::nullopt;
  return SplitText{text.substr(0, start), line.substr(kSignatureTag.size())};
}

}  // namespace

KeyPair MakeKeyPair() {
  StartSodium();
  unsigned char public_key[crypto_sign_PUBLICKEYBYTES];
  unsigned char secret_key[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(public_key, secret_key);
  KeyPair pair{Hex(public_key, sizeof public_key), Hex(secret_key, sizeof secret_key)};
  sodium_memzero(secret_key, sizeof secret_key);
  return pair;
}

bool IsPublicKeyText(std::string_view text) {
  return Bytes(text, crypto_sign_PUBLICKEYBYTES).has_value();
}

// A body that isn't empty must end in LF: "a" would give "asignature ...", a last line that Split
// does not take for a signature.
std::string SignText(std::string_view body, std::string_view secret_hex) {
  StartSodium();
  std::optional<std::vector<unsigned char>> secret = Bytes(secret_hex, crypto_sign_SECRETKEYBYTES);
  if (!secret) throw std::runtime_error("the secret key is not a key");
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(body.data()),
                       body.size(), secret->data());
  sodium_memzero(secret->data(), secret->size());
  return std::string(body) + std::string(kSignatureTag) + Hex(signature, sizeof signature) + "\n";
}

std::optional<std::string> VerifiedBody(std::string_view text, std::string_view public_hex) {
  StartSodium();
  std::optional<SplitText> split = Split(text);
  std::optional<std::vector<unsigned char>> key = Bytes(public_hex, crypto_sign_PUBLICKEYBYTES);
  if (!split || !key) return std::nullopt;
  std::optional<std::vector<unsigned char>> signature =
      Bytes(split->signature_hex, crypto_sign_BYTES);
  if (!signature) return std::nullopt;
  if (crypto_sign_verify_detached(signature->data(),
                                  reinterpret_cast<const unsigned char*>(split->body.data()),
                                  split->body.size(), key->data()) != 0)
    return std::nullopt;
  return std::string(split->body);
}

std::optional<std::string> UnverifiedBody(std::string_view text) {
  std::optional<SplitText> split = Split(text);
  if (!split) return std::nullopt;
  return std::string(split->body);
}

}  // namespace knowloft::league
