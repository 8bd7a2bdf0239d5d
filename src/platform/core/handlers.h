#pragma once
// The registry of named operations: button handlers bound in scene data and every public
// manager operation that scripts call, each as "Class.Operation".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace plat {

class GameObject;

// Numbers beyond an int's or a float's range are held at its ends, NaN gives the fallback.
struct HandlerCall {
  const std::vector<nlohmann::json>& args;
  GameObject* caller;  // the object whose button or script step called it; may be null
  float FloatArg(size_t i, float fallback = 0) const;
  int IntArg(size_t i, int fallback = 0) const;
  bool BoolArg(size_t i, bool fallback = false) const;
  std::string StringArg(size_t i, std::string fallback = "") const;
};

class HandlerRegistry {
 public:
  using Handler = std::function<void(const HandlerCall&)>;
  static void Register(std::string name, Handler handler);
  static bool Has(std::string_view name);
  // False (with a logged error) when no handler has that name.
  static bool Call(std::string_view name, const std::vector<nlohmann::json>& args, GameObject* caller = nullptr);
  static std::vector<std::string> Names();
};

}  // namespace plat
