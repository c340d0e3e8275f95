#pragma once
#include <functional>
#include <string>

namespace Zel {

// The device's advertising identifier, asked of the platform. The answer always arrives later on
// the main loop, as a phone's does. The desktop has no advertising service: its identifier is
// the install's own random identifier (Application::DeviceUniqueIdentifier). A stand-in or a
// test installs its own source.
class AdvertisingId {
 public:
  using Answer = std::function<void(const std::string& advertisingId)>;
  // Calls answer once with the identifier (empty when the platform has none).
  using Source = std::function<void(Answer answer)>;

  static void Request(Answer answer);
  // None: the desktop's source again.
  static void SetSource(Source source);
};

}  // namespace Zel
