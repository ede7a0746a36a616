// The telnet callers' names and PINs: the name rules, the PIN file, and
// the login dialogue against a real socket pair as the caller's line.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "login/caller_pins.h"
#include "login/login_dialogue.h"
#include "serial/fd_port.h"
#include "support/test_platform.h"

namespace knowloft::login {
namespace {

using knowloft::testing::TempGameDir;

// A name has 1 to 30 characters of printable ASCII, with single blanks inside and none at its
// ends. The guests' name is refused in any letter case, and so is "Guest" alone, although the full
// name here is "Telnet Guest".
TEST(TelnetLoginNames, NamesThePlayerFileCanHoldAndNoGuestsName) {
  struct Case {
    const char* name;
    bool taken;
  };
  const Case cases[] = {
      {"Arthur Dent", true},
      {"ZAPHOD", true},
      {"x", true},
      {"123456789012345678901234567890", true},
      {"1234567890123456789012345678901", false},
      {"", false},
      {"Arthur  Dent", false},
      {" Arthur", false},
      {"Arthur ", false},
      {"Tab\there", false},
      {"Esc\x1b[2J", false},
      {"Caf\xc3\xa9", false},
      {"telnet guest", false},
      {"Guest", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!NameFault(c.name, "Telnet Guest").has_value(), c.taken) << '"' << c.name << '"';
}

TEST(TelnetLoginPins, ANameIsTakenOnceAndThePinIsKeptOnlyHashed) {
  // sodium_init gives 0 the first time, 1 when the library is already set up and -1 on failure, so
  // any result from 0 up will do, whichever test runs first.
  ASSERT_GE(sodium_init(), 0);
  TempGameDir dir;
  CallerPins pins(kCallerPinsName);
  EXPECT_EQ(pins.HashOf("Arthur Dent"), std::nullopt) << "no file yet";
  ASSERT_TRUE(pins.Take("Arthur Dent", HashPin("4242")));
  // Take reports a name that is already there by returning false and leaves its hash alone: the
  // first PIN still matches below, and this second one does not.
  EXPECT_FALSE(pins.Take("ARTHUR DENT", HashPin("1111"))) << "letter case makes no other name";
  ASSERT_TRUE(pins.Take("Ford", HashPin("4242")));
  std::optional<std::string> hash = pins.HashOf("arthur dent");
  ASSERT_TRUE(hash);
  EXPECT_TRUE(PinMatches("4242", *hash));
  EXPECT_FALSE(PinMatches("1111", *hash));
  // Starts with the right PIN but is longer; the whole PIN has to match.
  EXPECT_FALSE(PinMatches("42424", *hash));
  EXPECT_NE(*pins.HashOf("Ford"), *hash) << "salted: the same PIN hashes apart";
  const std::string file = dir.Get(kCallerPinsName);
  EXPECT_EQ(file.find("4242"), std::string::npos) << file;
}

// A file that is there but cannot be read is no empty file: every name in
// it would look free to a new caller.
TEST(TelnetLoginPins, AFileThatCannotBeReadIsAFailureNotAFreeName) {
  TempGameDir dir;
  // A folder under the PIN file's name cannot be read as a file, whoever runs the test. A file
  // without read permission would still open for root.
  ASSERT_EQ(::mkdir(kCallerPinsName, 0700), 0);
  EXPECT_THROW(CallerPins(kCallerPinsName).HashOf("Arthur Dent"), std::runtime_error);
  EXPECT_THROW(CallerPins(kCallerPinsName).Take("Arthur Dent", "$argon2id$x"), std::runtime_error);
}

// The caller's side of a socket pair typing answers ahead, then silent;
// the dialogue reads them as a telnet caller's lines.
std::optional<std::string> LoginWith(const std::string& typed, const LoginSettings& settings,
                                     std::string* shown = nullptr) {
  int fds[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  // All answers are written before the dialogue starts, so no second thread is needed. They must
  // stay short enough for the socket's buffer, as nobody reads yet.
  EXPECT_EQ(write(fds[1], typed.data(), typed.size()), ssize_t(typed.size()));
  FdPort port(fds[0]);
  port.Open(0);
  std::optional<std::string> name = RunLogin(port, CallerPins(kCallerPinsName), settings);
  std::string got;
  char buffer[4096];
  // The caller's end is still open, so a blocking read would wait without end once the output is
  // used up; MSG_DONTWAIT ends the loop there.
  ssize_t n;
  while ((n = recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0) got.append(buffer, n);
  if (shown) *shown = got;
  close(fds[0]);
  close(fds[1]);
  return name;
}

// The steps share one PIN file and depend on their order: the first creates Arthur Dent with PIN
// 4242, and the later log-ins under that name need it.
TEST(TelnetLoginDialogue, NewCallerReturningCallerGuestAndRefusals) {
  ASSERT_GE(sodium_init(), 0);
  TempGameDir dir;
  const LoginSettings no_guests{
      .guests_allowed = false, .guest_name = "Telnet Guest", .input_seconds = 1};
  LoginSettings guests = no_guests;
  guests.guests_allowed = true;
  std::string shown;
  using namespace std::string_literals;
  // Lines end in CR NUL here and in CR LF below, both of which telnet clients send. "42" is too
  // short, "4242" and "4243" differ, and the last two agree, so the dialogue must ask again after
  // each fault.
  EXPECT_EQ(LoginWith("Arthur Dent\r\0"s + "42\r\0"s + "4242\r\0"s + "4243\r\0"s + "4242\r\0"s +
                          "4242\r\0"s,
                      no_guests, &shown),
            "Arthur Dent");
  EXPECT_NE(shown.find("That is too short."), std::string::npos) << shown;
  EXPECT_NE(shown.find("The two differ."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("4242"), std::string::npos) << "the PIN is echoed";
  // The name comes back as typed now, not as it was first stored.
  EXPECT_EQ(LoginWith("arthur dent\r\n4242\r\n", no_guests), "arthur dent");
  // The right PIN is the fourth answer and comes too late.
  EXPECT_EQ(LoginWith("Arthur Dent\r\n1\r\n2\r\n3\r\n4242\r\n", no_guests), std::nullopt)
      << "three wrong PINs end the login";
  // The DEL byte takes back the 3, which leaves 4242. The literal is split because "\x7f2" would
  // be read as a single hex escape.
  EXPECT_EQ(LoginWith("Arthur Dent\r\n4243\x7f"
                      "2\r\n",
                      no_guests),
            "Arthur Dent")
      << "a rubbed-out character is not part of the PIN";
  EXPECT_EQ(LoginWith("guest\r\n", guests), "Telnet Guest");
  EXPECT_EQ(LoginWith("guest\r\n", no_guests, &shown), std::nullopt);
  EXPECT_NE(shown.find("That name is for guests."), std::string::npos) << shown;
  // With no line end the name is not an answer yet, and the dialogue gives up after its one second
  // of silence.
  EXPECT_EQ(LoginWith("Ford", no_guests), std::nullopt) << "silent before the answer ended";
}

}  // namespace
}  // namespace knowloft::login
