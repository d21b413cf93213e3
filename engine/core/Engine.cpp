#include "engine/core/Engine.hpp"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/ComponentType.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/Platform.hpp"

namespace engine {

namespace {
constexpr float kMaxFrameTime = 1.0f / 3.0f;
constexpr double kTimeEpsilon = 1e-6;  // a wait of k frames' worth of time ends after k frames

std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

void LogRoutineFailure(const std::exception_ptr& error, const std::string& owner) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("routine of " + owner + " failed: " + e.what());
  } catch (...) {
    Log::Error("routine of " + owner + " failed");
  }
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), previous_(current_) {
  current_ = this;
  if (options_.platform) {
    platform_ = options_.platform;
  } else {
    ownedPlatform_ = std::make_unique<Platform>();
    platform_ = ownedPlatform_.get();
  }
  buildList_ = options_.buildList;
  Random::Seed(options_.seed);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  active_ = std::make_unique<Scene>("Untitled", -1);
  for (void (*reset)() : Resets()) reset();
}

Engine::~Engine() {
  // Tear everything down with callbacks, so that components can unsubscribe from statics.
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  for (RoutineSlot& s : routines_)
    if (s.handle) s.handle.destroy();
  routines_.clear();
  delayed_.clear();
  objects_.clear();
  systemOrder_.clear();
  systems_.clear();
  for (void (*reset)() : Resets()) reset();
  current_ = previous_;
}

void Engine::OnReset(void (*reset)()) { Resets().push_back(reset); }

size_t Engine::SystemId(const std::type_info& t) {
  // Ids are handed out in order of first request and shared by all engines of the process. If one
  // engine used ids 0 and 1, a later one that asks just for the second system sizes systems_ to 2
  // and leaves slot 0 null.
  static std::unordered_map<std::type_index, size_t> ids;
  auto [it, added] = ids.try_emplace(t, ids.size());
  return it->second;
}

// Frame ---------------------------------------------------------------------------------------

void Engine::Tick(float realSeconds) {
  ++frame_;
  realtime_ += realSeconds;
  unscaledDeltaTime_ = std::min(std::max(realSeconds, 0.0f), kMaxFrameTime);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  gameTime_ += deltaTime_;

  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Input();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Ui();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->LoadScenes();
  RunStarts();
  RunUpdates();
  RunRoutines();
  RunDelayed();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Animate(deltaTime_);
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Physics();
  FlushDestroyed();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Render();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->EndFrame();
}

void Engine::RunStarts() {
  // Components that become ready during this step start next frame.
  std::vector<Ref<Component>> queue;
  queue.swap(startQueue_);
  for (Ref<Component>& ref : queue) {
    Component* c = ref.Get();
    if (!c) continue;
    // Cleared before the checks: a component that is disabled at this moment loses its place here,
    // and SyncComponent must be able to queue it again when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->live_ || c->owner_->pendingDestroy_) continue;
    c->started_ = true;
    if (c->callbacks_ & kStart) c->Start();
  }
}

void Engine::RunUpdates() {
  // The count is fixed up front, so components attached by an Update wait for a later frame.
  // Entries can be null, as Unlist blanks a slot instead of shifting the others under this loop.
  for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
    Component* c = updaters_[i];
    if (c && c->live_ && c->started_) c->Update();
  }
}

void Engine::RunRoutines() {
  // Routines cannot move the clock, so the wake test reads it once.
  const std::uint64_t frame = frame_;
  const double now = gameTime_ + kTimeEpsilon;
  bool anyStopped = false;
  for (size_t i = 0; i < routines_.size(); ++i) {
    // Not const: the browser build's libc++ resumes only through a non-const handle.
    Routine::Handle h = routines_[i].handle;
    if (routines_[i].stop || !h) {
      anyStopped = true;
      continue;
    }
    const auto& p = h.promise();
    if (frame < p.wakeFrame || now < p.wakeTime) continue;
    runningRoutine_ = routines_[i].id;
    h.resume();
    runningRoutine_ = 0;
    // The list may have grown while the routine ran; find the slot again by index. A routine that
    // threw has finished as well, so one that is neither stopped nor done is simply waiting.
    RoutineSlot& slot = routines_[i];
    if (!slot.stop && !h.done()) continue;
    if (!slot.stop && h.promise().error) LogRoutineFailure(h.promise().error, slot.owner->owner_->Name());
    if (!slot.stop) --slot.owner->routineCount_;
    slot.stop = true;
    h.destroy();
    slot.handle = {};
    anyStopped = true;
  }
  // Compacting walks the whole list again; slots stopped after their turn go in the next frame.
  if (!anyStopped) return;
  std::erase_if(routines_, [](RoutineSlot& s) {
    if (!s.stop) return false;
    if (s.handle) s.handle.destroy();
    return true;
  });
}

void Engine::RunDelayed() {
  for (size_t i = 0; i < delayed_.size(); ++i) {
    Delayed& d = delayed_[i];
    // Both limits must be reached. The epsilon absorbs rounding in the summed clock: a call due at
    // 1.0 runs at 0.9999995, since adding 0.000001 gives 1.0000005.
    if (!d.fn || frame_ < d.frame || gameTime_ + kTimeEpsilon < d.at) continue;
    // Moved out before the call, because `fn` may add delayed calls, which can reallocate the list
    // and leave `d` dangling, or cancel its owner's calls, which would otherwise destroy the
    // function while it runs.
    auto fn = std::move(d.fn);
    d.fn = nullptr;
    if (!d.owned || d.owner) fn();
  }
  std::erase_if(delayed_, [](const Delayed& d) { return !d.fn || (d.owned && !d.owner); });
}

RoutineId Engine::AddRoutine(Component& owner, Routine::Handle h) {
  if (!h) return 0;
  if (h.done() || !owner.owner_->activeInHierarchy_) {
    // Finished before its first wait, or started on an inactive object (which cannot run it).
    if (h.promise().error) Log::Error("routine of " + owner.owner_->Name() + " failed before its first wait");
    h.destroy();
    return 0;
  }
  routines_.push_back({&owner, h, nextRoutine_});
  ++owner.routineCount_;
  // Ids start at 1, so 0 can stand for "no routine", both as this method's result and in
  // runningRoutine_.
  return nextRoutine_++;
}

void Engine::StopRoutine(RoutineId id) {
  for (RoutineSlot& s : routines_)
    if (s.id == id) Stop(s);
}

void Engine::StopRoutines(const Component& owner) {
  if (owner.routineCount_ == 0) return;  // most components run none: skip the walk
  for (RoutineSlot& s : routines_)
    if (s.owner == &owner) Stop(s);
}

void Engine::Stop(RoutineSlot& s) {
  // Stopped slots stay listed until RunRoutines compacts, so a second stop can meet the same slot;
  // the count drops just the first time.
  if (!s.stop) --s.owner->routineCount_;
  s.stop = true;
  // The running routine stopped itself: it is freed once it has suspended (RunRoutines).
  if (s.handle && s.id != runningRoutine_) {
    s.handle.destroy();
    s.handle = {};
  }
}

void Engine::AddDelayed(Component* owner, float seconds, std::function<void()> fn) {
  // A negative delay counts as 0. With frame_ + 1 as the earliest frame, a call added with delay 0
  // in frame 10 runs in frame 11, even when it is added while RunDelayed is walking the list.
  delayed_.push_back({Ref<Component>(owner), owner != nullptr, gameTime_ + std::max(seconds, 0.0f),
                      frame_ + 1, std::move(fn)});
}

void Engine::CancelDelayed(const Component& owner) {
  // Entries are emptied, not erased, so a delayed call may cancel others in the middle of
  // RunDelayed, which removes the empty ones afterwards.
  for (Delayed& d : delayed_)
    if (d.owned && d.owner.Get() == &owner) d.fn = nullptr;
}

// Objects -------------------------------------------------------------------------------------

GameObject& Engine::CreateUnbuilt(std::string name, Scene& scene, Transform* parent) {
  // A parent decides the scene; `scene` counts for roots only.
  auto obj =
      std::unique_ptr<GameObject>(new GameObject(std::move(name), parent ? *parent->owner_->scene_ : scene));
  GameObject& o = *obj;
  objects_.push_back(std::move(obj));
  o.unbuilt_ = true;
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
  } else {
    o.scene_->roots_.push_back(&o);
  }
  return o;
}

void Engine::FinishBuild(GameObject& root) {
  // Flags are cleared for the whole subtree first, as RefreshHierarchy keeps any object that is
  // still marked unbuilt inactive.
  ForEachInSubtree(root, [](GameObject& o) { o.unbuilt_ = false; });
  RefreshHierarchy(root);
}

void Engine::DiscardUnbuilt(GameObject& root) {
  Detach(root);
  std::size_t count = 0;
  ForEachInSubtree(root, [this, &count](GameObject& o) {
    for (auto& c : o.components_) {
      Unlist(*c);
      c->life_->alive = false;
    }
    o.life_->alive = false;
    ++count;
  });
  // Never awoken, so nothing refers to these objects; the update list is compacted at frame end.
  // They are the newest objects (a prefab's check, a scene that failed), so they are looked for
  // from the back: checking a prefab costs its own size, not the size of everything loaded.
  const auto discarded = [](const std::unique_ptr<GameObject>& o) { return !o->life_->alive && o->unbuilt_; };
  auto from = objects_.end();
  for (std::size_t left = count; left > 0 && from != objects_.begin();)
    if (discarded(*--from)) --left;
  objects_.erase(std::remove_if(from, objects_.end(), discarded), objects_.end());
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  GameObject& o = CreateUnbuilt(std::move(name), *active_, parent);
  FinishBuild(o);
  return o;
}

Component& Engine::AttachComponent(GameObject& object, std::unique_ptr<Component> c,
                                   const ComponentType* type, std::uint8_t callbacks) {
  Component& ref = *c;
  c->owner_ = &object;
  // Components added in code find their registration too, so their methods are callable by name.
  c->type_ = type ? type : ComponentType::Find(typeid(ref));
  c->callbacks_ = callbacks;
  object.components_.push_back(std::move(c));
  if (callbacks & kUpdate) {
    ref.updateIndex_ = static_cast<std::int32_t>(updaters_.size());
    updaters_.push_back(&ref);
  }
  SyncComponent(ref);
  return ref;
}

void Engine::SyncComponent(Component& c) {
  GameObject& o = *c.owner_;
  if (!c.life_->alive) return;
  if (o.activeInHierarchy_ && !c.awoken_) {
    // Set before the call, so an Awake that leads back here, through SetEnabled for example, does
    // not run twice.
    c.awoken_ = true;
    if (c.callbacks_ & kAwake) c.Awake();
  }
  // Worked out after Awake, which may have changed the switches. If Awake calls SetEnabled(false),
  // `want` is false here, equals live_, and OnEnable is not called.
  const bool want = c.awoken_ && c.enabled_ && o.activeInHierarchy_ && c.life_->alive;
  if (want == c.live_) return;
  c.live_ = want;
  if (want) {
    // Disabling and enabling again before the first Start must not queue the component twice.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.emplace_back(&c);
    }
    if (c.callbacks_ & kOnEnable) c.OnEnable();
  } else if (c.callbacks_ & kOnDisable) {
    c.OnDisable();
  }
}

void Engine::RefreshHierarchy(GameObject& root, bool dying) {
  // Parents before children, so each object reads its parent's new state.
  ForEachInSubtree(root, [this, dying](GameObject& o) {
    const Transform* parent = o.transform_.parent_;
    // Objects still being built (their root not finished) are never active.
    const bool parentActive = parent ? parent->owner_->activeInHierarchy_ : true;
    const bool now = !dying && !o.unbuilt_ && o.activeSelf_ && parentActive;
    // Ends the work for this object only; the walk goes on. An object whose state is unchanged
    // gets no callbacks.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    if (!now)
      for (auto& c : o.components_) StopRoutines(*c);
    // Awake may add components to this very object. Those were synced when attached, so meeting
    // them again here changes nothing.
    for (size_t i = 0; i < o.components_.size(); ++i) SyncComponent(*o.components_[i]);
  });
}

void Engine::SendTriggerEnter(GameObject& o, Collider& other) {
  if (!o.activeInHierarchy_) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // Tested per component, as an earlier handler may have disabled a later one.
    if (c.live_ && (c.callbacks_ & kOnTrigger)) c.OnTriggerEnter(other);
  }
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
  if (delaySeconds > 0) {
    Ref<GameObject> ref(object);
    // Unowned, so it runs without a component behind it; the captured handle reads empty if the
    // object went earlier. RunDelayed comes before FlushDestroyed, so the object leaves in the
    // frame in which the delay ends.
    delayed_.push_back({Ref<Component>(), false, gameTime_ + delaySeconds, frame_ + 1, [this, ref] {
                          if (ref) Destroy(*ref);
                        }});
    return;
  }
  if (object.pendingDestroy_) return;
  // Marking the subtree makes a later Destroy on a child return early, since the child goes with
  // its parent.
  ForEachInSubtree(object, [](GameObject& o) { o.pendingDestroy_ = true; });
  destroyQueue_.push_back(&object);
}

// Queued as a handle, so a repeated request, or one for a component that has died with its object,
// reads empty in FlushDestroyed and is skipped.
void Engine::Destroy(Component& component) { destroyComponents_.emplace_back(&component); }

void Engine::Unlist(Component& c) {
  if (c.updateIndex_ >= 0) updaters_[static_cast<size_t>(c.updateIndex_)] = nullptr;
  c.updateIndex_ = -1;
  anyFreed_ = true;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.transform_.parent_) {
    Log::Warning("DontDestroyOnLoad works on root objects only: " + object.Name());
    return;
  }
  if (object.scene_ == persistent_.get()) return;
  std::erase(object.scene_->roots_, &object);
  persistent_->roots_.push_back(&object);
  // Descendants must follow, because objects later created under them take their scene from the
  // parent.
  ForEachInSubtree(object, [this](GameObject& o) { o.scene_ = persistent_.get(); });
}

void Engine::Replace(GameObject& copy, GameObject& survivor) {
  if (&copy == &survivor) return;
  copy.scene_->replaced_.emplace_back(copy, survivor);
  Destroy(copy);
}

GameObject* Engine::Resolve(const Ref<GameObject>& ref) {
  // With A replaced by B and B by C there are two entries, so two hops lead from A to C. If B were
  // replaced by A instead, the walk would stop after the same two hops.
  Ref<GameObject> at = ref;
  // A survivor may itself have yielded later; a hop per entry at most, so a cycle cannot hang.
  const size_t hops = active_->replaced_.size() + persistent_->replaced_.size();
  for (size_t hop = 0; hop < hops; ++hop) {
    const Ref<GameObject>* next = nullptr;
    for (Scene* s : {active_.get(), persistent_.get()})
      for (const auto& [copy, survivor] : s->replaced_)
        if (copy.SameObject(at)) next = &survivor;
    if (!next) break;
    at = *next;
  }
  return at.Get();
}

void Engine::Detach(GameObject& o) {
  if (Transform* p = o.transform_.parent_) {
    std::erase(p->children_, &o.transform_);
    o.transform_.parent_ = nullptr;
  } else {
    // Scenes are torn down from their last root, so search from the back.
    auto& roots = o.scene_->roots_;
    // A reverse iterator's base() is one past its element. For roots a, b, c and a match on b,
    // it.base() points at c and std::next(it).base() at b, the one to erase.
    if (auto it = std::find(roots.rbegin(), roots.rend(), &o); it != roots.rend())
      roots.erase(std::next(it).base());
  }
}

// Objects and single components leave the same way: OnDisable for all that was live first, then
// each component retires.
void Engine::DestroyNow(GameObject& object) {
  if (!object.life_->alive) return;
  RefreshHierarchy(object, /*dying=*/true);
  ForEachInSubtree(object, [this](GameObject& o) {
    if (!o.life_->alive) return;  // destroyed earlier in this batch, still listed
    for (size_t i = 0; i < o.components_.size(); ++i) Retire(*o.components_[i]);
    o.life_->alive = false;
  });
  // A child leaves its parent's list when the batch ends, so that a thousand siblings destroyed
  // together leave in one pass rather than one shift of the list each.
  if (Transform* parent = object.transform_.parent_)
    pruneChildren_.push_back(parent);
  else
    Detach(object);
  anyFreed_ = true;
}

void Engine::DestroyComponentNow(Component& c) {
  if (!c.life_->alive) return;
  // Switching it off makes SyncComponent call OnDisable if the component was live. The object
  // itself stays active.
  c.enabled_ = false;
  SyncComponent(c);
  Retire(c);
  auto& list = c.owner_->components_;
  std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// Off the update list, its routines ended, OnDestroy when it was awoken; its handles read empty after.
void Engine::Retire(Component& c) {
  Unlist(c);
  StopRoutines(c);
  if (c.awoken_ && (c.callbacks_ & kOnDestroy)) c.OnDestroy();
  // Cleared after OnDestroy, so handles to the component still work inside that callback.
  c.life_->alive = false;
}

void Engine::FlushDestroyed() {
  while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (Ref<Component>& c : comps)
      if (c) DestroyComponentNow(*c);
    std::vector<GameObject*> queue;
    queue.swap(destroyQueue_);
    for (GameObject* o : queue) DestroyNow(*o);
    std::sort(pruneChildren_.begin(), pruneChildren_.end());
    pruneChildren_.erase(std::unique(pruneChildren_.begin(), pruneChildren_.end()), pruneChildren_.end());
    for (Transform* parent : pruneChildren_)
      std::erase_if(parent->children_, [](const Transform* child) { return !child->owner_->life_->alive; });
    pruneChildren_.clear();
  }
  if (anyFreed_) {
    anyFreed_ = false;
    std::erase(updaters_, nullptr);
    for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateIndex_ = static_cast<std::int32_t>(i);
    // Objects are freed children and parents together; nothing points at them any more.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->life_->alive; });
  }
}

void Engine::UnloadScene(Scene& scene) {
  while (!scene.roots_.empty()) {
    // Read afresh each round, since callbacks may add or remove roots.
    GameObject* root = scene.roots_.back();
    root->pendingDestroy_ = true;
    DestroyNow(*root);
  }
  FlushDestroyed();
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  for (Scene* s : {active_.get(), persistent_.get()})
    for (size_t i = 0; i < s->roots_.size(); ++i)
      ForEachInSubtree(*s->roots_[i], [&](GameObject& o) {
        if (includeInactive || o.activeInHierarchy_) fn(o);
      });
}

GameObject* Engine::Find(std::string_view name, bool includeInactive) {
  std::function<GameObject*(GameObject&)> search = [&](GameObject& o) -> GameObject* {
    // Cuts off the whole subtree: nothing below an inactive object is active in hierarchy.
    if (!includeInactive && !o.activeInHierarchy_) return nullptr;
    if (o.Name() == name) return &o;
    for (Transform* c : o.transform_.children_)
      if (GameObject* found = search(*c->owner_)) return found;
    return nullptr;
  };
  for (Scene* s : {active_.get(), persistent_.get()})
    for (GameObject* root : s->roots_)
      if (GameObject* found = search(*root)) return found;
  return nullptr;
}

// Scenes --------------------------------------------------------------------------------------

int Engine::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Engine::Activate(std::unique_ptr<Scene> next) {
  UnloadScene(*active_);
  active_ = std::move(next);
  timeScale_ = 1;  // a scene left while paused must not freeze the next one
  // A snapshot: activation may move roots to the persistent scene (DontDestroyOnLoad in Awake).
  const std::vector<GameObject*> roots = active_->roots_;
  for (GameObject* root : roots) FinishBuild(*root);
}

}  // namespace engine
