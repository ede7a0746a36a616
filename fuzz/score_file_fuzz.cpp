// The top-ten score file KNLFT1.BUL. The input is the file; the door reads
// it, enters the caller's score and rewrites the list and the bulletins,
// and the file it wrote must read back as exactly the list it meant to
// write. A bulletin name that leaves the game directory is not written
// (the fuzzer must not write files outside it).
#include <string>

#include "fuzz_call.h"
#include "game/top_ten.h"

namespace knowloft::fuzz {
namespace {

constexpr int32_t kCallerScore = 100;

bool StaysInGameDirectory(const std::string& bulletin_name) {
  return bulletin_name.find_first_of("/\\") == std::string::npos;
}

}  // namespace
}  // namespace knowloft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft;
  using namespace knowloft::fuzz;
  FuzzCall call;
  call.dir.Put(ScoreFileName(call.door), std::string(AsText(data, size)));
  TopTen before;
  if (!RunDoorStep([&] { before = LoadTopTen(call.door); })) return 0;
  if (!StaysInGameDirectory(before.BulletinFileName)) return 0;
  if (!RunDoorStep([&] { UpdateTopTen(call.door, kCallerScore); })) return 0;

  TopTenList expected = before.list;
  EnterScore(expected, call.door.caller.UserName, kCallerScore);
  TopTen after;
  FUZZ_CHECK(RunDoorStep([&] { after = LoadTopTen(call.door); }));
  FUZZ_CHECK(after.list == expected);
  FUZZ_CHECK(after.BulletinFileName == before.BulletinFileName);
  return 0;
}
