/*
 * Sorts the inbound box's league files and decides about each one, then rebuilds the standings
 * from what is held. ImportInbound lists and orders the files, ImportFile has Decide judge one and
 * then removes, moves or leaves it, and the log gets a line either way. The deciding functions
 * report through an ImportResult, and a new roster or packet is stored before its file leaves the
 * box. The held roster is the state that links the files: it names the key and address a standings
 * packet is tested against.
 */
#include "league_import.h"

#include <algorithm>
#include <filesystem>
#include <variant>

#include "league_commands.h"
#include "platform/files.h"
#include "platform/text.h"
#include "signing.h"

namespace knowloft::league {

namespace fs = std::filesystem;

namespace {

// Lower case, so that "A.KLP" from a DOS mailer counts as well as "a.klp".
std::string Extension(const fs::path& path) { return ToLower(path.extension().string()); }

bool IsRoster(const fs::path& path) { return Extension(path) == ".klr"; }

bool IsLeagueFile(const fs::path& path) { return IsRoster(path) || Extension(path) == ".klp"; }

// A name in the bad folder that no earlier file holds.
fs::path FreeBadName(const fs::path& bad, const std::string& name) {
  // With "a.klp" held the next try is "a.klp.1", then "a.klp.2". A ".why" alone also blocks its
  // name, as MoveToBad writes it before the file itself arrives.
  fs::path target = bad / name;
  for (int n = 1; fs::exists(target) || fs::exists(target.string() + ".why"); ++n)
    target = bad / (name + "." + std::to_string(n));
  return target;
}

void MoveToBad(const std::string& path, const std::string& why) {
  const fs::path from(path);
  const fs::path bad = from.parent_path() / kBadFolder;
  fs::create_directories(bad);
  const fs::path target = FreeBadName(bad, from.filename().string());
  // The reason is written first, so a file in the bad folder has its ".why" even when the run
  // stops between the two steps.
  ReplaceFile(target.string() + ".why", why + "\n");
  fs::rename(from, target);  // same folder tree: the file moves whole
}

ImportResult Decided(ImportOutcome outcome, std::string board, std::string why) {
  return {outcome, std::move(board), std::move(why)};
}

// The signature is checked against the hub key of LEAGUE.CFG before anything in the text is
// parsed, so the names and numbers used below come from the hub.
ImportResult TakeRoster(const LeagueConfig& config, const std::string& text) {
  if (config.IsHub()) return Decided(ImportOutcome::kRefused, "?", "a roster sent to the hub");
  std::optional<std::string> body = VerifiedBody(text, config.hub_key);
  if (!body) return Decided(ImportOutcome::kRefused, "hub", "a roster not signed by the hub");
  auto parsed = ParseRoster(*body);
  if (auto* fault = std::get_if<TextFault>(&parsed))
    return Decided(ImportOutcome::kRefused, "hub", fault->why);
  const Roster& roster = std::get<Roster>(parsed);
  if (roster.league != config.league)
    return Decided(ImportOutcome::kRefused, "hub", "a roster of league " + roster.league);
  std::optional<Roster> held = ReadHeldRoster(config);
  // Equal counts as old: with serial 7 held, 7 and 6 are ignored and 8 is taken. An older roster
  // sent again therefore cannot bring back a removed board.
  if (held && held->serial >= roster.serial)
    return Decided(ImportOutcome::kIgnored, "hub",
                   "roster " + std::to_string(roster.serial) + " is not newer than the one held (" +
                       std::to_string(held->serial) + ")");
  // The full text is stored, signature included, not just the body.
  ReplaceFile(kRosterFile, text);
  return Decided(ImportOutcome::kTaken, "hub",
                 "roster " + std::to_string(roster.serial) + " with " +
                     std::to_string(roster.boards.size()) + " boards");
}

// Judges a packet without storing anything. The order matters: the text has to be parsed before
// its signature is checked, because the tag inside it says whose key to look up in the roster.
// Until that check passes, its fields are only claims. `standings` is filled once the parse
// succeeds, even if the result is a refusal.
ImportResult CheckStandings(LeagueRun& run, const LeagueConfig& config, const std::string& text,
                            Standings& standings) {
  std::optional<std::string> unverified = UnverifiedBody(text);
  if (!unverified) return Decided(ImportOutcome::kRefused, "?", "no signature at its end (cut?)");
  auto parsed = ParseStandings(*unverified);
  if (auto* fault = std::get_if<TextFault>(&parsed))
    return Decided(ImportOutcome::kRefused, "?", fault->why);
  standings = std::get<Standings>(parsed);
  const std::string& tag = standings.board;
  if (standings.league != config.league)
    return Decided(ImportOutcome::kRefused, tag, "a packet of league " + standings.league);
  std::optional<Roster> roster = ReadHeldRoster(config);
  // Without a roster there is no key to check with, so this is neither taken nor refused;
  // ImportFile leaves a kept file where it is.
  if (!roster) return Decided(ImportOutcome::kKept, tag, "no roster here yet: kept for later");
  const RosterBoard* board = roster->Find(tag);
  if (!board) return Decided(ImportOutcome::kRefused, tag, "a board outside the roster");
  if (!VerifiedBody(text, board->public_key))
    return Decided(ImportOutcome::kRefused, tag, "not signed with the board's key (altered?)");
  // Compared as text, so the packet must spell the address exactly as the roster does. The hub
  // relies on it when it skips the sender's box.
  if (standings.address != board->address)
    return Decided(ImportOutcome::kRefused, tag,
                   "the address " + standings.address + " is not the board's");
  if (tag == config.board) return Decided(ImportOutcome::kIgnored, tag, "this board's own packet");
  const std::string month = MonthOf(run.clock);
  // A packet for 2031-04 that arrives when this board's clock says 2031-05 is ignored, however new
  // its serial is.
  if (standings.month != month)
    return Decided(ImportOutcome::kIgnored, tag,
                   "for the month " + standings.month + ", this board is in " + month);
  std::optional<Standings> held = ReadHeldStandings(tag, month);
  // Serials are compared within one board and month, since the held packet is looked up by both.
  if (held && held->serial >= standings.serial)
    return Decided(ImportOutcome::kIgnored, tag,
                   "serial " + std::to_string(standings.serial) +
                       " is not newer than the one held (" + std::to_string(held->serial) + ")");
  return Decided(ImportOutcome::kTaken, tag,
                 std::to_string(standings.players.size()) + " players, serial " +
                     std::to_string(standings.serial));
}

ImportResult TakeStandings(LeagueRun& run, const LeagueConfig& config, const std::string& path,
                           const std::string& text) {
  Standings standings;
  ImportResult result = CheckStandings(run, config, text, standings);
  if (result.outcome != ImportOutcome::kTaken) return result;
  // Handed on before it is held: a run that fails in between takes the
  // packet again next time and hands it to every box once more.
  if (config.IsHub()) {
    int handed = 0;
    for (const Outbound& out : config.outbound)
      if (out.address != standings.address) {
        // The text goes out as it came, so the board's signature still holds for the members, and
        // the file name keeps the extension they select by.
        HandToBox(out.box, fs::path(path).filename().string(), text);
        ++handed;
      }
    result.why += ", handed on to " + std::to_string(handed) + " boards";
  }
  // The name is made of board and month, so a newer serial replaces the board's earlier packet of
  // that month.
  ReplaceFile(HeldPacketName(standings.board, standings.month), text);
  return result;
}

// The size is tested before the read, so an oversized file never gets into memory. The extension
// alone picks the roster or the standings path.
ImportResult Decide(LeagueRun& run, const LeagueConfig& config, const std::string& path) {
  const std::optional<uint64_t> size = FileSize(path);
  if (!size) return Decided(ImportOutcome::kKept, "?", "cannot be examined");
  if (*size > kMaxLeagueFileBytes)
    return Decided(ImportOutcome::kRefused, "?",
                   std::to_string(*size) + " bytes, more than a league file may hold");
  const std::string text = ReadWholeFile(path, 0, kMaxLeagueFileBytes);
  if (IsRoster(path)) return TakeRoster(config, text);
  return TakeStandings(run, config, path, text);
}

const char* OutcomeWord(ImportOutcome outcome) {
  switch (outcome) {
    case ImportOutcome::kTaken:
      return "took";
    case ImportOutcome::kIgnored:
      return "ignored";
    case ImportOutcome::kRefused:
      return "refused";
    case ImportOutcome::kKept:
      return "left in the box";
  }
  return "";
}

}  // namespace

ImportResult ImportFile(LeagueRun& run, const LeagueConfig& config, const std::string& path) {
  ImportResult result = Decide(run, config, path);
  // Removed only after Decide has stored the content; an exception before this leaves the file in
  // the box.
  if (result.outcome == ImportOutcome::kTaken) fs::remove(path);
  if (result.outcome == ImportOutcome::kIgnored || result.outcome == ImportOutcome::kRefused)
    MoveToBad(path, result.why);
  run.Log(std::string(OutcomeWord(result.outcome)) + " " + path + " from board " + result.board +
          ": " + result.why);
  return result;
}

int ImportInbound(LeagueRun& run) {
  const LeagueConfig config = ReadLeagueConfig();
  // The list is complete before the first file is handled, because handling removes and renames
  // entries of the folder being walked. The walk does not enter subfolders, so the bad folder is
  // not read again.
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(config.inbound))
    if (entry.is_regular_file() && IsLeagueFile(entry.path())) files.push_back(entry.path());
  // Rosters first: a packet of a board that has just joined needs the new one.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    if (IsRoster(a) != IsRoster(b)) return IsRoster(a);
    return a.filename() < b.filename();
  });
  int refused = 0;
  for (const fs::path& file : files)
    if (ImportFile(run, config, file.string()).outcome == ImportOutcome::kRefused) ++refused;
  // Runs even when no file was taken, and after the loop, so that it sees all the new packets at
  // once. Ignored and kept files do not change the exit code.
  WriteLeagueStandings(run, config);
  return refused == 0 ? kLeagueDone : kLeagueRefused;
}

}  // namespace knowloft::league
