#pragma once
#include "frame/Base.h"

namespace Zel {

// A close button of a screen: pressing the button on its object runs the back operation of the
// nearest screen above it, as the device back key would.
class UiBackButton : public Lumora::Base {
 public:
  void OnStart() override;
};

}  // namespace Zel
