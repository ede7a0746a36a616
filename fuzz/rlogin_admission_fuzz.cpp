// The door server's admission on a door-server file and an RLogin opening
// from the input (the file up to the first 0x01 byte, then the opening's
// three fields split at zero bytes). A file with a fault admits no board; a
// file without one holds only well-formed, distinct tags; an admitted
// caller's name fits the player file and ends in the board's tag; a
// refusal is one line. Secrets are never checked here: a hash from the
// input could ask for any amount of memory, and the sysop's file is not
// the caller's to write.
#include <string>
#include <string_view>

#include "fuzz_call.h"
#include "rlogin/admission.h"

namespace {

bool Printable(std::string_view text) {
  for (char c : text)
    if (c < ' ' || c > '~') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft::rlogin;
  std::string_view text = knowloft::fuzz::AsText(data, size);
  size_t split = text.find('\x01');
  BoardFile boards = ParseBoardFile(text.substr(0, split));
  if (boards.fault) FUZZ_CHECK(boards.boards.empty());
  for (size_t i = 0; i < boards.boards.size(); ++i) {
    const std::string& tag = boards.boards[i].tag;
    FUZZ_CHECK(!tag.empty() && tag.size() <= static_cast<size_t>(kLongestTag));
    for (size_t j = 0; j < i; ++j) FUZZ_CHECK(boards.boards[j].tag != tag);
  }
  if (split == std::string_view::npos) return 0;
  Handshake opening;
  std::string* fields[] = {&opening.client_user, &opening.server_user, &opening.terminal};
  std::string_view rest = text.substr(split + 1);
  for (std::string* field : fields) {
    size_t end = rest.find('\0');
    *field = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  auto never = [](std::string_view, const std::string&) { return false; };
  std::variant<Admitted, Refused> verdict =
      Admit(boards, opening, *ParseNetAddress("127.0.0.1"), never);
  if (const Admitted* in = std::get_if<Admitted>(&verdict)) {
    FUZZ_CHECK(in->player_name.size() <= kLongestPlayerName);
    FUZZ_CHECK(in->player_name.ends_with("@" + in->tag));
    FUZZ_CHECK(Printable(in->player_name));
  } else {
    const Refused& out = std::get<Refused>(verdict);
    FUZZ_CHECK(Printable(out.to_caller));
  }
  return 0;
}
