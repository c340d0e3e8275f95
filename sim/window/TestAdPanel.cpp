/*
 * Draws test ads and notifications over the game and reports how each ad ended. Install creates
 * the scene object and connects it to the SDK's ad presenter and the phone's toast hook.
 * ShowFullScreen stores the caller's callback and an end time, then either OnFrame (time is up) or
 * Close (button pressed) leads to Finish, which hides the panel and calls back. The callback in
 * done_ also marks that an ad is up. Banner and toast run independently of it.
 */
#include "sim/window/TestAdPanel.h"

#include <cmath>
#include <memory>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sim/morvel/MorvelSdk.h"

namespace Sim {

using Engine::RectTransform;
using Engine::SceneObject;

namespace {

// Anchors are fractions of the parent's rectangle, and offsets are distances from those anchors.
// An existing RectTransform is reused rather than doubled.
RectTransform* Rect(SceneObject* o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin,
                    glm::vec2 offsetMax) {
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt) rt = o->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetOffsetMin(offsetMin);
  rt->SetOffsetMax(offsetMax);
  return rt;
}

Engine::UI::Text* Label(SceneObject* parent, const char* name, int size, glm::vec2 anchorMin,
                        glm::vec2 anchorMax) {
  auto* o = SceneObject::Create(name, parent);
  Rect(o, anchorMin, anchorMax, {0, 0}, {0, 0});
  auto* t = o->AddComponent<Engine::UI::Text>();
  t->fontSize = size;
  t->alignment = Engine::UI::TextAnchor::MiddleCenter;
  t->color = glm::vec4(1.0f);
  // The text lets touches through, so a press on the X still reaches the close button under it.
  t->raycastTarget = false;
  return t;
}

// The SDK shares ownership of this object and may keep it longer than the panel lives, so it holds
// a Ref and checks it on each call. With the panel gone, an ad is answered at once as watched, so
// the caller is not left waiting.
class PanelPresenter : public MorvelAds::Presenter {
 public:
  explicit PanelPresenter(TestAdPanel* p) : panel_(p) {}
  void ShowFullScreen(const std::string& type, double seconds,
                      std::function<void(bool)> done) override {
    if (TestAdPanel* p = panel_.Get())
      p->ShowFullScreen(type, seconds, std::move(done));
    else if (done)
      done(true);
  }
  void SetBannerVisible(bool visible) override {
    if (TestAdPanel* p = panel_.Get()) p->SetBannerVisible(visible);
  }

 private:
  Engine::Ref<TestAdPanel> panel_;
};

}  // namespace

void TestAdPanel::OnCreate() {
  SceneObject* root = GetSceneObject();
  auto* canvas = root->GetComponent<Engine::Canvas>();
  if (!canvas) canvas = root->AddComponent<Engine::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  if (!root->GetComponent<Engine::CanvasScaler>()) root->AddComponent<Engine::CanvasScaler>();

  // Drawn in this order: the banner, a full-screen ad over it, a toast over everything.
  banner_ = SceneObject::Create("Banner", root);
  // Anchored across the full width of the bottom edge and 160 units high.
  Rect(banner_, {0, 0}, {1, 0}, {0, 0}, {0, 160});
  banner_->AddComponent<Engine::UI::Image>()->color = {0.85f, 0.75f, 0.2f, 1.0f};
  auto* bannerText = Label(banner_, "Label", 56, {0, 0}, {1, 1});
  bannerText->text = "TEST AD  Banner";
  bannerText->color = {0.1f, 0.1f, 0.1f, 1.0f};
  banner_->SetActive(false);

  panel_ = SceneObject::Create("Panel", root);
  Rect(panel_, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* background = panel_->AddComponent<Engine::UI::Image>();
  background->color = {0.12f, 0.12f, 0.14f, 1.0f};  // takes the touches the game must not get
  title_ = Label(panel_, "Title", 96, {0, 0.4f}, {1, 0.6f});
  countdown_ = Label(panel_, "Countdown", 64, {0, 0.88f}, {0.3f, 0.98f});

  auto* close = SceneObject::Create("Close", panel_);
  // Both anchors sit in the top right corner, so the offsets give a 140 unit square whose edges
  // are 40 units from the top and the right.
  Rect(close, {1, 1}, {1, 1}, {-180, -180}, {-40, -40});
  close->AddComponent<Engine::UI::Image>()->color = {0.35f, 0.35f, 0.38f, 1.0f};
  Engine::Ref<TestAdPanel> self(this);
  close->AddComponent<Engine::UI::Button>()->onClick.Add([self] {
    if (TestAdPanel* p = self.Get()) p->Close();
  });
  Label(close, "X", 72, {0, 0}, {1, 1})->text = "X";
  panel_->SetActive(false);

  toast_ = SceneObject::Create("Toast", root);
  Rect(toast_, {0.1f, 0.7f}, {0.9f, 0.8f}, {0, 0}, {0, 0});
  auto* toastBack = toast_->AddComponent<Engine::UI::Image>();
  toastBack->color = {0.2f, 0.2f, 0.2f, 0.9f};
  toastBack->raycastTarget = false;
  toastText_ = Label(toast_, "Text", 44, {0, 0}, {1, 1});
  toast_->SetActive(false);
}

void TestAdPanel::ShowFullScreen(const std::string& type, double seconds,
                                 std::function<void(bool)> done) {
  // Must come before done_ is overwritten, or the earlier ad's caller would never get its answer.
  if (done_) Finish(false);  // an ad still up is closed by the next one
  done_ = std::move(done);
  // A negative duration counts as zero.
  endsAt_ = Engine::Time::RealtimeSinceStartup() + std::max(0.0, seconds);
  title_->text = "TEST AD\n" + type;
  panel_->SetActive(true);
  // Fills in the countdown without waiting for the next frame. With zero seconds the ad ends as
  // watched inside this very call.
  OnFrame();
}

void TestAdPanel::SetBannerVisible(bool visible) {
  banner_->SetActive(visible);
}

void TestAdPanel::ShowToast(const AndroidDevice::Notification& n) {
  // A newer notification replaces the text of one still showing and restarts its time.
  toastText_->text = n.title + "\n" + n.text;
  toastEndsAt_ = Engine::Time::RealtimeSinceStartup() + kToastSeconds;
  toast_->SetActive(true);
}

void TestAdPanel::Close() {
  // No callback means no ad is up, so a stray press does nothing.
  if (!done_) return;
  Finish(Engine::Time::RealtimeSinceStartup() >= endsAt_);
}

void TestAdPanel::Finish(bool watched) {
  // The callback may itself show the next ad. Taking it out and hiding the panel first keeps that
  // new ad's callback and panel from being wiped afterwards. The explicit reset is needed because
  // a moved-from std::function has no specified value.
  auto done = std::move(done_);
  done_ = nullptr;
  panel_->SetActive(false);
  if (done) done(watched);
}

void TestAdPanel::OnFrame() {
  double now = Engine::Time::RealtimeSinceStartup();
  if (done_) {
    double left = endsAt_ - now;
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is over.
    countdown_->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0, left))));
    if (left <= 0) Finish(true);
  }
  if (toast_->ActiveSelf() && now >= toastEndsAt_) toast_->SetActive(false);
  // Runs with or without an ad showing, and also through ShowFullScreen's direct call.
  AndroidDevice::Get().PresentDue();
}

bool TestAdPanel::FullScreenShowing() const {
  return panel_->ActiveSelf();
}
bool TestAdPanel::BannerShowing() const {
  return banner_->ActiveSelf();
}
bool TestAdPanel::ToastShowing() const {
  return toast_->ActiveSelf();
}
std::string TestAdPanel::TitleText() const {
  return title_->text;
}
std::string TestAdPanel::CountdownText() const {
  return countdown_->text;
}

TestAdPanel* TestAdPanel::Install() {
  auto* root = SceneObject::Create("SimPhoneScreen");
  root->SetHidden(true);
  root->SetKeepAcrossLoads(true);
  auto* panel = root->AddComponent<TestAdPanel>();
  MorvelSdk::Get().SetAdPresenter(std::make_shared<PanelPresenter>(panel));
  Engine::Ref<TestAdPanel> ref(panel);
  // The hook can outlive the panel, so it too goes through a Ref; once the panel is gone,
  // notifications are dropped here.
  AndroidDevice::Get().toastPresenter = [ref](const AndroidDevice::Notification& n) {
    if (TestAdPanel* p = ref.Get()) p->ShowToast(n);
  };
  return panel;
}

}  // namespace Sim
