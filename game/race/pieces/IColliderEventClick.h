#pragma once

namespace Zel {

// What a clicked object's listeners implement (land items and hints).
class IColliderEventClick {
 public:
  virtual ~IColliderEventClick() = default;
  virtual void OnColliderMouseUpAsButton(int senderId) = 0;
};

}  // namespace Zel
