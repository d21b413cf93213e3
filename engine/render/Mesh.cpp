#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
namespace {

void RequirePositive(std::string_view shape, std::string_view param, float value) {
  if (!(std::isfinite(value) && value > 0)) {
    throw std::invalid_argument(std::string(shape) + ": " + std::string(param) +
                                " must be a positive finite number, got " + std::to_string(value));
  }
}

void RequireAtLeast(std::string_view shape, std::string_view param, int value, int min) {
  if (value < min) {
    throw std::invalid_argument(std::string(shape) + ": " + std::string(param) + " must be at least " +
                                std::to_string(min) + ", got " + std::to_string(value));
  }
}

// Appends faces with their own vertices, so that shading stays flat across each face.
class FlatBuilder {
 public:
  explicit FlatBuilder(Mesh& mesh) : mesh_(mesh) {}

  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    Push(a, n, ua);
    Push(b, n, ub);
    Push(c, n, uc);
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2});
  }

  // The four corners go counter-clockwise seen from the front and lie in one plane.
  void Quad(const Vec3 (&q)[4], const Vec2 (&uv)[4]) {
    // The diagonals give the plane's normal without favouring either triangle's rounding.
    const Vec3 n = glm::normalize(glm::cross(q[2] - q[0], q[3] - q[1]));
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int i = 0; i < 4; ++i) Push(q[i], n, uv[i]);
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }

 private:
  void Push(Vec3 p, Vec3 n, Vec2 uv) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uvs.push_back(uv);
  }

  Mesh& mesh_;
};

// One point of a profile swept around the y axis: distance from the axis and height.
struct ProfilePoint {
  float radius;
  float y;
};

// Sweeps a profile listed from top to bottom around +y. A point on the axis closes the surface there
// with triangles; a step that keeps the radius and height adds nothing.
Mesh Revolve(const std::vector<ProfilePoint>& profile, int segments) {
  Mesh mesh;
  FlatBuilder build(mesh);
  const auto last = static_cast<float>(profile.size() - 1);
  const auto at = [&](std::size_t k, int j) {
    const float phi = 2 * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
    const float r = profile[k].radius;
    // The last column shares the first one's position exactly, so the seam stays closed.
    if (j == segments) return Vec3(r, profile[k].y, 0);
    return Vec3(r * std::cos(phi), profile[k].y, r * std::sin(phi));
  };
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const ProfilePoint top = profile[k];
    const ProfilePoint bottom = profile[k + 1];
    if (top.radius == bottom.radius && top.y == bottom.y) continue;
    const float v0 = 1 - static_cast<float>(k) / last;
    const float v1 = 1 - static_cast<float>(k + 1) / last;
    for (int j = 0; j < segments; ++j) {
      const float u0 = static_cast<float>(j) / static_cast<float>(segments);
      const float u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
      const Vec3 a = at(k, j), b = at(k + 1, j), c = at(k + 1, j + 1), d = at(k, j + 1);
      if (top.radius == 0) {
        build.Triangle(a, c, b, {(u0 + u1) / 2, v0}, {u1, v1}, {u0, v1});
      } else if (bottom.radius == 0) {
        build.Triangle(a, d, c, {u0, v0}, {u1, v0}, {(u0 + u1) / 2, v1});
      } else {
        build.Quad({a, d, c, b}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
      }
    }
  }
  return mesh;
}

// Ring i of a capsule's half-sphere (half 0 the top, 1 the bottom) whose equator sits at `centre`.
// Poles and the equator are set exactly so that bounds and cap closure carry no rounding.
ProfilePoint CapsulePoint(float radius, float centre, int half, int i, int ringsPerHalf) {
  const float theta =
      std::numbers::pi_v<float> / 2 * (static_cast<float>(half) + static_cast<float>(i) / ringsPerHalf);
  const bool pole = (half == 0 && i == 0) || (half == 1 && i == ringsPerHalf);
  const bool equator = (half == 0 && i == ringsPerHalf) || (half == 1 && i == 0);
  const float r = pole ? 0 : equator ? radius : radius * std::sin(theta);
  const float y = pole ? (half == 0 ? radius : -radius) : equator ? 0 : radius * std::cos(theta);
  return {r, centre + y};
}

// A capsule's outline from the top pole down to the bottom pole: two half-spheres whose equators sit at
// +offset and -offset; the straight side between them comes from joining the equators.
std::vector<ProfilePoint> CapsuleProfile(float radius, float offset, int ringsPerHalf) {
  std::vector<ProfilePoint> profile;
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i <= ringsPerHalf; ++i)
      profile.push_back(CapsulePoint(radius, half == 0 ? offset : -offset, half, i, ringsPerHalf));
  return profile;
}

}  // namespace

Mesh::Aabb Mesh::Bounds() const {
  if (positions.empty()) return {};
  Aabb box{positions.front(), positions.front()};
  for (const Vec3& p : positions) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

Mesh Mesh::Box(Vec3 size) {
  RequirePositive("Box", "size.x", size.x);
  RequirePositive("Box", "size.y", size.y);
  RequirePositive("Box", "size.z", size.z);
  // Each face: outward normal n, and in-plane axes u, v with u x v = n.
  struct Face {
    Vec3 n, u, v;
  };
  static constexpr Face faces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  const Vec3 half = size * 0.5f;
  Mesh mesh;
  FlatBuilder build(mesh);
  for (const Face& f : faces) {
    build.Quad({(f.n - f.u - f.v) * half, (f.n + f.u - f.v) * half, (f.n + f.u + f.v) * half,
                (f.n - f.u + f.v) * half},
               {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  }
  return mesh;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
  RequirePositive("Sphere", "radius", radius);
  RequireAtLeast("Sphere", "segments", segments, 3);
  RequireAtLeast("Sphere", "rings", rings, 2);
  std::vector<ProfilePoint> profile;
  const float pi = std::numbers::pi_v<float>;
  for (int k = 0; k <= rings; ++k) {
    const float theta = pi * static_cast<float>(k) / static_cast<float>(rings);
    if (k == 0 || k == rings) {
      profile.push_back({0, k == 0 ? radius : -radius});
    } else if (2 * k == rings) {
      profile.push_back({radius, 0});
    } else {
      profile.push_back({radius * std::sin(theta), radius * std::cos(theta)});
    }
  }
  return Revolve(profile, segments);
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
  RequirePositive("Cylinder", "radius", radius);
  RequirePositive("Cylinder", "height", height);
  RequireAtLeast("Cylinder", "segments", segments, 3);
  const float h = height / 2;
  return Revolve({{0, h}, {radius, h}, {radius, -h}, {0, -h}}, segments);
}

Mesh Mesh::Capsule(float radius, float height, int segments) {
  RequirePositive("Capsule", "radius", radius);
  RequirePositive("Capsule", "height", height);
  RequireAtLeast("Capsule", "segments", segments, 3);
  return Revolve(CapsuleProfile(radius, std::max(0.0f, height / 2 - radius), std::max(2, segments / 4)),
                 segments);
}

Mesh Mesh::Plane(Vec2 size) {
  RequirePositive("Plane", "size.x", size.x);
  RequirePositive("Plane", "size.y", size.y);
  const float x = size.x / 2, z = size.y / 2;
  Mesh mesh;
  FlatBuilder(mesh).Quad({{-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  return mesh;
}

Mesh Mesh::Cone(float radius, float height, int segments) {
  RequirePositive("Cone", "radius", radius);
  RequirePositive("Cone", "height", height);
  RequireAtLeast("Cone", "segments", segments, 3);
  const float h = height / 2;
  return Revolve({{0, h}, {radius, -h}, {0, -h}}, segments);
}

}  // namespace engine
