/*
 * Passes registration down in layer order: the frame's entries run first, then the services' own
 * component types, helper components and start-up hooks.
 */
#include "services/ServicesRegistration.h"

#include "frame/FrameRegistration.h"
#include "services/ServicesStartup.h"
#include "services/helpers/HelperComponents.h"

namespace Infrastructure {

void RegisterServicesLayer() {
  Lumora::RegisterFrameLayer();
  RegisterServicesComponents();
  RegisterHelperComponents();
}

void RegisterServicesLayerStartupHooks() {
  Lumora::RegisterFrameLayerStartupHooks();
  RegisterServicesStartupHooks();
}

}  // namespace Infrastructure
