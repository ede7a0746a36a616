/*
 * Hashes and checks secrets through libsodium, calling sodium_init before either, which may be
 * repeated: it returns 1 when already done and is negative only on failure.
 */
#include "secret_hash.h"

#include <sodium.h>

namespace knowloft::rlogin {

std::optional<std::string> HashSecret(std::string_view secret) {
  if (sodium_init() < 0) return std::nullopt;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::nullopt;
  return std::string(hash);
}

bool SecretMatches(std::string_view secret, const std::string& hash) {
  if (sodium_init() < 0) return false;
  // The hash string carries its own salt and cost settings, so nothing else has to be stored for
  // the check.
  return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
}

}  // namespace knowloft::rlogin
