/*
 * Gathers the registrations of the platform layer into two calls, one for component types and one
 * for start-up hooks, each starting with the services layer on which the platform code builds.
 */
#include "platform/PlatformRegistration.h"

#include "platform/Platform.h"
#include "platform/crosspromo/CrossPromoStartup.h"
#include "platform/loading/LoadingStartup.h"
#include "services/ServicesRegistration.h"

namespace Platform {

void RegisterPlatformLayer() {
  Infrastructure::RegisterServicesLayer();
  RegisterPlatformComponents();
  Zel::RegisterCrossPromoComponents();
  Zel::RegisterLoadingComponents();
}

void RegisterPlatformLayerStartupHooks() {
  Infrastructure::RegisterServicesLayerStartupHooks();
  RegisterStartupHooks();
  Zel::RegisterLoadingStartupHooks();
  Zel::RegisterCrossPromoStartupHooks();
}

}  // namespace Platform
