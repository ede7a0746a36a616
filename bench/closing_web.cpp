// What the web page adds to a closing: the top-ten update (score file and
// both bulletins replaced) alone, and followed by the web page and its JSON,
// in a game directory with a full top ten, twelve months of hall of fame
// and a league of ten.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/door.h"
#include "game/bulletins.h"
#include "game/top_ten.h"
#include "game/web_page.h"
#include "platform/files.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

class GameDirectory {
 public:
  GameDirectory() {
    // A writable array, because mkdtemp replaces the X's in place.
    char name[] = "/tmp/knowloft-bench-XXXXXX";
    path_ = ::mkdtemp(name);
    // The files below are written under relative names, so the working directory must change
    // first.
    std::filesystem::current_path(path_);
    std::string scores = "KNLFT1.BLT\r\n";
    // Scores fall from 990 in place 1 to 900 in place 10.
    for (int place = 1; place <= 10; ++place)
      scores += " " + std::to_string(1000 - place * 10) + " ,Player Number " +
                std::to_string(place) + "\r\n";
    WriteWholeFile("KNLFT1.BUL", scores);
    std::string hall;
    // Makes 120 lines, the month padded to two digits; the first is "2026-01,1,899,Hall Player 1".
    for (int month = 1; month <= 12; ++month)
      for (int place = 1; place <= 10; ++place)
        hall += "2026-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "," +
                std::to_string(place) + "," + std::to_string(900 - place) + ",Hall Player " +
                std::to_string(place) + "\r\n";
    WriteWholeFile("HALLFAME.DAT", hall);
    TopTenList league;
    std::string players;
    // One loop fills both the bulletin's list and the JSON, so the two agree: place 1 is "League
    // Player 1" of B1 with 1999 in each.
    for (int place = 1; place <= 10; ++place) {
      const std::string name = "League Player " + std::to_string(place);
      league[place - 1] = {2000 - place, name + " (B" + std::to_string(place) + ")"};
      players += std::string(place > 1 ? "," : "") + "\n    {\"place\": " + std::to_string(place) +
                 ", \"name\": \"" + name + "\", \"board\": \"B" + std::to_string(place) +
                 "\", \"score\": " + std::to_string(2000 - place) + "}";
    }
    WriteWholeFile("KNLFT1LG.BLT",
                   AnsiBulletinText({"KNOWLOFT  League Top Ten", "Last updated"}, league));
    WriteWholeFile("LEAGUE.JSON", "{\"league\": \"bench\", \"players\": [" + players + "]}\n");
  }
  ~GameDirectory() {
    // Steps out of the directory before deleting it, so the process isn't left in a removed
    // working directory.
    std::filesystem::current_path("/");
    std::filesystem::remove_all(path_);
  }

 private:
  std::string path_;
};

struct BenchDoor {
  BenchDoor() : door(tp.platform) {
    door.program = {"KNOWLOFT ", "Version 1.0B", "KNLFT1"};
    door.caller.UserName = "PLAYER NUMBER 5";
    door.caller.BbsName = "Bench BBS";
  }
  // Must stay declared before door: members are constructed in declaration order, and door is
  // built from tp.platform.
  testing::TestPlatform tp;
  Door door;
};

void ClosingTopTen(benchmark::State& state) {
  // Declared first, so the directory is in place before the door is built and removed only after
  // the door is gone. Setup stays outside the timed loop.
  GameDirectory dir;
  BenchDoor bench;
  int32_t score = 950;
  // The scores run from 950 to 999, then wrap to 0 and climb to 999 again, so both high and low
  // results are timed.
  for (auto _ : state) UpdateTopTen(bench.door, score++ % 1000);
}
BENCHMARK(ClosingTopTen)->Unit(benchmark::kMicrosecond);

// Uses the same starting files and score sequence as ClosingTopTen, so the difference between the
// two timings is the cost of the page.
void ClosingTopTenAndWebPage(benchmark::State& state) {
  GameDirectory dir;
  BenchDoor bench;
  int32_t score = 950;
  for (auto _ : state) {
    UpdateTopTen(bench.door, score++ % 1000);
    WriteWebPage(bench.door);
  }
}
BENCHMARK(ClosingTopTenAndWebPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace knowloft

BENCHMARK_MAIN();
