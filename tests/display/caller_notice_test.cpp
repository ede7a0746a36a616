#include "display/caller_notice.h"

#include <gtest/gtest.h>

#include "serial/com.h"
#include "support/door_fixture.h"

namespace knowloft {
namespace {

using testing::DoorTest;
using testing::TestPlatform;

class CallerNoticeTest : public DoorTest {};

// However far start-up got, the line goes where the caller is known to be,
// and nowhere else: a serial device nobody named is never opened.
TEST_F(CallerNoticeTest, TheLineGoesOnlyToAnEndpointSomebodyNamed) {
  struct Case {
    const char* name;
    int com_port;               // from the drop file; 0 before it was read
    const char* variable;       // KNOWLOFT_COM3's value, "" for none
    const char* drop_endpoint;  // what DOOR32.SYS named
    int16_t local_mode;
    int opened_port;  // 0: nothing opened
  };
  for (const Case& c : {
           Case{"nothing_known", 0, "", "", 0, 0},
           Case{"default_device_only", 2, "", "", 0, 0},
           Case{"sysop_named_a_port", 0, "stdio", "", 0, 3},
           Case{"drop_file_port_named", 3, "fd:5", "", 0, 3},
           Case{"door32_endpoint", 1, "", "fd:7", 0, 1},
           Case{"local_call", 3, "stdio", "", 1, 0},
       }) {
    TestPlatform platform;
    Door d(platform.platform);
    d.caller.ComPort = static_cast<int16_t>(c.com_port);
    d.caller.CallerEndpoint = c.drop_endpoint;
    d.caller.LocalMode = c.local_mode;
    if (*c.variable) platform.env.values["KNOWLOFT_COM3"] = c.variable;
    TellCallerNotSetUp(d);
    if (c.opened_port == 0) {
      EXPECT_EQ(platform.link.opens, 0) << c.name;
      EXPECT_EQ(platform.link.sent, "") << c.name;
    } else {
      EXPECT_EQ(platform.ports.last_port, c.opened_port) << c.name;
      EXPECT_EQ(platform.link.sent, std::string("\r\n") + kNotSetUpLine + "\r\n") << c.name;
      EXPECT_EQ(platform.link.closes, 1) << c.name << ": the line is given back";
      if (*c.drop_endpoint) {
        EXPECT_EQ(platform.ports.named[c.com_port], c.drop_endpoint);
      }
    }
  }
}

TEST_F(CallerNoticeTest, AnOpenLineIsUsedAsItIsAndACarrierLossRaisesNothing) {
  ConnectCaller();
  bool raised = false;
  EnableCarrierLossEvent(door.link, [&] { raised = true; });
  tp.link.carrier = false;
  TellCallerNotSetUp(door);
  EXPECT_EQ(tp.link.opens, 1) << "not opened a second time";
  EXPECT_FALSE(raised);
}

}  // namespace
}  // namespace knowloft
