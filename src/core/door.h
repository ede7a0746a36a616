// The door's state for the whole run: the caller record, the framework
// state, the screen state, the serial link and the platform. One Door is made by main (or a
// test) and passed by reference to every routine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/caller_record.h"
#include "core/caller_sequences.h"
#include "core/serial_link.h"
#include "platform/platform.h"

namespace knowloft {

// The game's identity, set first thing at start-up.
struct ProgramIdentity {
  std::string ProgramName;  // display name and one trailing blank
  std::string VersionText;
  std::string ProgramId;  // stem of the top-ten files
};

struct DoorState {
  std::string CommandTail;  // the command line after the program name
  std::string InputResult;
  int16_t KeyCode = 0;
  int32_t LastKeyTime = 0;
  int32_t SendStalledSince = 0;  // seconds of the day the caller last took a byte
  int16_t NoFinalNewline = 0;
  int16_t ChatActive = 0;
  int16_t KeyboardTimeout = 0;
  int16_t UseFossil = 0;
  int16_t IrqNumber = 0;
  int16_t FossilStatus = 0;
  int16_t HelpShown = 0;
  std::string ConfigPath;
  CallerSequenceFilter CallerSequences;  // keeps its place across input calls
  // Armed by the game while the caller has progress the player file does
  // not hold yet; the exit path runs it once, whatever ends the call, before
  // the drop file is written back.
  std::function<void()> SaveCallersProgress;
  // The category the caller is playing, for the sysop's list of nodes;
  // empty outside one.
  std::string CategoryPlayed;

  // The error trap's last error, logged by the exit routine when not 0.
  int16_t LastErrorCode = 0;
  int32_t LastErrorLine = 0;
};

struct ScreenState {
  int16_t CursorRow = 1;  // virtual cursor, 1..23
  int16_t CursorCol = 1;  // 1..80
  int16_t MarkupOff = 0;
  std::string EscChar = "\x1b";
  std::string CrLf = "\r\n";
};

struct Door {
  explicit Door(Platform& p) : platform(p) {}
  ProgramIdentity program;
  CallerRecord caller;
  DoorState state;
  ScreenState screen;
  SerialLink link;
  Platform& platform;
};

}  // namespace knowloft
