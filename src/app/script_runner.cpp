/*
 * Plays a JSON list of steps against the running game, a little at a time. Loading checks the
 * list's shape and its field names, so a misspelt step is found before the first one runs; the
 * values are checked only when their step is reached. Advance is meant to be called repeatedly: it
 * runs steps until one has to wait, and picks up at that same step on the next call. The waiting
 * steps share stepStarted_ and stepStart_, which hold the moment the current step first ran.
 */
#include "app/script_runner.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "app/state_dump.h"
#include "platform/core/handlers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/math/scalar.h"
#include "platform/services/ads_service.h"
#include "platform/services/automation.h"
#include "platform/services/prefs_store.h"

namespace app {
namespace {
using Json = nlohmann::json;
// A wait of 1 s at 120 frames per second ends on frame 120 despite rounding in summed frame times.
constexpr double kSlack = 1e-7;
constexpr double kDefaultUntilTimeout = 60.0;
constexpr size_t kMaxScriptBytes = size_t(16) << 20;

// A name listed here passes loading, but it also needs a branch in Run, which otherwise ends in
// "Unknown step".
const std::set<std::string>& StepKinds() {
  static const std::set<std::string> kinds = {"wait",     "wait_realtime", "hold",  "fingers", "tap",
                                              "key_down", "key_up",        "until", "call",    "click",
                                              "set_prefs", "set_ads",      "dump",  "screenshot"};
  return kinds;
}

// The kind of a step is its first key that names one; "args", "timeout" and "at" are modifiers.
std::string KindOf(const Json& step) {
  // Json keeps its keys sorted, so "first" means alphabetical and not the order in the file. For
  // {"wait": 1, "tap": true} the kind is "tap", and LoadJson then refuses "wait" as an unknown
  // field.
  for (auto it = step.begin(); it != step.end(); ++it) {
    if (StepKinds().count(it.key())) return it.key();
  }
  return "";
}
}  // namespace

bool ScriptRunner::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Cannot read the script " + path;
    return false;
  }
  // Read a bounded amount: a device or a runaway file must not eat the memory.
  std::string text(kMaxScriptBytes + 1, '\0');
  // The buffer is one byte longer than the limit, so a file of exactly 16 MB passes while a longer
  // one fills the extra byte and is refused. A shorter file ends the read early, which is
  // expected; gcount tells how much arrived.
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    error = "The script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
    return false;
  }
  Json script;
  try {
    script = Json::parse(text);
  } catch (const Json::exception& e) {
    error = "The script " + path + " is not valid JSON: " + e.what();
    return false;
  }
  return LoadJson(script, path, error);
}

// Steps are stored as they pass, so a false return can leave the steps before the bad one in place
// with the position not reset. Advance should follow only a successful load.
bool ScriptRunner::LoadJson(const Json& script, const std::string& name, std::string& error) {
  name_ = name;
  if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array()) {
    error = "The script " + name + " needs a \"steps\" list";
    return false;
  }
  // The ads settings are only kept here, as null when the script has none.
  ads_ = script.value("ads", Json());
  steps_.clear();
  size_t i = 0;
  for (const auto& step : script["steps"]) {
    if (!step.is_object()) {
      error = "Step " + std::to_string(i) + " of " + name + " is not an object";
      return false;
    }
    std::string kind = KindOf(step);
    if (kind.empty()) {
      std::string key = step.empty() ? "(empty)" : step.begin().key();
      error = "Unknown step \"" + key + "\" (step " + std::to_string(i) + " of " + name + ")";
      return false;
    }
    for (auto it = step.begin(); it != step.end(); ++it) {
      const std::string& key = it.key();
      // Modifiers are accepted on every kind, even one that does not read them: a "timeout" on a
      // "wait" loads and has no effect.
      if (key != kind && key != "args" && key != "timeout" && key != "at") {
        error = "Unknown step field \"" + key + "\" (step " + std::to_string(i) + " of " + name + ")";
        return false;
      }
    }
    steps_.push_back(step);
    ++i;
  }
  index_ = 0;
  stepStarted_ = false;
  return true;
}

// The step number counts from 0, as in the load errors, so "step 3" is the fourth in the list.
ScriptRunner::Progress ScriptRunner::Fail(std::string message) {
  failure_ = std::move(message) + " (step " + std::to_string(index_) + " of " + name_ + ")";
  return Progress::Failed;
}

// One call runs as many steps as finish at once, so a hold, a call and a dump in a row all happen
// in the same frame. An empty list is Finished immediately. After a failure the position stays on
// the failed step, and another call would run it again.
ScriptRunner::Status ScriptRunner::Advance() {
  while (index_ < steps_.size()) {
    Progress p;
    // A value of an unexpected shape fails the script with its step named, never the process.
    try {
      p = Run(steps_[index_]);
    } catch (const std::exception& e) {
      p = Fail(std::string("Bad value: ") + e.what());
    }
    if (p == Progress::Failed) return Status::Failed;
    if (p == Progress::Waiting) return Status::Running;
    ++index_;
    // Without this reset the next waiting step would measure from the start of the previous one
    // and could end too early.
    stepStarted_ = false;
  }
  return Status::Finished;
}

// The time counts from the frame on which the step first runs, so overshoot is not made up by
// later waits. With frames of 0.3 s, two waits of 0.5 s end at 0.6 s and 1.2 s. A wait of 0 is
// done on its first call.
ScriptRunner::Progress ScriptRunner::Wait(double seconds, bool realtime) {
  double now = realtime ? plat::Time::unscaledTimeAsDouble() : plat::Time::timeAsDouble();
  if (!stepStarted_) {
    stepStarted_ = true;
    stepStart_ = now;
  }
  return now + kSlack >= stepStart_ + seconds ? Progress::Done : Progress::Waiting;
}

ScriptRunner::Progress ScriptRunner::Until(const Json& step) {
  const Json& what = step["until"];
  if (!what.is_string()) return Fail("\"until\" takes a condition name");
  std::string cond = what.get<std::string>();
  std::string name = cond, arg;
  // Only the first colon splits: "a:b:c" asks condition "a" with the argument "b:c", and without a
  // colon the argument is empty.
  if (size_t colon = cond.find(':'); colon != std::string::npos) {
    name = cond.substr(0, colon);
    arg = cond.substr(colon + 1);
  }
  // An unknown name fails at once instead of using up the whole timeout.
  if (!plat::Automation::HasCondition(name)) return Fail("Unknown condition \"" + cond + "\"");
  double timeout = kDefaultUntilTimeout;
  if (auto it = step.find("timeout"); it != step.end()) {
    if (!it->is_number() || !(it->get<double>() >= 0)) return Fail("\"timeout\" takes seconds >= 0");
    timeout = it->get<double>();
  }
  double now = plat::Time::unscaledTimeAsDouble();
  if (!stepStarted_) {
    stepStarted_ = true;
    stepStart_ = now;
  }
  // The condition is tested before the timeout, so one that comes true on the last frame still
  // passes, and a timeout of 0 gives exactly one test.
  if (plat::Automation::TestCondition(name, arg)) return Progress::Done;
  if (now - stepStart_ >= timeout) {
    std::ostringstream m;
    m << "Timed out after " << timeout << " s waiting until \"" << cond << "\"";
    return Fail(m.str());
  }
  return Progress::Waiting;
}

ScriptRunner::Progress ScriptRunner::Call(const Json& step) {
  const Json& what = step["call"];
  if (!what.is_string()) return Fail("\"call\" takes a handler name");
  std::string name = what.get<std::string>();
  if (!plat::HandlerRegistry::Has(name)) return Fail("Unknown handler \"" + name + "\"");
  std::vector<Json> args;
  if (auto it = step.find("args"); it != step.end()) {
    if (!it->is_array()) return Fail("\"args\" must be a list");
    for (const auto& a : *it) {
      // Null, lists and objects are refused before the handler is reached.
      if (!a.is_number() && !a.is_string() && !a.is_boolean()) {
        return Fail("Arguments of \"" + name + "\" must be numbers, strings or booleans");
      }
      args.push_back(a);
    }
  }
  // The result is ignored, since the name was checked above. A standard exception thrown by the
  // handler is caught in Advance and fails this step.
  plat::HandlerRegistry::Call(name, args, nullptr);
  return Progress::Done;
}

// Keys are written one by one, so when a value is refused the keys before it, in sorted order, are
// already in the store.
ScriptRunner::Progress ScriptRunner::SetPrefs(const Json& prefs) {
  if (!prefs.is_object()) return Fail("\"set_prefs\" takes an object of keys");
  auto& store = plat::PrefStore::Instance();
  for (auto it = prefs.begin(); it != prefs.end(); ++it) {
    const Json& v = it.value();
    if (v.is_number_integer()) {
      // Each value is tested in its own signedness, because a huge unsigned number read as signed
      // could wrap into range. 2147483647 is stored; 2147483648 is refused.
      if (v.is_number_unsigned() ? !std::in_range<int32_t>(v.get<unsigned long long>())
                                 : !std::in_range<int32_t>(v.get<long long>())) {
        return Fail("\"" + it.key() + "\" is outside 32-bit integers");
      }
      store.SetInt(it.key(), v.get<int32_t>());
    } else if (v.is_string()) {
      store.SetString(it.key(), v.get<std::string>());
    } else {
      return Fail("\"" + it.key() + "\" must be an integer or a string");
    }
  }
  return Progress::Done;
}

// Loading has made sure that the step has a known kind, which the lookup below relies on: a const
// Json must not be indexed with an absent key.
ScriptRunner::Progress ScriptRunner::Run(const Json& step) {
  std::string kind = KindOf(step);
  const Json& v = step[kind];
  auto& actions = plat::Automation::actions();
  if (kind == "wait" || kind == "wait_realtime") {
    if (!v.is_number() || v.get<double>() < 0) return Fail("\"" + kind + "\" takes seconds >= 0");
    return Wait(v.get<double>(), kind == "wait_realtime");
  }
  if (kind == "hold" || kind == "fingers" || kind == "tap") {
    // Left empty when the step has no "at"; the action receives it that way.
    std::optional<std::pair<float, float>> at;
    if (auto it = step.find("at"); it != step.end()) {
      if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return Fail("\"at\" takes [x, y] in screen pixels");
      }
      at = std::make_pair(plat::math::ClampToFloat((*it)[0].get<double>()),
                          plat::math::ClampToFloat((*it)[1].get<double>()));
    }
    // The value of "tap" is not looked at, so even {"tap": false} taps.
    if (kind == "tap") {
      if (!actions.tapAt) return Fail("This build has no input to tap");
      actions.tapAt(at);
      return Progress::Done;
    }
    // Both kinds come down to a finger count: true is 1 and false is 0. A "fingers" value that is
    // no number becomes -1 and is refused below, and a "hold" that is no boolean is refused before
    // its 0 is used.
    int fingers = kind == "hold" ? (v.is_boolean() && v.get<bool>() ? 1 : 0)
                                 : (v.is_number() ? plat::math::ClampToInt(v.get<double>(), -1) : -1);
    if (kind == "hold" && !v.is_boolean()) return Fail("\"hold\" takes true or false");
    if (fingers < 0) return Fail("\"fingers\" takes a count >= 0");
    if (!actions.setFingersAt) return Fail("This build has no input to hold");
    actions.setFingersAt(fingers, at);
    return Progress::Done;
  }
  if (kind == "key_down" || kind == "key_up") {
    if (!v.is_string()) return Fail("\"" + kind + "\" takes a key name");
    if (!actions.setKey) return Fail("This build has no keys");
    if (!actions.setKey(v.get<std::string>(), kind == "key_down")) return Fail("Unknown key \"" + v.get<std::string>() + "\"");
    return Progress::Done;
  }
  if (kind == "until") return Until(step);
  if (kind == "call") return Call(step);
  if (kind == "click") {
    if (!v.is_string()) return Fail("\"click\" takes a scene object name");
    std::string name = v.get<std::string>();
    if (!actions.click) return Fail("Unknown object \"" + name + "\" (this build has no interface)");
    // An empty string from the click action means success; other text is the reason and becomes
    // the failure message.
    std::string error = actions.click(name);
    if (!error.empty()) return Fail(error);
    return Progress::Done;
  }
  if (kind == "set_prefs") return SetPrefs(v);
  if (kind == "set_ads") {
    if (!v.is_object()) return Fail("\"set_ads\" takes an object");
    plat::AdsService::Instance().ApplySettings(v);
    return Progress::Done;
  }
  if (kind == "screenshot") {
    if (!v.is_string() || v.get<std::string>().empty()) return Fail("\"screenshot\" takes a file name");
    if (!actions.screenshot || !actions.screenshot(v.get<std::string>()))
      return Fail("This run has no window to take a screenshot of");
    return Progress::Done;
  }
  if (kind == "dump") {
    if (!v.is_string() || v.get<std::string>().empty()) return Fail("\"dump\" takes a file name");
    // The dump is written during this call, so it shows the state left by the steps before it.
    if (!WriteStateDump(v.get<std::string>())) return Fail("Cannot write " + v.get<std::string>());
    return Progress::Done;
  }
  return Fail("Unknown step \"" + kind + "\"");
}

}  // namespace app
