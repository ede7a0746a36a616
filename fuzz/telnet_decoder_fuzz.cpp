// The telnet decoder on a caller's bytes. The first input byte picks how
// the rest is cut into reads; the decoder must give the same data and the
// same replies however the bytes arrive. The rest, sent as the door's own
// output is (TelnetEncode), must decode to itself with no reply, but for
// the LF or NUL after each CR that the decoder takes as part of the ENTER.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_call.h"
#include "serial/telnet_decoder.h"

namespace knowloft::fuzz {
namespace {

struct Decoded {
  std::string data, replies;
  bool operator==(const Decoded&) const = default;
};

Decoded DecodeInReads(std::string_view bytes, size_t read_size) {
  TelnetDecoder decoder;
  Decoded out;
  for (size_t at = 0; at < bytes.size(); at += read_size)
    decoder.Decode(bytes.substr(at, read_size), out.data, out.replies);
  return out;
}

// What a terminal typing `bytes` means to the door: each CR is an ENTER,
// and a LF or NUL right after it belongs to that ENTER.
std::string TypedText(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    bool after_cr = i > 0 && bytes[i - 1] == '\r';
    if (after_cr && (bytes[i] == '\n' || bytes[i] == '\0')) continue;
    text += bytes[i];
  }
  return text;
}

}  // namespace
}  // namespace knowloft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knowloft;
  using namespace knowloft::fuzz;
  if (size == 0) return 0;
  const size_t read_size = data[0] % 16 + 1;
  std::string_view bytes = AsText(data + 1, size - 1);

  Decoded whole = DecodeInReads(bytes, std::max<size_t>(bytes.size(), 1));
  FUZZ_CHECK(DecodeInReads(bytes, read_size) == whole);
  FUZZ_CHECK(DecodeInReads(bytes, 1) == whole);

  Decoded own = DecodeInReads(TelnetEncode(bytes), std::max<size_t>(bytes.size(), 1));
  FUZZ_CHECK(own.data == TypedText(bytes));
  FUZZ_CHECK(own.replies.empty());
  return 0;
}
