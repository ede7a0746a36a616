#include "game/question_screen.h"

#include <algorithm>

#include "display/clearing.h"
#include "display/display_text.h"
#include "display/pause.h"
#include "door/get_input.h"
#include "door/prompts.h"
#include "game/daily_limit.h"
#include "game/players.h"
#include "game/question_file.h"
#include "game/show_top_ten.h"
#include "game/top_ten.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kScoreCap = 999999999;  // what the score field of a player record holds

void DrawQuestionScreen(Door& door, const GameState& game) {
  ClearScreen(door);
  SendRawFile(door, "0002.DAT");
  const QuestionRecord& q = game.Question;
  DisplayText(door, q.number, {.fg = 14, .row = 13, .col = 30, .newline = 1});
  DisplayText(door, "Your Score", {.fg = 10, .row = 19, .col = 5, .newline = 1});
  DisplayText(door, Trim(game.Score), {.fg = 15, .row = 19, .col = 17, .newline = 1});
  DisplayText(door, "STATUS:", {.fg = 10, .row = 19, .col = 42, .newline = 1});
  DisplayText(door, Trim(q.text), {.fg = 11, .row = 4, .col = 2, .newline = 1});
  static const char* const kLetters[4] = {"A.", "B.", "C.", "D."};
  for (int i = 0; i < 4; ++i)
    DisplayText(door, kLetters[i], {.fg = 14, .row = 8 + i, .col = 6, .newline = 1});
  for (int i = 0; i < 4; ++i)
    DisplayText(door, Trim(q.answers[i]), {.fg = 15, .row = 8 + i, .col = 9, .newline = 1});
}

// The caller's letter: one of A B C D E Q R V H, upper-cased.
std::string ReadLetter(Door& door) {
  for (;;) {
    GetInput(door, {.timeLimit = 120,
                    .echoFg = 14,
                    .autoFinish = 1,
                    .prompt = "YOUR ANSWER =====> ",
                    .promptFg = 13,
                    .promptRow = 21,
                    .promptCol = 4,
                    .echo = 1});
    std::string letter = ToUpper(door.state.InputResult);
    // The size test also guards letter[0]: an empty entry fails it and the prompt is repeated.
    if (letter.size() == 1 &&
        std::string_view("ABCDEQRVH").find(letter[0]) != std::string_view::npos)
      return letter;
  }
}

// While a category is played, whatever ends the call saves the caller's
// place and score. The pair saved is the one of the last question screen
// drawn: between a verdict and the next screen the score already counts the
// answer while the place does not yet, and saving that would let the caller
// answer the same question again for more points.
class ProgressAtCallEnd {
 public:
  explicit ProgressAtCallEnd(Door& door) : door_(door) {
    door_.state.SaveCallersProgress = [this] { SavePlayer(door_, settled_); };
  }
  ~ProgressAtCallEnd() { Saved(); }
  ProgressAtCallEnd(const ProgressAtCallEnd&) = delete;
  ProgressAtCallEnd& operator=(const ProgressAtCallEnd&) = delete;

  // The caller has this place and score on screen now.
  void Settle(const GameState& game) { settled_ = game; }
  // The game saves by itself from here on.
  void Saved() { door_.state.SaveCallersProgress = nullptr; }

 private:
  Door& door_;
  GameState settled_;
};

// The sysop's list of nodes names the category while it is played.
class CategoryPlayed {
 public:
  CategoryPlayed(Door& door, const GameState& game) : door_(door) {
    std::string_view entry = kCategories[static_cast<size_t>(CategoryIndex(game))].menu_text;
    door_.state.CategoryPlayed = std::string(entry.substr(entry.find('=') + 2));
  }
  ~CategoryPlayed() { door_.state.CategoryPlayed.clear(); }
  CategoryPlayed(const CategoryPlayed&) = delete;
  CategoryPlayed& operator=(const CategoryPlayed&) = delete;

 private:
  Door& door_;
};

void ShowFinished(Door& door) {
  SendRawFile(door, "DONE.DAT");
  PressEnter(door);
}

// The caller has answered every question: the score and the end marker's
// place are saved, so the category shows as finished until the monthly clear.
AfterCategory FinishCategory(Door& door, GameState& game) {
  // With an end marker after question 40, CurrentNumber is 41 here, which LocateStoredQuestion
  // later recognises as finished because question 40 exists.
  SavePlayer(door, game);
  ShowFinished(door);
  return AfterCategory::kMenu;
}

void ViewTopTen(Door& door, GameState& game) {
  // Entering the score first lets the list include points not yet saved to the player file.
  UpdateTopTen(door, ScoreValue(game.Score));
  ShowTopTen(door, TopTenAsk::kShow);
  PressEnter(door);
}

void ShowHelp(Door& door) {
  ClearScreen(door);
  ShowTextFile(door, "HELP.DAT");
  PressEnter(door);
  ClearScreen(door);
}

}  // namespace

void CheckAnswer(Door& door, GameState& game, const std::string& entry) {
  if (ToUpper(Trim(entry)) == ToUpper(Trim(game.Question.right))) {
    // The sum is made in long long because ScoreValue can return INT32_MAX; 999999997 + 5 is cut
    // to 999999999, which still fits nine characters.
    long long score = std::min<long long>(ScoreValue(game.Score) + 5LL, kScoreCap);
    game.Score = std::to_string(score);
    DisplayText(door, "CORRECT ", {.fg = 14, .blink = 1, .row = 19, .col = 51, .newline = 1});
  } else {
    DisplayText(door, "WRONG",
                {.fg = 14, .blink = 1, .bell = 1, .row = 19, .col = 51, .newline = 1});
  }
  // PlayCategory goes on to clear the screen, so without the wait the verdict would vanish at
  // once.
  DelaySeconds(door, 2);
}

AfterCategory PlayCategory(Door& door, GameState& game) {
  LoadPlayer(door, game);
  DailyAllowance today(door);
  if (today.Spent()) {
    today.TellSpent(door);
    return AfterCategory::kMenu;
  }
  switch (LocateStoredQuestion(door, game)) {
    case StoredPlace::kQuestion:
      break;
    case StoredPlace::kFinished:
      ShowFinished(door);
      return AfterCategory::kMenu;
    case StoredPlace::kGone:
      // The file was replaced by a shorter one: the category starts again
      // at its first question.
      game.CurrentNumber.clear();  // counts as 0: the next question is 1
      if (NextQuestion(door, game) == NextResult::kCategoryFinished)
        return FinishCategory(door, game);
      break;
  }
  ProgressAtCallEnd progress(door);
  CategoryPlayed played(door, game);
  for (;;) {
    progress.Settle(game);
    DrawQuestionScreen(door, game);
    std::string letter = ReadLetter(door);
    switch (letter[0]) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
        CheckAnswer(door, game, letter);
        today.CountAnswer(door);
        if (NextQuestion(door, game) == NextResult::kCategoryFinished) {
          progress.Saved();
          return FinishCategory(door, game);
        }
        if (today.Spent()) {
          progress.Saved();
          SavePlayer(door, game);  // the points and the next question wait for tomorrow
          today.TellSpent(door);
          return AfterCategory::kMenu;
        }
        ClearScreen(door);
        break;
      case 'V':
        ViewTopTen(door, game);
        break;
      case 'H':
        ShowHelp(door);
        break;
      case 'Q':
        progress.Saved();
        SavePlayer(door, game);
        return AfterCategory::kMenu;
      case 'E':
        progress.Saved();
        SavePlayer(door, game);
        return AfterCategory::kClosing;
      default:
        break;  // R: draw it again
    }
  }
}

}  // namespace knowloft
