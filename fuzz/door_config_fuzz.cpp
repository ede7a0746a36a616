// The door configuration file, read by the start-up as the BBS starts the
// door: the input is the file the command tail names. The drop file it
// names, with the BBS's tokens expanded, is one of the game directory's
// two DOOR.SYS files (or none), so the start-up goes on to the drop file,
// the status rows and the port.
#include <filesystem>

#include "door/startup.h"
#include "fuzz_call.h"
#include "support/door_sys_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft;
  fuzz::FuzzCall call;
  call.tp.env.values = {{"PCBDRIVE", ""}, {"PCBDIR", "NODE1"}, {"PCBNODE", "1"}, {"WCNODEID", "1"}};
  const std::string door_sys = testing::JoinLines(testing::DoorSysLines());
  call.dir.Put("DOOR.SYS", door_sys);
  std::filesystem::create_directory("NODE1");
  call.dir.Put("NODE1/DOOR.SYS", door_sys);
  call.dir.Put("KNOWLOFT.CFG", std::string(fuzz::AsText(data, size)));
  call.door.state.CommandTail = "KNOWLOFT.CFG";
  fuzz::RunDoorStep([&] { DoorStartup(call.door); });
  return 0;
}
