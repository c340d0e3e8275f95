#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/crosspromo/VideoDecoder.h"
#include "tests/platform/crosspromo/TestVideo.h"

namespace {

bool PluginLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libzel_video.so") != std::string::npos) return true;
  return false;
}

// In a fresh process (the death-test child runs this test alone): the decoding plugin is not
// there until the first video opens, then it decodes; a named plugin that cannot load is an
// error from Open, not a crash.
TEST(VideoPlugin, LoadedWhenTheFirstVideoOpens) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zel_plugin_" + std::to_string(::getpid()) + ".mp4"))
                               .string();
  ASSERT_EQ(CrossPromoTest::WriteTestVideo(path, {{255, 0, 0}, {0, 0, 255}}), "");
  EXPECT_EXIT(
      {
        Zel::VideoDecoder decoder;
        if (PluginLoaded()) std::_Exit(1);
        if (!decoder.Open(path).empty()) std::_Exit(2);
        if (!PluginLoaded()) std::_Exit(3);
        Zel::VideoDecoder::Frame frame;
        if (!decoder.Next(frame) || frame.rgba.size() != 32u * 16u * 4u) std::_Exit(4);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        setenv("ZEL_VIDEO_PLUGIN", "/proc/self/status", 1);  // exists, is no library
        Zel::VideoDecoder decoder;
        // The build's own plugin is still found after the named one fails.
        std::_Exit(decoder.Open(path).empty() ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
  std::filesystem::remove(path);
}

}  // namespace
