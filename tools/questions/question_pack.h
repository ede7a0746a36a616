// Question packs: a text source with a header (title, author, licence,
// language, category) that a sysop adds to a game directory. Adding appends
// the pack's questions to its category's file after the questions already
// there, so every caller's place (a question number in PLAYERS.DAT) still
// names the same question; replacing the file's questions moves places and
// waits for the monthly clear, as shuffle does. PACKS.LST in the game
// directory remembers what was added, one line a pack.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "question_commands.h"
#include "question_text.h"

namespace knowloft {

inline constexpr const char* kPackIndexName = "PACKS.LST";

// The category a header names: its file's stem ("GEOGRAPY") or its menu
// name ("geography"), in any letter case; the index into kCategories.
std::optional<size_t> PackCategory(std::string_view category);

struct PackRequest {
  bool replace = false;        // the pack's questions take the place of the file's
  bool force = false;          // replace even while callers hold places
  int64_t player_records = 0;  // whole records in PLAYERS.DAT
  std::string date{};          // today, mm-dd-yyyy, for the index
};

struct PackResult {
  ToolResult result;       // output: the category file's new bytes; nothing when refused
  size_t category = 0;     // index into kCategories of the file to replace
  std::string index_line;  // the line PACKS.LST gains (UTF-8)
};

// `files` holds the game directory's category files in kCategories order, an
// empty name for one that is missing. The pack's questions are numbered on
// from the file's last (the pack's own Number lines are not used) and the
// file ends with one end marker. Refused, with nothing in output, when the
// pack has errors or a header without title, author, licence or category,
// when its category's file is missing or has errors, when the file would
// hold more than 999 questions, and when replacing while callers hold
// places unless forced. The cross-file check's findings about the pack's
// questions are passed on as messages, its errors refuse.
PackResult AddQuestionPack(std::string_view pack_text, std::string_view pack_name,
                           const std::vector<QuestionInput>& files, const PackRequest& request);

// PACKS.LST with `line` added; a replacement drops the lines of the packs
// that were in that category before.
std::string IndexWithPack(std::string_view index, const PackResult& added, bool replaced);

// What a game directory holds: each category file with its count of
// questions, then the packs added, as PACKS.LST remembers them.
ToolResult ListGameDirectory(const std::vector<QuestionInput>& files, std::string_view index);

}  // namespace knowloft
