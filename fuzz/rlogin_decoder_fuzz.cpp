// The RLogin endpoint's decoder on a caller's bytes. The first input byte
// picks how the rest is cut into reads; the decoder must keep the same
// bytes however they arrive, never more than came, and text without 0xFF
// exactly as it came.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_call.h"
#include "serial/rlogin_port.h"

namespace {

std::string DecodeInReads(std::string_view bytes, size_t read_size) {
  knowloft::RloginDecoder decoder;
  std::string input;
  for (size_t at = 0; at < bytes.size(); at += read_size)
    decoder.Decode(bytes.substr(at, read_size), input);
  return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft::fuzz;
  if (size == 0) return 0;
  const size_t read_size = data[0] % 16 + 1;
  std::string_view bytes = AsText(data + 1, size - 1);
  std::string whole = DecodeInReads(bytes, std::max<size_t>(bytes.size(), 1));
  FUZZ_CHECK(DecodeInReads(bytes, read_size) == whole);
  FUZZ_CHECK(DecodeInReads(bytes, 1) == whole);
  FUZZ_CHECK(whole.size() <= bytes.size());
  if (bytes.find('\xff') == std::string_view::npos) FUZZ_CHECK(whole == bytes);
  return 0;
}
