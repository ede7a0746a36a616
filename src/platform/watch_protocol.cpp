/*
 * Packs a node's screen into one fixed-size message and unpacks it at the watcher's end, and maps
 * node numbers to socket file names and back. Encoder and decoder share one byte layout: the type,
 * two bytes a cell row by row, then eight bytes of cursor and beep count. A change to either side,
 * or to the message size, has to be made in the other too.
 */
#include "platform/watch_protocol.h"

#include <charconv>

namespace knowloft {

namespace {

constexpr size_t kCellBytes = LocalScreen::kRows * LocalScreen::kCols * 2;
constexpr std::string_view kSocketPrefix = "node";
constexpr std::string_view kSocketSuffix = ".sock";

// Low byte first whatever the machine's byte order: 258 goes out as 02 01 00 00.
void PutBeeps(std::string& out, int beeps) {
  for (int shift = 0; shift < 32; shift += 8)
    out += static_cast<char>((static_cast<uint32_t>(beeps) >> shift) & 0xff);
}

int TakeBeeps(std::string_view bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return static_cast<int>(value);
}

}  // namespace

std::string EncodeWatchedScreen(const LocalScreen& screen) {
  std::string out;
  out.reserve(kWatchMessageMax);
  out += kWatchScreen;
  for (LocalScreen::Cell cell : screen.cells()) {
    out += static_cast<char>(cell & 0xff);
    out += static_cast<char>(cell >> 8);
  }
  out += static_cast<char>(screen.cursor_row());
  out += static_cast<char>(screen.cursor_col());
  out += static_cast<char>(screen.cursor_visible() ? 1 : 0);
  // Filler that puts the beep count at offset 4 of the tail, where the decoder reads it.
  out += '\0';
  PutBeeps(out, screen.beeps());
  return out;
}

bool DecodeWatchedScreen(std::string_view message, LocalScreen& screen, int& beeps_seen) {
  // The exact size is checked first, so every fixed offset below lies inside the message.
  if (message.size() != kWatchMessageMax || message[0] != kWatchScreen) return false;
  std::string_view cells = message.substr(1, kCellBytes);
  for (int row = 1; row <= LocalScreen::kRows; ++row)
    for (int col = 1; col <= LocalScreen::kCols; ++col) {
      size_t at = static_cast<size_t>((row - 1) * LocalScreen::kCols + (col - 1)) * 2;
      screen.PutCell(row, col, static_cast<uint8_t>(cells[at]),
                     static_cast<uint8_t>(cells[at + 1]));
    }
  std::string_view tail = message.substr(1 + kCellBytes);
  screen.MoveCursor(static_cast<uint8_t>(tail[0]), static_cast<uint8_t>(tail[1]));
  screen.SetCursorVisible(tail[2] != 0);
  int beeps = TakeBeeps(tail.substr(4));
  // The first screen only sets where the count stands.
  if (beeps_seen >= 0)
    for (int i = beeps_seen; i < beeps; ++i) screen.Beep();
  // With 3 seen and 5 in the message, two beeps sounded; a lower count sounds none but is still
  // stored.
  beeps_seen = beeps;
  return true;
}

std::string WatchSocketPath(const std::string& directory, int node) {
  return directory + "/" + std::string(kSocketPrefix) + std::to_string(node) +
         std::string(kSocketSuffix);
}

std::optional<int> NodeOfWatchSocket(std::string_view file_name) {
  if (!file_name.starts_with(kSocketPrefix) || !file_name.ends_with(kSocketSuffix))
    return std::nullopt;
  std::string_view digits = file_name.substr(
      kSocketPrefix.size(), file_name.size() - kSocketPrefix.size() - kSocketSuffix.size());
  int node = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), node);
  // from_chars takes a minus sign and stops at the first non-digit, so "node-1.sock" and
  // "node1x.sock" are turned down here, as is "node.sock" with no digits.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || node < 0)
    return std::nullopt;
  return node;
}

}  // namespace knowloft
