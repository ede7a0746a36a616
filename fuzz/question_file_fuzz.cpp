// A category's question file (184-byte records). The input is the file:
// the door walks it from the first question to the end of the category as
// the game advances, then a caller plays it through the question screen,
// answering, redrawing, asking for the top ten and the help, and quitting.
#include <string>

#include "fuzz_call.h"
#include "game/question_file.h"
#include "game/question_screen.h"

namespace knowloft::fuzz {
namespace {

constexpr const char* kCallerKeys = "A\rR\rB\rV\r\rC\rH\r\rD\rA\rB\rC\rD\rQ\r";

GameState SportsCategory() {
  GameState game;
  game.CategoryChoice = "1";
  game.QuestionFile = kCategories[0].question_file;
  return game;
}

// Every question once: the walk ends at the end marker, or when it comes
// back to question 1, or after one step more than the file has records.
void WalkCategory(Door& door, size_t records) {
  GameState game = SportsCategory();
  for (size_t step = 0; step <= records; ++step) {
    if (NextQuestion(door, game) == NextResult::kCategoryFinished) return;
    if (step > 0 && game.CurrentNumber == "1") return;
  }
}

}  // namespace
}  // namespace knowloft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft;
  using namespace knowloft::fuzz;
  FuzzCall call;
  testing::ConnectTestCaller(call.door, call.tp.link);
  call.dir.Put(kCategories[0].question_file, std::string(AsText(data, size)));
  RunDoorStep([&] { WalkCategory(call.door, size / kQuestionRecordLength); });

  call.tp.link.incoming.Add(kCallerKeys);
  call.tp.link.hang_up_when_drained = true;
  GameState game = SportsCategory();
  RunDoorStep([&] { PlayCategory(call.door, game); });
  return 0;
}
