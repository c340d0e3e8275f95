/*
 * Stores handlers with ids in the order they were added and calls them in that order. The id
 * returned by Add is the only way to remove a single handler, as std::function objects can't be
 * compared.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A multicast callback. Handlers added or removed while it is raised take effect next time.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Id Add(Handler h) {
    // Ids start at 1 and Clear doesn't restart them, so 0 can serve as "no handler" and an old id
    // can't hit a newer one.
    Id id = ++lastId_;
    handlers_.emplace_back(id, std::move(h));
    return id;
  }
  void Remove(Id id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->first == id) {
        handlers_.erase(it);
        return;
      }
    }
  }
  void Clear() { handlers_.clear(); }
  bool Empty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    // Handlers may call Add or Remove, which would invalidate iterators into handlers_.
    auto copy = handlers_;
    for (auto& [id, h] : copy) {
      if (h) h(args...);
    }
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  std::vector<std::pair<Id, Handler>> handlers_;
  Id lastId_ = 0;
};

}  // namespace Engine
