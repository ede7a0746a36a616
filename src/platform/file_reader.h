// A file read front to back in pieces, for files that need not be held
// whole (a screen file goes out as it is read). The file is open, shared
// and read-only, for the object's lifetime; failures throw RunTimeFailure
// with the error-trap code of the errno.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace knowloft {

class FileReader {
 public:
  // Opens the file under any letter case (ResolvePath).
  explicit FileReader(std::string_view name, int location = 0);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // The file's length when it was opened.
  uint64_t length() const { return length_; }
  // The next bytes, read into `into`: as many as it holds, fewer only at
  // the end of the file (none there).
  std::string_view Read(std::span<char> into);
  // The next Read starts at the beginning again.
  void Rewind();

 private:
  std::string path_;
  int location_;
  int fd_ = -1;
  uint64_t length_ = 0;
};

}  // namespace knowloft
