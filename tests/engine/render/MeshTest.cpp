/*
 * Compares generated meshes with geometry worked out by hand. One table of shapes feeds two
 * parameterised suites: the first runs on every row, the second on the rows marked solid, and both
 * build a fresh mesh before each test and read triangles through the same corner accessors. The
 * checks go from array sizes and flat normals to bounds, closed edges and enclosed volume. Plain
 * tests after them cover the plane's direction, sphere refinement, the empty mesh and refused
 * parameters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/render/Mesh.hpp"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct ShapeCase {
  std::string name;
  std::function<Mesh()> make;
  Mesh::Aabb bounds;
  bool solid;  // closed and convex around the origin; only the plane is not
  // Volume of the faceted solid; for curved shapes the facets cut inside the ideal shape, so the
  // value is an upper bound and `volumeExact` is false.
  float volume;
  // True asks for a match within 1e-4 of the volume; false asks for a result between a fifth of it
  // and all of it.
  bool volumeExact;
  // Distance of a vertex from the ideal surface, where every vertex must lie on it.
  std::function<float(Vec3)> surfaceError;
};

// gtest finds this through the argument's namespace and prints the row's name for a failing case
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ShapeCase& c) { return os << c.name; }

// Splits the regular n-gon into n triangles of area r * r * sin(2 pi / n) / 2. With r = 0.5 and n
// = 8 that is about 0.707, so the cylinder of height 2 holds about 1.414.
float InscribedPolygonArea(float r, int n) { return 0.5f * n * r * r * std::sin(2 * kPi / n); }

// Clamping the height finds the nearest point of the segment, so a point past an end is measured
// to that end. With halfLength 0.5 the tip (0, 1, 0) is 0.5 away, which is the capsule's radius
// and gives an error of 0.
float DistanceToSegmentY(Vec3 p, float halfLength) {
  return glm::length(p - Vec3(0, std::clamp(p.y, -halfLength, halfLength), 0));
}

std::vector<ShapeCase> Shapes() {
  return {
      {"Box",
       [] {
         // Sizes are full extents: 2 on x spans -1 to 1, and 2 x 1 x 0.5 encloses a volume of 1.
         return Mesh::Box({2, 1, 0.5f});
       },
       {{-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}},
       true,
       1.0f,
       true,
       nullptr},
      {"Cube",
       [] {
         return Mesh::Box({1, 1, 1});
       },
       {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
       true,
       1,
       true,
       nullptr},
      {"Sphere",
       [] { return Mesh::Sphere(1.5f, 16, 12); },
       {{-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}},
       true,
       4.0f / 3 * kPi * 1.5f * 1.5f * 1.5f,
       false,
       [](Vec3 p) { return glm::length(p) - 1.5f; }},
      // The smallest sphere: three segments, two rings, no vertex on the x = -r side.
      {"SphereMinimal",
       [] { return Mesh::Sphere(1, 3, 2); },
       {{-0.5f, -1, -std::sqrt(3.0f) / 2}, {1, 1, std::sqrt(3.0f) / 2}},
       true,
       4.0f / 3 * kPi,
       false,
       [](Vec3 p) { return glm::length(p) - 1; }},
      {"Cylinder",
       [] { return Mesh::Cylinder(0.5f, 2, 8); },
       {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
       true,
       InscribedPolygonArea(0.5f, 8) * 2,
       true,
       nullptr},
      {"Capsule",
       [] { return Mesh::Capsule(0.5f, 2, 12); },
       {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
       true,
       kPi * 0.25f * 1 + 4.0f / 3 * kPi * 0.125f,
       false,
       [](Vec3 p) { return DistanceToSegmentY(p, 0.5f) - 0.5f; }},
      // Shorter than its two ends: it becomes a sphere of the capsule's radius.
      {"CapsuleShort",
       [] { return Mesh::Capsule(0.5f, 0.4f, 8); },
       {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
       true,
       4.0f / 3 * kPi * 0.125f,
       false,
       [](Vec3 p) { return glm::length(p) - 0.5f; }},
      {"Cone",
       [] { return Mesh::Cone(1, 3, 6); },
       {{-1, -1.5f, -std::sqrt(3.0f) / 2}, {1, 1.5f, std::sqrt(3.0f) / 2}},
       true,
       InscribedPolygonArea(1, 6) * 3 / 3,
       true,
       nullptr},
      {"Plane",
       [] {
         return Mesh::Plane({4, 6});
       },
       {{-2, 0, -3}, {2, 0, 3}},
       false,
       0,
       true,
       nullptr},
  };
}

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {
 protected:
  void SetUp() override { mesh = GetParam().make(); }
  // Triangle t owns index entries 3t to 3t + 2, so triangle 2, corner 1 reads entry 7. Nothing is
  // range-checked here: t, corner and the stored index must all be valid.
  Vec3 P(std::size_t t, int corner) const { return mesh.positions[mesh.indices[3 * t + corner]]; }
  Vec3 N(std::size_t t, int corner) const { return mesh.normals[mesh.indices[3 * t + corner]]; }
  Mesh mesh;
};

TEST_P(MeshShapes, ArraysAgreeAndIndicesStayInRange) {
  // Has to be asked first, because every check below would pass on an empty mesh.
  ASSERT_FALSE(mesh.positions.empty());
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.positions.size());
  for (const Vec2& uv : mesh.uvs) {
    EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << uv.x << ", " << uv.y;
  }
}

// Flat shading: each triangle's three normals are unit length and equal to the normal its
// counter-clockwise winding gives, and no triangle is degenerate.
TEST_P(MeshShapes, TrianglesAreFlatAndWoundCounterClockwise) {
  for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
    const Vec3 cross = glm::cross(P(t, 1) - P(t, 0), P(t, 2) - P(t, 0));
    // The cross product is twice the triangle's area. A zero length must stop the test here, as
    // normalizing it would divide by zero.
    ASSERT_GT(glm::length(cross), 1e-6f) << "degenerate triangle " << t;
    const Vec3 faceNormal = glm::normalize(cross);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(glm::length(N(t, c)), 1, 1e-5f) << "triangle " << t;
      // 0.9999 allows a tilt of about 0.8 degrees; a triangle wound the other way gives about -1.
      EXPECT_GT(glm::dot(N(t, c), faceNormal), 0.9999f) << "triangle " << t << " corner " << c;
    }
  }
}

// The expected boxes are those of the vertices, not of the ideal shape. Three segments put
// vertices at 0, 120 and 240 degrees, so a sphere of radius 1 reaches x = 1 on one side and
// cos(120) = -0.5 on the other.
TEST_P(MeshShapes, BoundsMatchTheRequestedSize) {
  const Mesh::Aabb box = mesh.Bounds();
  const Mesh::Aabb& want = GetParam().bounds;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(box.min[axis], want.min[axis], 1e-5f) << "axis " << axis;
    EXPECT_NEAR(box.max[axis], want.max[axis], 1e-5f) << "axis " << axis;
  }
  // An empty std::function tests as false, which skips the rows that give nullptr; calling it
  // would throw.
  if (GetParam().surfaceError) {
    for (const Vec3& p : mesh.positions)
      EXPECT_NEAR(GetParam().surfaceError(p), 0, 1e-5f) << p.x << " " << p.y;
  }
}

// Solids: every shape but the plane.
class MeshSolids : public MeshShapes {};

TEST_P(MeshSolids, NormalsPointAwayFromTheCentre) {
  for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
    const Vec3 centroid = (P(t, 0) + P(t, 1) + P(t, 2)) / 3.0f;
    // With a unit normal this is the distance of the face's plane from the origin, positive when
    // the face looks outwards. One corner is enough because the flatness test ties all three
    // normals together.
    EXPECT_GT(glm::dot(centroid, N(t, 0)), 1e-4f) << "triangle " << t;
  }
}

// Every edge of a closed, consistently wound surface is walked once in each direction.
TEST_P(MeshSolids, SurfaceIsClosedWithConsistentWinding) {
  using Key = std::tuple<long, long, long>;
  // Faces with different normals cannot share a vertex, so edges are matched by position and not
  // by index. Rounding to steps of 1e-4 (0.5 becomes 5000) lets copies with small float
  // differences compare equal.
  const auto key = [](Vec3 p) {
    return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<Key, Key>, int> directed;
  for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
    // The modulo pairs corner 2 with corner 0, closing the triangle's loop.
    for (int c = 0; c < 3; ++c) ++directed[{key(P(t, c)), key(P(t, (c + 1) % 3))}];
  }
  for (const auto& [edge, count] : directed) {
    ASSERT_EQ(count, 1) << "an edge is walked twice the same way";
    ASSERT_EQ(directed.count({edge.second, edge.first}), 1u) << "an edge has no twin: the surface is open";
  }
}

// The divergence theorem gives the enclosed volume; it is positive only when the faces wind outwards.
TEST_P(MeshSolids, EnclosedVolumeMatchesTheShape) {
  double volume = 0;
  for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
    // Signed volume of the tetrahedron between the origin and the triangle; corners on the three
    // unit axes give 1/6. The sum is kept in double so that many small terms lose little.
    volume += glm::dot(P(t, 0), glm::cross(P(t, 1), P(t, 2))) / 6.0;
  }
  if (GetParam().volumeExact) {
    EXPECT_NEAR(volume, GetParam().volume, 1e-4 * GetParam().volume);
  } else {
    EXPECT_LT(volume, GetParam().volume);
    // Even the three-segment sphere keeps more than a fifth of the ideal volume.
    EXPECT_GT(volume, 0.2 * GetParam().volume);
  }
}

// The plane has to stay out: it has open edges, and its face passes through the origin, so the
// distance check would get 0.
std::vector<ShapeCase> Solids() {
  std::vector<ShapeCase> solids;
  // Shapes() returns a new vector on each call, so its rows can be moved from.
  for (ShapeCase& c : Shapes()) {
    if (c.solid) solids.push_back(std::move(c));
  }
  return solids;
}

// gtest builds test names from this, so row names must be unique and hold only letters, digits or
// underscores.
const auto kCaseName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapes, ::testing::ValuesIn(Shapes()), kCaseName);
INSTANTIATE_TEST_SUITE_P(Shapes, MeshSolids, ::testing::ValuesIn(Solids()), kCaseName);

TEST(MeshGenerators, PlaneFacesUp) {
  for (const Vec3& n : Mesh::Plane({4, 6}).normals) EXPECT_GT(glm::dot(n, Vec3(0, 1, 0)), 0.99999f);
}

TEST(MeshGenerators, FinerSpheresComeCloserToTheRoundVolume) {
  // The same tetrahedron sum as in the solids' volume test, for meshes that do not come from the
  // fixture.
  const auto volume = [](const Mesh& m) {
    double v = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      v += glm::dot(m.positions[m.indices[i]],
                    glm::cross(m.positions[m.indices[i + 1]], m.positions[m.indices[i + 2]])) /
           6.0;
    }
    return v;
  };
  const double coarse = volume(Mesh::Sphere(1, 8, 6));
  const double fine = volume(Mesh::Sphere(1, 64, 48));
  EXPECT_LT(coarse, fine);
  // Half a percent of 4.18879 leaves a margin of about 0.021.
  EXPECT_NEAR(fine, 4.0 / 3 * std::numbers::pi, 0.005 * 4.0 / 3 * std::numbers::pi);
}

TEST(MeshGenerators, EmptyMeshHasZeroBounds) {
  const Mesh::Aabb box = Mesh{}.Bounds();
  EXPECT_EQ(box.min, Vec3(0));
  EXPECT_EQ(box.max, Vec3(0));
}

struct BadShape {
  std::string name;
  std::function<Mesh()> make;
  std::string message;
};

// NaN has its own row because every ordered comparison with it is false: a check written as "size
// <= 0" would let it through.
TEST(MeshGenerators, BadParametersAreRefusedNamingShapeAndParameter) {
  const float nan = std::nanf("");
  const BadShape rows[] = {
      {"box zero depth",
       [] {
         return Mesh::Box({1, 1, 0});
       },
       "Box: size.z must be a positive finite number"},
      {"box negative",
       [] {
         return Mesh::Box({-1, 1, 1});
       },
       "Box: size.x must be a positive finite number"},
      {"box nan",
       [=] {
         return Mesh::Box({1, nan, 1});
       },
       "Box: size.y must be a positive finite number"},
      {"sphere segments", [] { return Mesh::Sphere(1, 2, 4); }, "Sphere: segments must be at least 3, got 2"},
      {"sphere rings", [] { return Mesh::Sphere(1, 8, 1); }, "Sphere: rings must be at least 2, got 1"},
      {"sphere radius", [] { return Mesh::Sphere(0, 8, 4); },
       "Sphere: radius must be a positive finite number"},
      {"cylinder height", [] { return Mesh::Cylinder(1, -2, 8); }, "Cylinder: height must be a positive"},
      {"cylinder inf", [] { return Mesh::Cylinder(INFINITY, 1, 8); }, "Cylinder: radius must be a positive"},
      {"capsule segments", [] { return Mesh::Capsule(1, 3, 0); },
       "Capsule: segments must be at least 3, got 0"},
      {"plane",
       [] {
         return Mesh::Plane({3, 0});
       },
       "Plane: size.y must be a positive finite number"},
      {"cone", [] { return Mesh::Cone(1, 1, 2); }, "Cone: segments must be at least 3, got 2"},
  };
  for (const BadShape& row : rows) {
    try {
      // Only std::invalid_argument is caught, so an exception of another type also fails the test.
      row.make();
      ADD_FAILURE() << row.name << ": no error";
    } catch (const std::invalid_argument& e) {
      // A search, not an equality, so a row may give just the part of the message that matters.
      EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << row.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
