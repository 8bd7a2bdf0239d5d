/*
 * Turns JSON template files into cached templates, and templates into game objects. A load parses
 * the file, expands nested templates and their overrides into one plain tree, and stores the
 * result by path; LoadAsync can do that work on a thread, and Update then publishes it.
 * Instantiation has two passes: BuildNode creates the detached objects and their components, then
 * LoadFields fills the fields, so a reference may point at an object that comes later in the tree.
 * Only after that are the objects attached to the scene. The shared state's mutex guards the cache
 * and the preparer list, but not the pending list, so LoadAsync, Update and ClearCache belong on
 * one thread.
 */
#include "platform/resources/resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/rotation.h"

namespace plat {
namespace {
using Json = nlohmann::json;
// Bounds the recursion of Expand, where a nested template and a step down to a child each count as
// one level. It is what ends a cycle of templates that include each other.
constexpr int kMaxNesting = 16;

struct ResourceState {
  std::mutex mutex;
  std::string contentDir = "content";
  bool deterministic = false;
  int framesPerLoad = 6;
  // Keyed by resource path; std::less<> lets Cached search with a string_view without building a
  // string.
  std::map<std::string, TemplatePtr, std::less<>> cache;
  std::vector<Resources::Preparer> preparers;
  std::function<int(std::string_view)> layerResolver;
  // Shares ownership of each request until Update finishes it, so a load goes on even if the
  // caller drops its handle.
  std::vector<std::shared_ptr<LoadRequest>> pending;
};
// Created on first use, so code that runs during static initialisation can already call in here.
ResourceState& R() {
  static ResourceState state;
  return state;
}

std::string StringOr(const Json& node, const char* key, const char* fallback) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// With the default directory, "levels/one" becomes "content/levels/one.json".
std::string FileOf(std::string_view path) { return R().contentDir + "/" + std::string(path) + ".json"; }

// Accepts only relative paths with forward slashes. The ".." test looks at the whole string, so a
// name such as "a..b" is turned down too.
bool SafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  return path.find("..") == std::string_view::npos && path.find('\\') == std::string_view::npos;
}

// Reads and parses one template file (no expansion). Logs and returns false on failure.
bool ReadJson(std::string_view path, Json& out) {
  if (!SafeResourcePath(path)) {
    Log::Error("Template path \"" + std::string(path) + "\" is not a resource path");
    return false;
  }
  std::string file = FileOf(path);
  std::ifstream in(file);
  if (!in) {
    Log::Error("Template \"" + std::string(path) + "\" not found (" + file + ")");
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    out = Json::parse(buffer.str());
  } catch (const Json::exception& e) {
    // Parse errors and numbers no double holds (1e999) alike.
    Log::Error("Template \"" + std::string(path) + "\" is broken (" + file + "): " + e.what());
    return false;
  }
  if (!out.is_object()) {
    Log::Error("Template \"" + std::string(path) + "\" must hold one object node (" + file + ")");
    return false;
  }
  return true;
}

// Applies one override object to a node. The listed keys replace the node's own values; any other
// key is taken as a component type, so {"TextMesh": {"characterSize": 2}} changes that one field
// and leaves the rest of the component as it was.
void MergeComponentOverrides(Json& node, const Json& overrides) {
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    const std::string& key = it.key();
    if (key == "active" || key == "name" || key == "tag" || key == "layer" || key == "position" ||
        key == "rotation" || key == "scale") {
      node[key] = it.value();
      continue;
    }
    // A component type: merge its fields into the first component of that type, or add one.
    Json& comps = node["components"];
    if (!comps.is_array()) comps = Json::array();
    bool merged = false;
    for (auto& c : comps) {
      if (c.is_object() && StringOr(c, "type", "") == key) {
        // A shallow merge: a field whose value is itself an object or array is replaced whole.
        c.update(it.value());
        merged = true;
        break;
      }
    }
    if (!merged) {
      // The override becomes a complete component here, and the type is written into it because
      // BuildNode creates components by that field.
      Json c = it.value();
      c["type"] = key;
      comps.push_back(c);
    }
  }
}

// Walks down by child name and returns null when a step has no match. Empty and "." segments are
// skipped, so "" and "." give the node itself. Among siblings of the same name the first is taken,
// with no return to a later one if the rest of the path fails below it.
Json* FindNode(Json& node, std::string_view path) {
  Json* n = &node;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (head.empty() || head == ".") continue;
    Json* next = nullptr;
    if (n->contains("children")) {
      for (auto& c : (*n)["children"]) {
        if (c.is_object() && StringOr(c, "name", "") == head) {
          next = &c;
          break;
        }
      }
    }
    if (!next) return nullptr;
    n = next;
  }
  return n;
}

void RunPreparers(const Json& node) {
  std::vector<Resources::Preparer> preparers;
  {
    // The list is copied so that the preparers run without the lock; a slow one then does not hold
    // up cache lookups on other threads.
    std::lock_guard lock(R().mutex);
    preparers = R().preparers;
  }
  if (preparers.empty()) return;
  // An explicit stack replaces recursion. Later children are visited before earlier ones, so a
  // preparer must not depend on document order.
  std::vector<const Json*> stack{&node};
  while (!stack.empty()) {
    const Json* n = stack.back();
    stack.pop_back();
    if (auto it = n->find("components"); it != n->end() && it->is_array()) {
      for (const auto& c : *it) {
        for (auto& p : preparers) p(c);
      }
    }
    if (auto it = n->find("children"); it != n->end() && it->is_array()) {
      for (const auto& c : *it) stack.push_back(&c);
    }
  }
}

// Background loads also run the preparers: a synchronous load is asked for by code that wants
// the template now, often only to look at it, and would only pay for them sooner.
enum class Prepare { No, Yes };

// Does the whole load without touching the cache, which is left to the callers. The progress
// values are fixed marks after parsing (0.3), expanding (0.6) and preparing (0.9), not measured
// time; synchronous loads pass null and skip them.
TemplatePtr LoadUncached(std::string_view path, std::atomic<float>* progress, Prepare prepare) {
  Json root;
  if (!ReadJson(path, root)) return nullptr;
  if (progress) *progress = 0.3f;
  // This runs on a loader thread too: a value of the wrong shape deep in the tree must come
  // back as a missing template, never escape the thread.
  try {
    if (!Resources::Expand(root, std::string(path))) return nullptr;
    if (progress) *progress = 0.6f;
    if (prepare == Prepare::Yes) RunPreparers(root);
  } catch (const std::exception& e) {
    Log::Error("Template \"" + std::string(path) + "\" is broken (" + FileOf(path) + "): " + e.what());
    return nullptr;
  }
  if (progress) *progress = 0.9f;
  auto t = std::make_shared<Template>();
  t->path = std::string(path);
  t->root = std::move(root);
  return t;
}

// Returns a shared pointer, so the template stays alive for the caller even if the cache is
// cleared right after the lock is released.
TemplatePtr Cached(std::string_view path) {
  std::lock_guard lock(R().mutex);
  auto it = R().cache.find(path);
  return it == R().cache.end() ? nullptr : it->second;
}

// A failed load is not remembered, so the next Load of that path reads the file again.
void Store(const TemplatePtr& t) {
  if (!t) return;
  std::lock_guard lock(R().mutex);
  R().cache[t->path] = t;
}

// Resolves object paths in fields relative to the root of the instantiated tree; an empty path or
// "." is that root.
class TemplateContext : public FieldContext {
 public:
  TemplateContext(GameObject* root, std::string where) : root_(root), where_(std::move(where)) {}
  GameObject* ResolveObject(const std::string& path) override {
    if (path.empty() || path == ".") return root_;
    return root_->FindChild(path);
  }
  std::string Where() const override { return where_; }
  void SetWhere(std::string w) { where_ = std::move(w); }

 private:
  GameObject* root_;
  std::string where_;
};

// A component waiting for its fields. The values point into the JSON tree given to BuildNode, so
// that tree must stay alive and unchanged until the field pass is over.
struct PendingFields {
  Component* component;
  const Json* values;
  std::string where;
};

// The transform values of a node; a bad one is reported and left at its default.
template <class T>
void LoadTransformValue(const Json& node, const char* key, const std::string& here, T& value) {
  auto it = node.find(key);
  if (it == node.end()) return;
  FieldContext none;
  try {
    if constexpr (std::is_same_v<T, Vec3>) {
      // A single number is a uniform scale: "scale": 2 gives (2, 2, 2).
      if (it->is_number() && std::string_view(key) == "scale") {
        value = Vec3(CheckedNumber<float>(*it));
        return;
      }
    }
    FieldCodec<T>::Load(value, *it, none);
  } catch (const std::exception& e) {
    Log::Error(here, "Field \"" + std::string(key) + "\": " + e.what() + "; keeping its default");
  }
}

// Creates the object, its components and then its children, depth first, and queues each
// component's values in that order without reading them. Bad parts are logged and skipped, so one
// wrong component does not cost the rest of the tree.
GameObject* BuildNode(const Json& node, GameObject* parent, const std::string& where,
                      std::vector<PendingFields>& fields) {
  Scene* scene = Scene::Current();
  std::string name = StringOr(node, "name", "GameObject");
  GameObject* o = scene->CreateDetached(name, parent);
  std::string here = where + ":" + name;
  if (auto it = node.find("tag"); it != node.end() && it->is_string()) o->SetTag(it->get<std::string>());
  if (auto it = node.find("layer"); it != node.end()) {
    // Layer numbers run from 0 to 31; an integer outside that range leaves the object's layer as
    // it was.
    if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32) {
      o->SetLayer(it->get<int>());
    } else if (it->is_string()) {
      auto& resolver = R().layerResolver;
      // Without a resolver each layer name counts as unknown.
      int layer = resolver ? resolver(it->get<std::string>()) : -1;
      if (layer < 0) {
        Log::Warning(here, "Unknown layer \"" + it->get<std::string>() + "\"");
      } else {
        o->SetLayer(layer);
      }
    }
  }
  if (auto it = node.find("active"); it != node.end() && it->is_boolean()) o->SetActive(it->get<bool>());
  Vec3 position(0), scale(1);
  Quat rotation = math::Identity();
  LoadTransformValue(node, "position", here, position);
  LoadTransformValue(node, "rotation", here, rotation);
  LoadTransformValue(node, "scale", here, scale);
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalRotation(rotation);
  o->transform().SetLocalScale(scale);
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const auto& c : *it) {
      if (!c.is_object()) {
        Log::Error(here, "A component must be an object, got " + std::string(c.type_name()));
        continue;
      }
      std::string type = StringOr(c, "type", "");
      // A component without a "type" arrives here as the empty string and is reported in the same
      // way.
      if (!ComponentRegistry::Has(type)) {
        Log::Error(here, "Unknown component type \"" + type + "\"");
        continue;
      }
      Component* comp = o->AddComponent(type);
      if (!comp) continue;
      if (auto e = c.find("enabled"); e != c.end() && e->is_boolean()) comp->SetEnabled(e->get<bool>());
      fields.push_back({comp, &c, here});
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const auto& c : *it) {
      if (c.is_object()) {
        BuildNode(c, o, where, fields);
      } else {
        Log::Error(here, "A child must be an object, got " + std::string(c.type_name()));
      }
    }
  }
  return o;
}
}  // namespace

// Stays at 0.9 or below until Update marks the request done. Deterministic runs count frames
// instead of real work: with 6 frames per load, 3 frames waited give 3 / 6 * 0.9 = 0.45.
float LoadRequest::progress() const {
  if (done_) return 1.0f;
  if (R().deterministic) return std::min(0.9f, float(framesWaited_) / float(R().framesPerLoad) * 0.9f);
  return std::min(0.9f, workerProgress_.load());
}

void Resources::SetContentDir(std::string dir) {
  std::lock_guard lock(R().mutex);
  R().contentDir = std::move(dir);
  // Cached templates came from the old directory, and the same paths now name other files.
  R().cache.clear();
}

const std::string& Resources::ContentDir() { return R().contentDir; }

std::string Resources::FileOf(std::string_view path) { return plat::FileOf(path); }

bool Resources::IsDeterministic() { return R().deterministic; }

void Resources::SetDeterministic(bool deterministic, int framesPerLoad) {
  R().deterministic = deterministic;
  // At least one frame, because progress() divides by this number.
  R().framesPerLoad = std::max(1, framesPerLoad);
}

void Resources::AddPreparer(Preparer preparer) {
  std::lock_guard lock(R().mutex);
  R().preparers.push_back(std::move(preparer));
}

void Resources::SetLayerResolver(std::function<int(std::string_view)> resolver) {
  R().layerResolver = std::move(resolver);
}

// Joins the running workers before it takes the lock. A worker locks the same mutex in
// RunPreparers, so waiting for it with the mutex held would deadlock.
void Resources::ClearCache() {
  for (auto& p : R().pending) {
    if (p->thread_) {
      auto t = std::static_pointer_cast<std::thread>(p->thread_);
      if (t->joinable()) t->join();
    }
  }
  R().pending.clear();
  std::lock_guard lock(R().mutex);
  R().cache.clear();
}

int Resources::UnloadUnused() {
  std::lock_guard lock(R().mutex);
  int dropped = 0;
  for (auto it = R().cache.begin(); it != R().cache.end();) {
    // A count of 1 means that only the cache still holds the template. One held by a caller or by
    // a load request has a higher count and stays.
    if (it->second.use_count() == 1) {
      it = R().cache.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

// Replaces a node that names a template with that template's tree, in place. The nested tree is
// the base, the node's own keys go on top, and the overrides come last. A nested template that
// cannot be read fails the whole expansion.
bool Resources::Expand(Json& node, const std::string& where, int depth) {
  if (depth > kMaxNesting) {
    Log::Error("Template \"" + where + "\" nests templates too deeply (a cycle?)");
    return false;
  }
  if (auto it = node.find("template"); it != node.end() && it->is_string()) {
    std::string nestedPath = it->get<std::string>();
    Json nested;
    if (!ReadJson(nestedPath, nested)) {
      Log::Error("Template \"" + where + "\" uses the missing template \"" + nestedPath + "\"");
      return false;
    }
    // The nested tree is fully expanded before the overrides are applied, so an override path can
    // reach objects that came from templates further down.
    if (!Expand(nested, nestedPath, depth + 1)) return false;
    // Children and components are appended to those of the nested template; other keys, such as
    // "name" or "position", replace its value.
    for (auto kv = node.begin(); kv != node.end(); ++kv) {
      const std::string& key = kv.key();
      if (key == "template" || key == "overrides") continue;
      if (key == "children") {
        Json& kids = nested["children"];
        if (!kids.is_array()) kids = Json::array();
        for (const auto& c : kv.value()) kids.push_back(c);
      } else if (key == "components") {
        Json& comps = nested["components"];
        if (!comps.is_array()) comps = Json::array();
        for (const auto& c : kv.value()) comps.push_back(c);
      } else {
        nested[key] = kv.value();
      }
    }
    if (auto ov = node.find("overrides"); ov != node.end() && ov->is_object()) {
      for (auto o = ov->begin(); o != ov->end(); ++o) {
        // The node's own children are already in the tree but not yet expanded, so an override can
        // name one of them but not an object inside the template that child uses.
        Json* target = FindNode(nested, o.key());
        if (!target) {
          Log::Warning(where, "Override for the missing object \"" + o.key() + "\" of \"" + nestedPath + "\"");
          continue;
        }
        MergeComponentOverrides(*target, o.value());
      }
    }
    // The merged tree carries no "template" key at its root, so expanding it again does not load
    // the file a second time.
    node = std::move(nested);
  }
  // Expands the children the node added itself. Those from the nested template are walked again
  // too, but hold no more template keys and come out unchanged.
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (auto& c : *it) {
      if (!Expand(c, where, depth + 1)) return false;
    }
  }
  return true;
}

// Blocks until the template is ready and returns null when it cannot be loaded.
TemplatePtr Resources::Load(std::string_view path) {
  if (TemplatePtr t = Cached(path)) return t;
  TemplatePtr t = LoadUncached(path, nullptr, Prepare::No);
  Store(t);
  return t;
}

// All three ways end in the pending list, so even a cached template is delivered by a later Update
// and never inside this call. Callers see the same order of events whether or not the file was
// loaded before.
std::shared_ptr<LoadRequest> Resources::LoadAsync(std::string_view path, bool prepareAssets) {
  const Prepare prepare = prepareAssets ? Prepare::Yes : Prepare::No;
  auto req = std::make_shared<LoadRequest>();
  req->path_ = std::string(path);
  if (TemplatePtr t = Cached(path)) {
    req->workerResult_ = t;
    req->workerDone_ = true;
  } else if (R().deterministic) {
    // Parsed here rather than on a worker: a worker's allocations interleave with the main
    // thread's by timing, and where a template's data lands must not change how a run goes.
    // The request still completes after its fixed number of frames.
    req->workerResult_ = LoadUncached(req->path_, &req->workerProgress_, prepare);
    req->workerDone_ = true;
  } else {
    // The worker gets a plain pointer on purpose. With a shared one, the last reference could be
    // released on the worker itself, which would then have to join its own thread.
    LoadRequest* raw = req.get();
    // The request may go away with its load still running (the game quits while a level
    // loads): it waits for its worker then, which writes into it.
    const auto joinOnDrop = [](std::thread* t) {
      if (t->joinable()) t->join();
      delete t;
    };
    req->thread_ = std::shared_ptr<std::thread>(new std::thread([raw, prepare] {
      raw->workerResult_ = LoadUncached(raw->path_, &raw->workerProgress_, prepare);
      // Set after the result is written, since Update takes this flag as the sign that
      // workerResult_ can be read.
      raw->workerDone_ = true;
    }), joinOnDrop);
  }
  R().pending.push_back(req);
  return req;
}

// Meant to run once per frame, because deterministic loads count these calls as frames.
void Resources::Update() {
  auto& pending = R().pending;
  for (auto& req : pending) {
    ++req->framesWaited_;
    // With 6 frames per load a deterministic request finishes on the sixth Update after LoadAsync,
    // however quick the parsing was. Otherwise it finishes on the first Update that finds the
    // worker done.
    bool finish = R().deterministic ? req->framesWaited_ >= R().framesPerLoad : req->workerDone_.load();
    if (!finish) continue;
    if (req->thread_) {
      auto t = std::static_pointer_cast<std::thread>(req->thread_);
      if (t->joinable()) t->join();  // deterministic runs wait for the worker here
      req->thread_.reset();
    }
    // A failed load arrives here as null: nothing is stored, yet the request still becomes done,
    // so callers have to check the result as well.
    req->result_ = req->workerResult_;
    Store(req->result_);
    req->done_ = true;
  }
  // Finished requests are removed after the loop, so the vector does not change while it is being
  // walked.
  std::erase_if(pending, [](const auto& r) { return r->done_; });
}

GameObject* Resources::InstantiateNode(const Json& node, const std::string& where, GameObject* parent) {
  std::vector<PendingFields> fields;
  // The root is built without its parent and attached at the end, when its fields hold their final
  // values.
  GameObject* root = BuildNode(node, nullptr, where, fields);
  TemplateContext ctx(root, where);
  for (auto& f : fields) {
    // Loading the fields of one component can run code that destroys another, whose queued entry
    // is then skipped.
    if (!f.component->IsAlive()) continue;
    ctx.SetWhere(f.where);
    LoadFields(*f.component, *f.values, ctx);
  }
  Scene::Current()->Attach(root, parent, false);
  return root;
}

namespace {
// Resolves references of a scene's objects: paths start at the scene's root, whose children are
// the top-level objects, so the first name picks one of them ("Canvas/Screens/Scene_00").
class SceneContext : public FieldContext {
 public:
  SceneContext(const std::vector<GameObject*>& roots, std::string where) : roots_(roots), where_(std::move(where)) {}
  GameObject* ResolveObject(const std::string& path) override {
    // Here "." is the top-level object whose tree is being loaded, not the object that holds the
    // component.
    if (path.empty() || path == ".") return own_;
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (GameObject* r : roots_) {
      if (r->name() != head) continue;
      if (slash == std::string::npos) return r;
      // When the rest of the path is not found below this root, the search goes on with the next
      // root of the same name.
      if (GameObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
  }
  std::string Where() const override { return where_; }
  void Set(GameObject* own, std::string where) {
    own_ = own;
    where_ = std::move(where);
  }

 private:
  // Only a reference, so the vector must outlive the context.
  const std::vector<GameObject*>& roots_;
  GameObject* own_ = nullptr;
  std::string where_;
};
}  // namespace

std::vector<GameObject*> Resources::InstantiateScene(const Json& sceneRoot, const std::string& where) {
  std::vector<GameObject*> roots;
  // Runs parallel to roots: fields[i] holds the components found below roots[i], which tells the
  // field pass what "." means for them.
  std::vector<std::vector<PendingFields>> fields;
  if (auto it = sceneRoot.find("children"); it != sceneRoot.end() && it->is_array()) {
    for (const auto& child : *it) {
      fields.emplace_back();
      roots.push_back(BuildNode(child, nullptr, where, fields.back()));
    }
  }
  // Every object exists before any field is read, so references may point at later objects.
  SceneContext ctx(roots, where);
  for (size_t i = 0; i < roots.size(); ++i) {
    for (auto& f : fields[i]) {
      if (!f.component->IsAlive()) continue;
      ctx.Set(roots[i], f.where);
      LoadFields(*f.component, *f.values, ctx);
    }
  }
  // The objects join the scene in document order, after the fields of all of them are loaded.
  for (GameObject* r : roots) Scene::Current()->Attach(r, nullptr, false);
  return roots;
}

GameObject* Resources::Instantiate(const Template& t, GameObject* parent) {
  return InstantiateNode(t.root, t.path, parent);
}

// The given position and rotation replace those of the template's root, while its scale is kept.
// They are set before the field pass, so a component whose fields are being loaded already finds
// its object in the final place.
GameObject* Resources::Instantiate(const Template& t, const Vec3& position, const Quat& rotation, GameObject* parent) {
  // The queued values point into this copy, which lives until the function returns.
  Json node = t.root;
  GameObject* o = nullptr;
  {
    std::vector<PendingFields> fields;
    GameObject* root = BuildNode(node, nullptr, t.path, fields);
    root->transform().SetLocalPosition(position);
    root->transform().SetLocalRotation(rotation);
    TemplateContext ctx(root, t.path);
    for (auto& f : fields) {
      ctx.SetWhere(f.where);
      LoadFields(*f.component, *f.values, ctx);
    }
    Scene::Current()->Attach(root, parent, false);
    o = root;
  }
  return o;
}

}  // namespace plat
