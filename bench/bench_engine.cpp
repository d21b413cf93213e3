// The engine's frame loop against hand-written peers doing the same work, measured in one run.
//
// The work: every object moves along its own forward axis, position += rotation * (0, 0, speed * dt).
// Update: Engine::Tick over N objects with one updating component each, against the same arithmetic
// as a plain loop over structs (the floor), through a virtual Update on N heap objects, and through
// N std::function objects.
// Routine: N components, each with one routine that moves its transform and waits for the next
// frame, ticked by the engine; the same tick without routines is subtracted to leave the cost of one
// resume, compared with one std::function call doing the same move on the same component, and with
// the same coroutines resumed by a bare loop (the language's share of the cost).
//
// Render fill: the render step's description of a frame (no renderer installed, as headless) over N
// objects in front of a camera: a mesh each (every tenth see-through), a label on every tenth and a
// flare on every fiftieth; over them a canvas with a panel for every tenth (an image and a text
// broken into lines, every other one under a mask).
//
// Counters: ns/obj (time per object per frame), allocs/frame (heap allocations inside the measured
// frames, after warm-up frames), and ratios of the best per-object times of this run (repetitions
// keep the fastest, as noise only ever adds time): x_plain, x_virtual, x_function, x_bare (engine /
// peer at the same N) and vs_1k (per-object time relative to N = 1k of the same method; 1.0 is flat).
// Shared machines slow down in phases of seconds, longer than one benchmark; for ratios worth
// reading, run --benchmark_filter='BM_(Plain|Virtual|Function|Engine|Bare)' with
// --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true, so that every benchmark's
// repetitions spread over the phases, and read the ratios of each benchmark's last repetition.
#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/Text.hpp"

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmupFrames = 10;
// Objects x frames per run, so that every count runs for a similar time.
constexpr std::int64_t kObjectFrames = 30'000'000;

// The state every variant moves, in the same order of fields as the engine's transform.
struct Body {
  Vec3 position;
  Quat rotation;
  float speed;
};

// Spread out positions, headings and speeds, the same for every variant.
Body MakeBody(std::size_t i) {
  return {Vec3(static_cast<float>(i % 100), 0, static_cast<float>(i % 37)),
          engine::QuatFromEuler(Vec3(0, static_cast<float>(i % 360), 0)), 1.0f + static_cast<float>(i % 7)};
}

void Move(Body& b, float dt) { b.position += b.rotation * Vec3(0, 0, b.speed * dt); }

// Best time so far by "method/N" (ns per object, or per frame for the idle engine).
std::map<std::string, double>& Best() {
  static std::map<std::string, double> best;
  return best;
}

std::string Key(const std::string& method, std::size_t count) { return method + "/" + std::to_string(count); }

const double* FindBest(const std::string& method, std::size_t count) {
  auto it = Best().find(Key(method, count));
  return it == Best().end() ? nullptr : &it->second;
}

// Runs warm-up frames, then the measured ones; sets allocs/frame and returns ns per frame.
template <class Frame>
double RunFrames(benchmark::State& state, Frame&& frame) {
  for (int i = 0; i < kWarmupFrames; ++i) frame();
  std::uint64_t allocations = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Only the frame's own allocations, not the benchmark library's bookkeeping.
    const std::uint64_t before = bench::Allocations();
    frame();
    allocations += bench::Allocations() - before;
  }
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  return ns / static_cast<double>(state.iterations());
}

// Keeps the lower of `ns` and the best time so far of `method` at `count`; returns the best.
double Record(const std::string& method, std::size_t count, double ns) {
  auto [it, first] = Best().try_emplace(Key(method, count), ns);
  if (!first) it->second = std::min(it->second, ns);
  return it->second;
}

// Sets ns/obj and vs_1k and records the per-object time of `method` at `count`.
void ReportPerObject(benchmark::State& state, const std::string& method, std::size_t count,
                     double nsPerFrame) {
  const double nsPerObject = nsPerFrame / static_cast<double>(count);
  state.counters["ns/obj"] = nsPerObject;
  const double best = Record(method, count, nsPerObject);
  if (const double* small = FindBest(method, 1000); small && count != 1000)
    state.counters["vs_1k"] = best / *small;
}

// Sets `counter` to the best time of `method` over the best time of `peer` at `count`.
void ReportRatio(benchmark::State& state, const char* counter, const std::string& method,
                 const std::string& peer, std::size_t count) {
  const double* ours = FindBest(method, count);
  const double* theirs = FindBest(peer, count);
  if (ours && theirs) state.counters[counter] = *ours / *theirs;
}

std::size_t Count(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

// Update peers ------------------------------------------------------------------------------------

// The floor: the arithmetic alone over contiguous structs.
void BM_PlainLoop(benchmark::State& state) {
  std::vector<Body> bodies;
  for (std::size_t i = 0; i < Count(state); ++i) bodies.push_back(MakeBody(i));
  const double ns = RunFrames(state, [&] {
    for (Body& b : bodies) Move(b, kDt);
    benchmark::ClobberMemory();
  });
  ReportPerObject(state, "plain", Count(state), ns);
}

// The classic object loop: one heap object per mover, called through a virtual Update.
class Updatable {
 public:
  virtual ~Updatable() = default;
  virtual void Update(float dt) = 0;
};

class MovingBody : public Updatable {
 public:
  explicit MovingBody(const Body& b) : body_(b) {}
  void Update(float dt) override { Move(body_, dt); }

 private:
  Body body_;
};

// Any real object list holds several kinds. With a single kind in sight the compiler would call
// MovingBody::Update directly, so the list may also hold idle objects: none, but the compiler
// cannot tell.
class IdleBody : public Updatable {
 public:
  void Update(float) override {}
};

void BM_VirtualUpdate(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> objects;
  for (std::size_t i = 0; i < Count(state); ++i) objects.push_back(std::make_unique<MovingBody>(MakeBody(i)));
  std::size_t idle = 0;
  benchmark::DoNotOptimize(idle);
  for (std::size_t i = 0; i < idle; ++i) objects.push_back(std::make_unique<IdleBody>());
  const double ns = RunFrames(state, [&] {
    for (const auto& o : objects) o->Update(kDt);
    benchmark::ClobberMemory();
  });
  ReportPerObject(state, "virtual", Count(state), ns);
}

// Callbacks in a list: N std::function objects, each holding its own mover (on the heap, as it is
// larger than std::function's inline buffer).
void BM_FunctionUpdate(benchmark::State& state) {
  std::vector<std::function<void(float)>> calls;
  for (std::size_t i = 0; i < Count(state); ++i)
    calls.emplace_back([b = MakeBody(i)](float dt) mutable { Move(b, dt); });
  const double ns = RunFrames(state, [&] {
    for (const auto& f : calls) f(kDt);
    benchmark::ClobberMemory();
  });
  ReportPerObject(state, "function", Count(state), ns);
}

// Engine ------------------------------------------------------------------------------------------

// Moves in Update, game style: its own transform, the frame time from the Time facade.
class Mover : public engine::Component {
 public:
  void Update() override { GetTransform().Translate({0, 0, speed * engine::Time::DeltaTime()}); }

  float speed = 1;
};

// Mover's move as a function for the routine benchmarks. Never inlined, so that the routine, the
// bare coroutine and the std::function all make the same call and differ only in how they get there.
[[gnu::noinline]] void Step(engine::Component& c, float speed) {
  c.GetTransform().Translate({0, 0, speed * engine::Time::DeltaTime()});
}

// Moves from a routine, once per frame; without an Update, so the engine never calls it otherwise.
class RoutineMover : public engine::Component {
 public:
  engine::Routine Walk() {
    for (;;) {
      Step(*this, speed);
      co_await engine::NextFrame();
    }
  }

  float speed = 1;
};

// N objects in the engine's active scene, one component C each, set up like MakeBody; the first
// Tick runs their Start.
template <class C>
std::vector<C*> Populate(engine::Engine& world, std::size_t count) {
  std::vector<C*> movers;
  for (std::size_t i = 0; i < count; ++i) {
    const Body b = MakeBody(i);
    engine::GameObject& o = world.CreateObject("Mover");
    o.GetTransform().SetLocalPosition(b.position);
    o.GetTransform().SetLocalRotation(b.rotation);
    C& c = o.AddComponent<C>();
    c.speed = b.speed;
    movers.push_back(&c);
  }
  return movers;
}

// One whole engine frame over N objects whose single component moves its transform in Update.
// Compared with the three peers above at the same N.
void BM_EngineUpdate(benchmark::State& state) {
  engine::Engine world;
  Populate<Mover>(world, Count(state));
  const double ns = RunFrames(state, [&] { world.Tick(kDt); });
  const std::size_t n = Count(state);
  ReportPerObject(state, "engine", n, ns);
  ReportRatio(state, "x_plain", "engine", "plain", n);
  ReportRatio(state, "x_virtual", "engine", "virtual", n);
  ReportRatio(state, "x_function", "engine", "function", n);
}

// Routines ----------------------------------------------------------------------------------------

// The engine frame over N objects whose components have neither Update nor a routine: the fixed
// cost that BM_EngineRoutine subtracts (ns/frame).
void BM_EngineIdle(benchmark::State& state) {
  engine::Engine world;
  Populate<RoutineMover>(world, Count(state));
  const double ns = RunFrames(state, [&] { world.Tick(kDt); });
  state.counters["ns/frame"] = ns;
  Record("idle", Count(state), ns);
}

// The routine peer: one std::function call per component doing the routine's work on the same
// engine objects, outside the engine.
void BM_FunctionStep(benchmark::State& state) {
  engine::Engine world;
  std::vector<std::function<void()>> calls;
  for (RoutineMover* m : Populate<RoutineMover>(world, Count(state)))
    calls.emplace_back([m] { Step(*m, m->speed); });
  world.Tick(kDt);  // so that Time::DeltaTime() reads a frame's time, not 0
  const double ns = RunFrames(state, [&] {
    for (const auto& f : calls) f();
    benchmark::ClobberMemory();
  });
  ReportPerObject(state, "function_step", Count(state), ns);
}

// The language's own share of a resume: the same routines resumed by a bare loop, with no engine
// bookkeeping (no wake checks, no stop or error handling) and a plain suspend in place of NextFrame.
struct BareTask {
  struct promise_type {
    BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

BareTask BareWalk(RoutineMover& m) {
  for (;;) {
    Step(m, m.speed);
    co_await std::suspend_always{};
  }
}

void BM_BareCoroutine(benchmark::State& state) {
  engine::Engine world;
  std::vector<std::coroutine_handle<BareTask::promise_type>> tasks;
  for (RoutineMover* m : Populate<RoutineMover>(world, Count(state))) tasks.push_back(BareWalk(*m).handle);
  world.Tick(kDt);  // so that Time::DeltaTime() reads a frame's time, not 0
  const double ns = RunFrames(state, [&] {
    for (auto h : tasks) h.resume();
    benchmark::ClobberMemory();
  });
  for (auto h : tasks) h.destroy();
  ReportPerObject(state, "bare_coroutine", Count(state), ns);
  ReportRatio(state, "x_function", "bare_coroutine", "function_step", Count(state));
}

// The engine frame with one routine per component, resumed every frame. ns/resume is this frame's
// time less BM_EngineIdle's, per routine (best of each); x_function compares it with BM_FunctionStep,
// x_bare with BM_BareCoroutine.
void BM_EngineRoutine(benchmark::State& state) {
  engine::Engine world;
  for (RoutineMover* m : Populate<RoutineMover>(world, Count(state))) m->StartRoutine(m->Walk());
  const double ns = RunFrames(state, [&] { world.Tick(kDt); });
  const std::size_t n = Count(state);
  ReportPerObject(state, "routine", n, ns);
  const double* routine = FindBest("routine", n);
  const double* idle = FindBest("idle", n);
  if (!idle) return;
  const double resume = *routine - *idle / static_cast<double>(n);
  state.counters["ns/resume"] = resume;
  if (const double* call = FindBest("function_step", n)) state.counters["x_function"] = resume / *call;
  if (const double* bare = FindBest("bare_coroutine", n)) state.counters["x_bare"] = resume / *bare;
}

// Fixed frame counts per N (no estimation runs), so that every run of a benchmark is one repetition.
// Render fill ------------------------------------------------------------------------------------

void BM_RenderFill(benchmark::State& state) {
  engine::Engine world;
  world.CreateObject("Eye").AddComponent<engine::Camera>();
  for (std::size_t i = 0; i < Count(state); ++i) {
    engine::GameObject& o = world.CreateObject("Body");
    o.GetTransform().SetPosition(Vec3(static_cast<float>(i % 100) - 50, 0, 5 + static_cast<float>(i % 37)));
    engine::MeshRenderer& r = o.AddComponent<engine::MeshRenderer>();
    if (i % 10 == 0) {
      r.color.a = 0.5f;
      o.AddComponent<engine::TextMesh>().text = "100";
    }
    if (i % 50 == 0) o.AddComponent<engine::LensFlare>();
  }
  engine::GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  for (std::size_t i = 0; i < Count(state) / 10; ++i) {
    engine::GameObject& panel = world.CreateObject("Panel");
    panel.GetTransform().SetParent(&canvas.GetTransform());
    if (i % 2) panel.AddComponent<engine::RectMask>();
    panel.AddComponent<engine::Image>().cornerRadius = 8;
    engine::GameObject& label = world.CreateObject("Label");
    label.GetTransform().SetParent(&panel.GetTransform());
    label.AddComponent<engine::Text>().text = "Kills this mission: 42 of 80\nEntries left: 2";
  }
  world.Tick(kDt);
  engine::RenderSystem& rs = world.System<engine::RenderSystem>();
  const double ns = RunFrames(state, [&] { benchmark::DoNotOptimize(rs.Fill()); });
  ReportPerObject(state, "fill", Count(state), ns);
}

void Register(const char* name, void (*fn)(benchmark::State&), std::initializer_list<std::int64_t> counts) {
  for (std::int64_t n : counts)
    benchmark::RegisterBenchmark(name, fn)
        ->Arg(n)
        ->Iterations(kObjectFrames / n)
        ->Unit(benchmark::kMicrosecond);
}

// Peers before the engine, and 1k before larger counts, so that the ratios find their references.
const bool kRegistered = [] {
  const auto counts = {std::int64_t{1000}, std::int64_t{10000}, std::int64_t{100000}};
  Register("BM_PlainLoop", BM_PlainLoop, counts);
  Register("BM_VirtualUpdate", BM_VirtualUpdate, counts);
  Register("BM_FunctionUpdate", BM_FunctionUpdate, counts);
  Register("BM_EngineUpdate", BM_EngineUpdate, counts);
  const auto routineCounts = {std::int64_t{1000}, std::int64_t{10000}};
  Register("BM_EngineIdle", BM_EngineIdle, routineCounts);
  Register("BM_FunctionStep", BM_FunctionStep, routineCounts);
  Register("BM_BareCoroutine", BM_BareCoroutine, routineCounts);
  Register("BM_EngineRoutine", BM_EngineRoutine, routineCounts);
  Register("BM_RenderFill", BM_RenderFill, {std::int64_t{1000}, std::int64_t{10000}});
  return true;
}();

}  // namespace
