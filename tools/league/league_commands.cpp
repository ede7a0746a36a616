/*
 * Turns the command line into one league command and its exit code. Arguments are split into
 * options and words, the game directory is entered, and the command then works on the
 * configuration, roster and packets found there. Changes on the hub follow one path: edit roster
 * and outbound list in memory, write the configuration, sign and send the roster under a new
 * serial, then rewrite the standings. Refusals and failures travel as exceptions to
 * RunLeagueCommand, which reports them and picks the code.
 */
#include "league_commands.h"

#include <filesystem>
#include <map>

#include "game/month_setting.h"
#include "game/players.h"
#include "game/terminal_safe.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "platform/text.h"
#include "signing.h"

namespace knowloft::league {

namespace {

constexpr const char* kUsage =
    "usage: knowloft-league [-d GAMEDIR] COMMAND\n"
    "  init --league ID --board TAG --address Z:N/F --inbound DIR --hub\n"
    "  init --league ID --board TAG --address Z:N/F --inbound DIR\n"
    "       --hub-address Z:N/F --hub-key HEX --hub-box DIR\n"
    "  (init also takes --bbs-name NAME, the board's name on the web page)\n"
    "  roster add TAG Z:N/F PUBLICKEY BOX | roster remove TAG | roster list\n"
    "  export | import\n";

void RequireHub(const LeagueConfig& config) {
  if (!config.IsHub()) throw LeagueRefusal("only the league's hub keeps the roster");
}

Roster HubRoster(const LeagueConfig& config) {
  std::optional<Roster> roster = ReadHeldRoster(config);
  if (!roster) throw LeagueRefusal(std::string("the hub's roster ") + kRosterFile + " is missing");
  return *roster;
}

// The serial in the name keeps a new roster from replacing an older one still waiting in the same
// box.
std::string RosterFileName(uint64_t serial) { return "roster." + std::to_string(serial) + ".klr"; }

void SendRoster(const LeagueConfig& config, const Roster& roster, const std::string& text) {
  for (const Outbound& out : config.outbound)
    HandToBox(out.box, RosterFileName(roster.serial), text);
}

// The roster comes by value, so the new serial stays out of the caller's copy. It is raised before
// signing because the signed body must carry it: init passes 0 and the first roster goes out as 1.
// Signing comes before any file is replaced, so a refused secret key leaves the held roster as it
// was.
void StoreRoster(LeagueRun& run, const LeagueConfig& config, Roster roster) {
  roster.serial += 1;
  const std::string text = SignedRosterText(roster);
  ReplaceFile(kRosterFile, text);
  SendRoster(config, roster, text);
  run.Log("roster " + std::to_string(roster.serial) + " of league " + roster.league + ": " +
          std::to_string(roster.boards.size()) + " boards, sent to " +
          std::to_string(config.outbound.size()) + " boxes");
}

PlayerStanding StandingOf(const StoredPlayer& stored) {
  // The name goes to other boards and their callers' screens: one line,
  // no terminal commands.
  PlayerStanding player{BlankControlBytes(stored.name), ScoreValue(stored.score), {}};
  for (int c = 0; c < kCategories; ++c)
    player.positions[c] = static_cast<int32_t>(LeadingNumber(stored.numbers[c]));
  return player;
}

// Named options ("--name value", "--flag") and the words left.
struct Arguments {
  std::map<std::string, std::string> options;
  std::vector<std::string> words;
};

// An option takes the next argument whatever it looks like, and a repeated option keeps its last
// value. A "-d" with nothing after it is not an option here and lands among the words.
Arguments SplitArguments(const std::vector<std::string>& args, size_t from) {
  Arguments parts;
  for (size_t i = from; i < args.size(); ++i) {
    if (args[i] == "-d" && i + 1 < args.size()) {
      parts.options["d"] = args[++i];
    } else if (args[i] == "--hub") {
      parts.options["hub"] = "yes";
    } else if (args[i].rfind("--", 0) == 0) {
      if (i + 1 >= args.size()) throw LeagueRefusal(args[i] + " needs a value");
      parts.options[args[i].substr(2)] = args[i + 1];
      ++i;
    } else {
      parts.words.push_back(args[i]);
    }
  }
  return parts;
}

// An option that was not given and one given as an empty string look the same to callers.
std::string Option(const Arguments& parts, const std::string& name) {
  auto found = parts.options.find(name);
  return found == parts.options.end() ? "" : found->second;
}

InitOptions InitOptionsOf(const Arguments& parts) {
  // The values are matched to the fields by position, and all but the hub flag are strings, so a
  // swapped pair would still compile. Keep this order in step with InitOptions.
  InitOptions options{
      Option(parts, "league"),  Option(parts, "board"),        Option(parts, "address"),
      Option(parts, "inbound"), !Option(parts, "hub").empty(), Option(parts, "hub-address"),
      Option(parts, "hub-key"), Option(parts, "hub-box"),      Option(parts, "bbs-name")};
  return options;
}

int RunRosterCommand(LeagueRun& run, const Arguments& parts) {
  const std::vector<std::string>& w = parts.words;
  // The counts include the word "roster" itself: "roster add TAG Z:N/F PUBLICKEY BOX" is six
  // words, with the tag at w[2] and the box at w[5].
  if (w.size() == 6 && w[1] == "add") {
    AddBoard(run, {w[2], w[3], w[4]}, w[5]);
  } else if (w.size() == 3 && w[1] == "remove") {
    RemoveBoard(run, w[2]);
  } else if (w.size() == 2 && w[1] == "list") {
    ListRoster(run);
  } else {
    throw LeagueRefusal(std::string("unknown roster command\n") + kUsage);
  }
  return kLeagueDone;
}

// A board's LEAGUE.LOG takes the line; outside a board's directory (a
// wrong -d, an init refused) only the terminal or journal does.
void Report(LeagueRun& run, const std::string& line) {
  if (FileExists(kConfigFile))
    run.Log(line);
  else
    run.err << "knowloft-league: " << line << "\n";
}

}  // namespace

void InitBoard(LeagueRun& run, const InitOptions& o) {
  // Either file alone is enough to refuse, so a key left by an init that stopped halfway is not
  // overwritten.
  if (FileExists(kConfigFile) || FileExists(kSecretKeyFile))
    throw LeagueRefusal("this board is in a league already (LEAGUE.CFG or its key exists)");
  // A hub names its own address as the hub's and leaves the hub key empty; ReadHeldRoster then
  // checks with the board's public key file.
  LeagueConfig config{
      o.league,  o.board, o.address, o.hub ? o.address : o.hub_address, o.hub ? "" : o.hub_key,
      o.inbound, {},      o.bbs_name};
  // Before the configuration's own check, which would name only its outbound line.
  if (!o.hub && o.hub_box.empty()) throw LeagueRefusal("a member needs --hub-box");
  if (!o.hub) config.outbound.push_back({o.hub_address, o.hub_box});
  // The result is dropped; the call is made for its refusals. It has to come before the first
  // directory or key is made, so that a mistyped init leaves nothing behind and can be run again.
  ParseLeagueConfig(LeagueConfigText(config));  // refuses what is missing or malformed
  MakePrivateDirectory(kLeagueDir);
  const KeyPair keys = MakeKeyPair();
  CreatePrivateFile(kSecretKeyFile, keys.secret_hex + "\n");
  ReplaceFile(kPublicKeyFile, keys.public_hex + "\n");
  std::filesystem::create_directories(kHeldDir);
  std::filesystem::create_directories(config.inbound);
  WriteLeagueConfig(config);
  // The roster is signed with the key read back from its file, so both key files must exist by
  // now. The hub is the roster's first board.
  if (o.hub)
    StoreRoster(run, config, Roster{config.league, 0, {{o.board, o.address, keys.public_hex}}});
  run.Log("board " + o.board + " (" + o.address + ") joined league " + o.league +
          (o.hub ? " as its hub" : ""));
  run.out << "public key " << keys.public_hex << "\n";
}

void AddBoard(LeagueRun& run, const RosterBoard& board, const std::string& box) {
  LeagueConfig config = ReadLeagueConfig();
  RequireHub(config);
  if (!IsBoardTag(board.tag) || !IsFtnAddress(board.address) || !IsPublicKeyText(board.public_key))
    throw LeagueRefusal("a board needs a tag of capitals and digits, an FTN address and a key");
  if (board.tag == config.board || board.address == config.address)
    throw LeagueRefusal("the hub is in its roster already");
  Roster roster = HubRoster(config);
  // Adding a tag that is already listed replaces its entry, which is how a member's new key gets
  // into the roster.
  std::erase_if(roster.boards, [&](const RosterBoard& b) { return b.tag == board.tag; });
  roster.boards.push_back(board);
  std::erase_if(config.outbound, [&](const Outbound& o) { return o.address == board.address; });
  // The new box joins the list before StoreRoster runs, so the new board is sent the very roster
  // that names it.
  config.outbound.push_back({board.address, box});
  WriteLeagueConfig(config);
  StoreRoster(run, config, roster);
  // A board that joins late gets the month's standings held so far.
  const std::string month = MonthOf(run.clock);
  for (const RosterBoard& held : roster.boards) {
    const std::string name = HeldPacketName(held.tag, month);
    // A board added again does not get its own packet back. The copy goes out under the held
    // file's name in lower case, so ABC.202405.KLP arrives as abc.202405.klp.
    if (held.tag != board.tag && FileExists(name))
      HandToBox(box, ToLower(std::filesystem::path(name).filename().string()), ReadWholeFile(name));
  }
  WriteLeagueStandings(run, config);
}

void RemoveBoard(LeagueRun& run, const std::string& tag) {
  LeagueConfig config = ReadLeagueConfig();
  RequireHub(config);
  Roster roster = HubRoster(config);
  const RosterBoard* board = roster.Find(tag);
  if (!board || tag == config.board) throw LeagueRefusal("no member " + tag + " in the roster");
  // Copied now because the erase below shifts or destroys the entry that `board` points to, and
  // the address is still needed to find the box.
  const std::string address = board->address;
  std::erase_if(roster.boards, [&](const RosterBoard& b) { return b.tag == tag; });
  // With its box gone from the list before StoreRoster runs, the removed board is not sent the new
  // roster.
  std::erase_if(config.outbound, [&](const Outbound& o) { return o.address == address; });
  WriteLeagueConfig(config);
  StoreRoster(run, config, roster);
  WriteLeagueStandings(run, config);
}

void ListRoster(LeagueRun& run) {
  std::optional<Roster> roster = ReadHeldRoster(ReadLeagueConfig());
  if (!roster) {
    run.out << "no roster has arrived from the hub yet\n";
    return;
  }
  run.out << "league " << roster->league << ", roster " << roster->serial << "\n";
  for (const RosterBoard& board : roster->boards)
    run.out << board.tag << " " << board.address << " " << board.public_key << "\n";
}

void ExportStandings(LeagueRun& run) {
  const LeagueConfig config = ReadLeagueConfig();
  // Read before a serial is drawn, so a key that is refused does not use one up.
  const std::string secret = ReadSecretKey();
  Standings standings{config.league,      config.board,       config.address,
                      MonthOf(run.clock), NextExportSerial(), {}};
  // The first call of a month clears PLAYERS.DAT; until then it holds
  // last month's players, who are not this month's standings.
  const std::optional<int64_t> written = FileWrittenTime(kPlayersFileName);
  // A file last written on 30 April and exported on 1 May, both in the board's zone, adds no
  // players. The packet is signed and sent all the same, with an empty list for May. A missing
  // file gives the same result.
  if (written && MonthInZone(*written, ReadMonthZone()) == BoardMonth(run.clock))
    for (const StoredPlayer& stored : ReadAllPlayers())
      if (!stored.name.empty()) standings.players.push_back(StandingOf(stored));
  const std::string packet = SignText(StandingsBody(standings), secret);
  const std::string name = ToLower(standings.board) + "." + FileNameMonth(standings.month) + "." +
                           std::to_string(standings.serial) + ".klp";
  // The held name has no serial, so each export replaces the board's earlier packet for the month,
  // while the name in the boxes carries it. Storing comes before the rewrite below, which reads
  // this packet back from disk.
  ReplaceFile(HeldPacketName(standings.board, standings.month), packet);
  for (const Outbound& out : config.outbound) HandToBox(out.box, name, packet);
  WriteLeagueStandings(run, config);
  run.Log("exported " + name + ": " + std::to_string(standings.players.size()) +
          " players of board " + standings.board + " to " + std::to_string(config.outbound.size()) +
          " boxes");
}

int RunLeagueCommand(LeagueRun& run, const std::vector<std::string>& args) {
  try {
    Arguments parts = SplitArguments(args, 0);
    // Entered before anything else because the commands, and Report after a failure, look for the
    // board's files from here.
    if (!Option(parts, "d").empty()) std::filesystem::current_path(Option(parts, "d"));
    if (parts.words.empty()) throw LeagueRefusal(kUsage);
    const std::string& command = parts.words[0];
    if (command == "init") {
      InitBoard(run, InitOptionsOf(parts));
      return kLeagueDone;
    }
    // Held until the command returns, so two runs cannot interleave their changes to roster and
    // configuration. Init is handled above, since it creates the file that is locked here.
    FileLock lock(kConfigFile);
    if (command == "roster") return RunRosterCommand(run, parts);
    if (command == "export" && parts.words.size() == 1) {
      ExportStandings(run);
      return kLeagueDone;
    }
    if (command == "import" && parts.words.size() == 1) return ImportInbound(run);
    throw LeagueRefusal(std::string("unknown command\n") + kUsage);
  } catch (const LeagueRefusal& refusal) {
    Report(run, std::string("refused: ") + refusal.what());
    return kLeagueRefused;
  } catch (const std::exception& failure) {
    Report(run, std::string("failed: ") + failure.what());
    return kLeagueFailed;
  }
}

}  // namespace knowloft::league
