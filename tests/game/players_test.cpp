/*
 * Drives the player file PLAYERS.DAT, 64-byte records with no separators, through LoadPlayer,
 * SavePlayer and StoredScore. A load looks the caller up by name and splits the five category
 * numbers into the chosen one and the four others; a save puts them back into that record or adds
 * a new one. The tests load, change the game state, save, and then mostly compare raw bytes, so
 * padding and field positions count as much as values.
 */
#include "game/players.h"

#include <gtest/gtest.h>

#include <set>

#include "support/concurrent_nodes.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;

// Builds one record: name in bytes 0 to 29, five numbers of three characters in 30 to 44, score in
// 45 to 53, date in 54 to 63. Name and score are padded or cut to their width, but the numbers go
// in as given, so another length would shift the score and date.
std::string Record(const std::string& name, const std::string& numbers, const std::string& score,
                   const std::string& date = "02-01-1994") {
  std::string r = name;
  r.resize(30, ' ');
  r += numbers;  // 15 characters
  std::string s = score;
  s.resize(9, ' ');
  return r + s + date;
}

class PlayersTest : public DoorTest {
 protected:
  GameState Enter(const std::string& category) {
    GameState game;
    game.CategoryChoice = category;
    LoadPlayer(door, game);
    return game;
  }
};

TEST_F(PlayersTest, NewPlayerIsAppendedWithTheCategoryNumberAndScore) {
  dir.Put("PLAYERS.DAT", Record("SOMEONE ELSE", "1  1  1  1  1  ", "0"));
  GameState game = Enter("2");
  EXPECT_FALSE(game.PlayerFound);
  // A new player starts with a bare "1", whereas numbers read from a record keep their blanks, as
  // in "1  ".
  EXPECT_EQ(game.CurrentNumber, "1");
  EXPECT_EQ(game.Score, "0");
  EXPECT_EQ(game.RecordNumber, 2);
  game.CurrentNumber = "5";
  game.Score = "20";
  SavePlayer(door, game);
  // Category 2 puts the 5 in the second slot. The date differs from Record's default, so a save
  // that kept an old date would show.
  EXPECT_EQ(dir.Get("PLAYERS.DAT").substr(64),
            Record("JOHN DOE", "1  5  1  1  1  ", "20", "03-15-1994"));

  // Seen from category 4, the others are slots 1, 2, 3 and 5 in that order, which leaves the saved
  // 5 second.
  GameState again = Enter("4");
  EXPECT_EQ(again.CurrentNumber, "1  ");
  EXPECT_EQ(again.OtherNumbers, (std::array<std::string, 4>{"1  ", "5  ", "1  ", "1  "}));
  EXPECT_EQ(again.Score.substr(0, 2), "20");
}

TEST_F(PlayersTest, NameMatchIgnoresCaseAndBlanksAndKeepsTheStoredForm) {
  dir.Put("PLAYERS.DAT", Record("  John Doe", "3  4  5  6  7  ", "35"));
  GameState game = Enter("3");
  EXPECT_TRUE(game.PlayerFound);
  EXPECT_EQ(game.CurrentNumber, "5  ");
  EXPECT_EQ(game.OtherNumbers, (std::array<std::string, 4>{"3  ", "4  ", "6  ", "7  "}));
  game.CurrentNumber = "9";
  SavePlayer(door, game);
  EXPECT_EQ(dir.Get("PLAYERS.DAT"), Record("  John Doe", "3  4  9  6  7  ", "35", "03-15-1994"));
}

TEST_F(PlayersTest, LongNamesAreFoundAgainByWhatTheFieldHolds) {
  // This name has 38 characters and the field holds 30. Unless the lookup cuts it the same way,
  // the second call would add a second record and the file would grow to 128 bytes.
  door.caller.UserName = "Bartholomew Maximilian Longname-Smythe";
  for (int call = 0; call < 2; ++call) {
    GameState game = Enter("1");
    game.CurrentNumber = std::to_string(call + 2);
    SavePlayer(door, game);
  }
  EXPECT_EQ(dir.Get("PLAYERS.DAT").size(), 64u);
  EXPECT_EQ(Enter("1").CurrentNumber, "3  ");
}

TEST_F(PlayersTest, TwoNodesSavingNewPlayersDoNotShareARecord) {
  GameState first = Enter("1");
  door.caller.UserName = "JANE ROE";
  GameState second = Enter("1");
  EXPECT_EQ(first.RecordNumber, second.RecordNumber);  // both loaded before either saved
  // Both states carry the same record number, and this save takes that place. The later save must
  // find another place instead of trusting its number, or it would overwrite JANE ROE.
  SavePlayer(door, second);
  door.caller.UserName = "JOHN DOE";
  SavePlayer(door, first);
  std::string file = dir.Get("PLAYERS.DAT");
  ASSERT_EQ(file.size(), 128u);
  EXPECT_EQ(file.substr(0, 8), "JANE ROE");
  EXPECT_EQ(file.substr(64, 8), "JOHN DOE");
}

// Many nodes saving at once, new players among them: every player keeps one
// record with the last score saved.
TEST_F(PlayersTest, ConcurrentNodesKeepEveryPlayersRecord) {
  // Rounds 1 to 6 use categories 2, 3, 4, 5, 1 and 2 and save round + 1. Category 2 therefore gets
  // 2 and later 7, and category 1 gets 6, which gives the 6 7 3 4 5 expected below.
  constexpr int kNodes = 12, kRounds = 6;
  int succeeded = testing::RunConcurrentNodes(kNodes, [&](Door& node_door, int node) {
    node_door.caller.UserName = "PLAYER " + std::to_string(node);
    for (int round = 1; round <= kRounds; ++round) {
      GameState game;
      game.CategoryChoice = std::to_string(1 + round % 5);
      LoadPlayer(node_door, game);
      game.CurrentNumber = std::to_string(round + 1);
      game.Score = std::to_string(node * 100 + round);
      SavePlayer(node_door, game);
    }
  });
  EXPECT_EQ(succeeded, kNodes);
  std::string file = dir.Get("PLAYERS.DAT");
  ASSERT_EQ(file.size(), 64u * kNodes);
  std::set<std::string> names;
  for (int n = 0; n < kNodes; ++n) {
    std::string record = file.substr(64 * static_cast<size_t>(n), 64);
    // Records lie in whatever order the nodes first saved, so the node number is read from the
    // name. The name ends at the first double blank, since "PLAYER 11" has a single one inside.
    std::string name = record.substr(0, record.find("  "));
    names.insert(name);
    int node = std::stoi(name.substr(7));
    EXPECT_EQ(std::stoi(record.substr(45, 9)), node * 100 + kRounds) << name;
    EXPECT_EQ(record.substr(30, 15), "6  7  3  4  5  ") << name;  // each category's last save
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kNodes));
}

// A file of thousands of players is searched in blocks: the caller is found
// wherever the record lies (either side of a block's edge, the last one),
// saved in place there, and a caller not in it is added after the last.
TEST_F(PlayersTest, LargeFileFindsLoadsAndSavesAtEveryPlace) {
  constexpr int kCount = 3000;
  std::string others;
  for (int n = 1; n <= kCount; ++n)
    others += Record("PLAYER " + std::to_string(n), "2  2  2  2  2  ", std::to_string(n));
  for (int place : {1, 1024, 1025, 2048, 2049, kCount}) {
    // Each round starts from a fresh copy, so the caller has one record only. Place 1025, for
    // example, starts at byte 64 * 1024 = 65536.
    std::string file = others;
    file.replace(64 * static_cast<size_t>(place - 1), 64,
                 Record(" John Doe ", "4  5  6  7  8  ", "77"));
    dir.Put("PLAYERS.DAT", file + "PARTIAL");  // a cut record at the end does not count
    EXPECT_EQ(StoredScore(door), "77") << place;
    GameState game = Enter("2");
    EXPECT_TRUE(game.PlayerFound) << place;
    EXPECT_EQ(game.RecordNumber, place);
    EXPECT_EQ(game.CurrentNumber, "5  ") << place;
    game.CurrentNumber = "6";
    SavePlayer(door, game);
    std::string saved = dir.Get("PLAYERS.DAT");
    EXPECT_EQ(saved.substr(64 * static_cast<size_t>(place - 1), 64),
              Record(" John Doe ", "4  6  6  7  8  ", "77", "03-15-1994"))
        << place;
    // The caller's record was checked above, so copying it into the expected text leaves this
    // comparison to the other 2999 records and the cut tail, which a save in place must leave
    // alone.
    file.replace(64 * static_cast<size_t>(place - 1), 64, saved.substr(64 * (place - 1), 64));
    EXPECT_EQ(saved, file + "PARTIAL") << place;  // no other record changed
  }
  dir.Put("PLAYERS.DAT", others);
  EXPECT_FALSE(StoredScore(door).has_value());
  GameState game = Enter("1");
  EXPECT_FALSE(game.PlayerFound);
  EXPECT_EQ(game.RecordNumber, kCount + 1);
  SavePlayer(door, game);
  EXPECT_EQ(dir.Get("PLAYERS.DAT").substr(64 * kCount, 8), "JOHN DOE");
}

TEST_F(PlayersTest, StoredScoreForTheClosingSequence) {
  // Without a player file there is no score at all, which differs from a score of 0.
  EXPECT_FALSE(StoredScore(door).has_value());
  dir.Put("PLAYERS.DAT", Record("john doe", "1  1  1  1  1  ", "125"));
  EXPECT_EQ(StoredScore(door), "125");
}

}  // namespace
}  // namespace knowloft
