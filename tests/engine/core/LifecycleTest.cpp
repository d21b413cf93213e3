/*
 * Checks when and in what order the engine calls a component's callbacks, from creation and
 * activation through each step to destruction. Probes write "label.Callback" to one static list
 * that they all share; a test acts on objects, steps the World and compares the list with what it
 * expects. The label is read at the moment of the call, so a probe labelled after AddComponent
 * still records its Awake as "p".
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/TypeRegistry.hpp"
#include "tests/engine/core/Probe.hpp"
#include "tests/support/World.hpp"

using engine::GameObject;
using engine::Ref;
using test::Probe;

namespace test {
// Lets the scene text in SceneActivationStartsInTheSameFrame name Probe as a component type and
// fill in its label.
ENGINE_COMPONENT(Probe) { Field("label", &Probe::label); }
}  // namespace test

namespace {

// A static that belongs to one engine's run, such as an instance pointer.
int heldByTheRun = 0;
const engine::StaticReset resetHeld([] { heldByTheRun = 0; });

TEST(StaticReset, PutsItsStaticsBackWhenAnEngineIsMadeAndWhenItEnds) {
  heldByTheRun = 5;
  {
    test::World world;
    EXPECT_EQ(heldByTheRun, 0) << "left over from before the engine";
    heldByTheRun = 7;
  }
  EXPECT_EQ(heldByTheRun, 0) << "kept after the engine ended";
}

using Calls = std::vector<std::string>;

// Swapping with an empty vector hands over the calls so far and clears the shared list, so the
// next Take returns only what came after this one.
Calls Take() {
  Calls c;
  c.swap(Probe::calls);
  return c;
}

class Lifecycle : public ::testing::Test {
 protected:
  // The list is static and outlives each test's World, so calls left by an earlier test would
  // otherwise show up in this one.
  void SetUp() override { Probe::calls.clear(); }
  // An active object runs Awake and OnEnable inside AddComponent, while the label is still "p", so
  // the list is rewritten with the proper label. This also drops whatever was recorded before:
  // after Make("a") and Make("b") only b's two calls remain.
  Probe& Make(const std::string& label, bool active = true) {
    GameObject& o = world.Engine().CreateObject(label);
    o.SetActive(active);
    Probe& p = o.AddComponent<Probe>();
    p.label = label;
    Probe::calls.clear();
    if (active) Probe::calls = {label + ".Awake", label + ".OnEnable"};
    return p;
  }
  test::World world;
};

TEST_F(Lifecycle, CreatedActiveAwakesAtOnceAndStartsNextFrame) {
  GameObject& o = world.Engine().CreateObject("a");
  o.AddComponent<Probe>().label = "p";
  EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable"}));
  world.Step();
  EXPECT_EQ(Take(), (Calls{"p.Start", "p.Update"}));
  world.Step();
  EXPECT_EQ(Take(), (Calls{"p.Update"}));
}

TEST_F(Lifecycle, CreatedInactiveWaitsForActivation) {
  GameObject& o = world.Engine().CreateObject("a");
  o.SetActive(false);
  o.AddComponent<Probe>();
  world.Step(2);
  EXPECT_TRUE(Take().empty());
  o.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable"}));
  world.Step();
  EXPECT_EQ(Take(), (Calls{"p.Start", "p.Update"}));
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"p.OnDisable", "p.OnEnable"}));  // Awake and Start only once
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartWaits) {
  GameObject& o = world.Engine().CreateObject("a");
  Probe& p = o.AddComponent<Probe>();
  // Disabled after Awake and OnEnable but before the first step, so Start is still owed and comes
  // once the component is enabled again.
  p.SetEnabled(false);
  world.Step(2);
  EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable", "p.OnDisable"}));
  p.SetEnabled(true);
  world.Step();
  EXPECT_EQ(Take(), (Calls{"p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  world.Step();
  Take();
  Ref<Probe> handle(b);
  a.onUpdate = [&](Probe&) {
    // Here a updates before b, so b is marked before its own Update of this step. It still gets
    // that Update; OnDisable and OnDestroy follow at the end.
    engine::Destroy(b.Owner());
    // Still usable for the rest of the frame.
    EXPECT_TRUE(handle);
    EXPECT_EQ(handle->label, "b");
  };
  world.Step();
  EXPECT_EQ(Take(), (Calls{"a.Update", "b.Update", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(world.Find("b"), nullptr);
}

TEST_F(Lifecycle, DestroyWithDelayWaitsGameTime) {
  Probe& a = Make("a");
  Ref<GameObject> handle(a.Owner());
  engine::Destroy(a.Owner(), 1.0f);
  // 0.9 s falls short of the 1 s delay; the next 0.2 s makes 1.1 s and passes it.
  world.StepSeconds(0.9f);
  EXPECT_TRUE(handle);
  world.StepSeconds(0.2f);
  EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  Probe& a = Make("a");
  world.Step();
  Take();
  a.onUpdate = [&](Probe& self) {
    self.onUpdate = nullptr;
    GameObject& o = world.Engine().CreateObject("c");
    o.AddComponent<Probe>().label = "c";
  };
  world.Step();
  // Awake at creation; the label is set after AddComponent returns, hence "p".
  EXPECT_EQ(Take(), (Calls{"a.Update", "p.Awake", "p.OnEnable"}));
  world.Step();
  // The Start owed to c comes before a's Update, although a is the older object.
  EXPECT_EQ(Take(), (Calls{"c.Start", "a.Update", "c.Update"}));
}

TEST_F(Lifecycle, DestroyingParentDestroysChildrenWithCallbacks) {
  GameObject& parent = world.Engine().CreateObject("parent");
  GameObject& child = world.Engine().CreateObject("child", &parent.GetTransform());
  child.AddComponent<Probe>().label = "c";
  Ref<GameObject> childRef(child);
  world.Step();
  Take();
  // Only the parent is named; the child still gets this step's Update before it goes too.
  engine::Destroy(parent);
  world.Step();
  EXPECT_EQ(Take(), (Calls{"c.Update", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_FALSE(childRef);
}

// Objects destroyed in one frame leave together at its end: whatever the order and nesting, each
// says OnDestroy once, and the siblings that stay keep their order.
struct DestroyTogether {
  const char* name;
  std::vector<std::string> destroyed;  // in the order Destroy is called: "1" a child, "1g" its child
  std::vector<std::string> staying;    // the parent's children afterwards
};

// WithParamInterface rather than TestWithParam, since Lifecycle already derives from
// ::testing::Test and a second such base would be ambiguous.
class DestroyedTogether : public Lifecycle, public ::testing::WithParamInterface<DestroyTogether> {};

TEST_P(DestroyedTogether, LeaveOnceAndTheRestKeepTheirOrder) {
  GameObject& parent = world.Engine().CreateObject("parent");
  std::map<std::string, GameObject*> objects{{"parent", &parent}};
  // Five children with one grandchild each make ten probes. The parent has none, so its own end is
  // not counted.
  for (const char* n : {"0", "1", "2", "3", "4"}) {
    GameObject& child = world.Engine().CreateObject(n, &parent.GetTransform());
    GameObject& grandchild = world.Engine().CreateObject(std::string(n) + "g", &child.GetTransform());
    for (GameObject* o : {&child, &grandchild}) {
      objects[o->Name()] = o;
      o->AddComponent<Probe>().label = o->Name();
    }
  }
  world.Step();
  Take();
  // The pointers stay usable through this loop, even for a child of an object already marked,
  // because nothing is removed before the step below.
  for (const std::string& n : GetParam().destroyed) engine::Destroy(*objects.at(n));
  world.Step();
  std::map<std::string, int> destroys;
  for (const std::string& call : Take())
    if (call.ends_with(".OnDestroy")) ++destroys[call.substr(0, call.find('.'))];
  for (const auto& [label, times] : destroys) EXPECT_EQ(times, 1) << label;
  // An empty staying list also fits the row that destroys all five children but keeps the parent;
  // the last name destroyed tells the two apart.
  const bool parentGone = GetParam().staying.empty() && GetParam().destroyed.back() == "parent";
  // A child takes its grandchild along: with "3" and "1" gone, three stay and 2 * (5 - 3) = 4
  // probes are destroyed.
  EXPECT_EQ(destroys.size(), parentGone ? 10u : 2 * (5 - GetParam().staying.size()));
  // The parent's children can be read only while the parent exists.
  if (parentGone) return;
  std::vector<std::string> staying;
  for (engine::Transform* child : parent.GetTransform().Children()) staying.push_back(child->Owner().Name());
  EXPECT_EQ(staying, GetParam().staying);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DestroyedTogether,
    ::testing::Values(DestroyTogether{"SomeSiblings", {"3", "1"}, {"0", "2", "4"}},
                      DestroyTogether{"AllSiblingsFirstToLast", {"0", "1", "2", "3", "4"}, {}},
                      DestroyTogether{"GrandchildThenItsParent", {"1g", "1"}, {"0", "2", "3", "4"}},
                      DestroyTogether{"ChildrenThenTheirParent", {"2", "0", "parent"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Game code cannot call callbacks: a type may override them as protected members, directly or
// through a class between it and Component, and the engine still sees and calls exactly those.
class Guarded : public engine::Component {
 public:
  // Not owned. It must be set before the object is activated, since Awake writes through it
  // unchecked; the test therefore adds the component to an inactive object.
  Calls* log = nullptr;

 protected:
  void Awake() override { log->push_back("Awake"); }
  void Update() override { log->push_back("Update"); }
  void OnDestroy() override { log->push_back("OnDestroy"); }
};
// Overrides nothing itself, so its callbacks must be found in Guarded.
class GuardedChild : public Guarded {};

TEST_F(Lifecycle, ProtectedAndInheritedOverridesAreDispatched) {
  Calls direct, inherited;
  GameObject& a = world.Engine().CreateObject("a");
  GameObject& b = world.Engine().CreateObject("b");
  for (GameObject* o : {&a, &b}) o->SetActive(false);
  a.AddComponent<Guarded>().log = &direct;
  b.AddComponent<GuardedChild>().log = &inherited;
  for (GameObject* o : {&a, &b}) o->SetActive(true);
  world.Step(2);
  // Destroyed objects still update in the step that removes them, which gives the third Update
  // after the two above.
  for (GameObject* o : {&a, &b}) engine::Destroy(*o);
  world.Step();
  for (const Calls* c : {&direct, &inherited})
    EXPECT_EQ(*c, (Calls{"Awake", "Update", "Update", "Update", "OnDestroy"}));
}

TEST_F(Lifecycle, SceneActivationStartsInTheSameFrame) {
  world.Engine().SetBuildList({{"one", "one.json"}});
  world.LoadSceneText(R"({"objects": [
      {"name": "a", "components": [{"type": "Probe", "label": "a"}]},
      {"name": "b", "active": false, "components": [{"type": "Probe", "label": "b"}]}]})");
  // The inactive b records nothing. The label from the scene is already set when Awake runs, so
  // the entry says "a" and not "p".
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
  world.Step();
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update"}));
}

TEST_F(Lifecycle, ActiveInHierarchyFollowsAncestors) {
  GameObject& root = world.Engine().CreateObject("root");
  GameObject& mid = world.Engine().CreateObject("mid", &root.GetTransform());
  GameObject& leaf = world.Engine().CreateObject("leaf", &mid.GetTransform());
  leaf.AddComponent<Probe>().label = "leaf";
  Take();
  root.SetActive(false);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_TRUE(leaf.ActiveSelf());
  // The leaf is already off because of root, so switching mid off brings no second OnDisable.
  mid.SetActive(false);
  root.SetActive(true);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  mid.SetActive(true);
  EXPECT_TRUE(leaf.ActiveInHierarchy());
  // Four switches of the ancestors give one pair of calls: root coming back changes nothing for
  // the leaf while mid is off, and only mid's return enables it.
  EXPECT_EQ(Take(), (Calls{"leaf.OnDisable", "leaf.OnEnable"}));
}

}  // namespace
