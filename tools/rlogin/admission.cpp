/*
 * Turns an RLogin opening into a named player or a refusal with one text for the caller and one
 * for the log. An opening that starts with "[" is settled by tag and address; otherwise the boards
 * that may call from the address are tried by secret. Both ways end in AdmitAlias, so the alias
 * rules hold for every board form.
 */
#include "admission.h"

#include "platform/text.h"

namespace knowloft::rlogin {

namespace {

constexpr const char* kUnknownBoard = "This door server does not know your board.";

// Outside text as a log line may show it: printable ASCII, a short piece.
std::string ForLog(std::string_view text) {
  // Line ends and control characters become "?", so outside text cannot break or forge a log line;
  // 40 bytes at most are shown.
  std::string shown;
  for (char c : text.substr(0, 40)) shown += (c >= ' ' && c <= '~') ? c : '?';
  return "'" + shown + "'";
}

// Only what the drop file, the player file and the bulletins carry as they
// are: printable ASCII.
bool IsKeepableAlias(std::string_view alias) {
  if (alias.empty()) return false;
  for (char c : alias)
    if (c < ' ' || c > '~') return false;
  return true;
}

// The board is already accepted here, so a bad alias does not count as a failed log-in.
std::variant<Admitted, Refused> AdmitAlias(const Board& board, std::string_view alias) {
  std::string name = Trim(alias);
  if (!IsKeepableAlias(name))
    return Refused{"Your name is missing or has characters this door cannot keep.",
                   "board " + board.tag + " sent the caller's name " + ForLog(alias) +
                       ", empty or not printable ASCII",
                   false};
  return Admitted{board.tag, name, BoardPlayerName(name, board.tag)};
}

const Board* BoardTagged(const BoardFile& boards, std::string_view tag) {
  // Board tags are stored in upper case, so the caller's tag is raised to match. The pointer
  // returned points into `boards` and lives no longer than it.
  std::string wanted = ToUpper(tag);
  for (const Board& board : boards.boards)
    if (board.tag == wanted) return &board;
  return nullptr;
}

std::variant<Admitted, Refused> AdmitTagPrefix(const BoardFile& boards, const Handshake& opening,
                                               const NetAddress& from) {
  size_t close = opening.server_user.find(']');
  // "[ABC]Joe" has close 4, which gives the tag "ABC" and the alias "Joe". Without a "]" substr
  // stops at the end of the text, and the next line looks up no board.
  std::string_view tag = std::string_view(opening.server_user).substr(1, close - 1);
  const Board* board = close == std::string::npos ? nullptr : BoardTagged(boards, tag);
  // A board of another form is refused even when its tag matches, since this path never checks a
  // secret.
  if (!board || board->form != BoardForm::kTagPrefix)
    return Refused{kUnknownBoard, "no tag-prefix board has the tag " + ForLog(tag), true};
  if (!board->Allows(from))
    return Refused{"Your board may not call this door server from this address.",
                   "board " + board->tag + " may not call from this address", true};
  return AdmitAlias(*board, opening.server_user.substr(close + 1));
}

}  // namespace

std::string BoardPlayerName(std::string_view alias, std::string_view tag) {
  // The tag "ABC" leaves 30 - 1 - 3 = 26 characters for the alias. The subtraction is unsigned, so
  // a tag must stay under 30; the board file allows 8.
  size_t room = kLongestPlayerName - 1 - tag.size();
  std::string cut = Trim(alias.substr(0, room));
  return cut + "@" + std::string(tag);
}

std::variant<Admitted, Refused> Admit(const BoardFile& boards, const Handshake& opening,
                                      const NetAddress& from, const SecretCheck& matches) {
  if (boards.fault)
    return Refused{"This door server is not set up for boards yet.",
                   "the door-server file, " + *boards.fault, false};
  if (opening.server_user.starts_with('[')) return AdmitTagPrefix(boards, opening, from);
  // A board without a tag in the opening is known by its address and proves
  // itself with its secret.
  std::string tried;
  // Boards may share an address, so each one allowed there is tried in file order and the first
  // whose secret matches decides, even if the alias is then refused.
  for (const Board& board : boards.boards) {
    if (board.form == BoardForm::kTagPrefix || !board.Allows(from)) continue;
    bool synchronet = board.form == BoardForm::kSynchronet;
    const std::string& secret = synchronet ? opening.client_user : opening.server_user;
    const std::string& alias = synchronet ? opening.server_user : opening.client_user;
    if (matches(secret, board.secret_hash)) return AdmitAlias(board, alias);
    // Keeps the tags of the boards whose secret failed, for the log; still empty after the loop,
    // it means that no board with a secret may call from this address.
    tried += (tried.empty() ? "" : ", ") + board.tag;
  }
  if (tried.empty())
    return Refused{kUnknownBoard, "no board with a secret may call from this address", true};
  return Refused{"Your board's secret was not accepted by this door server.",
                 "wrong secret for board " + tried, true};
}

}  // namespace knowloft::rlogin
