#include "dropfile/write_preview.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dropfiles/drop_file_writer.h"
#include "dropfiles/users_sys.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

namespace fs = std::filesystem;

// A scratch directory, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "knowloft-dropfile-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ThrowErrno(errno, "scratch directory");
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// One file of the write-back: where the BBS has it and where the copy is.
struct Copied {
  std::string original;  // as resolved; empty when the BBS has none
  std::string copy;
  bool text;
};

// The file's name as the resolver finds it ("\" separates too).
std::string BaseName(const std::string& path) {
  return fs::path(ResolvePath(path)).filename().string();
}

// The copy keeps the door's name for the file, so the writers find it.
Copied CopyIn(const std::string& scratch, const std::string& name, bool text) {
  Copied file{ResolvePath(name), scratch + "/" + BaseName(name), text};
  if (FileExists(file.original))
    WriteWholeFile(file.copy, ReadWholeFile(file.original));
  else
    file.original.clear();
  return file;
}

// The files of the kind's write-back, copied, with the record pointing at
// the copies.
std::vector<Copied> CopyWriteBackFiles(CallerRecord& c, const std::string& scratch) {
  std::vector<Copied> files;
  bool pcboard = c.DropFileType == kPcboardSys || c.DropFileType == kUsersSys;
  if (pcboard && !c.UserFileRecord.empty()) {
    files.push_back(CopyIn(scratch, c.UsersFilePath, false));
    c.UsersFilePath = files.back().copy;
  }
  if (c.DropFileType == kUsersSys)
    files.push_back(CopyIn(scratch, PcboardSysBesideUsersSys(c.DropFilePath), false));
  files.push_back(CopyIn(scratch, c.DropFilePath, !pcboard));
  c.DropFilePath = c.DropFileReadPath = files.back().copy;
  return files;
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  char byte[4];
  for (unsigned char b : bytes) {
    std::snprintf(byte, sizeof byte, "%02X ", b);
    hex += byte;
  }
  return TrimRight(hex);
}

// The lines of a text file up to a Ctrl-Z, which DOS readers take as its
// end; true in `ctrl_z` when there was one.
std::vector<std::string> LinesUpToCtrlZ(const std::string& path, bool& ctrl_z) {
  std::string data = ReadWholeFile(path);
  size_t end = data.find('\x1a');
  ctrl_z = end != std::string::npos;
  return SplitTextLines(std::string_view(data).substr(0, end));
}

std::string DescribeText(const Copied& file) {
  bool ctrl_z = false;
  std::vector<std::string> read =
      file.original.empty() ? std::vector<std::string>{} : LinesUpToCtrlZ(file.original, ctrl_z);
  std::vector<std::string> written = LinesUpToCtrlZ(file.copy, ctrl_z);
  std::string text = "  " + std::to_string(written.size()) + " lines, CR LF ends" +
                     (ctrl_z ? ", then Ctrl-Z" : "") + ":\n";
  for (size_t i = 0; i < written.size(); ++i) {
    const std::string as_read = i < read.size() ? read[i] : "";
    const std::string was = Trim(as_read);
    text += "  " + std::to_string(i + 1) + ": " + written[i];
    if (written[i] != was && written[i] != as_read)
      text += "    (the file has: " + was + ")";
    else if (written[i] != as_read)
      text += "    (blanks trimmed: the file has \"" + as_read + "\")";
    text += "\n";
  }
  for (size_t i = written.size(); i < read.size(); ++i)
    text += "  line " + std::to_string(i + 1) + " is not written back: " + read[i] + "\n";
  return text;
}

// Byte ranges that change, one line each: offset, old bytes, new bytes.
std::string DescribeRecord(const Copied& file) {
  std::string read = file.original.empty() ? "" : ReadWholeFile(file.original);
  std::string written = ReadWholeFile(file.copy);
  std::string text;
  size_t i = 0;
  while (i < written.size()) {
    if (i < read.size() && read[i] == written[i]) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < written.size() && !(i < read.size() && read[i] == written[i])) ++i;
    std::string old = start < read.size() ? read.substr(start, i - start) : "";
    text += "  offset " + std::to_string(start) + ": " + (old.empty() ? "(none)" : Hex(old)) +
            " -> " + Hex(written.substr(start, i - start)) + "\n";
  }
  if (written.size() != read.size())
    text += "  " + std::to_string(read.size()) + " bytes become " + std::to_string(written.size()) +
            "\n";
  return text.empty() ? "  no byte changes\n" : text;
}

}  // namespace

std::string PreviewWriteBack(Door& door) {
  if (!HasWriteBack(door.caller.DropFileType)) return "  nothing: the BBS takes nothing back\n";
  ScratchDirectory scratch;
  CallerRecord& c = door.caller;
  const CallerRecord as_read = c;
  std::vector<Copied> files = CopyWriteBackFiles(c, scratch.path());
  WriteDropFile(door);
  std::string preview;
  for (const Copied& file : files) {
    if (!fs::exists(file.copy)) continue;  // not there, and not made
    preview +=
        (file.original.empty() ? BaseName(file.copy) + " (made anew)" : file.original) + ":\n";
    preview += file.text ? DescribeText(file) : DescribeRecord(file);
  }
  c = as_read;
  return preview;
}

}  // namespace knowloft
