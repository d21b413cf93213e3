#include <algorithm>
#include <cmath>

#include "tools/spritegen/Pictures.hpp"
#include "tools/spritegen/Style.hpp"

namespace spritegen {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
// The shaded side of white parts: tinted by the UI it reads as the same colour in shadow.
constexpr Color kShade{0.78f, 0.78f, 0.8f, 1};

void Panel(Canvas& c) { c.Fill(RoundRect({0, 0}, {64, 64}, 16), kWhite); }

// A raised toy button with round ends: a white face over a darker lip along the bottom. Drawn
// sliced with a 64-pixel border, a button of any width keeps half circles for ends.
void Button(Canvas& c) {
  c.Fill(RoundRect({0, 0}, {128, 128}, 64), kShade);
  c.Fill(RoundRect({0, 0}, {128, 118}, 59), Linear({0, 0}, {0, 118}, kWhite, Color{0.93f, 0.93f, 0.95f, 1}));
}

void Disc(Canvas& c) { c.Fill(Circle({64, 64}, 63), kWhite); }

void Glow(Canvas& c) {
  c.Fill(Circle({64, 64}, 63), [](Vec2 p) {
    const float t = std::clamp(1 - glm::length(p - Vec2(64)) / 63, 0.0f, 1.0f);
    // Falls off like light scattered in the lens: a bright core and a long faint skirt.
    return Color{1, 1, 1, 0.75f * t * t + 0.25f * std::pow(t, 8.0f)};
  });
}

void BarFill(Canvas& c) {
  c.Fill(RoundRect({0, 0}, {64, 32}, 16), Linear({0, 0}, {0, 32}, kWhite, kShade));
  c.Fill(RoundRect({8, 5}, {56, 12}, 3.5f), Color{1, 1, 1, 0.6f});
}

void FrameSelect(Canvas& c) { c.Fill(RoundRect({4, 4}, {124, 124}, 24).Outline(6), kWhite); }

// A padlock; `open` lifts the shackle out of its left hole and swings it aside.
void Padlock(Canvas& c, bool open) {
  const Shape body = RoundRect({26, 56}, {102, 116}, 14);
  const float lift = open ? 16 : 0;
  const Vec2 hinge(open ? 80 : 64, 50 - lift);
  Shape shackle =
      Arc(hinge, 22, Deg(180), Deg(360), 12) | Capsule({hinge.x + 22, hinge.y}, {hinge.x + 22, 62}, 6);
  shackle = shackle | Capsule({hinge.x - 22, hinge.y}, {hinge.x - 22, open ? hinge.y + 4 : 62.0f}, 6);
  c.Fill(shackle, kWhite);
  c.Fill(body, Linear({0, 56}, {0, 116}, kWhite, Color{0.86f, 0.86f, 0.88f, 1}));
  c.Erase(Circle({64, 80}, 8) | Capsule({64, 82}, {64, 98}, 4));
}

// A stopwatch face: a ring, the crown on top, and hands at ten past twelve.
void Clock(Canvas& c) {
  const Vec2 o(64, 70);
  c.Fill(Circle(o, 48).Outline(12) | RoundRect({54, 8}, {74, 22}, 4) | Capsule({64, 18}, {64, 26}, 5),
         kWhite);
  c.Fill(Capsule(o, {64, 40}, 6) | Capsule(o, {84, 78}, 6), kWhite);
}

// A gun sight: a ring with four ticks crossing it and a dot in the middle.
void Crosshair(Canvas& c) {
  const Vec2 o(64, 64);
  c.Fill(Circle(o, 40).Outline(10), kWhite);
  c.Fill(Capsule({64, 10}, {64, 38}, 5) | Capsule({64, 90}, {64, 118}, 5) | Capsule({10, 64}, {38, 64}, 5) |
             Capsule({90, 64}, {118, 64}, 5) | Circle(o, 9),
         kWhite);
}

void Check(Canvas& c) { c.Fill(Capsule({26, 66}, {52, 92}, 10) | Capsule({52, 92}, {102, 36}, 10), kWhite); }

void Coin(Canvas& c) {
  const Vec2 o(64, 64);
  c.Fill(Circle(o + Vec2(0, 4), 58), Hex(0xA8650A));  // the coin's edge seen from slightly above
  c.Fill(Circle(o, 58), Linear({0, 6}, {0, 122}, Hex(0xFFD54A), Hex(0xE99A12)));
  c.Fill(Circle(o, 45), Linear({0, 19}, {0, 109}, Hex(0xE9980F), Hex(0xFFD04A)));
  c.Fill(Circle(o, 45).Outline(3), Hex(0xC17A0A));
  const Shape star = Star(o, 28, 12, 5, Deg(-90)).Grown(2);
  c.Fill(star.Moved({0, 3}), Hex(0xB8720A));
  c.Fill(star, Linear({0, 36}, {0, 94}, Hex(0xFFF1A8), Hex(0xFFC93A)));
  // Light catches the upper left of the face.
  c.Fill(Arc(o, 51, Deg(195), Deg(255), 6), Color{1, 1, 1, 0.7f});
  c.Fill(Circle({36, 30}, 5), Color{1, 1, 1, 0.85f});
}

void Diamond(Canvas& c) {
  // Corners of the gem: a flat table on top, a crown band, and the pavilion down to the point.
  const Vec2 tl(40, 22), tr(88, 22), gl(10, 50), gr(118, 50), tip(64, 118);
  const Vec2 ml(46, 50), mr(82, 50);
  c.Fill(Polygon({tl, tr, gr, tip, gl}).Grown(3), Hex(0x173A7A));
  c.Fill(Polygon({tl, tr, mr, ml}), Hex(0x8FE3FF));
  c.Fill(Polygon({tl, ml, gl}), Hex(0x5CC3F6));
  c.Fill(Polygon({tr, gr, mr}), Hex(0x3E9BEA));
  c.Fill(Polygon({gl, ml, tip}), Hex(0x2E86E0));
  c.Fill(Polygon({ml, mr, tip}), Hex(0x4FB0F4));
  c.Fill(Polygon({mr, gr, tip}), Hex(0x1F63C6));
  c.Fill(Polygon({tl + Vec2(4, 4), Vec2(58, 26), Vec2(48, 44)}), Color{1, 1, 1, 0.55f});
  c.Fill(Star({96, 30}, 10, 2.5f, 4, 0), Color{1, 1, 1, 0.95f});
}

void Heart(Canvas& c) {
  const Shape lobes = Circle({42, 46}, 24) | Circle({86, 46}, 24);
  const Shape point = Polygon({{20.5f, 54}, {64, 104}, {107.5f, 54}, {64, 40}});
  c.Fill((lobes | point).Grown(4), kWhite);
}

void Pause(Canvas& c) {
  c.Fill(RoundRect({30, 24}, {54, 104}, 8) | RoundRect({74, 24}, {98, 104}, 8), kWhite);
}

void Play(Canvas& c) { c.Fill(RegularPolygon({58, 64}, 38, 3, 0).Grown(8), kWhite); }

void Restart(Canvas& c) {
  const Vec2 o(64, 66);
  c.Fill(Arc(o, 36, Deg(-40), Deg(230), 16), kWhite);
  // Arrowhead at the open end of the circle, pointing along the way round.
  const Vec2 end = Polar(o, 36, Deg(-40));
  const Vec2 along(std::sin(Deg(-40)), -std::cos(Deg(-40)));
  const Vec2 across(along.y, -along.x);
  c.Fill(Polygon({end + across * 20.0f, end - across * 20.0f, end + along * 24.0f}).Grown(3), kWhite);
}

void Home(Canvas& c) {
  const Shape roof = Polygon({{64, 22}, {110, 62}, {18, 62}}).Grown(5);
  const Shape walls = RoundRect({32, 56}, {96, 108}, 6);
  const Shape chimney = RoundRect({82, 24}, {96, 50}, 3);
  c.Fill(roof | walls | chimney, kWhite);
  c.Erase(RoundRect({54, 76}, {74, 108}, 5));
}

void Next(Canvas& c) {
  c.Fill(RegularPolygon({50, 64}, 34, 3, 0).Grown(7) | RoundRect({86, 28}, {104, 100}, 7), kWhite);
}

void Back(Canvas& c) {
  c.Fill(Capsule({30, 64}, {102, 64}, 10) | Capsule({30, 64}, {62, 32}, 10) | Capsule({30, 64}, {62, 96}, 10),
         kWhite);
}

void Gear(Canvas& c) {
  const Vec2 o(64, 64);
  std::vector<Vec2> outline;
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth; ++i) {
    const float mid = Deg(360.0f * static_cast<float>(i) / kTeeth);
    const float step = Deg(360.0f / kTeeth);
    // Each tooth is a trapezoid: wide at the root, narrower at the tip.
    for (float a : {-0.30f, -0.17f, 0.17f, 0.30f}) {
      const bool tip = std::fabs(a) < 0.2f;
      outline.push_back(Polar(o, tip ? 54.0f : 40.0f, mid + a * step * 1.4f));
    }
  }
  c.Fill(Polygon(outline).Grown(2.5f), kWhite);
  c.Erase(Circle(o, 17));
}

void Music(Canvas& c) {
  const Shape heads = Ellipse({40, 94}, {17, 12}).Turned({40, 94}, Deg(-20)) |
                      Ellipse({92, 84}, {17, 12}).Turned({92, 84}, Deg(-20));
  const Shape stems = RoundRect({50, 30}, {58, 94}, 2) | RoundRect({102, 20}, {110, 84}, 2);
  const Shape beam = Polygon({{50, 28}, {110, 16}, {110, 38}, {50, 50}});
  c.Fill(heads | stems | beam, kWhite);
}

void StarIcon(Canvas& c) { c.Fill(Star({64, 68}, 54, 24, 5, Deg(-90)).Grown(4), kWhite); }

// The power symbol: a ring open at the top with a bar through the gap.
void Power(Canvas& c) {
  const Vec2 o(64, 70);
  c.Fill(Arc(o, 38, Deg(-55), Deg(235), 14) | Capsule({64, 18}, {64, 66}, 8), kWhite);
}

// Four tiles in a square, the usual sign for "more apps".
void Grid(Canvas& c) {
  for (float x : {22.0f, 70.0f})
    for (float y : {22.0f, 70.0f}) c.Fill(RoundRect({x, y}, {x + 36, y + 36}, 9), kWhite);
}

}  // namespace

std::vector<Picture> UiPictures() {
  return {
      {"panel", 64, 64, Frame::Bleed, true, Panel},
      {"button", 128, 128, Frame::Bleed, true, Button},
      {"circle", 128, 128, Frame::Clear, true, Disc},
      {"glow", 128, 128, Frame::Clear, true, Glow},
      {"bar_fill", 64, 32, Frame::Bleed, true, BarFill},
      {"frame_select", 128, 128, Frame::Clear, true, FrameSelect},
      {"lock", 128, 128, Frame::Clear, true, [](Canvas& c) { Padlock(c, false); }},
      {"lock_open", 128, 128, Frame::Clear, true, [](Canvas& c) { Padlock(c, true); }},
      {"clock", 128, 128, Frame::Clear, true, Clock},
      {"crosshair", 128, 128, Frame::Clear, true, Crosshair},
      {"check", 128, 128, Frame::Clear, true, Check},
      {"coin", 128, 128, Frame::Clear, false, Coin},
      {"diamond", 128, 128, Frame::Clear, false, Diamond},
      {"heart", 128, 128, Frame::Clear, true, Heart},
      {"pause", 128, 128, Frame::Clear, true, Pause},
      {"play", 128, 128, Frame::Clear, true, Play},
      {"restart", 128, 128, Frame::Clear, true, Restart},
      {"home", 128, 128, Frame::Clear, true, Home},
      {"next", 128, 128, Frame::Clear, true, Next},
      {"settings", 128, 128, Frame::Clear, true, Gear},
      {"music", 128, 128, Frame::Clear, true, Music},
      {"star", 128, 128, Frame::Clear, true, StarIcon},
      {"back", 128, 128, Frame::Clear, true, Back},
      {"quit", 128, 128, Frame::Clear, true, Power},
      {"more_games", 128, 128, Frame::Clear, true, Grid},
  };
}

}  // namespace spritegen
