#include "game/closing.h"

#include "display/clearing.h"
#include "display/pause.h"
#include "door/exit.h"
#include "door/prompts.h"
#include "game/local_notice.h"
#include "game/players.h"
#include "game/show_top_ten.h"
#include "game/sysop_config.h"
#include "game/top_ten.h"
#include "game/web_page.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

// What the list gets for this caller: the total played in this call, or,
// for a caller who chose no category, the total stored from earlier calls,
// so that a listed player is not wiped by a short visit.
int32_t ScoreForTopTen(Door& door, const GameState& game) {
  if (!game.Score.empty()) return ScoreValue(game.Score);
  return ScoreValue(StoredScore(door).value_or("0"));
}

void CopyBulletin(Door& door, const std::string& file, const std::string& destination) {
  std::string target = Trim(destination);
  if (target.empty()) return;  // the sysop wants no copy of this one
  try {
    CopyFile(file, target);
  } catch (const RunTimeFailure& failure) {
    LocalNotice(door, "Could not copy " + file + " to " + target + ": " + failure.what());
  }
}

// The web page is the sysop's extra: one that cannot be written is told
// and the caller's exit goes on.
void PublishWebPage(Door& door) {
  try {
    WriteWebPage(door);
  } catch (const RunTimeFailure& failure) {
    LocalNotice(door, std::string("Could not write the web page: ") + failure.what());
  }
}

}  // namespace

void CopyBulletins(Door& door) {
  SysopConfig config = ReadSysopConfig(2);
  const std::string stem = Trim(door.program.ProgramId);
  CopyBulletin(door, stem + "G.BLT", config.AnsiBulletinDestination());
  CopyBulletin(door, stem + ".BLT", config.PlainBulletinDestination());
}

void ClosingSequence(Door& door, GameState& game) {
  ClearScreen(door);
  SendRawFile(door, "0003.DAT");
  DelaySeconds(door, 4);
  ClearScreen(door);
  UpdateTopTen(door, ScoreForTopTen(door, game));
  SendRawFile(door, "0006.DAT");
  DelaySeconds(door, 2);
  SendRawFile(door, "0005.DAT");
  DelaySeconds(door, 2);
  CopyBulletins(door);
  PublishWebPage(door);
  ShowTopTen(door, TopTenAsk::kAskFirst);
  ClearScreen(door);
  ExitDoor(door, Goodbye::kSay);
}

}  // namespace knowloft
