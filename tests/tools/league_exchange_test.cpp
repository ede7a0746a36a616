// Three boards of one league in one directory each, the mailer played by
// moving the files of an outbound box into the peer's inbound box.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "league/league_commands.h"
#include "league/league_config.h"
#include "league/league_texts.h"
#include "league/signing.h"
#include "support/test_platform.h"

namespace knowloft::league {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a test that expects some text in it
// fails on the comparison and not with an exception.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what was there. The temporary stream is closed at the end of the statement, so the
// bytes are on file before the next command runs.
void Write(const fs::path& path, const std::string& data) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

// One fixed-width record of 64 characters: 30 for the name, five fields of 3, 9 for the score and
// 10 for the date. The 65th byte of the buffer is the NUL. There is no line end, so records are
// joined by plain concatenation, and a name over 30 characters would shift the fields after it.
std::string PlayerRecord(const std::string& name, int score) {
  char record[65];
  std::snprintf(record, sizeof record, "%-30s%-3s%-3s%-3s%-3s%-3s%-9d%-10s", name.c_str(), "5", "1",
                "1", "1", "1", score, "12-15-2026");
  return record;
}

// The players of a standings file: what must not change when a file is refused.
std::string PlayersPart(const std::string& json) { return json.substr(json.find("\"boards\"")); }

// Gives each test a hub and two members, alpha and beta, already set up and entered in the hub's
// roster. Each board is a directory under one root with its own in and out boxes, and nothing
// passes between boards unless a test carries it. All commands run in this process and share one
// simulated clock, set to 15 December 2026.
class LeagueExchangeTest : public ::testing::Test {
 protected:
  LeagueExchangeTest() {
    // The hub has to come first: a member's init needs the hub's public key, and the hub's roster
    // in turn needs the key that the member's init makes.
    Run("hub", {"init", "--league", "TRIV", "--board", "HUB", "--address", "21:1/1", "--inbound",
                Dir("hub") + "/in", "--hub"});
    for (auto [board, tag, address] :
         {std::tuple{"alpha", "ALPHA", "21:1/2"}, std::tuple{"beta", "BETA", "21:1/3"}}) {
      Join(board, tag, address);
      EXPECT_EQ(
          Run("hub", {"roster", "add", tag, address, Key(board), Dir("hub") + "/out/" + board}),
          kLeagueDone);
    }
  }

  std::string Dir(const std::string& board) const { return root.path() + "/" + board; }
  // The first 64 characters, 32 bytes in hex, without whatever follows them in the file.
  std::string Key(const std::string& board) const {
    std::string key = Read(Dir(board) + "/LEAGUE/PUBLIC.KEY");
    return key.substr(0, 64);
  }
  void Join(const std::string& board, const std::string& tag, const std::string& address) {
    Run(board, {"init", "--league", "TRIV", "--board", tag, "--address", address, "--inbound",
                Dir(board) + "/in", "--hub-address", "21:1/1", "--hub-key", Key("hub"), "--hub-box",
                Dir(board) + "/out"});
  }

  // Runs one league command as if started for that board and gives its exit code. The messages of
  // all runs pile up in out and err, so a search there also sees what earlier commands said.
  int Run(const std::string& board, std::vector<std::string> args) {
    fs::create_directories(Dir(board));
    args.insert(args.begin(), {"-d", Dir(board)});
    LeagueRun run{clock, out, err};
    const int code = RunLeagueCommand(run, args);
    // Goes back to the root whatever directory the command left the process in, so that one
    // board's run cannot affect the next.
    fs::current_path(root.path());
    return code;
  }

  // The mailer: everything in `from` arrives in `to`.
  static void Carry(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    // A box that was never made counts as an empty one; the target box exists afterwards all the
    // same.
    if (!fs::exists(from)) return;
    for (const auto& entry : fs::directory_iterator(from)) {
      fs::copy_file(entry.path(), to / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
      // The original goes once it is copied, so a second round does not deliver the same file
      // again.
      fs::remove(entry.path());
    }
  }
  // PLAYERS.DAT as the board's doors left it on `day` (local time).
  void Play(const std::string& board, const std::string& records,
            ClockReading day = {2026, 12, 15, 20, 0, 0, 0}) {
    const std::string path = Dir(board) + "/PLAYERS.DAT";
    Write(path, records);
    // The time of last change is set by hand because it decides which month the records belong to.
    // A tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11. Minutes
    // and seconds stay 0.
    std::tm when{};
    when.tm_year = day.year - 1900;
    when.tm_mon = day.month - 1;
    when.tm_mday = day.day;
    when.tm_hour = day.hour;
    // Lets mktime work out whether summer time applies on that day.
    when.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
  // Alpha exports, the hub imports and hands on, beta imports. Gives the
  // packet alpha sent.
  std::string ExchangeFromAlpha() {
    EXPECT_EQ(Run("alpha", {"export"}), kLeagueDone);
    // Takes the first file it finds, which is the right one only while alpha's outbound box held
    // nothing before the export.
    const std::string packet = Read(fs::directory_iterator(Dir("alpha") + "/out")->path());
    Carry(Dir("alpha") + "/out", Dir("hub") + "/in");
    EXPECT_EQ(Run("hub", {"import"}), kLeagueDone);
    Carry(Dir("hub") + "/out/beta", Dir("beta") + "/in");
    // Delivered but not imported: a test that needs alpha to have read the hub's files runs that
    // import itself.
    Carry(Dir("hub") + "/out/alpha", Dir("alpha") + "/in");
    EXPECT_EQ(Run("beta", {"import"}), kLeagueDone);
    return packet;
  }
  // The standings as the board last wrote them, empty when it has none yet.
  std::string Json(const std::string& board) { return Read(Dir(board) + "/LEAGUE.JSON"); }
  // Gives the outcome of the latest logged step, or an empty string when there is no log.
  std::string LastLogLine(const std::string& board) {
    std::istringstream log(Read(Dir(board) + "/LEAGUE.LOG"));
    std::string line, last;
    while (std::getline(log, line)) last = line;
    return last;
  }
  // Signs made-up standings with the board's genuine key, 128 hex characters. The signature then
  // holds, and a refusal must come from what the standings say.
  std::string Signed(const Standings& standings, const std::string& board) {
    return SignText(StandingsBody(standings),
                    Read(Dir(board) + "/LEAGUE/SECRET.KEY").substr(0, 128));
  }

  testing::TempGameDir root;
  SimulatedClock clock{{2026, 12, 15, 20, 0, 0, 0}};
  std::ostringstream out, err;
};

TEST_F(LeagueExchangeTest, APlayerOfOneMemberReachesTheOtherThroughTheHubInOnePacketUnchanged) {
  // The lower score comes first in the file, so the places checked below show that the standings
  // are sorted and not copied in file order.
  Play("alpha", PlayerRecord("John Smith", 20) + PlayerRecord("ann lee", 35));
  const std::string packet = ExchangeFromAlpha();
  // Handed on as signed by alpha, byte for byte; alpha gets nothing of its own back.
  EXPECT_EQ(Read(Dir("beta") + "/LEAGUE/HELD/ALPHA.202612.KLP"), packet);
  // Rosters end in .klr and packets in .klp, so one stray packet in alpha's box would show here.
  for (const auto& entry : fs::directory_iterator(Dir("alpha") + "/in"))
    EXPECT_EQ(entry.path().extension(), ".klr") << entry.path();
  const std::string json = Json("beta");
  EXPECT_NE(json.find("{\"place\": 1, \"name\": \"ann lee\", \"board\": \"ALPHA\", \"score\": 35"),
            std::string::npos)
      << json;
  EXPECT_NE(
      json.find("{\"place\": 2, \"name\": \"John Smith\", \"board\": \"ALPHA\", \"score\": 20"),
      std::string::npos);
  const std::string bulletin = Read(Dir("beta") + "/KNLFT1L.BLT");
  EXPECT_NE(bulletin.find("KNOWLOFT  League Top Ten"), std::string::npos);
  EXPECT_NE(bulletin.find("           1. ann lee (ALPHA)"), std::string::npos) << bulletin;
  // The coloured bulletin has the same entry, set in place by a colour code and a cursor move
  // where the plain one has blanks.
  EXPECT_NE(Read(Dir("beta") + "/KNLFT1LG.BLT").find("\x1b[1;31;40m\x1b[11C 1. ann lee (ALPHA)"),
            std::string::npos);
}

// Import and export rewrite the door's web page at once. Its board's name
// is LEAGUE.CFG's when the sysop set one, else the one the door's last page
// had (the drop file's), else none.
TEST_F(LeagueExchangeTest, TheWebPageShowsTheImportedPlayerUnderTheBoardsOwnName) {
  // Stands in for the page the door wrote last. The name holds a two-byte UTF-8 letter, escaped
  // quotes and an escaped control character, all of which have to survive being read and written
  // again; the control character is expected back as a blank.
  for (const char* board : {"hub", "beta"})
    Write(Dir(board) + "/web/knowloft.json",
          "{\n  \"board\": \"Lakeside Se\xc3\xb1or \\\"Q\\\"\\u0007\",\n  \"program\": "
          "\"KNOWLOFT\"}\n");
  // Beta has both sources for its name, the old page and its own setting, and the setting must
  // win.
  Write(Dir("beta") + "/LEAGUE.CFG", Read(Dir("beta") + "/LEAGUE.CFG") + "bbsname Beta's BBS\n");
  Play("alpha", PlayerRecord("ann lee", 35));
  ExchangeFromAlpha();
  EXPECT_EQ(Run("alpha", {"import"}), kLeagueDone);  // the roster the hub sent
  struct Case {
    const char* board;
    const char* name_line;
  };
  for (const Case& c :
       {Case{"hub", "\"board\": \"Lakeside Se\xc3\xb1or \\\"Q\\\" \","},
        Case{"beta", "\"board\": \"Beta's BBS\","}, Case{"alpha", "\"board\": \"\","}}) {
    SCOPED_TRACE(c.board);
    const std::string json = Read(Dir(c.board) + "/web/knowloft.json");
    // A result of 0 means that the page opens with the board's name.
    EXPECT_EQ(json.find(std::string("{\n  ") + c.name_line), 0u) << json;
    const size_t league = json.find("\"league\": {");
    ASSERT_NE(league, std::string::npos) << json;
    // Searched from the league section onward, because ann lee also plays on alpha itself and
    // could turn up earlier in its page.
    EXPECT_NE(json.find("\"name\": \"ann lee\", \"board\": \"ALPHA\", \"score\": 35", league),
              std::string::npos)
        << json;
    const std::string html = Read(Dir(c.board) + "/web/knowloft.html");
    EXPECT_NE(html.find("ann lee (ALPHA)"), std::string::npos) << html;
  }
  // The name stays the drop file's through the next rewrite, too.
  EXPECT_EQ(Run("hub", {"export"}), kLeagueDone);
  EXPECT_NE(Read(Dir("hub") + "/web/knowloft.json").find("Lakeside Se\xc3\xb1or \\\"Q\\\" "),
            std::string::npos);
}

TEST_F(LeagueExchangeTest, LastMonthsPlayersAreNotThisMonthsStandings) {
  // No caller yet this month: the doors have not cleared the file.
  Play("alpha", PlayerRecord("John Smith", 20), {2026, 11, 30, 23, 0, 0, 0});
  ExchangeFromAlpha();
  // Alpha still appears as a board of the league; only its players of November are left out.
  EXPECT_NE(Json("hub").find("{\"tag\": \"ALPHA\", \"address\": \"21:1/2\""), std::string::npos);
  EXPECT_EQ(Json("hub").find("John Smith"), std::string::npos);
  // The same record counts once the file bears a date in December: the file's time decides, not
  // the date inside the record, which is the same in both rounds.
  Play("alpha", PlayerRecord("John Smith", 20), {2026, 12, 1, 0, 0, 1, 0});
  ExchangeFromAlpha();
  EXPECT_NE(Json("hub").find("John Smith"), std::string::npos);
}

TEST_F(LeagueExchangeTest, TheNewestPacketOfABoardCountsAndAnOlderOneIsIgnored) {
  Play("alpha", PlayerRecord("John Smith", 20));
  ASSERT_EQ(Run("alpha", {"export"}), kLeagueDone);
  const fs::path older = fs::directory_iterator(Dir("alpha") + "/out")->path();
  // Taken out of the box so that the exchange below finds and carries the second packet alone.
  fs::rename(older, Dir("older.klp"));
  Play("alpha", PlayerRecord("John Smith", 45));
  ExchangeFromAlpha();
  EXPECT_NE(Json("hub").find("\"score\": 45"), std::string::npos);
  // The older packet arrives late and under its own name, after the hub has taken the one with 45.
  fs::rename(Dir("older.klp"), Dir("hub") + "/in/" + older.filename().string());
  EXPECT_EQ(Run("hub", {"import"}), kLeagueDone);  // ignored, not refused
  EXPECT_NE(Json("hub").find("\"score\": 45"), std::string::npos);
  EXPECT_NE(LastLogLine("hub").find("not newer"), std::string::npos) << LastLogLine("hub");
  // Being ignored does not mean being left in place: the file moves to bad as a refused one would,
  // and only the exit code differs.
  EXPECT_TRUE(fs::exists(Dir("hub") + "/in/bad/" + older.filename().string()));
}

TEST_F(LeagueExchangeTest, FilesThatAreNotTakenLeaveTheStandingsAndMoveToBadWithTheirReason) {
  Play("alpha", PlayerRecord("John Smith", 20));
  ExchangeFromAlpha();
  const std::string held = Read(Dir("hub") + "/LEAGUE/HELD/ALPHA.202612.KLP");
  // Only the part from the boards onward is compared, as the text before it is not what a refused
  // file must leave alone.
  const std::string before = PlayersPart(Json("hub"));
  // Sound standings for the current month with a number far above that of the packet already held.
  // Each variant below changes one thing, so being too old cannot be the reason by accident.
  Standings later{"TRIV",    "ALPHA",       "21:1/2",
                  "2026-12", 4000000000ull, {{"Cheat", 9999, {1, 1, 1, 1, 1}}}};
  Standings last_month = later;
  last_month.month = "2026-11";
  Standings other_league = later;
  other_league.league = "OTHER";
  Standings outsider = later;
  outsider.board = "GAMMA";
  std::string altered = held;
  // One digit of a score is changed and the signature left as it was; both texts have nine
  // characters, so nothing else moves.
  altered.replace(altered.find("player 20"), 9, "player 90");
  const KeyPair stranger = MakeKeyPair();
  // One row is a file, the exit code, the board the log must name and a piece of the reason. The
  // board is ? where none is made out, as in a file cut in half. The big file is one byte over 4
  // MiB. An old packet or one of another month ends with kLeagueDone, as it may arrive late in
  // normal use, while a wrong key, league or board is refused.
  struct Case {
    std::string name, data;
    int code;
    std::string board, why;
  } cases[] = {
      {"altered.klp", altered, kLeagueRefused, "ALPHA", "not signed with the board's key"},
      {"forged.klp", SignText(StandingsBody(later), stranger.secret_hex), kLeagueRefused, "ALPHA",
       "not signed with the board's key"},
      {"foreign.klp", SignText(StandingsBody(outsider), stranger.secret_hex), kLeagueRefused,
       "GAMMA", "outside the roster"},
      {"league.klp", Signed(other_league, "alpha"), kLeagueRefused, "ALPHA", "league OTHER"},
      {"cut.klp", held.substr(0, held.size() / 2), kLeagueRefused, "?", "no signature"},
      {"big.klp", std::string((4u << 20) + 1, 'x'), kLeagueRefused, "?", "bytes"},
      {"replay.klp", held, kLeagueDone, "ALPHA", "not newer"},
      {"november.klp", Signed(last_month, "alpha"), kLeagueDone, "ALPHA", "month 2026-11"},
      {"roster.9.klr", SignText("knowloft-league roster 1\n", stranger.secret_hex), kLeagueRefused,
       "?", "a roster sent to the hub"},
  };
  for (const Case& c : cases) {
    const fs::path file = Dir("hub") + "/in/" + c.name;
    Write(file, c.data);
    EXPECT_EQ(Run("hub", {"import"}), c.code) << c.name;
    EXPECT_FALSE(fs::exists(file)) << c.name;
    // The file is kept byte for byte, with a second file ending in .why beside it, so the sysop
    // can see what came and why it was not taken.
    EXPECT_EQ(Read(Dir("hub") + "/in/bad/" + c.name), c.data) << c.name;
    EXPECT_NE(Read(Dir("hub") + "/in/bad/" + c.name + ".why").find(c.why), std::string::npos)
        << c.name;
    const std::string log = LastLogLine("hub");
    EXPECT_NE(log.find(file.string() + " from board " + c.board + ": "), std::string::npos) << log;
    EXPECT_EQ(PlayersPart(Json("hub")), before) << c.name;
    // What the hub does not take it must not hand on to other members either.
    EXPECT_FALSE(fs::exists(Dir("hub") + "/out/beta/" + c.name)) << c.name;
  }
}

TEST_F(LeagueExchangeTest, APacketBeforeTheRosterWaitsInTheBoxAndOtherFilesAreLeftAlone) {
  Play("alpha", PlayerRecord("John Smith", 20));
  ASSERT_EQ(Run("alpha", {"export"}), kLeagueDone);
  Carry(Dir("alpha") + "/out", Dir("beta") + "/in");  // straight to beta, before its roster
  Write(Dir("beta") + "/in/0000FFFF.PKT", "netmail");
  ASSERT_EQ(Run("beta", {"import"}), kLeagueDone);
  // The packet and the foreign file are both still there. A bad directory would count as a third
  // entry, so this also shows that nothing was set aside.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir("beta") + "/in"), {}), 2);
  EXPECT_EQ(Json("beta").find("John Smith"), std::string::npos);
  Carry(Dir("hub") + "/out/beta", Dir("beta") + "/in");  // the rosters arrive
  // The packet was not delivered again: the second import takes the one that waited, now that the
  // roster gives beta alpha's key.
  ASSERT_EQ(Run("beta", {"import"}), kLeagueDone);
  EXPECT_NE(Json("beta").find("John Smith"), std::string::npos);
  EXPECT_EQ(Read(Dir("beta") + "/in/0000FFFF.PKT"), "netmail");
}

TEST_F(LeagueExchangeTest, TheSecretKeyIsTheOwnersAloneAndIsNeverReplaced) {
  const std::string secret = Dir("alpha") + "/LEAGUE/SECRET.KEY";
  struct stat info;
  ASSERT_EQ(::stat(secret.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((Dir("alpha") + "/LEAGUE").c_str(), &info), 0);
  // Neither the group nor others may have any right on the directory, whatever the owner has.
  EXPECT_EQ(info.st_mode & 077, 0u);
  const std::string key = Read(secret);
  // A new key would no longer match the one in the hub's roster, so a second init has to stop
  // before it writes anything.
  EXPECT_EQ(Run("alpha", {"init", "--league", "TRIV", "--board", "ALPHA", "--address", "21:1/2",
                          "--inbound", "in", "--hub"}),
            kLeagueRefused);
  EXPECT_EQ(Read(secret), key);
  EXPECT_NE(LastLogLine("alpha").find("in a league already"), std::string::npos);
  ::chmod(secret.c_str(), 0640);
  // With the key readable by the group, export refuses before it makes the outbound box.
  EXPECT_EQ(Run("alpha", {"export"}), kLeagueRefused);
  EXPECT_FALSE(fs::exists(Dir("alpha") + "/out"));
  EXPECT_NE(LastLogLine("alpha").find("may be read by others"), std::string::npos);
}

TEST_F(LeagueExchangeTest, AMemberWithoutTheHubsBoxIsRefusedByNameAndGetsNoKey) {
  EXPECT_EQ(Run("gamma", {"init", "--league", "TRIV", "--board", "GAMMA", "--address", "21:1/4",
                          "--inbound", "in", "--hub-address", "21:1/1", "--hub-key", Key("hub")}),
            kLeagueRefused);
  EXPECT_NE(err.str().find("a member needs --hub-box"), std::string::npos) << err.str();
  // The refused init leaves neither a key nor a configuration, so no half-made membership remains.
  EXPECT_FALSE(fs::exists(Dir("gamma") + "/LEAGUE/SECRET.KEY"));
  EXPECT_FALSE(fs::exists(Dir("gamma") + "/LEAGUE.CFG"));
}

TEST_F(LeagueExchangeTest, ARemovedBoardLeavesTheStandingsAndIsRefusedAfterwards) {
  Play("alpha", PlayerRecord("John Smith", 20));
  ExchangeFromAlpha();
  ASSERT_NE(Json("hub").find("John Smith"), std::string::npos);
  ASSERT_EQ(Run("hub", {"roster", "remove", "ALPHA"}), kLeagueDone);
  // The removal itself rewrites the hub's standings; no import is needed for the player to go.
  EXPECT_EQ(Json("hub").find("John Smith"), std::string::npos);
  EXPECT_EQ(Read(Dir("hub") + "/LEAGUE.CFG").find("21:1/2"), std::string::npos);
  // Beta learns of it from the roster the hub sent.
  Carry(Dir("hub") + "/out/beta", Dir("beta") + "/in");
  ASSERT_EQ(Run("beta", {"import"}), kLeagueDone);
  EXPECT_EQ(Json("beta").find("John Smith"), std::string::npos);
  // Alpha has not read the new roster and can still export. It is the hub that has to turn the
  // packet away.
  ASSERT_EQ(Run("alpha", {"export"}), kLeagueDone);
  Carry(Dir("alpha") + "/out", Dir("hub") + "/in");
  EXPECT_EQ(Run("hub", {"import"}), kLeagueRefused);
  EXPECT_NE(LastLogLine("hub").find("outside the roster"), std::string::npos);
  // Beta is a member and not the hub, so it may not change the roster even with a well-formed key.
  EXPECT_EQ(Run("beta", {"roster", "add", "GAMMA", "21:1/4", Key("beta"), "box"}), kLeagueRefused);
}

}  // namespace
}  // namespace knowloft::league
