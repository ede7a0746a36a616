// The one place where the door waits: reads a field merged from the caller's
// bytes and the sysop's keys, with editing, echo and word wrap, while the
// call's housekeeping (time checks, status refresh, carrier, sysop keys)
// runs on every pass. The result is left in InputResult.
#pragma once

#include <string>

#include "core/door.h"

namespace knowloft {

struct InputOptions {
  int maxLength = 0;  // 0 or less: no limit (counted over wrapped lines)
  int timeLimit = 0;  // seconds from entry; 0 = none (absolute value used)
  int echoFg = 0;
  int echoBg = 0;
  int autoFinish = 0;    // 1: finish on reaching maxLength; else bell
  std::string prompt{};  // shown once at entry, markup interpreted
  int promptFg = 0;
  int promptBg = 0;
  int promptRow = 0;  // 0 = current row
  int promptCol = 0;  // 0 = current column
  int echo = 0;       // 1: echo accepted characters
};

// Returns with InputResult = the text (ENTER or auto-finish), "-1" after the
// time limit, or ESC when the sysop ends a chat. May end the program
// (carrier loss, time-outs, sysop "Dump").
void GetInput(Door& door, const InputOptions& options);

// Sleeps until there may be input or the next whole second (drawing the
// local screen first).
void WaitForActivity(Door& door);

}  // namespace knowloft
