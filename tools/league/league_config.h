// A board's place in a league: LEAGUE.CFG in the game directory, and the
// league's files beside it. The game directory is the working directory,
// as it is for the door.
//
//   league <id>              the league's id, in every packet
//   board <tag>              this board's tag
//   address <z:n/f[.p]>      this board's FTN address
//   hub <z:n/f[.p]>          the hub's address (this board's at the hub)
//   hubkey <hex>             the hub's public key (members: signs the roster)
//   inbound <dir>            where the mailer leaves what arrives
//   outbound <address> <dir> a peer's outbound file box (members: the hub's)
//   bbsname <name>           the board's name on the web page the league
//                            rewrites (optional: else the door's last page's)
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace knowloft::league {

// A command the tool will not carry out, with the plain line saying why.
struct LeagueRefusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kConfigFile = "LEAGUE.CFG";
inline constexpr const char* kLeagueDir = "LEAGUE";
inline constexpr const char* kSecretKeyFile = "LEAGUE/SECRET.KEY";
inline constexpr const char* kPublicKeyFile = "LEAGUE/PUBLIC.KEY";
inline constexpr const char* kRosterFile = "LEAGUE/ROSTER";
inline constexpr const char* kHeldDir = "LEAGUE/HELD";
inline constexpr const char* kSerialFile = "LEAGUE/SERIAL";
inline constexpr const char* kStandingsJson = "LEAGUE.JSON";
inline constexpr const char* kLeagueLog = "LEAGUE.LOG";
// The folder, inside the inbound box, for what import did not take.
inline constexpr const char* kBadFolder = "bad";

struct Outbound {
  std::string address, box;
  bool operator==(const Outbound&) const = default;
};

struct LeagueConfig {
  std::string league, board, address, hub, hub_key, inbound;
  std::vector<Outbound> outbound;
  std::string bbs_name;  // none when the sysop set none
  bool IsHub() const { return hub == address; }
  bool operator==(const LeagueConfig&) const = default;
};

std::string LeagueConfigText(const LeagueConfig& config);
// Throws LeagueRefusal naming the line that is wrong or missing.
LeagueConfig ParseLeagueConfig(const std::string& text);
// LEAGUE.CFG of the working directory; none is a refusal.
LeagueConfig ReadLeagueConfig();
void WriteLeagueConfig(const LeagueConfig& config);

}  // namespace knowloft::league
