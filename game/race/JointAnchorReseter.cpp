/*
 * Records the joint's two anchors once at creation and compares them every frame, calling a setter
 * only for an anchor that has moved.
 */
#include "game/race/JointAnchorReseter.h"

namespace Zel {

void JointAnchorReseter::OnCreate() {
  joint = GetComponent<Engine::Joint>();
  if (!joint) return;
  anchor = joint->Anchor();
  connectedAnchor = joint->ConnectedAnchor();
}

void JointAnchorReseter::OnFrame() {
  if (!joint) return;
  if (joint->Anchor() != anchor) joint->SetAnchor(anchor);
  if (joint->ConnectedAnchor() != connectedAnchor) joint->SetConnectedAnchor(connectedAnchor);
}

}  // namespace Zel
