#include <openssl/crypto.h>

#include <csignal>
#include <cstdio>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/core/RunOptions.h"

int main(int argc, char** argv) {
  // OpenSSL's exit handler only frees its own tables as the process ends.
  OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
  Engine::RunOptions& options = Engine::RunOptions::Current();
  int code = App::ParseOptions(argc, argv, options);
  if (code >= 0) return code;
  return App::GameApp().Run();
}
