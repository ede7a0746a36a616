// The web page the closing writes, checked as its readers see it: opened in
// headless Chromium and read back from a screenshot by
// tesseract, passed through the HTML validator tidy, and its JSON checked
// against the schema in data/web/.
#include "game/web_page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/bulletins.h"
#include "game/closing.h"
#include "game/game_state.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using namespace testing;

// The command's exit code; what it printed goes to `output`.
int RunCommand(const std::string& command, std::string* output = nullptr) {
  const std::string out_file = "command.out";
  const int status = std::system((command + " >" + out_file + " 2>&1").c_str());
  if (output != nullptr) {
    std::ifstream in(out_file);
    std::stringstream text;
    text << in.rdbuf();
    *output = text.str();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Chromium() {
  const char* configured = std::getenv("KNOWLOFT_CHROMIUM");
  return configured != nullptr && *configured != '\0' ? configured : "chromium";
}

// Where each text first stands in `text`, which must hold them in this order.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& in_order) {
  size_t from = 0;
  for (const std::string& part : in_order) {
    const size_t at = text.find(part, from);
    ASSERT_NE(at, std::string::npos) << "\"" << part << "\" missing or out of order in:\n" << text;
    from = at + part.size();
  }
}

class WebPageTest : public DoorTest {
 protected:
  WebPageTest() {
    MakeLocal();
    door.caller.BbsName = "Lakeside <BBS> & Co";
    dir.Put("SYSOP.CFG", "\r\n\r\nline3\r\nline4\r\nline5\r\n");
    dir.Put("KNLFT1.BUL",
            "KNLFT1.BLT\r\n 950 ,Alice Anders\r\n 720 ,Bruno Brandt\r\n 415 ,Carla Chen\r\n"
            " 0 ,NO NAME\r\n 0 ,NO NAME\r\n 0 ,NO NAME\r\n 0 ,NO NAME\r\n 0 ,NO NAME\r\n"
            " 0 ,NO NAME\r\n 0 ,NO NAME\r\n");
    dir.Put(
        "HALLFAME.DAT",
        "2026-10,1,610,Olga Ortiz\r\n2026-11,1,880,Nina Novak\r\n2026-11,2,530,Hugo Mu\xa4oz\r\n");
  }

  // The league's ANSI bulletin as knowloft-league leaves it: the top-ten
  // layout, each name with its board's tag.
  void PutLeagueBulletin() {
    TopTenList league;
    league[0] = {990, "Dora Diaz (HRB)"};
    league[1] = {615, "Alice Anders (LAK)"};
    dir.Put("KNLFT1LG.BLT",
            AnsiBulletinText({"KNOWLOFT  League Top Ten", "Last updated on 12-31-2026 at 21:00"},
                             league));
  }

  // The closing as a caller with no score of this call ends it.
  void Close() {
    tp.console.keys.Add("N");
    GameState game;
    EXPECT_THROW(ClosingSequence(door, game), ProgramEnd);
  }

  // A screenshot of the page, as tesseract reads it.
  std::string ScreenshotText() {
    std::string command = Chromium() +
                          " --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --hide-scrollbars --force-device-scale-factor=2"
                          " --window-size=900,1500"
                          " --user-data-dir=" +
                          dir.path() + "/chromium-profile --screenshot=" + dir.path() + "/page.png";
    if (::geteuid() == 0) command += " --no-sandbox";  // Chromium will not start as root without
    command += " file://" + dir.path() + "/" + kWebPageName;
    std::string output;
    EXPECT_EQ(RunCommand(command, &output), 0) << output;
    EXPECT_TRUE(dir.Has("page.png")) << output;
    std::string text;
    EXPECT_EQ(RunCommand("tesseract " + dir.path() + "/page.png stdout --psm 6", &text), 0) << text;
    return text;
  }
};

TEST_F(WebPageTest, TheClosingWritesAPageABrowserShowsInOrderAndAValidatorPasses) {
  PutLeagueBulletin();
  Close();
  ASSERT_TRUE(dir.Has(kWebPageName));
  const std::string shown = ScreenshotText();
  ExpectInOrder(
      shown, {"Alice Anders", "950", "Bruno Brandt", "720", "Carla Chen", "415", "League Top Ten",
              "Dora Diaz (HRB)", "990", "Alice Anders (LAK)", "615", "November 2026", "Nina Novak",
              "880", "Hugo", "530", "October 2026", "Olga Ortiz", "610"});

  const std::string page = dir.Get(kWebPageName);
  EXPECT_NE(page.find("Lakeside &lt;BBS&gt; &amp; Co"), std::string::npos);
  EXPECT_NE(page.find("Hugo Mu\xc3\xb1oz"), std::string::npos);  // code page 437 as Unicode
  EXPECT_NE(page.find("<span class=\"f12 b0\">            1. Alice Anders"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  std::string report;
  EXPECT_EQ(
      RunCommand("tidy -q -errors --show-warnings yes " + dir.path() + "/" + kWebPageName, &report),
      0)
      << report;
  EXPECT_EQ(dir.Get(kWebStylesheetName), DefaultWebStylesheet());
}

TEST_F(WebPageTest, TheJsonFollowsTheSchemaWithTheLeagueOnlyWhenThereIsOne) {
  const std::string schema = std::string(KNOWLOFT_SOURCE_DIR) + "/data/web/knowloft.schema.json";
  const auto validate = [&](const std::string& json_file) {
    std::string output;
    const int code = RunCommand(
        "python3 -c 'import json, sys, jsonschema; "
        "jsonschema.validate(json.load(open(sys.argv[1])), "
        "json.load(open(sys.argv[2])))' " +
            json_file + " " + schema,
        &output);
    return code == 0 ? std::string() : output;
  };
  const std::string board_hall = dir.Get("HALLFAME.DAT");
  for (bool in_league : {false, true}) {
    SCOPED_TRACE(in_league ? "in a league" : "no league");
    if (in_league) {
      // A month's league places in the hall of fame, too.
      dir.Put("HALLFAME.DAT", board_hall + "L,2026-11,1,990,Dora Diaz (HRB)\r\n");
      dir.Put("LEAGUE.JSON",
              "{\n  \"league\": \"trivia\",\n  \"month\": \"2026-12\",\n  \"players\": [\n"
              "    {\"place\": 1, \"name\": \"Dora \\\"D\\\" Diaz\", \"board\": \"HRB\", "
              "\"score\": 990, \"positions\": [1,2,3,4,5]}\n  ]\n}\n");
    }
    Close();
    const std::string json = dir.Get(kWebScoresName);
    EXPECT_EQ(validate(kWebScoresName), "") << json;
    EXPECT_EQ(json.find("\"league\"") != std::string::npos, in_league) << json;
    ExpectInOrder(json, {"\"topTen\"", "\"Alice Anders\", \"score\": 950",
                         "\"Bruno Brandt\", \"score\": 720", "\"hallOfFame\"", "\"2026-11\"",
                         "\"Nina Novak\"", "\"Hugo Mu\xc3\xb1oz\"", "\"2026-10\""});
    if (in_league) {
      EXPECT_NE(json.find("\"Dora \\\"D\\\" Diaz\""), std::string::npos) << json;
      ExpectInOrder(json, {"\"hallOfFame\"", "\"2026-11\"", "\"Hugo Mu\xc3\xb1oz\"",
                           "\"league\": [", "\"Dora Diaz (HRB)\", \"score\": 990", "\"2026-10\""});
    }
  }
  // A LEAGUE.JSON cut short is left out, and the sysop told.
  dir.Put("HALLFAME.DAT", board_hall);
  dir.Put("LEAGUE.JSON", "{\"league\": \"trivia\", \"players\": [{\"place\": 1,");
  Close();
  EXPECT_EQ(validate(kWebScoresName), "");
  EXPECT_EQ(dir.Get(kWebScoresName).find("\"league\""), std::string::npos);
  EXPECT_TRUE(LoggedWith("LEAGUE.JSON is no JSON object"));

  // The check itself can fail: a file without its top ten is refused.
  dir.Put("broken.json",
          "{\"board\": \"b\", \"program\": \"p\", \"updated\": "
          "\"2026-12-31T21:40:00\", \"hallOfFame\": []}");
  EXPECT_NE(validate("broken.json"), "");
}

TEST_F(WebPageTest, TheSysopsStylesheetStaysAndAPageThatCannotBeWrittenIsTold) {
  std::filesystem::create_directory("web");
  dir.Put("web/knowloft.css", "body { background: navy; }\n");
  door.caller.BbsName = "";  // a console game: no board's name to show
  Close();
  EXPECT_EQ(dir.Get(kWebStylesheetName), "body { background: navy; }\n");
  EXPECT_NE(dir.Get(kWebPageName).find("<title>KNOWLOFT scores</title>"), std::string::npos);

  std::filesystem::remove_all("web");
  dir.Put("web", "a file where the folder should be");
  Close();
  EXPECT_TRUE(LoggedWith("Could not write the web page"));
  EXPECT_TRUE(dir.Has("KNLFT1.BLT"));  // the rest of the closing ran
}

}  // namespace
}  // namespace knowloft
