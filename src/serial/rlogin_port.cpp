#include "serial/rlogin_port.h"

namespace knowloft {

namespace {

constexpr std::string_view kSizeMark =
    "\xff\xff"
    "ss";
constexpr size_t kSizeMessage = kSizeMark.size() + 8;

}  // namespace

void RloginDecoder::Decode(std::string_view received, std::string& input) {
  for (char byte : received) Take(byte, input);
}

void RloginDecoder::Take(char byte, std::string& input) {
  if (pending_.size() >= kSizeMark.size()) {
    pending_ += byte;
    if (pending_.size() == kSizeMessage) pending_.clear();
    return;
  }
  if (byte == kSizeMark[pending_.size()]) {
    pending_ += byte;
    return;
  }
  if (pending_.empty()) {
    input += byte;
    return;
  }
  // Not a size message after all: its first byte is the caller's, and the
  // rest may still begin one (0xFF 0xFF 0xFF 's' 's' ...).
  std::string retry = pending_.substr(1) + byte;
  input += pending_.front();
  pending_.clear();
  for (char again : retry) Take(again, input);
}

void RloginPort::TakeReceived(std::string_view received, std::string& input) {
  decoder_.Decode(received, input);
}

}  // namespace knowloft
