// The drop-file readers: every one the start-up chooses from. The input's
// first line is the drop file's name (DOOR.SYS, DORINFO1.DEF, ...), which
// picks the reader as the start-up does; the rest is that file as the BBS
// left it. A file the door took is written back, and what the door wrote
// must read again without a failure: the next door the BBS starts gets it.
//
// A new reader is fuzzed as soon as the start-up's table names it; its
// seeds go to fuzz/corpus/drop_file/, each beginning with its name line.
#include <string>
#include <string_view>

#include "door/startup.h"
#include "dropfiles/drop_file_writer.h"
#include "fuzz_call.h"

namespace knowloft::fuzz {
namespace {

// Only a name of the game directory: a path would let the fuzzer write
// files elsewhere.
bool PlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Reads `file` as the drop file `name` into the call; true when the door
// took it.
bool ReadInto(FuzzCall& call, DropFileReader read, const std::string& name,
              const std::string& file) {
  call.dir.Put(name, file);
  call.door.caller.DropFilePath = name;
  return RunDoorStep([&] { read(call.door); });
}

void ReadWriteAndReadAgain(DropFileReader read, const std::string& name, const std::string& file) {
  FuzzCall first;
  if (!ReadInto(first, read, name, file)) return;
  bool written = false;
  if (!RunDoorStep([&] { written = WriteDropFile(first.door); }) || !written) return;

  FuzzCall second;
  FUZZ_CHECK(ReadInto(second, read, name, first.dir.Get(name)));
}

}  // namespace
}  // namespace knowloft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft;
  using namespace knowloft::fuzz;
  std::string_view input = AsText(data, size);
  size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  std::string_view name = input.substr(0, line_end);
  if (name.ends_with('\r')) name.remove_suffix(1);
  if (!PlainFileName(name)) return 0;
  if (DropFileReader read = DropFileReaderFor(name))
    ReadWriteAndReadAgain(read, std::string(name), std::string(input.substr(line_end + 1)));
  return 0;
}
