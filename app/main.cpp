#include <csignal>
#include <cstdio>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/core/RunOptions.h"

int main(int argc, char** argv) {
  Engine::RunOptions& options = Engine::RunOptions::Current();
  int code = App::ParseOptions(argc, argv, options);
  if (code >= 0) return code;
  return App::GameApp().Run();
}
