#include "game/question_file.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

enum class Search { kFound, kEndMarker, kNone };

// Scans the file in record order for `number`; with `stop_at_end_marker`
// a blank-numbered record ends the scan first.
Search SearchFor(GameState& game, const std::string& number, bool stop_at_end_marker) {
  // Opening the record file would make an empty one in its place.
  if (!FileExists(game.QuestionFile))
    ThrowFailure(kFileNotFound, 0,
                 "the question file " + FullPath(game.QuestionFile) + " is missing");
  RecordFile file(game.QuestionFile, kQuestionRecordLength);
  const std::string wanted = ToUpper(Trim(number));
  for (int64_t n = 1, count = file.Count(); n <= count; ++n) {
    QuestionRecord record = ParseQuestionRecord(file.Read(n));
    if (stop_at_end_marker && IsEndMarker(record)) return Search::kEndMarker;
    if (!IsEndMarker(record) && ToUpper(Trim(record.number)) == wanted) {
      game.Question = record;
      return Search::kFound;
    }
  }
  return Search::kNone;
}

}  // namespace

void CheckQuestionFiles() {
  std::string missing;
  for (const Category& category : kCategories)
    if (!FileExists(category.question_file))
      missing += (missing.empty() ? "" : ", ") + FullPath(category.question_file);
  if (missing.empty()) return;
  throw StartRefusal{
      .message = "A question file is missing!",
      .reason = "the question file(s) " + missing +
                " cannot be read (missing from the game directory, or not a file)",
      .file = {},
      .code = kFileNotFound,
      .location = 0,
      .caller_reachable = true,
  };
}

bool FindQuestion(Door& /*door*/, GameState& game) {
  return SearchFor(game, game.CurrentNumber, false) == Search::kFound;
}

StoredPlace LocateStoredQuestion(Door& /*door*/, GameState& game) {
  switch (SearchFor(game, game.CurrentNumber, true)) {
    case Search::kFound:
      return StoredPlace::kQuestion;
    case Search::kEndMarker: {
      // Finished only when the stored number is the one right after the
      // last question: a larger number is a place in a longer, older file.
      long long last = static_cast<long long>(LeadingNumber(game.CurrentNumber)) - 1;
      GameState probe = game;
      if (last < 1 || SearchFor(probe, std::to_string(last), true) == Search::kFound)
        return StoredPlace::kFinished;
      break;
    }
    case Search::kNone:
      break;
  }
  return StoredPlace::kGone;
}

NextResult NextQuestion(Door& /*door*/, GameState& game) {
  long long next = static_cast<long long>(LeadingNumber(game.CurrentNumber)) + 1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    game.CurrentNumber = std::to_string(next);
    switch (SearchFor(game, game.CurrentNumber, true)) {
      case Search::kFound:
        return NextResult::kLoaded;
      case Search::kEndMarker:
        return NextResult::kCategoryFinished;
      case Search::kNone:
        break;
    }
    if (next == 1) break;  // not even question 1: nothing to ask
    next = 1;              // past the highest number: start again
  }
  return NextResult::kCategoryFinished;
}

}  // namespace knowloft
