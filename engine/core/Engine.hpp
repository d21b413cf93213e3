#pragma once
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

class Platform;
class PreferenceStorage;

/// A piece of the engine that runs at fixed steps of every frame (input, UI, animation,
/// physics, rendering). Created on first use through Engine::System<T>().
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void Input() {}         // step 1: backend events into input state
  virtual void Ui() {}            // step 2: pointer events on UI controls
  virtual void LoadScenes() {}    // step 3: a scene switch asked for
  virtual void Animate(float) {}  // step 7: animators and tweens, with game delta time
  virtual void Physics() {}       // step 8: trigger overlaps
  virtual void Render() {}        // step 10
  virtual void EndFrame() {}      // step 11: clear per-frame state, retry what could not be saved
};

/// One entry of the build list.
struct SceneEntry {
  std::string name;
  std::string path;  // asset path of the scene file
};

struct EngineOptions {
  /// Folder that asset paths are relative to.
  std::string assetRoot = GATEHOLD_ASSET_DIR;
  /// Folders searched after assetRoot, in order; by default the build's generated assets
  /// (synthesised sounds in <build>/assets/sounds).
  std::vector<std::string> searchFolders{GATEHOLD_GENERATED_ASSET_DIR};
  /// The random generator's seed. Fixed by default so that tests and benchmarks repeat; the game
  /// passes Random::EntropySeed() unless asked for a seed.
  std::uint32_t seed = Random::kFixedSeed;
  std::vector<SceneEntry> buildList;
  Platform* platform = nullptr;  // not owned; a plain Platform (see its defaults) when null
  /// The saved game, opened by the app (not owned; it must outlive the engine); game code gets one in
  /// memory, keeping nothing on disk, when null (engine/prefs/Prefs.hpp).
  PreferenceStorage* prefs = nullptr;
};

/// The running world: objects, scenes, time, routines and the frame loop. One Engine is current
/// at a time (the static facades Time, SceneManager, Application read it); tests make a fresh
/// one per test.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current() {
    assert(current_ && "no Engine is running");
    return *current_;
  }
  static bool HasCurrent() { return current_ != nullptr; }

  /// Runs one frame with `realSeconds` of real time elapsed since the last one, in these steps
  /// (comments elsewhere say "step N"):
  ///  1. input: queued backend events become this frame's input state; focus changes are raised
  ///  2. UI: pointer down, up, click and drag on the topmost raycast target; handlers run now
  ///  3. scene switch: a pending load is applied (old scene torn down, new one built)
  ///  4. Start for components that have not started
  ///  5. Update for enabled components of active objects, in creation order
  ///  6. routines resumed (game-time and next-frame waits), then delayed calls
  ///  7. animators and tweens advance with game time, firing animation events
  ///  8. triggers: overlaps found (swept colliders along their path), OnTriggerEnter on both
  ///  9. deferred destructions
  /// 10. render (nothing without a renderer)
  /// 11. end of frame: systems clear per-frame state; the saved game retries what it could not store
  void Tick(float realSeconds);

  // Objects -------------------------------------------------------------------------------
  /// Creates an active, empty object in the active scene (under `parent` when given).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// Marks `object` and its subtree for destruction at the end of this frame, or after
  /// `delaySeconds` of game time. Usable until then; handles read empty after.
  void Destroy(GameObject& object, float delaySeconds = 0);
  void Destroy(Component& component);
  /// Moves a root object (and its subtree) into the persistent scene.
  void DontDestroyOnLoad(GameObject& object);
  /// Destroys `copy`, a second instance of something that exists once (it arrived with a later
  /// load of its scene), and sends the designer bindings of the copy's scene that name it to
  /// `survivor` instead, for as long as that scene is loaded (see Resolve).
  void Replace(GameObject& copy, GameObject& survivor);
  /// The object `ref` names or, when that object yielded to a survivor through Replace, the
  /// survivor; nullptr when it is gone.
  GameObject* Resolve(const Ref<GameObject>& ref);
  /// Walks every object of the loaded scenes (active scene first), depth-first.
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive);
  /// First T on an active object of the loaded scenes, or nullptr.
  template <class T>
  T* FindObjectOfType();
  template <class T>
  std::vector<T*> FindObjectsOfType();
  /// First object named `name` in the loaded scenes (active scene first, depth-first), or
  /// nullptr; inactive objects only when asked.
  GameObject* Find(std::string_view name, bool includeInactive = false);
  size_t ObjectCount() const { return objects_.size(); }

  // Scenes --------------------------------------------------------------------------------
  void SetBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
  const std::vector<SceneEntry>& BuildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;
  Scene& ActiveScene() { return *active_; }

  // Time ----------------------------------------------------------------------------------
  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// Game time in seconds since start (scaled).
  double GameTime() const { return gameTime_; }
  double RealtimeSinceStartup() const { return realtime_; }
  std::uint64_t FrameCount() const { return frame_; }

  // Services ------------------------------------------------------------------------------
  template <class S>
  S& System();
  template <class S>
  S* FindSystem() const;
  Platform& GetPlatform() { return *platform_; }
  const EngineOptions& Options() const { return options_; }

 private:
  friend class StaticReset;
  static void OnReset(void (*reset)());

  // The machinery of components, routines and loading, reached through EngineAccess only.
  friend class EngineAccess;
  // Calls Awake, OnEnable or OnDisable as the component's switches and its object's activity say.
  void SyncComponent(Component& c);
  // Recomputes "active in hierarchy" for `root` and its subtree (all off when `dying`), calling
  // OnEnable / OnDisable and ending the routines of what went inactive.
  void RefreshHierarchy(GameObject& root, bool dying = false);
  RoutineId AddRoutine(Component& owner, Routine::Handle h);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component& owner);
  void AddDelayed(Component* owner, float seconds, std::function<void()> fn);
  void CancelDelayed(const Component& owner);
  // Creates an object that stays inactive until FinishBuild (scene and prefab loading).
  GameObject& CreateUnbuilt(std::string name, Scene& scene, Transform* parent);
  // Activates an object built with CreateUnbuilt and its subtree, in depth-first order.
  void FinishBuild(GameObject& root);
  // Frees an unbuilt subtree without callbacks (a load that failed half-way).
  void DiscardUnbuilt(GameObject& root);
  Component& AttachComponent(GameObject& object, std::unique_ptr<Component> c,
                             const struct ComponentType* type, std::uint8_t callbacks);
  // OnTriggerEnter on the live components of `object` that override it.
  void SendTriggerEnter(GameObject& object, Collider& other);

  struct RoutineSlot {
    Component* owner;
    Routine::Handle handle;
    RoutineId id;
    bool stop = false;
  };
  struct Delayed {
    Ref<Component> owner;
    bool owned;
    double at;
    std::uint64_t frame;
    std::function<void()> fn;
  };

  void Stop(RoutineSlot& slot);
  void Unlist(Component& c);
  // Makes `next` (built, still inactive) the active scene in place of the current one.
  void Activate(std::unique_ptr<Scene> next);
  void RunStarts();
  void RunUpdates();
  void RunRoutines();
  void RunDelayed();
  void FlushDestroyed();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void Retire(Component& c);
  void Detach(GameObject& object);
  void UnloadScene(Scene& scene);
  // A number per system type, the same for every engine of the process.
  static size_t SystemId(const std::type_info& t);

  // Inline, as every facade call (Time::DeltaTime in each Update, each routine wait) reads it.
  static inline Engine* current_ = nullptr;

  EngineOptions options_;
  Engine* previous_;
  std::unique_ptr<Platform> ownedPlatform_;
  Platform* platform_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // by system id
  std::vector<EngineSystem*> systemOrder_;              // in creation order

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> updaters_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  /// Parents whose destroyed children are still listed, until the destruction batch ends.
  std::vector<Transform*> pruneChildren_;
  std::vector<Ref<Component>> destroyComponents_;
  bool anyFreed_ = false;
  std::vector<RoutineSlot> routines_;
  RoutineId nextRoutine_ = 1;
  RoutineId runningRoutine_ = 0;
  std::vector<Delayed> delayed_;

  std::vector<SceneEntry> buildList_;
  std::unique_ptr<Scene> persistent_, active_;

  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double gameTime_ = 0, realtime_ = 0;
  std::uint64_t frame_ = 0;
};

template <class T>
T* Engine::FindObjectOfType() {
  for (Scene* s : {active_.get(), persistent_.get()})
    for (GameObject* root : s->Roots())
      if (T* t = root->GetComponentInChildren<T>(false)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() {
  std::vector<T*> out;
  for (Scene* s : {active_.get(), persistent_.get()})
    for (GameObject* root : s->Roots()) root->GetComponentsInChildren<T>(out, false);
  return out;
}

template <class S>
S& Engine::System() {
  static const size_t id = SystemId(typeid(S));  // looked up once per type, not per call
  if (id >= systems_.size()) systems_.resize(id + 1);
  if (!systems_[id]) {
    systems_[id] = std::make_unique<S>();
    systemOrder_.push_back(systems_[id].get());
  }
  return static_cast<S&>(*systems_[id]);
}

template <class S>
S* Engine::FindSystem() const {
  static const size_t id = SystemId(typeid(S));
  return id < systems_.size() ? static_cast<S*>(systems_[id].get()) : nullptr;
}

/// The running engine's clock.
struct Time {
  /// Seconds of game time of this frame: min(real frame time, 1/3 s) x time scale.
  static float DeltaTime() { return Engine::Current().DeltaTime(); }
  static float UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
  static float TimeScale() { return Engine::Current().TimeScale(); }
  /// 0 freezes movement, waits and animations; 1 is normal speed.
  static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
  static double GameTime() { return Engine::Current().GameTime(); }
  static double RealtimeSinceStartup() { return Engine::Current().RealtimeSinceStartup(); }
  static std::uint64_t FrameCount() { return Engine::Current().FrameCount(); }
};

/// Shorthands for the running engine's object operations.
inline void Destroy(GameObject& object, float delaySeconds = 0) {
  Engine::Current().Destroy(object, delaySeconds);
}
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
template <class T>
T* FindObjectOfType() {
  return Engine::Current().FindObjectOfType<T>();
}

/// Puts back statics that outlive scenes but belong to one engine (an instance pointer, a flag kept
/// between visits of the menu) whenever an Engine is made and when it ends. One at namespace scope
/// in the .cpp that owns them: `const engine::StaticReset reset([] { shown = false; });`. The reset
/// captures nothing, as it runs long after any local it could name.
class StaticReset {
 public:
  explicit StaticReset(void (*reset)()) { Engine::OnReset(reset); }
};

}  // namespace engine
