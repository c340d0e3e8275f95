#pragma once
// An ad network that waits for the test to answer each rewarded ad.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "services/ad/Ad.h"

namespace TestSupport {

class ScriptedAds : public Infrastructure::Ad::IProvider {
 public:
  std::vector<std::function<void(bool)>> pending;
  void ShowInterstitial(std::function<void(bool)> c, std::function<void()>) override { c(false); }
  void ShowRewarded(std::function<void(bool)> c, std::function<void()>) override {
    pending.push_back(std::move(c));
  }
  void ShowBanner(std::function<void(bool)>, std::function<void()>) override {}
  void HideBanner() override {}
  // Answers the oldest waiting ad: true when watched to the end.
  void Answer(bool completed) {
    ASSERT_FALSE(pending.empty());
    auto c = std::move(pending.front());
    pending.erase(pending.begin());
    c(completed);
  }
};

}  // namespace TestSupport
