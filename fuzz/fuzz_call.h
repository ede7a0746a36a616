// What the harnesses share: a door on the test platform in an empty game
// directory made for one input, the rule that the door's own ways of
// stopping are outcomes and not faults, and the check that stops the
// fuzzer when a property of the door is broken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/door.h"
#include "platform/failure.h"
#include "support/test_call.h"
#include "support/test_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace knowloft::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// One input's call: nothing an earlier input wrote is seen, and nothing it
// writes outlives it (the game directory is removed with the object).
struct FuzzCall {
  FuzzCall() : door(tp.platform) { testing::SetUpTestCall(door, tp.clock); }
  testing::TempGameDir dir;
  testing::TestPlatform tp;
  Door door;
};

// Runs `step`. A run-time failure (what the error trap reports), a refused
// start and the end of the program are how the door refuses bad input, so
// they return false;
// every other exception escapes, and the fuzzer reports it as a crash.
template <class Step>
bool RunDoorStep(Step&& step) {
  try {
    step();
    return true;
  } catch (const RunTimeFailure&) {
    return false;
  } catch (const StartRefusal&) {
    return false;
  } catch (const ProgramEnd&) {
    return false;
  }
}

[[noreturn]] inline void PropertyBroken(const char* property, const char* where) {
  std::fprintf(stderr, "fuzz property broken at %s: %s\n", where, property);
  std::abort();
}

}  // namespace knowloft::fuzz

#define KNOWLOFT_FUZZ_STRINGIFY(x) #x
#define KNOWLOFT_FUZZ_LINE(x) KNOWLOFT_FUZZ_STRINGIFY(x)
// Aborts (a crash for the fuzzer, a failed replay for the tests) when
// `condition` is false.
#define FUZZ_CHECK(condition) \
  ((condition)                \
       ? void()               \
       : ::knowloft::fuzz::PropertyBroken(#condition, __FILE__ ":" KNOWLOFT_FUZZ_LINE(__LINE__)))
