// The command tail the BBS starts the door with. The input's first line is
// the IRQ variable (for "%IRQ%"), the rest the tail.
#include <string_view>

#include "door/command_tail.h"
#include "fuzz_call.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft;
  std::string_view input = fuzz::AsText(data, size);
  size_t line_end = input.find('\n');
  fuzz::FuzzCall call;
  if (line_end != std::string_view::npos) {
    call.tp.env.values["IRQ"] = std::string(input.substr(0, line_end));
    input.remove_prefix(line_end + 1);
  }
  call.door.state.CommandTail = std::string(input);
  fuzz::RunDoorStep([&] {
    ReadCommandTail(call.door);
    LocalStartOf(call.door);
  });
  return 0;
}
