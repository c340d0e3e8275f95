#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Every test program starts with the headless environment the tests expect: GL through the
// offscreen driver, no sound card, and the source tree's assets. Variables already set win.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("ZEL_ASSETS", (std::string(ZEL_SOURCE_DIR) + "/assets").c_str(), 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
