/*
 * Checks that a shared library is opened by the first call that needs it and that failures come
 * back as readable text. One test uses OnDemandLibrary directly; the other goes through ordinary
 * SDL calls and needs SDL still unopened when it starts.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/ondemand/OnDemandLibrary.h"

namespace {

TEST(OnDemandLibrary, AMissingLibraryFailsEveryLookUpAndSaysWhich) {
  Engine::OnDemandLibrary missing("libzel-nowhere.so.7");
  EXPECT_EQ(missing.Symbol("anything"), nullptr);
  EXPECT_EQ(missing.Symbol("anything"), nullptr) << "tried once, answered the same";
  EXPECT_FALSE(missing.Loaded());
  EXPECT_NE(missing.Error().find("libzel-nowhere.so.7 could not be loaded"), std::string::npos)
      << missing.Error();

  Engine::OnDemandLibrary c("libc.so.6");
  EXPECT_NE(c.Symbol("strlen"), nullptr);
  EXPECT_TRUE(c.Loaded());
  // A missing symbol is a separate failure from a missing library: the library is open by now, and
  // the error names the symbol.
  EXPECT_EQ(c.Symbol("zel_no_such_symbol"), nullptr);
  EXPECT_NE(c.Error().find("has no zel_no_such_symbol"), std::string::npos) << c.Error();
}

// One case: SDL is opened once per process.
TEST(OnDemandLibrary, SdlIsOpenedByTheFirstCallThatNeedsItNotByQueries) {
  // What a headless frame asks (the game-pad rumble) leaves SDL unmapped.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  EXPECT_STREQ(SDL_GetError(), "");
  EXPECT_FALSE(Engine::SdlLibrary().Loaded());

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  EXPECT_TRUE(Engine::SdlLibrary().Loaded());
  EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u) << "answers come from SDL itself once it is open";
  // Sending an event through the queue and back shows that calls with pointer arguments work too.
  SDL_Event pushed{};
  pushed.type = SDL_USEREVENT;
  ASSERT_EQ(SDL_PushEvent(&pushed), 1) << SDL_GetError();
  SDL_Event polled{};
  ASSERT_EQ(SDL_PollEvent(&polled), 1);
  EXPECT_EQ(polled.type, static_cast<Uint32>(SDL_USEREVENT));
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
