// The door server's admission: the door-server file, the addresses a board
// may call from, the RLogin opening as it arrives, who is let in under
// which name, and the pacing of failed log-ins.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "rlogin/admission.h"
#include "rlogin/board_file.h"
#include "rlogin/check_slots.h"
#include "rlogin/failure_pacing.h"
#include "rlogin/handshake.h"
#include "rlogin/net_address.h"
#include "rlogin/secret_hash.h"
#include "support/test_platform.h"

namespace knowloft::rlogin {
namespace {

using namespace std::string_literals;

// value() throws when the text does not parse, so a mistyped address in a test stops it there
// instead of being compared as something else.
NetAddress Address(const char* text) { return ParseNetAddress(text).value(); }

// A line holds a tag, a form, addresses parted by commas and, for the synchronet and standard
// forms, the hash of a secret. The good file mixes what must be tolerated: a comment line, an
// empty line, a comment after the fields, a CR LF line end and tags in lower or mixed case, which
// come out in capitals.
TEST(BoardFile, ReadsEachFormAndRefusesTheWholeFileAtItsFirstFault) {
  BoardFile good = ParseBoardFile(
      "# tag  form  addresses  hash\n"
      "\n"
      "doorp tag-prefix 192.0.2.7,2001:db8::/32   # a comment\n"
      "Sync1 synchronet 10.0.0.0/8 $argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\r\n"
      "PLAIN standard ::1 $argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\n");
  ASSERT_FALSE(good.fault) << *good.fault;
  // Three boards from five lines: the comment and the empty line make none. It is an ASSERT
  // because the checks below index the list up to 2.
  ASSERT_EQ(good.boards.size(), 3u);
  EXPECT_EQ(good.boards[0].tag, "DOORP");
  EXPECT_EQ(good.boards[0].form, BoardForm::kTagPrefix);
  // One IPv4 address and one IPv6 network, split at the comma; a single field may mix both kinds.
  EXPECT_EQ(good.boards[0].addresses.size(), 2u);
  EXPECT_EQ(good.boards[1].tag, "SYNC1");
  EXPECT_EQ(good.boards[1].form, BoardForm::kSynchronet);
  EXPECT_EQ(good.boards[2].form, BoardForm::kStandard);
  EXPECT_TRUE(good.boards[2].secret_hash.starts_with("$argon2id$"));

  // Starts with a blank so that it can be added to a line as its fourth field.
  const std::string hash = " $argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
  struct Case {
    std::string text, fault;
  } cases[] = {
      {"TOOLONGTAG tag-prefix 127.0.0.1", "line 1: the tag 'TOOLONGTAG'"},
      {"A-B tag-prefix 127.0.0.1", "the tag 'A-B'"},
      {"AB tag-prefix 127.0.0.1\nab tag-prefix 127.0.0.2", "line 2: the tag AB is given twice"},
      {"AB telnet 127.0.0.1", "the form 'telnet'"},
      {"AB tag-prefix 127.0.0.300", "'127.0.0.300' is not an address"},
      {"AB tag-prefix 10.0.0.0/33", "'10.0.0.0/33'"},
      {"AB tag-prefix 127.0.0.1,,10.0.0.1", "'' is not an address"},
      {"AB tag-prefix", "needs a tag, a form and its addresses"},
      {"AB tag-prefix 127.0.0.1" + hash, "tag-prefix takes no secret"},
      {"AB synchronet 127.0.0.1", "needs the secret's hash"},
      {"AB standard 127.0.0.1 sesame", "not a hash made by knowloft-rlogin-session hash"},
  };
  for (const Case& c : cases) {
    BoardFile file = ParseBoardFile(c.text);
    ASSERT_TRUE(file.fault) << c.text;
    EXPECT_NE(file.fault->find(c.fault), std::string::npos) << *file.fault;
    EXPECT_TRUE(file.boards.empty()) << c.text;
  }
}

TEST(Network, MatchesAddressesWithinItsPrefixOnly) {
  struct Case {
    const char* network;
    const char* address;
    bool inside;
  } cases[] = {
      {"192.0.2.7", "192.0.2.7", true},        {"192.0.2.7", "192.0.2.8", false},
      {"10.0.0.0/8", "10.255.1.2", true},      {"10.0.0.0/8", "11.0.0.1", false},
      {"192.0.2.0/25", "192.0.2.127", true},   {"192.0.2.0/25", "192.0.2.128", false},
      {"0.0.0.0/0", "203.0.113.9", true},      {"0.0.0.0/0", "::1", false},
      {"127.0.0.1", "::ffff:127.0.0.1", true}, {"2001:db8::/32", "2001:db8:ffff::1", true},
      {"2001:db8::/32", "2001:db9::1", false}, {"::1", "127.0.0.1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseNetwork(c.network)->Contains(Address(c.address)), c.inside)
        << c.network << " " << c.address;
  // An IPv6 address has 128 bits, so 129 is out of range. The next two show that the length may be
  // neither empty nor followed by other characters.
  EXPECT_FALSE(ParseNetwork("::1/129"));
  EXPECT_FALSE(ParseNetwork("10.0.0.0/"));
  EXPECT_FALSE(ParseNetwork("10.0.0.0/8x"));
}

// Within the player file's 30 characters the tag is never cut; a long
// alias is, and of the blanks the cut leaves at its end.
TEST(BoardPlayerName, KeepsTheWholeTagWithinThirtyCharacters) {
  struct Case {
    std::string alias, tag, name;
  } cases[] = {
      {"Bob", "DOORP", "Bob@DOORP"},
      {"Bob", "SYNC1234", "Bob@SYNC1234"},
      {"Alexander Montgomery-Smithers", "DOORP", "Alexander Montgomery-Smi@DOORP"},
      {"Alexander Montgomery-Smithers", "AB", "Alexander Montgomery-Smithe@AB"},
      {"Twenty One Characters Here", "SYNC1234", "Twenty One Characters@SYNC1234"},
      {"Twenty One Characters Here", "SYNC123", "Twenty One Characters@SYNC123"},
  };
  for (const Case& c : cases) {
    std::string name = BoardPlayerName(c.alias, c.tag);
    // The room for the alias is 30 less the tag and its "@". DOORP takes 6 and leaves 24, which
    // gives "Alexander Montgomery-Smi". SYNC1234 leaves 21, just "Twenty One Characters". SYNC123
    // leaves 22, but the 22nd character is a blank and is dropped, so that name ends up 29 long.
    EXPECT_EQ(name, c.name);
    EXPECT_LE(name.size(), kLongestPlayerName);
  }
}

// Keeps one hash of the secret "sesame" for the whole suite. Argon2 is slow by design, so hashing
// anew for each test would cost time and prove nothing more; the tests only read it.
class AdmitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    hash_ = new std::string(HashSecret("sesame").value());
    ASSERT_TRUE(hash_->starts_with("$argon2id$"));
  }
  static void TearDownTestSuite() { delete hash_; }

  // One board of each form, each at an address of its own, so a case picks the form to be tried by
  // the address it calls from. DOORP has no hash because its form takes none.
  static BoardFile Boards() {
    return ParseBoardFile(
        "DOORP tag-prefix 192.0.2.7\n"
        "SYNC synchronet 192.0.2.8 " +
        *hash_ +
        "\n"
        "PLAIN standard 192.0.2.9 " +
        *hash_ + "\n");
  }
  // A pointer, because the hash exists only once SetUpTestSuite has run; until then it is null,
  // and Boards() must not be called.
  static std::string* hash_;
};

std::string* AdmitTest::hash_ = nullptr;

// The opening's fields are the client's user name, the server's user name and the terminal. A
// tag-prefix board puts "[TAG]alias" in the second. A synchronet board sends the secret first and
// the alias second, a standard board the other way round, so reversed fields fail as a wrong
// secret. Blanks around an alias are dropped: "[doorp] Bob " becomes "Bob@DOORP".
TEST_F(AdmitTest, LetsInEachFormOnlyWithItsTagAddressAndSecret) {
  struct Case {
    const char* what;
    Handshake opening;
    const char* from;
    std::string admitted;  // the player's name, or the start of the caller's line
  } cases[] = {
      {"tag prefix", {"bob", "[DOORP]bob", "ansi-bbs/38400"}, "192.0.2.7", "bob@DOORP"},
      {"tag in other case", {"bob", "[doorp] Bob ", "xtrn=TRIVIA"}, "192.0.2.7", "Bob@DOORP"},
      {"unknown tag", {"bob", "[NOPE]bob", "ansi"}, "192.0.2.7", "This door server does not know"},
      {"no closing bracket",
       {"bob", "[DOORPbob", "ansi"},
       "192.0.2.7",
       "This door server does not know"},
      {"tag from elsewhere",
       {"bob", "[DOORP]bob", "ansi"},
       "192.0.2.99",
       "Your board may not call"},
      {"secret board's tag as a prefix",
       {"", "[SYNC]bob", "ansi"},
       "192.0.2.8",
       "This door server does not know"},
      {"synchronet order", {"sesame", "Carol", "xtrn=KNOWLOFT"}, "192.0.2.8", "Carol@SYNC"},
      {"synchronet wrong secret", {"sesamE", "Carol", "ansi"}, "192.0.2.8", "Your board's secret"},
      {"standard order", {"Dave", "sesame", "vt100/9600"}, "192.0.2.9", "Dave@PLAIN"},
      {"standard order reversed",
       {"sesame", "Dave", "vt100/9600"},
       "192.0.2.9",
       "Your board's secret"},
      {"right secret, no board there",
       {"sesame", "Carol", "ansi"},
       "192.0.2.1",
       "This door server does not know"},
      {"empty alias", {"bob", "[DOORP]  ", "ansi"}, "192.0.2.7", "Your name is missing"},
      {"control in alias",
       {"bob", "[DOORP]b\x1b[2Jb", "ansi"},
       "192.0.2.7",
       "Your name is missing"},
  };
  BoardFile boards = Boards();
  for (const Case& c : cases) {
    std::variant<Admitted, Refused> verdict = Admit(boards, c.opening, Address(c.from));
    // The expected text settles the outcome too: a player's name does not begin like a refusal,
    // nor a refusal like a name, so a wrong verdict fails in either branch.
    if (const Admitted* in = std::get_if<Admitted>(&verdict)) {
      EXPECT_EQ(in->player_name, c.admitted) << c.what;
    } else {
      const Refused& out = std::get<Refused>(verdict);
      EXPECT_TRUE(out.to_caller.starts_with(c.admitted)) << c.what << ": " << out.to_caller;
      // The secret can sit in a user name field, as when a standard board's fields are reversed or
      // no board is known at the address. The log line must not repeat it even then.
      EXPECT_EQ(out.to_log.find("sesame"), std::string::npos) << c.what << ": " << out.to_log;
      EXPECT_EQ(out.to_caller.find('\n'), std::string::npos) << c.what;
    }
  }
}

TEST_F(AdmitTest, AFaultyFileLetsNoBoardIn) {
  BoardFile boards = ParseBoardFile("DOORP tag-prefix 192.0.2.7\nBAD form 1.2.3.4\n");
  std::variant<Admitted, Refused> verdict =
      Admit(boards, {"bob", "[DOORP]bob", "ansi"}, Address("192.0.2.7"));
  ASSERT_TRUE(std::holds_alternative<Refused>(verdict));
  EXPECT_EQ(std::get<Refused>(verdict).to_caller, "This door server is not set up for boards yet.");
  EXPECT_NE(std::get<Refused>(verdict).to_log.find("line 2"), std::string::npos);
}

// A server's end and a client's end of one connection.
struct SocketPair {
  SocketPair() {
    int fds[2];
    // EXPECT and not ASSERT, because ASSERT returns from the function it stands in and cannot be
    // used in a constructor.
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    server = fds[0];
    client = fds[1];
  }
  ~SocketPair() {
    close(server);
    // A test may have closed this end itself and set it to -1. Closing the old number again could
    // hit a descriptor that has since been given to something else.
    if (client >= 0) close(client);
  }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(write(client, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  int server = -1, client = -1;
};

// The opening is a NUL byte followed by three fields that each end in NUL. The pieces are
// std::string literals with the s suffix, since a plain C string would end at the first NUL.
TEST(Opening, ReadsTheFourFieldsInPiecesAndLeavesTheCallersKeysUnread) {
  SocketPair pair;
  int server = pair.server;
  auto Send = [&](const std::string& bytes) { pair.Send(bytes); };
  // Sends from a second thread because ReadHandshake blocks until the opening is whole. The cut
  // falls inside "bob", and the pause lets the first piece arrive by itself, so the reader has to
  // join the two.
  std::thread slow([&] {
    Send("\0bo"s);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Send("b\0[DOORP]bob\0ansi/38400\0Y\r"s);
  });
  std::variant<Handshake, HandshakeFault> read = ReadHandshake(server, 5);
  // Joined before the first ASSERT: returning from the test with the thread still joinable would
  // end the whole program.
  slow.join();
  ASSERT_TRUE(std::holds_alternative<Handshake>(read));
  const Handshake& opening = std::get<Handshake>(read);
  EXPECT_EQ(opening.client_user, "bob");
  EXPECT_EQ(opening.server_user, "[DOORP]bob");
  EXPECT_EQ(opening.terminal, "ansi/38400");
  char rest[8] = {};
  // Just "Y" and CR must be left, which shows that the reader took nothing past the last NUL.
  // MSG_DONTWAIT makes missing bytes a failed check instead of a hang.
  ASSERT_EQ(recv(server, rest, sizeof rest, MSG_DONTWAIT), 2);
  EXPECT_EQ(std::string(rest, 2), "Y\r");
}

// The first opening lacks its leading NUL. The second is one byte longer than kLongestHandshake
// and has no field end. The third stops inside a field when the caller hangs up. The fourth lacks
// its terminal field while the line stays open, so only the clock can end it.
TEST(Opening, DropsAnOpeningThatIsWrongTooLongCutShortOrLate) {
  struct Case {
    std::string sent;
    bool hang_up;
    HandshakeFault fault;
  } cases[] = {
      {"bob\0bob\0ansi\0"s, false, HandshakeFault::kMalformed},
      {"\0"s + std::string(kLongestHandshake, 'x'), false, HandshakeFault::kTooLong},
      {"\0bob\0bo"s, true, HandshakeFault::kClosed},
      {"\0bob\0bob\0"s, false, HandshakeFault::kTimedOut},
  };
  for (const Case& c : cases) {
    SocketPair pair;
    pair.Send(c.sent);
    if (c.hang_up) {
      close(pair.client);
      pair.client = -1;
    }
    auto start = std::chrono::steady_clock::now();
    std::variant<Handshake, HandshakeFault> read = ReadHandshake(pair.server, 1);
    ASSERT_TRUE(std::holds_alternative<HandshakeFault>(read)) << HandshakeFaultText(c.fault);
    EXPECT_EQ(std::get<HandshakeFault>(read), c.fault) << HandshakeFaultText(c.fault);
    // The limit given is one second; three leave slack for a busy machine and still catch a reader
    // that waits on without end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
}

// The pause doubles from one second: 1, 2, 4, 8, 16 for one to five failures, and then stays at
// 30. Forty failures check that the doubling stops at the cap and does not overflow.
TEST(FailurePacing, EachFailureLengthensThePauseUntilALogInSucceeds) {
  EXPECT_EQ(FailurePacing::PauseSeconds(0), 0);
  EXPECT_EQ(FailurePacing::PauseSeconds(1), 1);
  EXPECT_EQ(FailurePacing::PauseSeconds(3), 4);
  EXPECT_EQ(FailurePacing::PauseSeconds(5), 16);
  EXPECT_EQ(FailurePacing::PauseSeconds(40), 30);

  testing::TempGameDir dir;
  const std::string failures = dir.path() + "/rlogin-failures";
  NetAddress address = Address("192.0.2.7");
  EXPECT_TRUE(FailurePacing(failures, address).WaitTurn(0)) << "no failure, no pause";
  // A new object each time, so the count has to live under the failures path and not in the
  // object. The other address checked below shows that it is kept for each address apart.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FailurePacing(failures, address).Failed());
  // Three failures: a pause of four seconds, more than the attempt may wait.
  EXPECT_FALSE(FailurePacing(failures, address).WaitTurn(3));
  EXPECT_TRUE(FailurePacing(failures, Address("192.0.2.8")).WaitTurn(0)) << "another address";
  {
    // While one attempt from the address is being looked at, the next waits.
    FailurePacing first(failures, address);
    // Clears the three earlier failures, so that the one recorded next calls for a pause of one
    // second and not the eight of a fourth.
    FailurePacing(failures, address).Succeeded();
    ASSERT_TRUE(first.Failed());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FailurePacing(failures, address).WaitTurn(1));
    // The attempt must have waited out its second before giving up, not been turned away at once;
    // 900 milliseconds allow for rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  }
  FailurePacing(failures, address).Succeeded();
  EXPECT_TRUE(FailurePacing(failures, address).WaitTurn(0)) << "forgotten after a log-in";
}

// No more than a few secret checks run at once; one more waits for a slot
// and gets the first that comes free.
TEST(CheckSlot, HoldsOnlyAFewChecksAtOnce) {
  testing::TempGameDir dir;
  // A slot is held as long as its object lives, so each is owned by a pointer that can be reset by
  // itself.
  std::vector<std::unique_ptr<CheckSlot>> running;
  for (int i = 0; i < CheckSlot::kSlots; ++i) {
    running.push_back(std::make_unique<CheckSlot>(dir.path() + "/state", 0));
    EXPECT_TRUE(running.back()->held());
  }
  EXPECT_FALSE(CheckSlot(dir.path() + "/state", 0).held());
  std::thread done([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Frees a slot that is not the first, so the waiting check has to look at all of them and not
    // just at one.
    running[2].reset();
  });
  // Allowed five seconds, but a slot comes free after about 200 milliseconds. As an EXPECT it
  // cannot leave the test before the join below.
  EXPECT_TRUE(CheckSlot(dir.path() + "/state", 5).held());
  done.join();
  EXPECT_EQ(running[0]->open_error(), 0) << "busy slots are no fault of the game directory";
}

// Slot files that cannot be made (the state folder is a file) are the game
// directory's fault, told apart from slots that are only busy.
TEST(CheckSlot, AStateFolderThatCannotHoldSlotsIsAFaultNotABusyServer) {
  testing::TempGameDir dir;
  const std::string state = dir.path() + "/state";
  // Makes a plain file where the state folder should be. Opening a slot beneath it then fails with
  // ENOTDIR, however few checks are running.
  ASSERT_TRUE(std::ofstream(state).good());
  CheckSlot slot(state, 1);
  EXPECT_FALSE(slot.held());
  EXPECT_EQ(slot.open_error(), ENOTDIR);
}

}  // namespace
}  // namespace knowloft::rlogin
