/*
 * Reads and writes the files that carry a board's league state from one run to the next: keys,
 * signed roster, export serial and held packets. The roster decides whose packets count for the
 * current month, and their merge becomes the JSON file, two bulletins and the web page. Each call
 * reads its files afresh, so a command has to store a changed roster or packet before it has the
 * standings rewritten.
 */
#include "league_board.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <variant>

#include "game/bulletins.h"
#include "game/league_view.h"
#include "game/month_setting.h"
#include "league_standings.h"
#include "league_web_page.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "platform/text.h"
#include "signing.h"

namespace knowloft::league {

namespace {

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// One clock reading supplies all six fields, so a tick between them cannot mix two moments. 7
// March 2024, 9:05:03 gives 2024-03-07T09:05:03, with no zone mark.
std::string Timestamp(Clock& clock) {
  const ClockReading now = clock.Now();
  return std::to_string(now.year) + "-" + TwoDigits(now.month) + "-" + TwoDigits(now.day) + "T" +
         TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
}

std::string KeyFileText(const char* name) {
  if (!FileExists(name)) throw LeagueRefusal(std::string("no key ") + name + ": run init first");
  std::string text = ReadWholeFile(name);
  // InitBoard ends its key files with a newline, so line ends and blanks at the end go before the
  // text is used as a key.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

// A board without a readable packet for the month is left out and the others still count. Packets
// are looked up by roster tag, so one left on disk by a removed board is not merged.
std::vector<Standings> HeldForMonth(const Roster& roster, const std::string& month) {
  std::vector<Standings> held;
  for (const RosterBoard& board : roster.boards)
    if (std::optional<Standings> standings = ReadHeldStandings(board.tag, month))
      held.push_back(*standings);
  return held;
}

}  // namespace

void LeagueRun::Log(const std::string& line) {
  err << "knowloft-league: " << line << "\n";
  AppendToFile(kLeagueLog, Timestamp(clock) + " " + line + "\r\n");
}

YearMonth BoardMonth(Clock& clock) {
  return MonthInZone(UnixSecondsOfLocal(clock.Now()), ReadMonthZone());
}

std::string MonthOf(Clock& clock) {
  const YearMonth month = BoardMonth(clock);
  return std::to_string(month.year) + "-" + TwoDigits(month.month);
}

std::string ReadSecretKey() {
  // A missing key file passes this test and gets the "run init first" refusal from KeyFileText.
  if (FileExists(kSecretKeyFile) && !IsPrivateToOwner(kSecretKeyFile))
    throw LeagueRefusal(std::string(kSecretKeyFile) +
                        " may be read by others: make a new key pair and tell the hub");
  return KeyFileText(kSecretKeyFile);
}

std::string ReadPublicKey() { return KeyFileText(kPublicKeyFile); }

std::optional<Roster> ReadHeldRoster(const LeagueConfig& config) {
  if (!FileExists(kRosterFile)) return std::nullopt;
  // InitBoard leaves hub_key empty on the hub, which signs the roster itself, so there the board's
  // own public key does the checking.
  const std::string key = config.IsHub() ? ReadPublicKey() : config.hub_key;
  std::optional<std::string> body = VerifiedBody(ReadWholeFile(kRosterFile), key);
  if (!body) throw LeagueRefusal(std::string(kRosterFile) + " is not signed by the hub");
  auto roster = ParseRoster(*body);
  if (auto* fault = std::get_if<TextFault>(&roster))
    throw LeagueRefusal(std::string(kRosterFile) + ": " + fault->why);
  return std::get<Roster>(roster);
}

std::string SignedRosterText(const Roster& roster) {
  return SignText(RosterBody(roster), ReadSecretKey());
}

uint64_t NextExportSerial() {
  uint64_t last = 0;
  if (FileExists(kSerialFile))
    last = static_cast<uint64_t>(LeadingNumber(ReadWholeFile(kSerialFile)));
  const uint64_t now = static_cast<uint64_t>(std::time(nullptr));
  // With 1000 stored and the clock at 900 the serial is 1001; with the clock at 5000 it is 5000.
  // Two exports within one second differ too, as the second takes last + 1. The number is stored
  // before it is returned, so an export that fails later still uses it up.
  const uint64_t next = std::max(now, last + 1);
  ReplaceFile(kSerialFile, std::to_string(next) + "\n");
  return next;
}

std::string FileNameMonth(const std::string& month) {
  return month.substr(0, 4) + month.substr(5, 2);
}

std::string HeldPacketName(const std::string& board, const std::string& month) {
  return std::string(kHeldDir) + "/" + board + "." + FileNameMonth(month) + ".KLP";
}

// An absent packet, one without a body and one that does not parse all give nullopt, so a damaged
// file costs one board its place in the merge and does not stop the rewrite.
std::optional<Standings> ReadHeldStandings(const std::string& board, const std::string& month) {
  const std::string name = HeldPacketName(board, month);
  if (!FileExists(name)) return std::nullopt;
  std::optional<std::string> body = UnverifiedBody(ReadWholeFile(name));
  if (!body) return std::nullopt;
  auto standings = ParseStandings(*body);
  if (!std::holds_alternative<Standings>(standings)) return std::nullopt;
  return std::get<Standings>(standings);
}

void WriteLeagueStandings(LeagueRun& run, const LeagueConfig& config) {
  const std::string month = MonthOf(run.clock);
  std::optional<Roster> roster = ReadHeldRoster(config);
  // Without a roster the merge runs on an empty list, and the files are still written.
  MergedStandings merged = MergeStandings(
      config.league, month, roster ? HeldForMonth(*roster, month) : std::vector<Standings>{});
  ReplaceFile(kStandingsJson, StandingsJson(merged, Timestamp(run.clock)));
  const BulletinHeading heading{LeagueBulletinTitle(), "Last updated on " + DateText(run.clock) +
                                                           " at " + HoursAndMinutesText(run.clock)};
  const TopTenList top = LeagueTopTen(merged);
  ReplaceFile(LeagueBulletinFileName(), PlainBulletinText(heading, top));
  ReplaceFile(GraphicsBulletinName(LeagueBulletinFileName()), AnsiBulletinText(heading, top));
  RewriteWebPage(run, config);
}

void HandToBox(const std::string& box, const std::string& name, const std::string& data) {
  std::filesystem::create_directories(box);
  ReplaceFile(box + "/" + name, data);
}

}  // namespace knowloft::league
