/*
 * Checks that signed league texts verify only under the signer's key, and that standings, rosters
 * and member configurations survive being written and read back. One sample standings value feeds
 * the signing and text cases: it becomes a body, which is then signed, parsed or damaged. The
 * standings and roster parsers return either the value or a fault with its reason, while the
 * configuration parser throws its refusal, so the two kinds of failure are caught differently.
 */
#include <gtest/gtest.h>

#include <variant>

#include "league/league_config.h"
#include "league/league_texts.h"
#include "league/signing.h"

namespace knowloft::league {
namespace {

Standings Sample() {
  return {
      "TRIV",   "ALPHA",
      "21:1/2", "2026-12",
      42,       {{"John Smith", 20, {5, 1, 1, 1, 1}}, {"O'Brien-Smith Iii", 5, {1, 2, 1, 1, 3}}}};
}

TEST(LeagueSigning, TheSignerKeyVerifiesAndNoOtherByteOrKeyDoes) {
  const KeyPair keys = MakeKeyPair();
  const std::string body = StandingsBody(Sample());
  const std::string signed_text = SignText(body, keys.secret_hex);
  ASSERT_EQ(VerifiedBody(signed_text, keys.public_hex), body);
  EXPECT_FALSE(VerifiedBody(signed_text, MakeKeyPair().public_hex));
  // One byte changed anywhere: in a score, a name, the signature itself.
  for (size_t at : {body.find("20 5"), body.find("John"), signed_text.size() - 5}) {
    // The positions were found in the body but index the signed text, so they hit the score and
    // the name only while the signed text begins with the unchanged body.
    std::string altered = signed_text;
    // This changes the byte whatever it was. The 2 of "20 5" becomes 1, and "10 5" still reads as
    // a score, so its form does not give the change away.
    altered[at] = altered[at] == '1' ? '2' : '1';
    EXPECT_FALSE(VerifiedBody(altered, keys.public_hex)) << "byte " << at;
  }
  // Cut: before the signature, inside it, without its last line end.
  for (size_t length :
       {body.size() / 2, body.size(), signed_text.size() - 10, signed_text.size() - 1})
    EXPECT_FALSE(VerifiedBody(signed_text.substr(0, length), keys.public_hex)) << length;
}

TEST(LeagueTexts, StandingsAndRosterReadBackAsWritten) {
  auto standings = ParseStandings(StandingsBody(Sample()));
  ASSERT_TRUE(std::holds_alternative<Standings>(standings));
  EXPECT_EQ(std::get<Standings>(standings), Sample());
  const Roster roster{
      "TRIV",
      7,
      {{"HUB", "21:1/1", std::string(64, 'a')}, {"ALPHA", "21:1/2.5", std::string(64, '0')}}};
  auto read = ParseRoster(RosterBody(roster));
  ASSERT_TRUE(std::holds_alternative<Roster>(read));
  EXPECT_EQ(std::get<Roster>(read), roster);
}

TEST(LeagueTexts, MalformedStandingsAreRefusedWithTheReason) {
  const std::string good = StandingsBody(Sample());
  // Changes the first match in a fresh copy. If the text is not there, find gives npos and replace
  // throws std::out_of_range, so a case cannot quietly test an undamaged body.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string body = good;
    body.replace(body.find(from), from.size(), to);
    return body;
  };
  struct Case {
    std::string body, why;
  } cases[] = {
      {replaced("knowloft-league standings 1", "knowloft-league roster 1"), "not a"},
      {replaced("board ALPHA", "board alpha"), "no board tag"},
      {replaced("address 21:1/2", "address 21-1-2"), "no FTN address"},
      {replaced("month 2026-12", "month 2026-13"), "no month"},
      {replaced("serial 42", "serial -1"), "no serial"},
      {replaced("league TRIV", "league TR IV"), "no league id"},
      {replaced("player 20 5", "player twenty 5"), "player line"},
      {replaced("John Smith", "John\x1b[2JSmith"), "player line"},
      {good + "board BETA\n", "twice"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseStandings(c.body);
    ASSERT_TRUE(std::holds_alternative<TextFault>(parsed)) << c.body;
    EXPECT_NE(std::get<TextFault>(parsed).why.find(c.why), std::string::npos)
        << std::get<TextFault>(parsed).why;
  }
}

TEST(LeagueTexts, AddressesTagsAndMonths) {
  EXPECT_TRUE(IsFtnAddress("2:5020/1042"));
  EXPECT_TRUE(IsFtnAddress("21:1/100.3"));
  for (const char* bad : {"", "2:5020", "5020/1", "2:/1", "2:50/1.", "a:1/1", "1/2:3"})
    EXPECT_FALSE(IsFtnAddress(bad)) << bad;
  for (const char* bad : {"", "alpha", "TOOLONGTAG", "A-B"}) EXPECT_FALSE(IsBoardTag(bad)) << bad;
  for (const char* bad : {"2026-00", "2026-1", "26-12-1", "2026/12"})
    EXPECT_FALSE(IsMonthText(bad)) << bad;
}

TEST(LeagueConfigFile, EveryLineReadsBackIntoItsOwnFieldAndAnUnknownOneIsRefused) {
  // Every field of its own value, so that a line read into another field shows.
  const LeagueConfig member{"TRIV",
                            "ALPHA",
                            "21:1/2",
                            "21:1/1",
                            MakeKeyPair().public_hex,
                            "/var/spool/in",
                            {{"21:1/1", "/var/spool/out/hub"}, {"21:1/3", "/var/spool/out/beta"}},
                            "The Alpha Board"};
  EXPECT_EQ(ParseLeagueConfig(LeagueConfigText(member)), member);
  // The doubled blank and the one before the line end must not become part of the hub address.
  EXPECT_EQ(ParseLeagueConfig("# the hub\nleague TRIV\nboard HUB\naddress 21:1/1\n"
                              "hub  21:1/1 \ninbound in\n")
                .hub,
            "21:1/1");
  try {
    // "hubkeys" begins with the known word "hub", so matching only the start of a line would take
    // it.
    ParseLeagueConfig(LeagueConfigText(member) + "hubkeys 00\n");
    // Reached only when nothing was thrown; without it the test would pass on a configuration that
    // was accepted.
    ADD_FAILURE() << "an unknown line was taken";
  } catch (const LeagueRefusal& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("unknown line \"hubkeys\""), std::string::npos)
        << refusal.what();
  }
}

}  // namespace
}  // namespace knowloft::league
