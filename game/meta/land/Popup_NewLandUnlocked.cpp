/*
 * Sets the popup up in one pass at start, taking the preview from the entry of Lands::All() at the
 * index Land::LastUnlocked() gives.
 */
#include "game/meta/land/Popup_NewLandUnlocked.h"

#include "frame/ui/UiShowHide.h"
#include "game/data/factory/Factory.h"
#include "game/meta/Land.h"
#include "game/meta/Lands.h"
#include "game/meta/land/LandFeedback.h"

namespace Zel {

void Popup_NewLandUnlocked::OnStart() {
  LandFeedback::Play(Factory::Sounds().newLandUnlock);
  if (main)
    main->onClick.Add([self = Engine::Ref<Popup_NewLandUnlocked>(this)] {
      if (self) self->Back();
    });
  const int last = Land::LastUnlocked();
  // An index that names no land leaves the image's sprite unchanged.
  if (newLand && Land::Exists(last))
    newLand->sprite = Lands::All()[static_cast<size_t>(last)].preview;
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

}  // namespace Zel
