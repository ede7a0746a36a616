/*
 * Checks that the telnet decoder separates what a client sends into data for the door and replies
 * owed to the client, and that output is escaped. Each table case runs on a fresh decoder that has
 * already announced its requests, once as a single read and once byte by byte, and both must give
 * the same result. The later tests follow the option state over several calls on one decoder,
 * where the announcement has to come first for the client's answers to count as answers.
 */
#include "serial/telnet_decoder.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

using namespace telnet;

// Builds one command: the 255 byte followed by the given bytes. Iac({kIac}) is therefore the
// escaped pair 255 255.
std::string Iac(std::initializer_list<uint8_t> bytes) {
  std::string s(1, static_cast<char>(kIac));
  for (uint8_t b : bytes) s += static_cast<char>(b);
  return s;
}

// The first two are option numbers, which follow a verb such as WILL or DO; the other three are
// commands complete in themselves, with no option byte after them.
constexpr uint8_t kTerminalType = 24, kWindowSize = 31, kNop = 241, kGoAhead = 249,
                  kAreYouThere = 246;

// The replies field leaves out the announcement, which is made before decoding starts.
struct DecodeCase {
  const char* what;
  std::string received;
  std::string data;
  std::string replies;
};

// Strings holding a NUL are given an explicit length, since a plain literal would end there. The
// CR cases matter most byte by byte: in "A\r\nB" the CR is delivered at once, so the decoder must
// remember it into the next call to drop the LF.
const DecodeCase kCases[] = {
    {"plain bytes", "Hello", "Hello", ""},
    {"IAC IAC is one 255", "a" + Iac({kIac}) + "b",
     "a\xff"
     "b",
     ""},
    {"acknowledgements of the door's requests",
     Iac({kDo, kEcho}) + "x" + Iac({kDo, kSuppressGoAhead}) + Iac({kWill, kSuppressGoAhead}), "x",
     ""},
    {"an option offered by the client is refused", Iac({kWill, kTerminalType}) + "y", "y",
     Iac({kDont, kTerminalType})},
    {"an option asked of the door is refused", Iac({kDo, kWindowSize}), "",
     Iac({kWont, kWindowSize})},
    {"a refusal of an option already off gets no reply",
     Iac({kWont, kTerminalType}) + Iac({kDont, kWindowSize}), "", ""},
    {"a refusal of the door's request gets no reply",
     Iac({kDont, kEcho}) + Iac({kWont, kSuppressGoAhead}), "", ""},
    {"binary transmission is accepted both ways", Iac({kDo, kBinary}) + Iac({kWill, kBinary}), "",
     Iac({kWill, kBinary}) + Iac({kDo, kBinary})},
    {"subnegotiation removed, including an escaped 255 inside",
     "a" + Iac({kSb, kTerminalType, 0}) + "VT100" + Iac({kIac}) + Iac({kSe}) + "b", "ab", ""},
    {"an unterminated subnegotiation ends at the next command",
     Iac({kSb, kWindowSize, 0, 80}) + Iac({kWill, kTerminalType}) + "z", "z",
     Iac({kDont, kTerminalType})},
    {"a subnegotiation past 1 KB is dropped and the bytes after it are data again",
     Iac({kSb, kTerminalType}) + std::string(1023, 'x') + "yes\r", "yes\r", ""},
    {"escaped 255s count toward that bound",
     [] {
       // The 512 pairs are 1024 bytes as received but only 512 once unescaped. Counted unescaped
       // they would stay under the 1 KB bound, and "yes\r" would be swallowed as part of the
       // subnegotiation.
       std::string flood = Iac({kSb, kTerminalType});
       for (int i = 0; i < 512; ++i) flood += Iac({kIac});
       return flood;
     }() +
         "yes\r",
     "yes\r", ""},
    {"other commands removed", Iac({kNop}) + "q" + Iac({kGoAhead}) + Iac({kAreYouThere}), "q", ""},
    {"CR LF is one ENTER", "A\r\nB", "A\rB", ""},
    {"a CR at the end of a read is delivered at once", "A\r", "A\r", ""},
    {"CR NUL is one ENTER, NUL dropped", std::string("A\r\0B", 4), "A\rB", ""},
    {"a CR before another byte keeps it", "\rA\r\r\n", "\rA\r\r", ""},
    {"a lone LF and a NUL are data", std::string("\n\0", 2), std::string("\n\0", 2), ""},
    {"IAC IAC after CR", "\r" + Iac({kIac}), "\r\xff", ""},
};

struct Decoded {
  std::string data, replies;
};

// Decodes on a connection where the door has made its requests.
Decoded DecodeAfterAnnounce(std::string_view received, bool byte_by_byte) {
  TelnetDecoder decoder;
  // Without this the client's DO ECHO would be a new request that needs a reply, not an
  // acknowledgement.
  decoder.Announce();
  Decoded out;
  if (!byte_by_byte) decoder.Decode(received, out.data, out.replies);
  // Cuts every sequence at every point, so unfinished commands must survive between calls. Decode
  // appends to both strings, which lets the pieces add up.
  for (size_t i = 0; byte_by_byte && i < received.size(); ++i)
    decoder.Decode(received.substr(i, 1), out.data, out.replies);
  return out;
}

TEST(TelnetDecoder, TakesTheProtocolOutOfTheInputInOneReadOrByteByByte) {
  for (bool byte_by_byte : {false, true}) {
    for (const DecodeCase& c : kCases) {
      Decoded out = DecodeAfterAnnounce(c.received, byte_by_byte);
      EXPECT_EQ(out.data, c.data) << c.what << (byte_by_byte ? " (byte by byte)" : "");
      EXPECT_EQ(out.replies, c.replies) << c.what << (byte_by_byte ? " (byte by byte)" : "");
    }
  }
}

TEST(TelnetDecoder, AsksForCharacterModeOnceAndSettlesOnTheClientsAnswers) {
  TelnetDecoder decoder;
  EXPECT_EQ(decoder.Announce(),
            Iac({kWill, kEcho}) + Iac({kWill, kSuppressGoAhead}) + Iac({kDo, kSuppressGoAhead}));
  EXPECT_EQ(decoder.Announce(), "");
  std::string data, replies;
  decoder.Decode(
      Iac({kDo, kEcho}) + Iac({kDont, kSuppressGoAhead}) + Iac({kWill, kSuppressGoAhead}), data,
      replies);
  // All three are answers to the announcement, and answering an answer could go on without end.
  EXPECT_EQ(replies, "");
  EXPECT_TRUE(decoder.options().Ours(kEcho));
  // The two directions are separate: DONT turns off the door's own suppress-go-ahead, while WILL
  // turns on the client's.
  EXPECT_FALSE(decoder.options().Ours(kSuppressGoAhead));
  EXPECT_TRUE(decoder.options().Theirs(kSuppressGoAhead));
  EXPECT_EQ(decoder.Announce(), "") << "a refused request is not made again";
}

TEST(TelnetDecoder, TurnsAnAgreedOptionOffWhenTheClientAsksAndOnlyOnce) {
  TelnetDecoder decoder;
  decoder.Announce();
  std::string data, replies;
  decoder.Decode(Iac({kDo, kEcho}) + Iac({kWill, kSuppressGoAhead}), data, replies);
  decoder.Decode(Iac({kDont, kEcho}) + Iac({kWont, kSuppressGoAhead}), data, replies);
  EXPECT_EQ(replies, Iac({kWont, kEcho}) + Iac({kDont, kSuppressGoAhead}));
  // Decode appends, so the earlier replies must go before checking that a repeated refusal, now of
  // options already off, adds none.
  replies.clear();
  decoder.Decode(Iac({kDont, kEcho}) + Iac({kWont, kSuppressGoAhead}), data, replies);
  EXPECT_EQ(replies, "");
  EXPECT_EQ(data, "");
}

TEST(TelnetEncode, DoublesEvery255AndNothingElse) {
  // Seven bytes with three 255s become ten; CR, LF and NUL pass as they are.
  EXPECT_EQ(TelnetEncode(std::string("a\xff\r\n\0\xff\xff", 7)),
            std::string("a\xff\xff\r\n\0\xff\xff\xff\xff", 10));
}

}  // namespace
}  // namespace knowloft
