#pragma once
#include "tests/support/LocalHttpServer.h"

namespace CrossPromoTest {

// The game server as far as cross-promotion needs it: files set by the test (anything else is
// a 404), with the hits and the last query parameters of every path.
using PromoServer = TestSupport::LocalHttpServer;

}  // namespace CrossPromoTest
