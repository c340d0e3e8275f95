#pragma once
#include <any>
#include <type_traits>

namespace Engine {
class SceneObject;
class Component;
}  // namespace Engine

namespace Lumora {

// Synchronous broadcast of a type and a value to every receiver of an object and its descendants.
class Messages {
 public:
  struct Param {
    int type = 0;    // usually a value of the game's message enumeration
    std::any value;  // empty when the sender passed nothing

    template <class E>
    bool Is(E e) const {
      return type == static_cast<int>(e);
    }
    // The value as T, or none when it holds something else.
    template <class T>
    const T* ValueAs() const {
      return std::any_cast<T>(&value);
    }
  };

  // Delivered at once to every component of the sender's object and of all its active
  // descendants that implements IMessages; no receiver is required.
  static void Broadcast(Engine::SceneObject* sender, int type, std::any parameter = {});
  static void Broadcast(const Engine::Component* sender, int type, std::any parameter = {});

  template <class S, class E>
  requires std::is_enum_v<E>
  static void Broadcast(S* sender, E type, std::any parameter = {}) {
    Broadcast(sender, static_cast<int>(type), std::move(parameter));
  }
  template <class S, class E>
  static void BroadcastMessage(S* sender, E type, std::any parameter = {}) {
    Broadcast(sender, static_cast<int>(type), std::move(parameter));
  }
};

// The receiver contract of Messages::Broadcast.
class IMessages {
 public:
  virtual ~IMessages() = default;
  virtual void OnMessage(const Messages::Param& param) = 0;
};

}  // namespace Lumora
