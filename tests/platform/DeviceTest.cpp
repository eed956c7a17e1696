/*
 * Exercises link opening, support mail, device facts, haptics, detached launching and quit
 * signals. The fixture hands the device a log and a launcher that only record, so the link tests
 * can read back the exact argument vector and the refusal message. The launching test starts a
 * real process and watches the file system for its effect. The signal test raises real signals in
 * the test process, so the handlers have to be installed first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/Device.h"
#include "platform/FileSystem.h"
#include "platform/Signals.h"
#include "platform/TestFolder.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

struct RecordingLog final : LogOutput {
  void Write(std::string_view level, std::string_view message) override {
    lines.push_back(std::string(level) + " " + std::string(message));
  }
  std::vector<std::string> lines;
};

struct DeviceTest : ::testing::Test {
  // Members are built in order and destroyed in reverse, so both recorders exist before the device
  // that uses them and outlive it.
  RecordingLog log;
  std::vector<std::vector<std::string>> launched;
  Device device{DeviceFacts{.memoryMb = 2048, .deviceName = "Test Phone", .appVersion = "1.0.0"}, log,
                [this](const std::vector<std::string>& argv) {
                  launched.push_back(argv);
                  return Status();
                }};
};

}  // namespace

TEST_F(DeviceTest, OpensOnlyWebAndMailLinks) {
  for (const char* url : {"https://example.com/privacy?x=1&y=2", "http://example.com", "HTTPS://EXAMPLE.COM",
                          "mailto:help@example.com?subject=Hi"}) {
    SCOPED_TRACE(url);
    launched.clear();
    ASSERT_TRUE(device.OpenLink(url));
    // The link arrives as one argument and unchanged, even in case: the upper-case address is
    // passed on in upper case.
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", url}}));
  }
  launched.clear();
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "https:", "https://",
                          "mailto:", "httpsx://example.com", "--help", "", "https://a b", "https://example.com/\n--x",
                          "/usr/bin/xterm", "smb://host/share"}) {
    SCOPED_TRACE(url);
    log.lines.clear();
    const Status refused = device.OpenLink(url);
    ASSERT_FALSE(refused.Ok());
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the message free.
    EXPECT_EQ(log.lines[0].rfind("warning refused to open the link", 0), 0u) << log.lines[0];
  }
  // The list was last cleared before the loop, so this one check covers all the refused links.
  EXPECT_TRUE(launched.empty());
}

TEST_F(DeviceTest, SupportMailIsEscaped) {
  const std::string subject = "Vantorel - Linux - Test Phone - 1.0.0";
  EXPECT_EQ(MailtoLink("help@example.com", subject, "Describe your issue here..."),
            "mailto:help@example.com?subject=Vantorel%20-%20Linux%20-%20Test%20Phone%20-%201.0.0"
            "&body=Describe%20your%20issue%20here...");
  // The é is two bytes in UTF-8, C3 and A9, and each is escaped on its own; the tilde stays as it
  // is.
  EXPECT_EQ(PercentEncode("a&b=c?d/é~"), "a%26b%3Dc%3Fd%2F%C3%A9~");
  ASSERT_TRUE(device.OpenSupportMail("help@example.com", "a&b", "x"));
  EXPECT_EQ(launched.back()[1], "mailto:help@example.com?subject=a%26b&body=x");
}

TEST_F(DeviceTest, FactsAndHaptics) {
  EXPECT_EQ(device.Facts().platformName, "Linux");
  device.Facts().online = false;
  EXPECT_FALSE(device.Facts().online);
  const DeviceFacts system = DeviceFacts::FromSystem("2.0.0");
  EXPECT_GT(system.memoryMb, 0);
  EXPECT_FALSE(system.deviceName.empty());
  EXPECT_EQ(system.appVersion, "2.0.0");

  EXPECT_FALSE(device.HasHaptics());
  device.Haptic(HapticKind::Light);
  device.SetHapticsEnabled(false);
  device.Haptic(HapticKind::Heavy);
  device.SetHapticsEnabled(true);
  device.Haptic(HapticKind::Medium);
  // Calls are recorded although the device reports no haptics. Heavy is absent because it came
  // while haptics were switched off.
  EXPECT_EQ(device.HapticCalls(), (std::vector<HapticKind>{HapticKind::Light, HapticKind::Medium}));
}

TEST(LaunchDetached, PassesArgumentsWithoutAShell) {
  test::TestFolder folder;
  // A shell would split this at the space and run the second command.
  const std::string name = (folder / "a b; touch pwned").string();
  ASSERT_TRUE(LaunchDetached({"touch", name}));
  RealFileSystem files;
  // The started program runs on its own, so its file may appear late; the loop allows 5000 sleeps
  // of 1 ms before the check decides.
  for (int i = 0; i < 5000 && !files.Exists(name); ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(files.Exists(name));
  EXPECT_FALSE(files.Exists(folder / "pwned"));
  // A shell would have run the second command in the working directory, so that place is checked
  // as well as the test folder.
  EXPECT_FALSE(files.Exists("pwned"));

  const Status missing = LaunchDetached({"/nonexistent/opener", "https://example.com"});
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Message(), "cannot start /nonexistent/opener: No such file or directory");
  EXPECT_FALSE(LaunchDetached({}).Ok());
}

TEST(QuitSignals, TerminationBecomesARequest) {
  QuitSignals::Install();
  // The request is kept for the whole process, so it is cleared here and again at the end to keep
  // other tests apart.
  QuitSignals::Clear();
  EXPECT_FALSE(QuitSignals::Requested());
  // raise returns only after the handler has run, so the request can be read at once. Without a
  // handler SIGTERM would end the test process.
  std::raise(SIGTERM);
  EXPECT_TRUE(QuitSignals::Requested());
  QuitSignals::Clear();
  std::raise(SIGINT);
  EXPECT_TRUE(QuitSignals::Requested());
  QuitSignals::Clear();
}
