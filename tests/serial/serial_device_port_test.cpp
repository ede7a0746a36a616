/*
 * Runs SerialDevicePort against the slave side of a pseudo-terminal, opened by its path, while the
 * fixture keeps its own descriptor on the same slave. Terminal modes belong to the device, so that
 * second descriptor shows what Open and Close did to them. The modes present before Open are saved
 * and compared after Close. Speed and parity are checked on a termios structure alone, through
 * SerialLineModes.
 */
#include "serial/serial_device_port.h"

#include <fcntl.h>
#include <stdlib.h>

#include <string>

#include "pty_fixture.h"

namespace knowloft {
namespace {

class SerialDevicePortTest : public testing::PtyTest {
 protected:
  // The base class has opened the pseudo-terminal before this initializer runs, so ptsname has a
  // valid master. HUPCL is turned on so that the tests can see Open clear it and Close bring it
  // back.
  SerialDevicePortTest() : port(ptsname(master)) {
    termios line = cooked;
    line.c_cflag |= HUPCL;
    EXPECT_EQ(tcsetattr(slave, TCSANOW, &line), 0);
    // Read back from the device, so the later comparison uses the modes it really holds.
    bbs_modes = SlaveModes();
    EXPECT_TRUE(bbs_modes.c_cflag & HUPCL);
  }
  SerialDevicePort port;
  termios bbs_modes{};
};

TEST_F(SerialDevicePortTest, SetsRawModesAndTheFlowControlAskedAndGivesTheBbssModesBack) {
  ASSERT_TRUE(port.Open(kFlowRtsCts | kFlowXonXoff));
  termios modes = SlaveModes();
  EXPECT_TRUE(testing::IsRaw(modes));
  EXPECT_TRUE(modes.c_cflag & CRTSCTS);
  EXPECT_EQ(modes.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
  EXPECT_FALSE(modes.c_cflag & HUPCL) << "closing must never drop DTR";
  EXPECT_EQ(cfgetospeed(&modes), cfgetospeed(&bbs_modes));
  port.Close();
  EXPECT_TRUE(testing::SameModes(SlaveModes(), bbs_modes));
  // Opened again with no flow control: the flags of the first Open must not linger.
  ASSERT_TRUE(port.Open(0));
  modes = SlaveModes();
  EXPECT_FALSE(modes.c_cflag & CRTSCTS);
  EXPECT_FALSE(modes.c_iflag & (IXON | IXOFF));
}

TEST_F(SerialDevicePortTest, KeepsTheCallerAcrossCloseAndOpen) {
  ASSERT_TRUE(port.Open(3));
  port.Close();
  ASSERT_TRUE(port.Open(3));
  CallerTypes("1\r");
  EXPECT_EQ(port.ReadChar(), '1');
  EXPECT_EQ(port.ReadChar(), '\r');
  // With both typed bytes taken, ReadChar answers 0 instead of waiting for a third.
  EXPECT_EQ(port.ReadChar(), 0);
  port.Send("OK\r\n");
  EXPECT_EQ(CallerReceives(4), "OK\r\n");
  EXPECT_FALSE(port.CarrierLost()) << "a line without modem lines counts as connected";
}

// DOOR32.SYS hands a serial line over as a descriptor: the door opens the
// device behind it, so its own settings never touch the BBS's descriptor.
TEST_F(SerialDevicePortTest, AnInheritedLineIsOpenedAsTheDeviceBehindTheDescriptor) {
  SerialDevicePort inherited("/dev/fd/" + std::to_string(slave));
  // Status flags belong to the open file description, so a port that opened its own leaves these
  // as they were.
  const int bbs_flags = fcntl(slave, F_GETFL);
  ASSERT_TRUE(inherited.Open(3));
  EXPECT_TRUE(testing::IsRaw(SlaveModes()));
  CallerTypes("1");
  EXPECT_EQ(inherited.ReadChar(), '1');
  inherited.Send("OK");
  EXPECT_EQ(CallerReceives(2), "OK");
  EXPECT_EQ(fcntl(slave, F_GETFL), bbs_flags) << "the BBS's descriptor stays blocking";
  inherited.Close();
  EXPECT_TRUE(testing::SameModes(SlaveModes(), bbs_modes));
}

TEST_F(SerialDevicePortTest, LosesCarrierWhenTheLineHangsUp) {
  ASSERT_TRUE(port.Open(3));
  // Closing the master hangs up the slave, even though the fixture still holds a descriptor on it.
  CallerHangsUp();
  EXPECT_TRUE(port.CarrierLost());
}

// A pseudo-terminal is always 8 bits without parity, so the line settings
// are looked at on the modes themselves.
TEST(SerialLineModes, KeepSpeedCharacterSizeParityAndClocalAsTheBbsSetThem) {
  termios line{};
  // Seven bits, odd parity and two stop bits are unlike the usual 8N1, so a function that set its
  // own line format would fail here.
  line.c_cflag = CS7 | PARENB | PARODD | CSTOPB | CLOCAL | CREAD | HUPCL;
  line.c_iflag = ICRNL | IXON | ISTRIP;
  line.c_lflag = ICANON | ECHO | ISIG;
  cfsetspeed(&line, B2400);
  termios modes = SerialLineModes(line, kFlowXonXoff);
  EXPECT_TRUE(testing::IsRaw(modes));
  // HUPCL is left out of the mask because it must change; the next check wants it cleared.
  constexpr tcflag_t kKept = CSIZE | PARENB | PARODD | CSTOPB | CLOCAL | CREAD;
  EXPECT_EQ(modes.c_cflag & kKept, line.c_cflag & kKept);
  EXPECT_FALSE(modes.c_cflag & (HUPCL | CRTSCTS));
  EXPECT_EQ(modes.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
  EXPECT_EQ(cfgetospeed(&modes), speed_t(B2400));
  EXPECT_EQ(cfgetispeed(&modes), speed_t(B2400));
}

TEST(SerialDevicePort, DoesNotOpenAMissingDeviceOrOneThatIsNoTerminal) {
  EXPECT_FALSE(SerialDevicePort("/nonexistent/ttyS0").Open(3));
  // This path can be opened but has no terminal modes, so Open must fail at that later step.
  EXPECT_FALSE(SerialDevicePort("/dev/null").Open(3));
}

}  // namespace
}  // namespace knowloft
