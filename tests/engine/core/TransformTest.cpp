/*
 * Checks how local and world poses follow from each other through the parent chain, and how
 * objects are looked up by name. Poses are compared with a small tolerance, because rotations
 * bring rounding errors. The lookup test loads its hierarchy from scene text, since it depends on
 * the order of objects and on which are active.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/support/World.hpp"

using engine::Vec3;

namespace {

// Allows a difference of up to 1e-4 on each axis and prints both vectors when one exceeds it.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(Transform, WorldValuesFollowParents) {
  test::World world;
  engine::Transform& parent = world.Engine().CreateObject("parent").GetTransform();
  engine::Transform& child = world.Engine().CreateObject("child", &parent).GetTransform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(engine::QuatFromEuler({0, 90, 0}));  // +z turns into +x
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns into
  // (2, 0, 0) and moves to (12, 0, 0).
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  child.SetPosition({10, 0, 4});
  // The reverse way: the offset from the parent is (0, 0, 4), which turns back into (-4, 0, 0) and
  // is halved by the scale.
  ExpectNear(child.LocalPosition(), {-2, 0, 0});
}

TEST(Transform, TranslateAndRotateUseOwnAxes) {
  test::World world;
  engine::Transform& t = world.Engine().CreateObject("t").GetTransform();
  t.Rotate({0, 1, 0}, 90);
  // Moves along the object's own forward axis, which the quarter turn has pointed at +x.
  t.Translate({0, 0, 2});
  ExpectNear(t.Position(), {2, 0, 0});
  t.Rotate({0, 1, 0}, 90);
  ExpectNear(t.Forward(), {0, 0, -1});
  ExpectNear(t.LocalEulerAngles(), {0, 180, 0});
}

TEST(Transform, SetParentKeepsWorldPoseAndAppendsAsLastChild) {
  test::World world;
  engine::Engine& e = world.Engine();
  engine::Transform& a = e.CreateObject("a").GetTransform();
  engine::Transform& first = e.CreateObject("first", &a).GetTransform();
  engine::Transform& b = e.CreateObject("b").GetTransform();
  a.SetLocalPosition({5, 0, 0});
  b.SetLocalPosition({1, 2, 3});
  // To stay at (1, 2, 3) in the world under a parent at (5, 0, 0), the local position has to
  // change to (-4, 2, 3).
  b.SetParent(&a);
  ExpectNear(b.Position(), {1, 2, 3});
  ASSERT_EQ(a.ChildCount(), 2u);
  EXPECT_EQ(&a.Child(0), &first);
  EXPECT_EQ(&a.Child(1), &b);
  // `b` must leave the scene's list of roots when it gains a parent, which leaves only `a`.
  EXPECT_EQ(e.ActiveScene().Roots().size(), 1u);
  a.Owner().SetActive(false);
  EXPECT_FALSE(b.Owner().ActiveInHierarchy());
}

TEST(Find, ByNameAndByTypeLookAtActiveObjectsInOrder) {
  test::World world;
  world.LoadSceneText(R"({"objects": [
      {"name": "hidden", "active": false, "children": [{"name": "target"}]},
      {"name": "shown", "children": [{"name": "x"}, {"name": "target"}]}]})");
  // The first "target" in scene order is itself switched on but sits under an inactive parent, so
  // the search must pass over it.
  engine::GameObject* found = world.Engine().Find("target");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetTransform().Parent()->Owner().Name(), "shown");
  engine::Transform& hidden = world.Get("hidden").GetTransform();
  EXPECT_NE(hidden.FindDescendant("target"), nullptr);  // inactive ones included
  EXPECT_EQ(hidden.FindDescendant("hidden"), &hidden);  // the object itself first
  EXPECT_EQ(hidden.FindDescendant("nothing"), nullptr);
}

}  // namespace
