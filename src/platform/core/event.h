#pragma once
// A multicast event. Listeners added or removed while it is being raised take effect from the
// next raise; a listener that throws is logged and the others still run.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace plat {

using ListenerId = uint64_t;

template <class... Args>
class Event {
 public:
  ListenerId Add(std::function<void(Args...)> fn) {
    ListenerId id = ++lastId_;
    listeners_.push_back({id, std::move(fn), true});
    return id;
  }
  void Remove(ListenerId id) {
    for (auto& l : listeners_) {
      if (l.id == id) l.alive = false;
    }
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l.alive = false;
    if (depth_ == 0) Compact();
  }
  bool empty() const {
    for (auto& l : listeners_) {
      if (l.alive) return false;
    }
    return true;
  }

  // Safe invoke: no listeners is fine; removal during the call is fine.
  void Invoke(Args... args) {
    size_t n = listeners_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
      if (!listeners_[i].alive) continue;
      try {
        std::function<void(Args...)> fn = listeners_[i].fn;  // survives self-removal
        fn(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string("Event listener failed: ") + e.what());
      }
    }
    --depth_;
    if (depth_ == 0) Compact();
  }

 private:
  struct Listener {
    ListenerId id;
    std::function<void(Args...)> fn;
    bool alive;
  };
  void Compact() { std::erase_if(listeners_, [](const Listener& l) { return !l.alive; }); }

  std::vector<Listener> listeners_;
  ListenerId lastId_ = 0;
  int depth_ = 0;
};

}  // namespace plat
