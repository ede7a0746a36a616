#include "display/error_trap.h"

#include <map>

#include "display/caller_notice.h"
#include "display/end_reason.h"
#include "display/error_banner.h"
#include "display/pause.h"
#include "platform/files.h"
#include "serial/com.h"

namespace knowloft {

std::string ErrorMessage(int code) {
  static const std::map<int, std::string> kMessages = {
      {1, "NEXT without FOR"},    {2, "Syntax Error"},           {3, "RETURN without GOSUB"},
      {4, "Out of DATA"},         {5, "Illegal Function Call"},  {6, "Overflow"},
      {7, "Out of Memory"},       {9, "Subscript out of range"}, {10, "Duplicate Definition"},
      {11, "Division by Zero"},   {13, "Type Mismatch"},         {14, "Out of String Space"},
      {24, "Device Timeout"},     {26, "FOR without NEXT"},      {29, "WHILE without WEND"},
      {30, "WEND without WHILE"}, {50, "FIELD overflow"},        {52, "Bad File Number"},
      {53, "File not found"},     {54, "Bad File Mode"},         {55, "File already OPEN"},
      {57, "Device I/O Error"},   {58, "File Already Exists"},   {61, "Disk Full"},
      {62, "Input Past End"},     {63, "Bad record number"},     {64, "Bad file name"},
      {68, "Device unavailable"}, {70, "Permission denied"},     {75, "Path/File access error"},
      {76, "Path not found"},
  };
  // Codes missing from the table, such as 8, get a general text.
  auto it = kMessages.find(code);
  return it == kMessages.end() ? "Undefined error" : it->second;
}

// 53 becomes " 53 " and -2 becomes "-2 ".
std::string PrintNumber(long long value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

std::string ErrorLogLine(Clock& clock, int code, std::string_view label, long long line) {
  return "Hatchwork: ERROR # " + PrintNumber(code) + std::string(label) + PrintNumber(line) +
         " ON " + DateText(clock) + " AT " + ClockText(clock) + "\r\n";
}

void ErrorTrap(Door& door, int code, int location, std::string_view detail) {
  RecordEndReason(door, "error " + std::to_string(code) + " (" + ErrorMessage(code) + ") at " +
                            std::to_string(location) +
                            (detail.empty() ? "" : ": " + std::string(detail)));
  LocalScreen& screen = door.platform.screen;
  ShowErrorBanner(door, ErrorMessage(code), 28);  // blinking light red
  screen.SetColor(15, 0);
  screen.Write("  Aborting.......\r\n");
  DelaySeconds(door, 2);
  try {
    AppendToFile(kErrorLogName, ErrorLogLine(door.platform.clock, code, " in Line", location));
  } catch (const RunTimeFailure&) {
    // Nowhere left to report to: the screen above already tells the sysop.
  }
  // Nobody may be left at a blank screen: the caller is told in one plain
  // line. Terminal modes of the caller's line go back as they were; the
  // caller stays connected until the process ends.
  TellCallerNotSetUp(door);
  ComClose(door.link);
  EndProgram(kExitErrorTrap);
}

}  // namespace knowloft
