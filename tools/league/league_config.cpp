/*
 * Turns the sysop's settings text into a checked LeagueConfig and back. Parsing splits each line
 * at its first blank, stores the value through a table of member pointers or adds an outbound box,
 * and tests the required fields only after the last line, so the lines may stand in any order.
 * What is wrong or missing ends in a thrown LeagueRefusal, so a caller never gets a half-filled
 * config.
 */
#include "league_config.h"

#include <algorithm>
#include <iterator>

#include "league_texts.h"
#include "platform/files.h"
#include "platform/text.h"
#include "signing.h"

namespace knowloft::league {

namespace {

// The rest is trimmed, so "hub   2:5/10" gives "2:5/10"; a line of one word gives an empty rest.
std::pair<std::string, std::string> WordAndRest(const std::string& line) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return {line, ""};
  return {line.substr(0, blank), Trim(line.substr(blank + 1))};
}

// The lines that set one value each; a later line of the same word wins.
struct SingleLine {
  const char* word;
  std::string LeagueConfig::*field;
};
// One lookup here fills any of these fields. "outbound" is handled apart because it may repeat and
// takes two values.
constexpr SingleLine kSingleLines[] = {
    {"league", &LeagueConfig::league},    {"board", &LeagueConfig::board},
    {"address", &LeagueConfig::address},  {"hub", &LeagueConfig::hub},
    {"hubkey", &LeagueConfig::hub_key},   {"inbound", &LeagueConfig::inbound},
    {"bbsname", &LeagueConfig::bbs_name},
};

void Require(bool good, const std::string& what) {
  if (!good) throw LeagueRefusal(std::string(kConfigFile) + ": " + what);
}

}  // namespace

std::string LeagueConfigText(const LeagueConfig& config) {
  std::string text = "league " + config.league + "\nboard " + config.board + "\naddress " +
                     config.address + "\nhub " + config.hub + "\n";
  // Left out when empty, which the parser accepts at the hub only.
  if (!config.hub_key.empty()) text += "hubkey " + config.hub_key + "\n";
  text += "inbound " + config.inbound + "\n";
  for (const Outbound& out : config.outbound)
    text += "outbound " + out.address + " " + out.box + "\n";
  if (!config.bbs_name.empty()) text += "bbsname " + config.bbs_name + "\n";
  return text;
}

LeagueConfig ParseLeagueConfig(const std::string& text) {
  LeagueConfig config;
  for (const std::string& raw : SplitTextLines(text)) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    auto [word, rest] = WordAndRest(line);
    const auto single = std::find_if(std::begin(kSingleLines), std::end(kSingleLines),
                                     [&](const SingleLine& known) { return word == known.word; });
    if (single != std::end(kSingleLines)) {
      config.*single->field = rest;
    } else if (word == "outbound") {
      auto [address, box] = WordAndRest(rest);
      Require(IsFtnAddress(address) && !box.empty(), "an outbound line needs an address and a box");
      config.outbound.push_back({address, box});
    } else {
      Require(false, "unknown line \"" + word + "\"");
    }
  }
  Require(IsLeagueId(config.league), "no league id (league)");
  Require(IsBoardTag(config.board), "no board tag of capitals and digits (board)");
  Require(IsFtnAddress(config.address), "no FTN address (address)");
  Require(IsFtnAddress(config.hub), "no hub address (hub)");
  // IsHub compares the two addresses just tested, so two missing ones cannot pass for a hub that
  // needs no key.
  Require(config.IsHub() || IsPublicKeyText(config.hub_key), "no hub key (hubkey)");
  Require(!config.inbound.empty(), "no inbound box (inbound)");
  return config;
}

LeagueConfig ReadLeagueConfig() {
  if (!FileExists(kConfigFile))
    throw LeagueRefusal("no " + std::string(kConfigFile) + " here: run knowloft-league init first");
  return ParseLeagueConfig(ReadWholeFile(kConfigFile));
}

// Only the fields are written: "#" lines of an earlier file are not carried over.
void WriteLeagueConfig(const LeagueConfig& config) {
  ReplaceFile(kConfigFile, LeagueConfigText(config));
}

}  // namespace knowloft::league
