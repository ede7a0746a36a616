// The game's working state for one caller: the chosen category, the
// player's progress as loaded from PLAYERS.DAT, and the question on screen.
// Nothing of it is reset when the caller goes back to the menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/question_record.h"

namespace knowloft {

inline constexpr const char* kProgramName = "KNOWLOFT ";
inline constexpr const char* kVersionText = "Version 1.0B";
inline constexpr const char* kProgramId = "KNLFT1";

struct GameState {
  std::string CategoryChoice;  // "1".."5"
  std::string QuestionFile;
  std::string CurrentNumber;
  std::array<std::string, 4> OtherNumbers;
  std::string Score;         // empty until a category was chosen in this call
  bool PlayerFound = false;  // the caller has a record in PLAYERS.DAT
  int64_t RecordNumber = 0;
  std::string StoredName;
  QuestionRecord Question;  // the loaded question; empty at first
};

struct Category {
  const char* menu_text;
  const char* question_file;
};

// Menu entries "1".."5" in order.
inline constexpr std::array<Category, 5> kCategories = {{
    {"1 = SPORTS", "SPORTS.DAT"},
    {"2 = ENTERTAINMENT", "ENTMNT.DAT"},
    {"3 = HISTORY", "HISTORY.DAT"},
    {"4 = GENERAL", "GENERAL.DAT"},
    {"5 = GEOGRAPHY", "GEOGRAPY.DAT"},
}};

// The category index 0..4 of CategoryChoice.
inline int CategoryIndex(const GameState& game) { return game.CategoryChoice[0] - '1'; }

}  // namespace knowloft
