#include "login/caller_pins.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"

namespace knowloft::login {

namespace {

// A descriptor of the file held under flock for as long as it lives.
class LockedFile {
 public:
  LockedFile(const std::string& path, int flags, int lock) : path_(path) {
    fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, lock) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    error_ = fd_ < 0 ? errno : 0;
  }
  ~LockedFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  // Why the file could not be opened and locked (an errno).
  int error() const { return error_; }
  // A file that cannot be read throws: read as empty, it would let a
  // caller take a name that is someone else's.
  std::string ReadAll() const {
    std::string text;
    char buffer[4096];
    ssize_t n;
    ::lseek(fd_, 0, SEEK_SET);
    while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) text.append(buffer, n);
    if (n < 0) throw std::runtime_error("cannot read " + path_ + ": " + std::strerror(errno));
    return text;
  }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};

// "hash<TAB>name" lines; the hash holds neither tabs nor line ends.
std::optional<std::string> FindHash(const std::string& text, std::string_view name) {
  const std::string wanted = ToUpper(name);
  for (const std::string& line : SplitTextLines(text)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos && ToUpper(line.substr(tab + 1)) == wanted)
      return line.substr(0, tab);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CallerPins::HashOf(std::string_view name) const {
  LockedFile file(path_, O_RDONLY, LOCK_SH);
  if (file.fd() < 0 && file.error() == ENOENT) return std::nullopt;  // no caller has a name yet
  if (file.fd() < 0)
    throw std::runtime_error("cannot open " + path_ + " to read: " + std::strerror(file.error()));
  return FindHash(file.ReadAll(), name);
}

bool CallerPins::Take(std::string_view name, const std::string& hash) const {
  LockedFile file(path_, O_RDWR | O_CREAT | O_APPEND, LOCK_EX);
  if (file.fd() < 0) throw std::runtime_error("cannot open " + path_ + " to write");
  if (FindHash(file.ReadAll(), name)) return false;
  const std::string line = hash + "\t" + std::string(name) + "\n";
  if (::write(file.fd(), line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
      ::fsync(file.fd()) != 0)
    throw std::runtime_error("cannot write " + path_);
  return true;
}

std::string HashPin(std::string_view pin) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, pin.data(), pin.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("not enough memory to hash the PIN");
  return hash;
}

bool PinMatches(std::string_view pin, const std::string& hash) {
  return crypto_pwhash_str_verify(hash.c_str(), pin.data(), pin.size()) == 0;
}

}  // namespace knowloft::login
