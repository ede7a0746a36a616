// The monthly clearing of the real binary with the clock moved by
// libfaketime: the month ends when it ends in the zone MONTH.CFG names, on a
// machine whose own zone is UTC, and the month's top ten is in the hall of
// fame before the player file goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "platform/files.h"
#include "support/door_process.h"
#include "support/door_sys_fixture.h"
#include "support/test_platform.h"

namespace knowloft {
namespace {

using testing::DoorProcess;
using testing::TempGameDir;

constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

std::string PlayersRecord(const std::string& name, int score) {
  std::string record = name;
  record.resize(30, ' ');
  std::string total = std::to_string(score);
  total.resize(9, ' ');
  return record + "1  1  1  1  1  " + total + "12-10-2026";
}

// Seconds since 1970 of a UTC date at noon.
std::time_t UtcNoon(int year, int month, int day) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = 12;
  return ::timegm(&fields);
}

TEST(MonthZoneEndToEndTest, TheMonthEndsInTheConfiguredZone) {
  ASSERT_TRUE(std::filesystem::exists(kFakeTimeLibrary)) << "faketime is not installed";
  struct Case {
    const char* what;
    const char* zone_setting;  // nullptr: no MONTH.CFG
    const char* utc_now;
    bool cleared;
  } cases[] = {
      {"New Year already in Auckland", "TimeZone = Pacific/Auckland\r\n", "2026-12-31 12:00:00",
       true},
      {"still December on the machine's UTC", nullptr, "2026-12-31 12:00:00", false},
      {"New Year on UTC", nullptr, "2027-01-01 03:00:00", true},
      {"still New Year's Eve in New York", "# the callers' zone\r\nTimeZone = America/New_York\r\n",
       "2027-01-01 03:00:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempGameDir dir;
    testing::PutGameFiles(KNOWLOFT_DATA_DIR, dir.path());
    dir.Put("DOOR.SYS", testing::JoinLines(testing::DoorSysLines()));
    dir.Put("door.cfg", dir.path() + "/DOOR.SYS\r\nTest BBS\r\nSam\r\nSysop\r\n");
    if (c.zone_setting != nullptr) dir.Put("MONTH.CFG", c.zone_setting);
    dir.Put("PLAYERS.DAT", PlayersRecord("Ann Able", 40) + PlayersRecord("Bob Baker", 65));
    const std::time_t written = UtcNoon(2026, 12, 10);
    struct timespec times[2] = {{written, 0}, {written, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() + "/PLAYERS.DAT").c_str(), times, 0), 0);

    DoorProcess caller(KNOWLOFT_SHARED_BINARY, {"door.cfg"}, dir.path(),
                       {{"KNOWLOFT_COM2", "fd:3"},
                        {"TERM", "dumb"},
                        {"TZ", "UTC"},
                        {"LD_PRELOAD", kFakeTimeLibrary},
                        {"FAKETIME", std::string("@") + c.utc_now},
                        {"DONT_FAKE_MONOTONIC", "1"},
                        // The sanitizer build's runtime need not come first.
                        {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
    ASSERT_TRUE(caller.WaitFor("Your choice please")) << dir.Get("KNLFTERR.LOG");
    // The clearing runs before the ANSI question: the caller may go.
    caller.HangUp();
    caller.Wait();

    EXPECT_EQ(!dir.Has("PLAYERS.DAT"), c.cleared);
    if (c.cleared) {
      EXPECT_EQ(dir.Get("HALLFAME.DAT"), "2026-12,1,65,Bob Baker\r\n2026-12,2,40,Ann Able\r\n");
      EXPECT_NE(dir.Get("KNLFT1H.BLT").find("December 2026"), std::string::npos);
    } else {
      EXPECT_FALSE(dir.Has("HALLFAME.DAT"));
    }
  }
}

}  // namespace
}  // namespace knowloft
