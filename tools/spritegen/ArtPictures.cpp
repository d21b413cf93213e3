#include <cmath>

#include "tools/spritegen/Pictures.hpp"
#include "tools/spritegen/Style.hpp"

namespace spritegen {
namespace {

// A heater shield from `top` (y of its flat top) to its point at `tip`, `halfWidth` either side of x = `mid`.
Shape Shield(float mid, float top, float tip, float halfWidth) {
  std::vector<Vec2> right;
  const float shoulder = top + (tip - top) * 0.45f;
  // Points run down the right side, then back up the left, which leaves the flat top as the edge
  // between the last point and the first.
  right.push_back({mid + halfWidth, top});
  // The lower sides curve in to the point along a quadratic Bezier.
  for (int i = 0; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16;
    // The curve leaves the shoulder straight down because its control point lies directly below
    // it. For top 44 and tip 466 the shoulder is at 233.9 and the control point at about 408.
    const Vec2 a(mid + halfWidth, shoulder), b(mid + halfWidth, tip - (tip - shoulder) * 0.25f), e(mid, tip);
    right.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * e);
  }
  std::vector<Vec2> points = right;
  // Mirrors the right side about x = mid. Starting one past rbegin skips the tip, which lies on
  // the axis and would otherwise appear twice.
  for (auto it = right.rbegin() + 1; it != right.rend(); ++it) points.push_back({2 * mid - it->x, it->y});
  return Polygon(std::move(points));
}

// A castle gate between two towers, standing on `base` and centred on x = `mid`; `unit` scales it.
void Gatehouse(Canvas& c, float mid, float base, float unit, Color stone, Color roof, Color door) {
  const float u = unit;
  const auto tower = [&](float x) {
    const float x0 = x - 34 * u, x1 = x + 34 * u, top = base - 186 * u;
    Toy(c, Rect({x0, top}, {x1, base}), stone, 4 * u);
    c.Fill(Rect({x1 - 20 * u, top}, {x1, base}), Tone(stone, -0.15f), 1, 0.6f);
    c.Fill(RoundRect({x - 7 * u, top + 40 * u}, {x + 7 * u, top + 76 * u}, 7 * u), door);
    const Shape cone = Polygon({{x0 - 12 * u, top + 2 * u}, {x, top - 92 * u}, {x1 + 12 * u, top + 2 * u}});
    c.Fill(cone.Grown(4 * u), Ink());
    // The cone is split at x into a lit and a darker half. It reaches 46u to either side, so the
    // right-hand box of 100u is wide enough at any scale.
    c.Fill(cone & Rect({0, 0}, {x, base}), roof);
    c.Fill(cone & Rect({x, 0}, {x + 100 * u, base}), Tone(roof, -0.2f));
    Flag(c, {x, top - 92 * u - 40 * u}, 22 * u, Hex(0xFFD23F));
  };
  // The wall goes first so that the towers, whose inner sides reach to 92u from the middle, cover
  // its ends at 120u.
  Toy(c,
      Rect({mid - 120 * u, base - 150 * u}, {mid + 120 * u, base}) |
          Merlons(mid - 120 * u, mid + 120 * u, base - 150 * u, 16 * u),
      stone, 4 * u);
  tower(mid - 126 * u);
  tower(mid + 126 * u);
  const Shape opening = ArchOpening(mid - 52 * u, mid + 52 * u, base, 120 * u);
  c.Fill(opening.Grown(8 * u), Tone(stone, -0.25f));
  c.Fill(opening, Hex(0x2A1E1A));
  Shape bars = Rect({mid - 60 * u, base - 64 * u}, {mid + 60 * u, base - 56 * u});
  // At u = 1 and mid = 256 the bars start at 212, 230, 248, 266, 284 and 302. They are made taller
  // than the opening and trimmed to its arch by the intersection below.
  for (float x = mid - 44 * u; x < mid + 48 * u; x += 18 * u)
    bars = bars | Rect({x, base - 130 * u}, {x + 7 * u, base});
  c.Fill(bars & opening, door);
}

// The logo is drawn for a square of this many units.
constexpr float kLogoSize = 512;

void Logo(Canvas& c) {
  const Shape shield = Shield(256, 44, 466, 184);
  c.Fill(shield.Grown(22).Moved({0, 8}), Color{0, 0, 0, 0.25f}, 12);
  c.Fill(shield.Grown(22), Ink());
  c.Fill(shield.Grown(17), Linear({0, 30}, {0, 500}, Hex(0xFFE27A), Hex(0xE0901A)));
  c.Fill(shield.Grown(4), Hex(0xB8700E));

  Canvas scene = c.Layer();
  scene.Fill(Rect({0, 0}, {512, 512}), Linear({0, 40}, {0, 330}, Hex(0x3E9BE8), Hex(0xC8ECFF)));
  scene.Fill(Circle({256, 170}, 120),
             Radial({256, 170}, 120, Color{1, 0.97f, 0.75f, 0.9f}, Color{1, 1, 0.8f, 0}));
  scene.Fill(Ridge(512, 340, 60, 1.2f, 0.6f, 32), Hex(0x8ACF6E));
  Gatehouse(scene, 256, 372, 1.0f, Hex(0xD9D0C3), Hex(0xE84545), Hex(0x8A5A32));
  scene.Fill(Ridge(512, 392, 20, 1.5f, 2.5f, 48), Hex(0x5DBB4A));
  scene.Fill(Polygon({{218, 372}, {294, 372}, {350, 512}, {162, 512}}), Hex(0xEBCB8B));
  scene.Clip(shield);
  c.Composite(scene);

  // Gloss across the upper half of the field, and studs round the rim.
  c.Fill(shield & Ellipse({196, 60}, {260, 150}), Color{1, 1, 1, 0.16f}, 40);
  for (int i = 0; i < 5; ++i) {
    const float x = 108 + 74.0f * static_cast<float>(i);
    c.Fill(Circle({x, 33}, 5.5f), Hex(0xFFF3C0));
  }
}

void SplashBackground(Canvas& c) {
  constexpr float kW = 1024, kH = 576;
  const Color top = Hex(0x2C63C9), middle = Hex(0x79BDF2), horizon = Hex(0xFFE1B3);
  c.Fill(Rect({0, 0}, {kW, kH}), [=](Vec2 p) {
    // The first blend ends at y = 252 and the second at y = 420; y = 336 gives t = 0.8, halfway
    // between middle and horizon. The min holds the horizon colour below 420, where the weight
    // would pass 1.
    const float t = p.y / 420;
    return t < 0.6f ? Mix(top, middle, t / 0.6f) : Mix(middle, horizon, std::min((t - 0.6f) / 0.4f, 1.0f));
  });
  c.Fill(Circle({700, 330}, 280),
         Radial({700, 330}, 280, Color{1, 0.95f, 0.8f, 0.8f}, Color{1, 0.95f, 0.8f, 0}));
  c.Fill(Circle({700, 330}, 44), Hex(0xFFF6DE));
  for (auto [x, y, s] : {std::tuple{150.0f, 120.0f, 46.0f}, std::tuple{880.0f, 96.0f, 38.0f},
                         std::tuple{330.0f, 56.0f, 26.0f}}) {
    // The puffs are joined into one shape before filling, since separate translucent fills would
    // show brighter patches where they overlap.
    const Shape puff = Circle({x - s, y + s * 0.2f}, s * 0.7f) | Circle({x, y}, s) |
                       Circle({x + s, y + s * 0.25f}, s * 0.65f) |
                       RoundRect({x - s * 1.6f, y + s * 0.1f}, {x + s * 1.6f, y + s * 0.85f}, s * 0.35f);
    c.Fill(puff, Color{1, 1, 1, 0.85f}, 3);
  }
  c.Fill(Ridge(kW, 430, 110, 1.4f, 0.8f, 64), Hex(0xA9C3EA));
  c.Fill(Ridge(kW, 462, 70, 2.1f, 2.4f, 48), Hex(0x8DB0DD));

  // The castle stands on its hill as one hazy silhouette against the dawn.
  const Color haze = Hex(0x5A67A8), window = Hex(0xFFD27A);
  const float base = 468, mid = 420;
  c.Fill(Polygon({{mid - 260, 520}, {mid - 150, base - 6}, {mid + 150, base - 6}, {mid + 260, 520}}),
         Hex(0x86C47A));
  Shape castle =
      Rect({mid - 130, base - 96}, {mid + 130, base}) | Merlons(mid - 130, mid + 130, base - 96, 12);
  // Each tower is its offset from mid, width and height. The middle one has its wall top at y =
  // 268 and its roof tip at 179.6; the roof starts one pixel inside the wall so no seam shows.
  for (auto [dx, w, h] : {std::tuple{-108.0f, 44.0f, 160.0f}, std::tuple{108.0f, 44.0f, 160.0f},
                          std::tuple{0.0f, 68.0f, 200.0f}, std::tuple{-52.0f, 32.0f, 128.0f},
                          std::tuple{52.0f, 32.0f, 128.0f}}) {
    const float x = mid + dx;
    castle =
        castle | Rect({x - w / 2, base - h}, {x + w / 2, base}) |
        Polygon({{x - w / 2 - 7, base - h + 1}, {x, base - h - w * 1.3f}, {x + w / 2 + 7, base - h + 1}});
    Flag(c, {x, base - h - w * 1.3f - 28}, 18, haze);
  }
  c.Fill(castle, haze);
  // Window heights are measured from base - 160 for each tower, whatever its own height, so the
  // middle window at dy = 40 lies 80 pixels below its wall top.
  for (auto [dx, dy] : {std::pair{-108.0f, 36.0f}, std::pair{108.0f, 36.0f}, std::pair{0.0f, 40.0f},
                        std::pair{-52.0f, 60.0f}, std::pair{52.0f, 60.0f}})
    c.Fill(RoundRect({mid + dx - 4, base - 160 + dy - 8}, {mid + dx + 4, base - 160 + dy + 8}, 4), window);
  c.Fill(ArchOpening(mid - 20, mid + 20, base, 56), Tone(haze, -0.3f));

  c.Fill(Ridge(kW, 508, 40, 1.6f, 1.2f, 64), Hex(0x6CC257));
  for (float x : {70.0f, 112.0f, 790.0f, 850.0f, 930.0f}) {
    // Varies the tree heights without random numbers: x = 70 gives 70 pixels and x = 112 gives 82.
    const float h = 60 + std::fmod(x, 30.0f);
    c.Fill(Polygon({{x, 520 - h}, {x + h * 0.3f, 522}, {x - h * 0.3f, 522}}), Hex(0x3E9A52));
  }
  c.Fill(Ridge(kW, 566, 50, 1.1f, 4.2f, 80), Hex(0x4FAE45));
}

// The logo fills the icon; around it the icon stays clear.
void LogoIcon(Canvas& c) {
  Canvas logo(c.Width(), c.Height(), static_cast<float>(c.Width()) / kLogoSize);
  Logo(logo);
  c.Composite(logo);
}

// An icon the home screen cuts to its own shape (a circle, a squircle, rounded corners): the
// evening sky to every edge, and the logo inside the middle circle of 40 % of its width in radius,
// which every such cut keeps.
void FullBleedIcon(Canvas& c) {
  const float scale = static_cast<float>(c.Width()) / kLogoSize;
  Canvas sky(c.Width(), c.Height(), scale);
  sky.Fill(Rect({0, 0}, {kLogoSize, kLogoSize}),
           Linear({0, 0}, {0, kLogoSize}, Hex(0x2C63C9), Hex(0x1B2447)));
  c.Composite(sky);
  // The logo's shield, rim and shadow reach about 320 units from the middle of its field.
  constexpr float kShrink = 0.62f;
  const Vec2 middle(256, 266);
  Canvas logo(c.Width(), c.Height(), scale * kShrink, (Vec2(kLogoSize / 2) - middle * kShrink) * scale);
  Logo(logo);
  c.Composite(logo);
}

}  // namespace

std::vector<Picture> AppIcons() {
  return {
      {"icon-192", 192, 192, Frame::Clear, false, LogoIcon},
      {"icon-512", 512, 512, Frame::Clear, false, LogoIcon},
      {"icon-maskable-512", 512, 512, Frame::Opaque, false, FullBleedIcon},
      {"apple-touch-icon", 180, 180, Frame::Opaque, false, FullBleedIcon},
  };
}

// The sizes here must match the coordinates written into the drawing functions, which do not scale
// with the canvas.
std::vector<Picture> ArtPictures() {
  return {
      {"logo", 512, 512, Frame::Clear, false, Logo},
      {"splash_bg", 1024, 576, Frame::Opaque, false, SplashBackground},
  };
}

}  // namespace spritegen
