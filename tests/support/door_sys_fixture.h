// A complete DOOR.SYS of a remote caller on COM2 as a BBS leaves it (all
// 52 lines, CR LF ends), and helpers to change lines and read written files
// back as lines. Shared by the drop-file, start-up and exit tests.
#pragma once

#include <string>
#include <vector>

namespace knowloft::testing {

inline std::vector<std::string> DoorSysLines() {
  return {"COM2:",
          "2400",
          "8",
          "1",
          "19200",
          "Y",
          "N",
          "Y",
          "Y",
          "JOHN DOE",
          "SPRINGFIELD, IL",
          "217-555-1212",
          "217-555-3434",
          "SECRET",
          "110",
          "42",
          "03-14-94",
          "1234",
          "60",
          "GR",
          "23",
          "N",
          "1,2,3,4,5,6,7",
          "3",
          "12-31-99",
          "17",
          "Z",
          "5",
          "12",
          "2048",
          "9999",
          "01-20-70",
          "C:\\PCB\\MAIN\\",
          "C:\\PCB\\GEN\\",
          "Sysop Sam",
          "JD",
          "00:05",
          "Y",
          "Y",
          "N",
          "7",
          "0",
          "03-10-94",
          "13:45",
          "14:05",
          "32767",
          "0",
          "100",
          "200",
          "Likes trivia",
          "0",
          "0"};
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The lines with bare LF ends, as some BBSes leave their files: the door
// reads them, but writes CR LF, so a file it wrote back is told apart.
inline std::string JoinLinesLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Lines of a text that must end every line with CR LF; a bare LF or a
// missing last terminator shows up as a line with "<no CR LF>" in it.
inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace knowloft::testing
