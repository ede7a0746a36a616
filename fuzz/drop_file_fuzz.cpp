// The drop-file readers. The input's first line names the drop file, the
// rest is that file as the BBS left it. A file the door read is written
// back, and what the door wrote must read again without a failure: the
// next door the BBS starts gets that file.
//
// Each reader is one row of kReaders; its seeds in fuzz/corpus/drop_file/
// begin with the same name line.
#include <string>
#include <string_view>

#include "dropfiles/door_sys.h"
#include "dropfiles/drop_file_writer.h"
#include "fuzz_call.h"

namespace knowloft::fuzz {
namespace {

struct DropFileReader {
  std::string_view file_name;  // also the name the door's path ends in
  void (*read)(Door&);
};

constexpr DropFileReader kReaders[] = {
    {"DOOR.SYS", ReadDoorSys},
};

const DropFileReader* ReaderNamed(std::string_view name) {
  for (const DropFileReader& reader : kReaders)
    if (reader.file_name == name) return &reader;
  return nullptr;
}

// Reads the drop file into a fresh door; true when the door took it.
bool ReadInto(const DropFileReader& reader, FuzzCall& call) {
  call.door.caller.DropFilePath = std::string(reader.file_name);
  return RunDoorStep([&] { reader.read(call.door); });
}

void ReadWriteAndReadAgain(const DropFileReader& reader, std::string_view file) {
  FuzzCall first;
  first.dir.Put(std::string(reader.file_name), std::string(file));
  if (!ReadInto(reader, first)) return;
  bool written = false;
  if (!RunDoorStep([&] { written = WriteDropFile(first.door); }) || !written) return;

  std::string written_back = first.dir.Get(std::string(reader.file_name));
  FuzzCall second;
  second.dir.Put(std::string(reader.file_name), written_back);
  FUZZ_CHECK(ReadInto(reader, second));
}

}  // namespace
}  // namespace knowloft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft::fuzz;
  std::string_view input = AsText(data, size);
  size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  std::string_view name = input.substr(0, line_end);
  if (name.ends_with('\r')) name.remove_suffix(1);
  if (const DropFileReader* reader = ReaderNamed(name))
    ReadWriteAndReadAgain(*reader, input.substr(line_end + 1));
  return 0;
}
