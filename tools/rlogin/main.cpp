// knowloft-rlogin-session: one RLogin connection of a door server, the
// connection on descriptor 3 (a systemd socket with Accept=yes, or socat's
// EXEC with fdin=3,fdout=3). It reads the RLogin opening, admits the board
// by the door-server file BOARDS.CFG of the game directory, answers, and
// hands the caller to knowloft-take-node with the rlogin:3 line.
//
//   knowloft-rlogin-session          the session
//   knowloft-rlogin-session hash     a board's secret (one line on standard
//                                    input) as the hash BOARDS.CFG keeps
//
// Settings from the environment: KNOWLOFT_GAME_DIR (default: the current
// directory), KNOWLOFT_RLOGIN_SECONDS (how long the opening may take, 1 to
// 300, default 10), and those of knowloft-take-node.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "admission.h"
#include "check_slots.h"
#include "failure_pacing.h"
#include "handshake.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "secret_hash.h"

namespace knowloft::rlogin {
namespace {

constexpr int kConnection = 3;
constexpr int kLongestTurnWait = 60;
constexpr uint64_t kLongestBoardFile = 64 * 1024;
constexpr const char* kBoardFileName = "BOARDS.CFG";

void Log(const std::string& line) { std::cerr << "knowloft-rlogin-session: " << line << "\n"; }

void SendToCaller(std::string_view bytes) {
  while (!bytes.empty()) {
    // Never waits: a connection that reads nothing cannot hold the session.
    ssize_t n = ::send(kConnection, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n <= 0) return;  // gone, or taking nothing: the log says what happened
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string Setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// Where the connection comes from: the socket's own peer, or, when the
// listener hands the connection over through a socket pair of its own
// (socat's EXEC), the peer's address as the listener names it.
std::optional<NetAddress> PeerAddress() {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  if (::getpeername(kConnection, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
    return std::nullopt;
  if (peer.ss_family == AF_UNIX) {
    std::string named = Setting("REMOTE_ADDR", Setting("SOCAT_PEERADDR", "").c_str());
    return ParseNetAddress(named);
  }
  char text[INET6_ADDRSTRLEN] = "";
  if (peer.ss_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr, text, sizeof text);
  else if (peer.ss_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr, text, sizeof text);
  return ParseNetAddress(text);
}

// Read as the door reads its own files: only a regular file (a FIFO would
// hold the session), within the size bound, found under any letter case.
BoardFile ReadBoardFile(const std::string& path) {
  std::string text;
  try {
    text = ReadWholeFile(path, 0, kLongestBoardFile);
  } catch (const RunTimeFailure&) {
    return BoardFile{{}, path + " is missing, not a file or over 64 KiB"};
  }
  BoardFile file = ParseBoardFile(text);
  if (file.fault) file.fault = path + " " + *file.fault;
  return file;
}

// The directory this program is in, where knowloft-take-node is too.
std::string OwnDirectory() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string own(path, static_cast<size_t>(n));
  return own.substr(0, own.rfind('/'));
}

// The terminal field as the drop file's comment may carry it.
std::string Printable(std::string_view text) {
  std::string kept;
  for (char c : text.substr(0, 40))
    if (c >= ' ' && c <= '~') kept += c;
  return kept;
}

int Refuse(const std::string& where, const Refused& refusal) {
  SendToCaller("\1" + refusal.to_caller + "\r\n");
  Log(where + ": refused: " + refusal.to_log);
  return 1;
}

int Session() {
  std::optional<NetAddress> from = PeerAddress();
  if (!from) {
    Log("descriptor 3 is neither a TCP connection nor a socket whose listener names its peer "
        "(REMOTE_ADDR, SOCAT_PEERADDR); nothing to serve");
    return 1;
  }
  std::string where = AddressText(*from);
  int seconds = 0;
  std::string limit = Setting("KNOWLOFT_RLOGIN_SECONDS", "10");
  auto [end, err] = std::from_chars(limit.data(), limit.data() + limit.size(), seconds);
  if (err != std::errc() || end != limit.data() + limit.size() || seconds < 1 || seconds > 300) {
    Log("KNOWLOFT_RLOGIN_SECONDS must be a number from 1 to 300, not '" + limit + "'");
    return 1;
  }
  std::variant<Handshake, HandshakeFault> read = ReadHandshake(kConnection, seconds);
  if (const HandshakeFault* fault = std::get_if<HandshakeFault>(&read)) {
    // Someone who is still there (a person with a telnet client on the
    // wrong port, a board's client that stalled) reads why.
    if (*fault != HandshakeFault::kClosed)
      SendToCaller("\1This is a door server for boards' RLogin connections; " +
                   std::string(HandshakeFaultText(*fault)) + ".\r\n");
    Log(where + ": dropped: " + HandshakeFaultText(*fault));
    return 1;
  }
  const Handshake& opening = std::get<Handshake>(read);
  std::string game_dir = Setting("KNOWLOFT_GAME_DIR", ".");
  BoardFile boards = ReadBoardFile(game_dir + "/" + kBoardFileName);
  FailurePacing pacing(game_dir + "/rlogin-state", *from);
  if (!pacing.WaitTurn(kLongestTurnWait))
    return Refuse(where, {"Too many failed log-ins from your address. Please try again later.",
                          "too many failed log-ins from this address", false});
  bool no_slot = false;
  int slot_error = 0;
  auto check_in_a_slot = [&](std::string_view secret, const std::string& hash) {
    CheckSlot slot(game_dir + "/rlogin-state", kLongestTurnWait);
    if (!slot.held()) {
      no_slot = true;
      slot_error = slot.open_error();
    }
    return slot.held() && SecretMatches(secret, hash);
  };
  std::variant<Admitted, Refused> verdict = Admit(boards, opening, *from, check_in_a_slot);
  if (no_slot && slot_error != 0)
    return Refuse(where, {"This door server cannot start the game now.",
                          "no slot to check a board's secret can be made in " + game_dir +
                              "/rlogin-state: " + std::strerror(slot_error),
                          false});
  if (no_slot)
    return Refuse(where, {"This door server is too busy. Please call again later.",
                          "no room to check a board's secret for a minute", false});
  if (const Refused* refusal = std::get_if<Refused>(&verdict)) {
    if (refusal->failed_log_in && !pacing.Failed())
      Log(where + ": the failed log-in could not be noted in " + game_dir + "/rlogin-state");
    return Refuse(where, *refusal);
  }
  const Admitted& caller = std::get<Admitted>(verdict);
  pacing.Succeeded();
  SendToCaller(std::string(1, '\0'));
  Log(where + ": board " + caller.tag + " admitted " + caller.player_name);
  std::string take_node = OwnDirectory() + "/knowloft-take-node";
  std::string comment =
      "RLogin call from " + where + ", board " + caller.tag + ", " + Printable(opening.terminal);
  ::execl(take_node.c_str(), take_node.c_str(), "rlogin:3", caller.player_name.c_str(),
          comment.c_str(), static_cast<char*>(nullptr));
  Log(take_node + " could not be started");
  SendToCaller("This door server cannot start the game now.\r\n");
  return 1;
}

int MakeHash() {
  std::string secret;
  if (!std::getline(std::cin, secret) || secret.empty()) {
    std::cerr << "knowloft-rlogin-session hash: give the secret as one line on standard input\n";
    return 2;
  }
  if (secret.ends_with('\r')) secret.pop_back();
  std::optional<std::string> hash = HashSecret(secret);
  if (!hash) {
    std::cerr << "knowloft-rlogin-session hash: libsodium could not make the hash\n";
    return 1;
  }
  std::cout << *hash << "\n";
  return 0;
}

}  // namespace
}  // namespace knowloft::rlogin

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (argc == 2 && command == "hash") return knowloft::rlogin::MakeHash();
  if (argc == 1) return knowloft::rlogin::Session();
  std::cerr << "usage: knowloft-rlogin-session [hash]\n";
  return 2;
}
