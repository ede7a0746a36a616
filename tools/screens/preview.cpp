// knowloft-preview: shows what screen files draw. The files are fed, in the
// order given, onto one local screen the way the door sends them (the last
// byte of each file is never sent), so a file drawn over another can be
// judged too. Prints the 25 rows as UTF-8 under a column ruler; with
// --attributes also the colour of every cell; with --png a picture.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/local_screen.h"
#include "screen_picture.h"

namespace {

using knowloft::LocalScreen;

constexpr const char* kUsage =
    "usage: knowloft-preview [--attributes] [--png OUT.png] FILE.DAT...\n"
    "  --attributes  after each row, the foreground (0-F) and background (0-7, +8 blinking)\n"
    "                of its cells\n"
    "  --png FILE    also writes the screen as a picture, 8x16 pixels a cell\n";

struct Options {
  bool attributes = false;
  std::string png_path;
  std::vector<std::string> files;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--attributes") {
      options.attributes = true;
    } else if (arg == "--png" && i + 1 < argc) {
      options.png_path = argv[++i];
    } else if (arg.starts_with("--")) {
      return false;
    } else {
      options.files.emplace_back(arg);
    }
  }
  return !options.files.empty();
}

std::string Utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xc0 | ch >> 6);
    out += static_cast<char>(0x80 | (ch & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | ch >> 12);
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (ch & 0x3f));
  }
  return out;
}

std::string Ruler() {
  std::string tens = "   ", units = "   ";
  for (int col = 1; col <= LocalScreen::kCols; ++col) {
    tens += col % 10 == 0 ? static_cast<char>('0' + col / 10 % 10) : ' ';
    units += static_cast<char>('0' + col % 10);
  }
  return tens + "\n" + units + "\n";
}

std::string RowLine(const LocalScreen& screen, int row) {
  char number[8];
  std::snprintf(number, sizeof number, "%2d|", row);
  std::string line = number;
  for (int col = 1; col <= LocalScreen::kCols; ++col)
    line += Utf8(knowloft::Cp437ToUnicode(screen.CharAt(row, col)));
  return line + "|\n";
}

std::string AttributeLines(const LocalScreen& screen, int row) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string fg = "fg|", bg = "bg|";
  for (int col = 1; col <= LocalScreen::kCols; ++col) {
    uint8_t attribute = screen.AttributeAt(row, col);
    fg += kHex[attribute & 0x0f];
    bg += kHex[attribute >> 4];
  }
  return fg + "|\n" + bg + "|\n";
}

// The door sends screen files with the whole screen as its window.
LocalScreen RenderFiles(const std::vector<std::string>& files) {
  LocalScreen screen;
  screen.SetWindow(1, LocalScreen::kRows);
  for (const auto& file : files) {
    std::string data = knowloft::ReadWholeFile(file);
    if (!data.empty()) data.pop_back();
    screen.Write(data);
  }
  return screen;
}

int Run(const Options& options) {
  LocalScreen screen = RenderFiles(options.files);
  std::string text = Ruler();
  for (int row = 1; row <= LocalScreen::kRows; ++row) {
    text += RowLine(screen, row);
    if (options.attributes) text += AttributeLines(screen, row);
  }
  std::fputs(text.c_str(), stdout);
  if (!options.png_path.empty())
    knowloft::WriteWholeFile(options.png_path,
                             knowloft::EncodePng(knowloft::DrawScreenPicture(screen)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    return Run(options);
  } catch (const knowloft::RunTimeFailure& failure) {
    std::fprintf(stderr, "knowloft-preview: %s (error %d)\n", failure.what(), failure.code());
    return 1;
  }
}
