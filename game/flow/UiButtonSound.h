#pragma once
#include "frame/Base.h"

namespace Zel {

// The click sound of the button on the same scene object; removes itself where there is none.
class UiButtonSound : public Lumora::Base {
 public:
  void OnStart() override;
};

}  // namespace Zel
