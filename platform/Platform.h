#pragma once

namespace Platform {

// Component types of the phone-service bridges, by name (prefabs, cloning).
void RegisterPlatformComponents();

// Registers the bridges' start-up hooks with Lumora::StartupHooks:
//   before the first scene loads: the SDK bridge (OvaMorvel::Initialize);
//   after it has loaded: the analytics instance (Analytics.Initialize), the ad provider
//   (Ad.Initialize) and the cloud serializer (Profile.SetSerializer), ahead of the loader's own
//   components so that all three are installed before its start sequence begins.
void RegisterStartupHooks();

}  // namespace Platform
