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
    EXPECT_EQ(RunCommand("tesseract " + dir.path() + "/page.png stdout", &text), 0) << text;
    return text;
  }
};

TEST_F(WebPageTest, TheClosingWritesAPageABrowserShowsInOrderAndAValidatorPasses) {
  dir.Put("LEAGUE.DAT", "990,Harbour BBS,Dora Diaz\r\n615,Lakeside,Alice Anders\r\n");
  Close();
  ASSERT_TRUE(dir.Has(kWebPageName));
  const std::string shown = ScreenshotText();
  ExpectInOrder(
      shown, {"Alice Anders", "950", "Bruno Brandt", "720", "Carla Chen", "415",
              "Dora Diaz (Harbour BBS)", "990", "Alice Anders (Lakeside)", "615", "November 2026",
              "Nina Novak", "880", "Hugo", "530", "October 2026", "Olga Ortiz", "610"});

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
  for (bool in_league : {false, true}) {
    SCOPED_TRACE(in_league ? "in a league" : "no league");
    if (in_league) dir.Put("LEAGUE.DAT", "990,Harbour BBS,Dora \"D\" Diaz\r\nnot a line\r\n");
    Close();
    const std::string json = dir.Get(kWebScoresName);
    EXPECT_EQ(validate(kWebScoresName), "") << json;
    EXPECT_EQ(json.find("\"league\"") != std::string::npos, in_league) << json;
    ExpectInOrder(json, {"\"topTen\"", "\"Alice Anders\", \"score\": 950",
                         "\"Bruno Brandt\", \"score\": 720", "\"hallOfFame\"", "\"2026-11\"",
                         "\"Nina Novak\"", "\"Hugo Mu\xc3\xb1oz\"", "\"2026-10\""});
    if (in_league) {
      EXPECT_NE(json.find("\"Dora \\\"D\\\" Diaz\""), std::string::npos) << json;
    }
  }
  // The check itself can fail: a file without its top ten is refused.
  dir.Put("broken.json",
          "{\"board\": \"b\", \"program\": \"p\", \"updated\": "
          "\"2026-12-31T21:40:00\", \"hallOfFame\": []}");
  EXPECT_NE(validate("broken.json"), "");
}

TEST_F(WebPageTest, TheSysopsStylesheetStaysAndAPageThatCannotBeWrittenIsTold) {
  std::filesystem::create_directory("web");
  dir.Put("web/knowloft.css", "body { background: navy; }\n");
  Close();
  EXPECT_EQ(dir.Get(kWebStylesheetName), "body { background: navy; }\n");
  EXPECT_TRUE(dir.Has(kWebPageName));

  std::filesystem::remove_all("web");
  dir.Put("web", "a file where the folder should be");
  Close();
  EXPECT_TRUE(LoggedWith("Could not write the web page"));
  EXPECT_TRUE(dir.Has("KNLFT1.BLT"));  // the rest of the closing ran
}

}  // namespace
}  // namespace knowloft
