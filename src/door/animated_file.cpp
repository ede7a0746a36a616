#include "door/animated_file.h"

#include <cstring>
#include <string_view>

namespace knowloft {

namespace {

constexpr size_t kPiece = 64 * 1024;

bool IsMoveLetter(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c == 'A' || c == 'B' || c == 'C' || c == 'D' || c == 'S';
}

}  // namespace

bool IsAnimated(FileReader& reader) {
  reader.Rewind();
  // The last two bytes of a piece go in front of the next one, so that a
  // sequence cut by a piece's edge is still seen. No line end lies inside a
  // sequence, so the text is searched as it is, not line by line.
  constexpr size_t kCarried = 2;
  std::string buffer(kCarried + kPiece, '\0');
  size_t carried = 0;
  for (;;) {
    std::string_view read = reader.Read({buffer.data() + kCarried, kPiece});
    std::string_view text(buffer.data() + kCarried - carried, carried + read.size());
    for (size_t at = text.find("\x1b["); at != std::string_view::npos;
         at = text.find("\x1b[", at + 1))
      if (at + 2 < text.size() && IsMoveLetter(text[at + 2])) return true;
    if (read.size() < kPiece) return false;
    carried = kCarried;
    std::memcpy(buffer.data(), buffer.data() + kPiece, kCarried);
  }
}

size_t ForEachJoinedPiece(FileReader& reader,
                          const std::function<void(std::string& piece, bool last)>& take) {
  reader.Rewind();
  std::string buffer(kPiece, '\0'), piece;
  piece.reserve(kPiece + 2);
  size_t lines = 0;
  bool line_open = false;  // a line has begun since the last LF
  bool cr_held = false;    // a CR ended the piece before: dropped if LF or the end follows
  for (;;) {
    std::string_view bytes = reader.Read(buffer);
    const bool last = bytes.size() < buffer.size();
    piece.clear();
    while (!bytes.empty()) {
      size_t lf = bytes.find('\n');
      std::string_view segment = bytes.substr(0, lf);
      if (!segment.empty()) {
        line_open = true;
        if (cr_held) piece += '\r';
        cr_held = segment.back() == '\r';
        piece.append(segment.substr(0, segment.size() - (cr_held ? 1 : 0)));
      }
      if (lf == std::string_view::npos) break;
      cr_held = false;
      line_open = false;
      ++lines;
      bytes.remove_prefix(lf + 1);
    }
    if (last) {
      take(piece, true);
      return lines + (line_open ? 1 : 0);
    }
    take(piece, false);
  }
}

}  // namespace knowloft
