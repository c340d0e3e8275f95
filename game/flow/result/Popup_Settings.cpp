/*
 * Fills the settings switches from the current audio and vibration state, then connects them so
 * that each change is applied at once. Rows that do not apply are hidden, and CloseGap rearranges
 * what remains. This layout work is done before the show transitions start.
 */
#include "game/flow/result/Popup_Settings.h"

#include "frame/ui/UiShowHide.h"

#include "engine/device/Application.h"
#include "engine/ui/RectTransform.h"
#include "frame/AudioManager.h"
#include "frame/Vibration.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/flow/result/UiSwitchKnob.h"

namespace Zel {

namespace {
// Takes a hidden row out of the panel's column: the rows under it move up, and the panel
// shrinks around them, so no hole is left.
void CloseGap(Engine::SceneObject* row) {
  auto* rect = row->GetComponent<Engine::RectTransform>();
  Engine::Transform* panel = row->GetTransform().Parent();
  auto* panelRect =
      panel ? panel->GetSceneObject()->GetComponent<Engine::RectTransform>() : nullptr;
  // Without both rectangles nothing is moved, and the hidden row leaves its gap.
  if (!rect || !panelRect) return;
  const float y = rect->AnchoredPosition().y;
  // The row's height plus 20 of spacing.
  const float gap = rect->SizeDelta().y + 20;
  for (Engine::Transform* child : panel->Children()) {
    auto* r = child->GetSceneObject()->GetComponent<Engine::RectTransform>();
    if (!r || r == rect) continue;
    glm::vec2 at = r->AnchoredPosition();
    // Rows below the hidden one rise by the whole gap, then every other child drops by half of it,
    // which matches a panel shrinking about its centre. For a row at -100 with a height of 80 the
    // gap is 100: a child at -200 ends at -150 and one at 0 ends at -50.
    if (at.y < y) at.y += gap;
    r->SetAnchoredPosition(at - glm::vec2(0, gap / 2));
  }
  panelRect->SetSizeDelta(panelRect->SizeDelta() - glm::vec2(0, gap));
}
}  // namespace

void Popup_Settings::OnStart() {
  using Lumora::AudioManager;
  if (musicToggle) {
    // Set without notifying and before the handler is added; otherwise opening the screen could
    // write the volume back as exactly 1.
    musicToggle->SetIsOnWithoutNotify(AudioManager::MusicVolume() > 0);
    musicToggle->onValueChanged.Add(
        [](bool on) { AudioManager::SetMusicVolume(on ? 1.0f : 0.0f); });
  }
  if (soundToggle) {
    soundToggle->SetIsOnWithoutNotify(AudioManager::SoundVolume() > 0);
    soundToggle->onValueChanged.Add(
        [](bool on) { AudioManager::SetSoundVolume(on ? 1.0f : 0.0f); });
  }
  if (vibraToggle && !Lumora::Vibration::CanVibrate()) {
    // Nothing here can shake: the switch and its row are not offered.
    Engine::Transform* row = vibraToggle->GetTransform().Parent();
    // The toggle's parent is taken as the row; a toggle without a parent is hidden by itself.
    Engine::SceneObject* hidden = row ? row->GetSceneObject() : vibraToggle->GetSceneObject();
    hidden->SetActive(false);
    CloseGap(hidden);
  } else if (vibraToggle) {
    vibraToggle->SetIsOnWithoutNotify(Lumora::Vibration::Enabled());
    vibraToggle->onValueChanged.Add([](bool on) { Lumora::Vibration::SetEnabled(on); });
  }
  // Each switch's knob slides to its side when switched.
  for (auto* t : {musicToggle.Get(), soundToggle.Get(), vibraToggle.Get()})
    if (t && !t->GetComponent<UiSwitchKnob>()) UiSwitchKnob::Attach(t);
  if (InstagramButton) {
    const bool followed = Profile::Insta();
    InstagramButton->GetSceneObject()->SetActive(followed);
    // CloseGap reads the current positions, so this adds up correctly with a vibration row already
    // removed.
    if (!followed) CloseGap(InstagramButton->GetSceneObject());
    InstagramButton->onClick.Add([] {
      const std::string& link = Config::Socials().instagram;
      if (!link.empty()) Engine::Application::OpenURL(link);
    });
  }
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

}  // namespace Zel
