#include "game/question_file.h"

#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

enum class Search { kFound, kEndMarker, kNone };

// Scans the file in record order for `number`; with `stop_at_end_marker`
// a blank-numbered record ends the scan first.
Search SearchFor(GameState& game, const std::string& number, bool stop_at_end_marker) {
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
