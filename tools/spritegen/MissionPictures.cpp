/*
 * Paints twelve square landscape icons, one for each mission place, from a small kit of sky,
 * light, tree, tower and lane helpers. A scene function starts with the sky, which fills the tile,
 * and works forward through distant ridges and buildings to the ground and what stands on it.
 * MissionPictures wraps each scene through Mission, which adds the name prefix and rounds the
 * corners once the scene is done. Since later fills hide earlier ones, many scenes rely on the
 * ground or the lane to cover the feet of what stands behind. Random details use fixed seeds.
 */
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "tools/sfxgen/Rng.hpp"
#include "tools/spritegen/Pictures.hpp"
#include "tools/spritegen/Style.hpp"

namespace spritegen {
namespace {

// Side of the square tile in pixels. The scenes also use literal coordinates made for 256, so
// changing this value alone would not rescale them.
constexpr float kSize = 256;
// The sky gradient ends at this height. The scenes place their ground with numbers of their own,
// so changing it moves the gradient alone.
constexpr float kHorizon = 160;

// Covers the whole tile, so it has to be the first call of a scene.
void Sky(Canvas& c, Color top, Color bottom) {
  c.Fill(Rect({0, 0}, {kSize, kSize}), Linear({0, 0}, {0, kHorizon}, top, bottom));
}

// The halo goes under the disc and fades to nothing at 2.4 times the radius, so its rim leaves no
// visible edge. A radius of 20 gives a halo of 48.
void Sun(Canvas& c, Vec2 at, float radius, Color colour) {
  c.Fill(Circle(at, radius * 2.4f),
         Radial(at, radius * 2.4f, WithAlpha(colour, 0.45f), WithAlpha(colour, 0)));
  c.Fill(Circle(at, radius), colour);
}

// A crescent: the lit disc minus a disc shifted towards the upper right.
void Moon(Canvas& c, Vec2 at, float radius, Color colour) {
  c.Fill(Circle(at, radius * 2.2f), Radial(at, radius * 2.2f, WithAlpha(colour, 0.3f), WithAlpha(colour, 0)));
  // For a radius of 20 the bite is a disc of 17 shifted 9 right and 6 up, leaving a crescent about
  // 14 pixels thick at its widest. Because the bite is cut from the shape and not painted over,
  // the halo and sky show through it.
  c.Fill(Circle(at, radius) - Circle(at + Vec2(radius * 0.45f, -radius * 0.3f), radius * 0.85f), colour);
}

void FullMoon(Canvas& c, Vec2 at, float radius, Color colour) {
  c.Fill(Circle(at, radius * 2.4f),
         Radial(at, radius * 2.4f, WithAlpha(colour, 0.35f), WithAlpha(colour, 0)));
  c.Fill(Circle(at, radius), colour);
  // Both craters end within 0.58 of the radius from the centre, so they stay clear of the moon's
  // edge at any size.
  c.Fill(Circle(at + Vec2(-radius * 0.3f, radius * 0.2f), radius * 0.22f), Tone(colour, -0.12f));
  c.Fill(Circle(at + Vec2(radius * 0.35f, -radius * 0.25f), radius * 0.15f), Tone(colour, -0.12f));
}

// Points of light above `below`, a few of them larger four-pointed sparkles.
void Stars(Canvas& c, int count, float below, std::uint32_t seed) {
  // Every position, size and brightness comes from this one seeded sequence. Adding or removing a
  // draw inside the loop would therefore shift the stars after it.
  sfxgen::Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const Vec2 at(rng.Unit() * kSize, rng.Unit() * below);
    const float bright = 0.5f + 0.5f * rng.Unit();
    // Picks stars 0, 9, 18 and so on, so a count of 40 gives five sparkles.
    if (i % 9 == 0)
      c.Fill(Star(at, 5, 1.2f, 4, 0), Color{1, 1, 0.9f, bright});
    else
      c.Fill(Circle(at, 0.8f + rng.Unit()), Color{1, 1, 1, bright});
  }
}

void Cloud(Canvas& c, Vec2 at, float size, Color colour) {
  // The puffs reach 1.35 times `size` to each side of the centre, so a cloud of size 13 is about
  // 35 pixels wide.
  const Shape puff =
      Circle(at + Vec2(-size * 0.8f, size * 0.15f), size * 0.55f) | Circle(at, size * 0.8f) |
      Circle(at + Vec2(size * 0.85f, size * 0.2f), size * 0.5f) |
      RoundRect(at + Vec2(-size * 1.3f, size * 0.1f), at + Vec2(size * 1.3f, size * 0.7f), size * 0.3f);
  // The darker copy lies slightly lower and is painted first, so it shows just along the
  // underside.
  c.Fill(puff.Moved({0, size * 0.15f}), Tone(colour, -0.15f));
  c.Fill(puff, colour);
}

// The lane the enemies walk, narrowing towards `far` (its centre where it meets the scenery).
void Lane(Canvas& c, Vec2 far, float farHalf, float nearHalf, Color sand) {
  // The near end is always centred on x = 128, wherever `far` lies. It runs 2 pixels past the
  // bottom of the tile so that its smoothed edge falls outside the picture.
  const Shape lane = Polygon({{far.x - farHalf, far.y},
                              {far.x + farHalf, far.y},
                              {128 + nearHalf, kSize + 2},
                              {128 - nearHalf, kSize + 2}});
  c.Fill(lane, Linear({0, far.y}, {0, kSize}, Tone(sand, -0.1f), Tone(sand, 0.08f)));
  c.Fill(Capsule({far.x - farHalf, far.y}, {128 - nearHalf, kSize + 2}, 1.5f), Tone(sand, -0.25f));
  c.Fill(Capsule({far.x + farHalf, far.y}, {128 + nearHalf, kSize + 2}, 1.5f), Tone(sand, -0.25f));
}

// A round-crowned tree (the meadows' and groves' kind): a trunk under three overlapping puffs.
void RoundTree(Canvas& c, Vec2 base, float height, Color leaves) {
  // `base` is the foot of the trunk. The trunk rises to 0.45 of the height while the puffs come
  // down to 0.32, so its top is hidden in the leaves.
  c.Fill(Rect(base + Vec2(-height * 0.06f, -height * 0.45f), base + Vec2(height * 0.06f, 0)), Hex(0x6B4A2F));
  const Vec2 crown = base + Vec2(0, -height * 0.62f);
  // With the crown centred at 0.62 of the height, this radius puts the top of the tree at 0.92: a
  // height of 100 draws 92 pixels tall.
  const float r = height * 0.3f;
  const Shape puffs = Circle(crown + Vec2(-r * 0.6f, r * 0.25f), r * 0.75f) | Circle(crown, r) |
                      Circle(crown + Vec2(r * 0.65f, r * 0.3f), r * 0.7f);
  c.Fill(puffs.Moved({r * 0.15f, r * 0.2f}), Tone(leaves, -0.22f));
  c.Fill(puffs, leaves);
  c.Fill(Circle(crown + Vec2(-r * 0.3f, -r * 0.35f), r * 0.3f), Tone(leaves, 0.18f));
}

void Pine(Canvas& c, Vec2 base, float height, Color green, Color snow = {0, 0, 0, 0}) {
  const float w = height * 0.42f;
  c.Fill(Rect(base + Vec2(-height * 0.05f, -height * 0.22f), base + Vec2(height * 0.05f, 0)), Hex(0x6B4A2F));
  for (int tier = 0; tier < 3; ++tier) {
    // The tiers start at 0.15, 0.41 and 0.67 of the height and each is 0.42 tall, so each overlaps
    // the one below. The tip ends at 1.09, a little above the nominal height.
    const float bottom = base.y - height * (0.15f + 0.26f * static_cast<float>(tier));
    const float half = w * (1 - 0.24f * static_cast<float>(tier));
    const Vec2 top(base.x, bottom - height * 0.42f);
    // Each tier is two triangles meeting on the axis, the right one darker for shade.
    c.Fill(Polygon({top, {base.x + half, bottom}, {base.x, bottom}}), Tone(green, -0.2f));
    c.Fill(Polygon({top, {base.x, bottom}, {base.x - half, bottom}}), green);
    // The default snow has alpha 0 and leaves the tree bare. The cap is slightly wider than the
    // tier at its depth, so snow overhangs the branches: for a height of 62 the lowest cap reaches
    // 11.7 to each side against the tier's 10.5.
    if (snow.a > 0)
      c.Fill(
          Polygon({top, top + Vec2(half * 0.45f, height * 0.17f), top + Vec2(-half * 0.45f, height * 0.17f)}),
          snow);
  }
}

// A square tower from x0 to x1 standing on `base`, `height` tall, with a cone roof and a flag when
// `roof` is visible, merlons otherwise.
void Tower(Canvas& c, float x0, float x1, float base, float height, Color stone, Color roof, Color window) {
  // Details scale with the width. A tower from 30 to 72 on base 164 with height 80 has its top at
  // 84 and its roof tip at 37.8, so callers must leave room above `height` for the roof and flag.
  const float top = base - height, w = x1 - x0, mid = (x0 + x1) / 2;
  const Shape body = Rect({x0, top}, {x1, base});
  Toy(c, roof.a > 0 ? body : body | Merlons(x0, x1, top, w / 5), stone, 0);
  c.Fill(Rect({x1 - w * 0.3f, top}, {x1, base}), Tone(stone, -0.15f), 1, 0.6f);
  c.Fill(
      RoundRect({mid - w * 0.09f, top + height * 0.22f}, {mid + w * 0.09f, top + height * 0.42f}, w * 0.09f),
      window);
  if (roof.a > 0) {
    // The roof starts one pixel below the wall top so that no line of sky shows between them.
    c.Fill(Polygon({{x0 - w * 0.15f, top + 1}, {mid, top - w * 1.1f}, {mid, top + 1}}), roof);
    c.Fill(Polygon({{mid, top - w * 1.1f}, {x1 + w * 0.15f, top + 1}, {mid, top + 1}}), Tone(roof, -0.2f));
    Flag(c, {mid, top - w * 1.1f - w * 0.7f}, w * 0.35f, Hex(0xFFD23F));
  }
}

void Portcullis(Canvas& c, float x0, float x1, float base, float height, Color wood) {
  const Shape door = ArchOpening(x0, x1, base, height);
  c.Fill(door, Hex(0x2A1E1A));
  Shape bars = Rect({x0, base - height * 0.55f}, {x1, base - height * 0.55f + 3});
  // Bar width and spacing are fixed in pixels, so a narrower gate gets fewer bars: 104 to 152
  // holds six, 114 to 142 holds three. They run the full height and the intersection below trims
  // them to the arch.
  for (float x = x0 + 5; x < x1 - 2; x += 8) bars = bars | Rect({x, base - height}, {x + 3, base});
  c.Fill(bars & door, wood);
}

// Its size is fixed whatever the scene. The river and fortress scenes use it with warm colours as
// small lights.
void Firefly(Canvas& c, Vec2 at, Color colour) {
  c.Fill(Circle(at, 7), Radial(at, 7, WithAlpha(colour, 0.6f), WithAlpha(colour, 0)));
  c.Fill(Circle(at, 1.6f), Tone(colour, 0.5f));
}

void GateScene(Canvas& c) {
  Sky(c, Hex(0x4FA9EE), Hex(0xBFE7FF));
  Sun(c, {128, 52}, 17, Hex(0xFFE066));
  Cloud(c, {86, 28}, 13, Hex(0xFFFFFF));
  Cloud(c, {180, 40}, 11, Hex(0xF4FAFF));
  c.Fill(Ridge(kSize, 150, 36, 1.3f, 0.5f), Hex(0x8ACF6E));
  const Color stone = Hex(0xCFC6BA);
  Toy(c, Rect({56, 108}, {200, 164}) | Merlons(56, 200, 108, 8), stone, 0);
  // The towers come after the wall and cover 16 pixels of it at each end, which hides the joins.
  Tower(c, 30, 72, 164, 80, stone, Hex(0xE84545), Hex(0x3A2E40));
  Tower(c, 184, 226, 164, 80, stone, Hex(0xE84545), Hex(0x3A2E40));
  Portcullis(c, 104, 152, 164, 52, Hex(0x8A5A32));
  c.Fill(Ridge(kSize, 176, 10, 2, 2.0f, 32), Hex(0x5DBB4A));
  // Starts at the foot of the gate and is 44 wide against the gate's 48. It follows the foreground
  // ridge, which would otherwise grow over it.
  Lane(c, {128, 164}, 22, 72, Hex(0xEBCB8B));
}

// Dawn fields: a low sun over golden trees and a watchtower.
void DawnFieldsScene(Canvas& c) {
  Sky(c, Hex(0x5FA8E8), Hex(0xFFD9A0));
  Sun(c, {48, 118}, 18, Hex(0xFFE27A));
  Cloud(c, {186, 50}, 14, Hex(0xFFF1E0));
  c.Fill(Ridge(kSize, 160, 30, 0.8f, 2.2f), Hex(0xA9CF6A));
  c.Fill(Polygon({{40, 200}, {96, 146}, {160, 146}, {222, 200}}), Hex(0x8CC757));
  // The shaded side is painted over the whole hill instead of beside it, so no gap can show along
  // the border between the two greens.
  c.Fill(Polygon({{128, 146}, {160, 146}, {222, 200}, {150, 200}}), Hex(0x7AB548));
  // Stands 4 pixels below the hill's crest at 146, so its foot is sunk into the slope. It is
  // centred on x = 128, where the lane starts.
  Tower(c, 110, 146, 150, 80, Hex(0xE4D9C8), Hex(0x4A7BD8), Hex(0x2F2A44));
  c.Fill(Ridge(kSize, 196, 12, 1.5f, 0.3f, 32), Hex(0x7DBE4A));
  RoundTree(c, {34, 206}, 70, Hex(0xF2B632));
  RoundTree(c, {222, 208}, 76, Hex(0xF2B632));
  Lane(c, {128, 150}, 8, 62, Hex(0xF2C98A));
}

// The river at night: a stone bridge over moonlit water.
void RiverNightScene(Canvas& c) {
  Sky(c, Hex(0x0E1838), Hex(0x2E4A7E));
  Stars(c, 40, 110, 4);
  Moon(c, {196, 40}, 15, Hex(0xF4F1DC));
  c.Fill(Ridge(kSize, 140, 40, 1.1f, 4.0f), Hex(0x22404E));
  c.Fill(Rect({0, 136}, {kSize, 196}), Linear({0, 136}, {0, 196}, Hex(0x1C3A6A), Hex(0x2F6196)));
  for (float y : {146.0f, 160.0f, 176.0f})
    for (float x = std::fmod(y * 3, 40.0f) - 20; x < kSize; x += 44)
      c.Fill(Capsule({x, y}, {x + 16, y}, 1.5f), Color{0.85f, 0.9f, 1, 0.45f});
  const Color stone = Hex(0x6F7690);
  // Runs 4 pixels past both sides of the tile, so the bridge's ends stay out of sight.
  Shape bridge = Rect({-4, 118}, {kSize + 4, 150});
  // The arches start at 151, one pixel below the bridge's underside, so the cut leaves no thin
  // line there. At 60 wide and 86 apart they leave piers of 26.
  for (float x : {42.0f, 128.0f, 214.0f}) bridge = bridge - ArchOpening(x - 30, x + 30, 151, 26);
  // A darker copy 3 pixels lower gives the stone its thickness, showing below the underside and
  // under the arches.
  c.Fill(bridge.Moved({0, 3}), Tone(stone, -0.35f));
  Toy(c, bridge, stone, 0);
  c.Fill(Rect({-4, 112}, {kSize + 4, 120}), Tone(stone, -0.12f));
  for (float x = 4; x < kSize; x += 24) c.Fill(RoundRect({x, 100}, {x + 6, 114}, 2), Tone(stone, -0.05f));
  c.Fill(Ridge(kSize, 204, 8, 1.0f, 1.0f, 32), Hex(0x1F4A52));
  // Starts at y = 196, where the water ends, so the lane stays on the near bank.
  Lane(c, {128, 196}, 40, 64, Hex(0x7A6046));
  for (Vec2 at : {Vec2(30, 100), Vec2(226, 90)}) Firefly(c, at, Hex(0xFFCF6A));
}

// Rows of pines down to the lane, under the sun or, at night, the moon.
void PineWoods(Canvas& c, bool night) {
  if (night) {
    Sky(c, Hex(0x0C1530), Hex(0x27406E));
    Stars(c, 36, 120, 3);
    Moon(c, {128, 56}, 17, Hex(0xF1F4D8));
  } else {
    Sky(c, Hex(0x6EC3F2), Hex(0xDDF4FF));
    Sun(c, {128, 60}, 20, Hex(0xFFF3A0));
  }
  c.Fill(Ridge(kSize, 148, 26, 1.6f, 1.0f), night ? Hex(0x1E3A3A) : Hex(0x8CCB78));
  // Nine trees from x = 8 to 248 with heights cycling through 44, 50 and 56. Their feet stand at
  // 156 and the ground painted next starts at 154, which buries the ends of the trunks.
  for (int i = 0; i < 9; ++i)
    Pine(c, {8.0f + 30.0f * static_cast<float>(i), 156}, 44 + 6.0f * static_cast<float>(i % 3),
         night ? Hex(0x1F4B3E) : Hex(0x4EA866));
  c.Fill(Rect({0, 154}, {kSize, kSize}), night ? Hex(0x1A3A2C) : Hex(0x4FAE45));
  for (int i = 0; i < 5; ++i) {
    // Gives x = 20 and 60 on the left, then 150, 192 and 234, keeping the gap between them for the
    // lane.
    const float x =
        i < 2 ? 20.0f + 40.0f * static_cast<float>(i) : 150.0f + 42.0f * static_cast<float>(i - 2);
    Pine(c, {x, 206.0f + 8.0f * static_cast<float>(i % 2)}, 78, night ? Hex(0x143A2E) : Hex(0x23884A));
  }
  Lane(c, {128, 156}, 10, 58, night ? Hex(0x7A6E58) : Hex(0xD9B77C));
  if (night)
    for (Vec2 at : {Vec2(70, 140), Vec2(190, 128), Vec2(230, 176)}) Firefly(c, at, Hex(0xE8FF7A));
}

void PineHillsScene(Canvas& c) { PineWoods(c, false); }
void NightPinesScene(Canvas& c) { PineWoods(c, true); }

// An autumn grove: round trees in orange and red on either side of the lane.
void AutumnGroveScene(Canvas& c) {
  Sky(c, Hex(0x62B2EE), Hex(0xE8F2FF));
  Sun(c, {62, 50}, 17, Hex(0xFFE98A));
  Cloud(c, {182, 46}, 12, Hex(0xFFFFFF));
  c.Fill(Ridge(kSize, 150, 26, 1.2f, 2.4f), Hex(0xC9B45E));
  const Color leaves[] = {Hex(0xE8742C), Hex(0xD9482F), Hex(0xF2A93B)};
  // A full row across the tile, its crowns repeating three colours and two heights so that
  // neighbours differ.
  for (int i = 0; i < 8; ++i)
    RoundTree(c, {14.0f + 33.0f * static_cast<float>(i), 160}, 46 + 8.0f * static_cast<float>(i % 2),
              leaves[i % 3]);
  c.Fill(Rect({0, 158}, {kSize, kSize}), Hex(0xB39A4C));
  for (int i = 0; i < 4; ++i) {
    const float x =
        i < 2 ? 26.0f + 46.0f * static_cast<float>(i) : 184.0f + 46.0f * static_cast<float>(i - 2);
    // The colour index is shifted by one, so the front trees do not repeat the order of the row
    // behind. Their x values are 26, 72, 184 and 230, which keeps the middle open.
    RoundTree(c, {x, 214.0f + 10.0f * static_cast<float>(i % 2)}, 84, leaves[(i + 1) % 3]);
  }
  // Patches of fallen leaves go down before the lane, which covers what reaches into it.
  for (Vec2 at : {Vec2(96, 200), Vec2(160, 230), Vec2(40, 236)}) c.Fill(Ellipse(at, {6, 3}), Hex(0xE8742C));
  Lane(c, {128, 160}, 10, 60, Hex(0xEBC98A));
}

void DesertScene(Canvas& c) {
  Sky(c, Hex(0xF7A440), Hex(0xFFE6A6));
  Sun(c, {184, 60}, 26, Hex(0xFFF6C8));
  c.Fill(Ridge(kSize, 150, 24, 0.7f, 0.8f, 24), Hex(0xF0C27A));
  // A stepped pyramid, lit on its left face.
  c.Fill(Polygon({{150, 150}, {196, 92}, {196, 150}}), Hex(0xE7B35E));
  // The shaded face shares the edge at x = 196 with the lit one. The next ridge comes after both,
  // so dunes can rise in front of the pyramid.
  c.Fill(Polygon({{196, 92}, {244, 150}, {196, 150}}), Hex(0xC48A3F));
  c.Fill(Ridge(kSize, 180, 22, 0.9f, 3.0f, 24), Hex(0xE9B364));
  const Color cactus = Hex(0x3FA55A);
  for (Vec2 at : {Vec2(44, 176), Vec2(226, 196)}) {
    c.Fill(Capsule(at, at + Vec2(0, -44), 7), cactus);
    // Each arm is an upright and a crosspiece joined into one shape, with the crosspiece ending on
    // the trunk's axis so no gap opens. The right arm is set lower and closer than the left.
    c.Fill(Capsule(at + Vec2(-14, -22), at + Vec2(-14, -36), 5) |
               Capsule(at + Vec2(-14, -22), at + Vec2(0, -22), 5),
           cactus);
    c.Fill(Capsule(at + Vec2(13, -16), at + Vec2(13, -30), 5) |
               Capsule(at + Vec2(13, -16), at + Vec2(0, -16), 5),
           cactus);
    c.Fill(Capsule(at + Vec2(-2, -4), at + Vec2(-2, -40), 2), Tone(cactus, 0.25f));
  }
  Lane(c, {128, 160}, 10, 60, Hex(0xC99A5B));
}

void SnowScene(Canvas& c) {
  Sky(c, Hex(0x8CC8EE), Hex(0xEAF6FF));
  const Color rock = Hex(0x8A9BB8), snow = Hex(0xFFFFFF);
  for (auto [x, h, w] : {std::tuple{70.0f, 96.0f, 80.0f}, std::tuple{170.0f, 118.0f, 96.0f},
                         std::tuple{240.0f, 80.0f, 60.0f}}) {
    // `w` is half the width of the mountain and its foot is fixed at 160, so h = 96 puts the peak
    // at y = 64. Later mountains overlap earlier ones.
    const Vec2 peak(x, 160 - h);
    c.Fill(Polygon({peak, {x + w, 160}, {x, 160}}), Tone(rock, -0.18f));
    c.Fill(Polygon({peak, {x, 160}, {x - w, 160}}), rock);
    // The outer corners use the same fraction, 0.32, of width and height, which places them
    // exactly on the slopes. The points between them at 0.26 and 0.36 make the ragged lower edge.
    c.Fill(Polygon({peak, peak + Vec2(w * 0.32f, h * 0.32f), peak + Vec2(w * 0.1f, h * 0.26f),
                    peak + Vec2(-w * 0.12f, h * 0.36f), peak + Vec2(-w * 0.32f, h * 0.32f)}),
           snow);
  }
  c.Fill(Ridge(kSize, 176, 18, 1.2f, 0.4f, 32), Hex(0xE3EEF8));
  Pine(c, {30, 196}, 62, Hex(0x2E7D5B), snow);
  Pine(c, {62, 186}, 44, Hex(0x2E7D5B), snow);
  Pine(c, {214, 204}, 66, Hex(0x2E7D5B), snow);
  Lane(c, {128, 164}, 10, 60, Hex(0xC4D6E6));
  // The flakes come last so that they fall in front of the trees and the lane.
  sfxgen::Rng rng(5);
  for (int i = 0; i < 40; ++i)
    c.Fill(Circle({rng.Unit() * kSize, rng.Unit() * kSize}, 1 + rng.Unit() * 1.5f), Color{1, 1, 1, 0.9f});
}

void SwampScene(Canvas& c) {
  Sky(c, Hex(0x2F2A5A), Hex(0x8E7BA6));
  Moon(c, {192, 52}, 16, Hex(0xE8F5C8));
  Stars(c, 24, 110, 6);
  c.Fill(Ridge(kSize, 150, 22, 1.4f, 2.0f), Hex(0x3F5A4E));
  c.Fill(Rect({0, 150}, {kSize, kSize}), Linear({0, 150}, {0, kSize}, Hex(0x2F5B55), Hex(0x1F3D3B)));
  for (Vec2 at : {Vec2(40, 190), Vec2(90, 214), Vec2(200, 182), Vec2(176, 226)}) {
    // A lily pad: the wedge runs from the centre to 18 pixels out, past the pad's 16, so the notch
    // opens through the rim.
    c.Fill(Ellipse(at, {16, 5}) - Polygon({at, at + Vec2(18, -6), at + Vec2(18, 2)}), Hex(0x4E9A4A));
  }
  const Color bark = Hex(0x2A2330);
  for (auto [x, h] : {std::pair{30.0f, 92.0f}, std::pair{226.0f, 110.0f}}) {
    // The trunk narrows from 14 pixels to 6. The branches below start at fractions of `h`, so they
    // stay attached when a tree's height changes.
    c.Fill(Polygon({{x - 7, 160}, {x + 7, 160}, {x + 3, 160 - h}, {x - 3, 160 - h}}), bark);
    c.Fill(Capsule({x, 160 - h * 0.6f}, {x + 22, 160 - h * 0.85f}, 2.5f) |
               Capsule({x, 160 - h * 0.45f}, {x - 20, 160 - h * 0.7f}, 2.5f) |
               Capsule({x + 22, 160 - h * 0.85f}, {x + 30, 160 - h * 0.8f}, 2),
           bark);
  }
  // A boardwalk of planks across the water.
  const Color wood = Hex(0x8B6A45);
  for (int i = 0; i < 8; ++i) {
    // Planks are 9 deep at a spacing of 12, so 3 pixels of water show between them. They stand in
    // for the lane here.
    const float y0 = 160 + 12.0f * static_cast<float>(i), t0 = (y0 - 160) / 96, t1 = (y0 + 9 - 160) / 96;
    // Half-widths follow the distance down the tile, so the planks' ends line up in perspective:
    // the fifth plank starts at y = 208 with 35 and ends at 217 with about 39.
    const float h0 = 12 + 46 * t0, h1 = 12 + 46 * t1;
    c.Fill(Polygon({{128 - h0, y0}, {128 + h0, y0}, {128 + h1, y0 + 9}, {128 - h1, y0 + 9}}),
           i % 2 ? wood : Tone(wood, 0.08f));
  }
  for (Vec2 at : {Vec2(60, 130), Vec2(84, 112), Vec2(170, 136), Vec2(210, 150), Vec2(112, 96)})
    Firefly(c, at, Hex(0xE8FF7A));
}

void FortressScene(Canvas& c) {
  Sky(c, Hex(0x0B1636), Hex(0x2D4B8C));
  Stars(c, 50, 120, 9);
  Moon(c, {56, 44}, 18, Hex(0xFFF6D6));
  c.Fill(Ridge(kSize, 154, 24, 1.2f, 0.2f), Hex(0x1E3A4F));
  const Color wall = Hex(0x27325E), light = Hex(0xFFCF5A);
  // The fortress is made with plain fills in dark tones, so it reads as a silhouette lit by its
  // windows.
  c.Fill(Rect({40, 98}, {216, 162}) | Merlons(40, 216, 98, 8), wall);
  for (auto [x0, x1, top] : {std::tuple{20.0f, 58.0f, 72.0f}, std::tuple{198.0f, 236.0f, 72.0f},
                             std::tuple{104.0f, 152.0f, 52.0f}}) {
    // A fifth of the width goes to the merlons, so the middle tower, 48 wide, gets 9.6 and the
    // outer ones, 38 wide, get 7.6.
    c.Fill(Rect({x0, top}, {x1, 162}) | Merlons(x0, x1, top, (x1 - x0) / 5), Tone(wall, -0.1f));
    c.Fill(RoundRect({(x0 + x1) / 2 - 4, top + 16}, {(x0 + x1) / 2 + 4, top + 30}, 4), light);
  }
  for (float x : {76.0f, 92.0f, 164.0f, 180.0f}) c.Fill(RoundRect({x - 3, 118}, {x + 3, 130}, 3), light);
  c.Fill(ArchOpening(112, 144, 162, 40), Hex(0x120E1E));
  // Two torches, each 12 pixels outside the gate's edges at 112 and 144.
  for (float x : {100.0f, 156.0f}) Firefly(c, {x, 132}, Hex(0xFFB347));
  // Starts 2 pixels above the foot of the walls at 162 to hide their lower edge.
  c.Fill(Rect({0, 160}, {kSize, kSize}), Hex(0x1F4438));
  Lane(c, {128, 162}, 16, 64, Hex(0x8C7A5E));
}

void RuinsScene(Canvas& c) {
  Sky(c, Hex(0x141B48), Hex(0x3F4D8F));
  Stars(c, 40, 130, 10);
  FullMoon(c, {170, 62}, 30, Hex(0xF4F1E0));
  c.Fill(Ridge(kSize, 158, 22, 1.0f, 1.5f), Hex(0x26405A));
  const Color stone = Hex(0x8D93B0);
  // `top` is the highest point of the broken column. With 96 the jagged edge passes through y =
  // 102, 96, 104 and 99; the foot stays at 166.
  const auto column = [&](float x, float top) {
    Toy(c,
        Polygon(
            {{x - 9, 166}, {x + 9, 166}, {x + 9, top + 6}, {x + 3, top}, {x - 4, top + 8}, {x - 9, top + 3}}),
        stone, 0);
    c.Fill(Rect({x - 12, 160}, {x + 12, 168}), Tone(stone, -0.15f));
  };
  column(38, 96);
  column(70, 120);
  column(190, 104);
  column(222, 128);
  const Shape arch = Rect({96, 88}, {160, 166}) - ArchOpening(108, 148, 166, 62);
  // Breaks off the arch's upper right corner. The cut reaches 4 pixels beyond the stone, so no
  // sliver of the old corner remains.
  Toy(c, arch - Polygon({{140, 84}, {164, 84}, {164, 110}}), stone, 0);
  c.Fill(Rect({0, 164}, {kSize, kSize}), Hex(0x223B3A));
  Lane(c, {128, 166}, 20, 62, Hex(0x8F8468));
  for (Vec2 at : {Vec2(24, 190), Vec2(60, 140), Vec2(200, 150), Vec2(230, 200)})
    Firefly(c, at, Hex(0xBFF7FF));
}

// The royal meadow: the king's castle on a green hill under a clear sky, bright trees before it.
void RoyalMeadowScene(Canvas& c) {
  Sky(c, Hex(0x3F9CEB), Hex(0xC4E8FF));
  Sun(c, {206, 42}, 16, Hex(0xFFEB70));
  Cloud(c, {64, 36}, 13, Hex(0xFFFFFF));
  c.Fill(
      Polygon({{-8, 170}, {60, 128}, {110, 136}, {150, 112}, {206, 134}, {kSize + 8, 124}, {kSize + 8, 170}}),
      Hex(0x8FD46E));
  const Color stone = Hex(0xEDE4D4), roof = Hex(0x3F6FD8), window = Hex(0x3A2E40);
  // Each tower is its centre, width and top. The middle one comes first and stands behind the
  // others, and the wall painted afterwards hides the feet of the three.
  for (auto [x, w, top] : {std::tuple{128.0f, 26.0f, 60.0f}, std::tuple{96.0f, 20.0f, 82.0f},
                           std::tuple{160.0f, 20.0f, 80.0f}}) {
    Toy(c, Rect({x - w / 2, top}, {x + w / 2, 150}), stone, 0);
    c.Fill(Polygon({{x - w / 2 - 3, top + 1}, {x, top - w * 1.3f}, {x, top + 1}}), roof);
    c.Fill(Polygon({{x, top - w * 1.3f}, {x + w / 2 + 3, top + 1}, {x, top + 1}}), Tone(roof, -0.2f));
    c.Fill(RoundRect({x - 2.5f, top + 10}, {x + 2.5f, top + 20}, 2.5f), window);
  }
  // Repeats the middle tower's top of 60 and width of 26 to place the flag 18 pixels above its
  // roof tip, at y = 8.2; change these numbers with that tower.
  Flag(c, {128, 60 - 26 * 1.3f - 18}, 9, Hex(0xFFD23F));
  Toy(c, Rect({70, 116}, {186, 152}) | Merlons(70, 186, 116, 6), stone, 0);
  Portcullis(c, 114, 142, 152, 26, Hex(0x8A5A32));
  // Covers the last 2 pixels of the wall and gate, which end at 152, so the castle sits in the
  // grass.
  c.Fill(Rect({0, 150}, {kSize, kSize}), Hex(0x5DBB4A));
  RoundTree(c, {30, 212}, 82, Hex(0x49C25A));
  RoundTree(c, {226, 216}, 88, Hex(0x49C25A));
  RoundTree(c, {74, 176}, 48, Hex(0x62D16A));
  RoundTree(c, {188, 178}, 50, Hex(0x62D16A));
  Lane(c, {128, 152}, 12, 62, Hex(0xF2D894));
}

// The icon is a rounded tile like the panels around it, named after the place it shows.
Picture Mission(const char* place, void (*scene)(Canvas&)) {
  // The lambda keeps its own copy of the function pointer, so the picture can be drawn long after
  // this call. The clip must follow the scene, as a scene paints right into the corners that it
  // rounds off.
  return {std::string("mission_") + place, 256, 256, Frame::Bleed, false, [scene](Canvas& c) {
            scene(c);
            c.Clip(RoundRect({0, 0}, {kSize, kSize}, 28));
          }};
}

}  // namespace

// One per environment of the gameplay scene (prefabs/environments/<place>.json), named after it:
// the catalogue gives a mission the picture of the place its battle is fought in.
std::vector<Picture> MissionPictures() {
  // The string, not the scene function, ties a picture to its place, and the two often differ:
  // "dead_marsh" shows the swamp and "storm_pass" the snow. Renaming a string changes the name of
  // the resulting picture.
  return {Mission("meadow", GateScene),
          Mission("dawn_fields", DawnFieldsScene),
          Mission("night_pines", NightPinesScene),
          Mission("pine_hills", PineHillsScene),
          Mission("autumn_grove", AutumnGroveScene),
          Mission("dead_marsh", SwampScene),
          Mission("desert", DesertScene),
          Mission("moonlit_stones", RuinsScene),
          Mission("storm_pass", SnowScene),
          Mission("river_night", RiverNightScene),
          Mission("ruined_fort", FortressScene),
          Mission("royal_meadow", RoyalMeadowScene)};
}

}  // namespace spritegen
