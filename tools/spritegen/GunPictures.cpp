/*
 * Draws six weapon icons in side view, each by one function that paints parts from back to front
 * on a 256 x 128 canvas. GunPictures lists these functions with their names and sizes, and each
 * runs when its picture is drawn. Muzzle and TriggerGuard supply the details the weapons share,
 * and most parts go through Toy, with plain fills for flat markings on top. Coordinates are
 * absolute, so a part that moves must take the parts that touch it along.
 */
#include "tools/spritegen/Pictures.hpp"
#include "tools/spritegen/Style.hpp"

namespace spritegen {
namespace {

// Side views with the muzzle to the right, in 256 x 128.
const Color kSteel = Hex(0x4A5568), kDark = Hex(0x2D3344), kWood = Hex(0xB9773E), kGold = Hex(0xF2B632);

// Makes a narrow ellipse, so a radius of 6 is 2.7 wide to each side, like a round bore seen almost
// from the side. Callers centre it on the right-hand end of the barrel.
void Muzzle(Canvas& c, Vec2 at, float radius) {
  c.Fill(Ellipse(at, {radius * 0.45f, radius}), Hex(0x15121C));
}

// The guard is the lower half of a rounded loop under the body, the trigger a curved blade inside it.
void TriggerGuard(Canvas& c, Vec2 min, Vec2 max) {
  // The subtracted strip takes away the top bar and the upper corners of the loop. For the pistol
  // it runs from y = 58 to 67, leaving two open ends that the frame, painted later, hides.
  const Shape guard =
      RoundRect(min, max, 10).Outline(5) - Rect({min.x - 4, min.y - 4}, {max.x + 4, min.y + 5});
  const float mid = (min.x + max.x) / 2;
  // Two strokes meet at a shared point to bend the blade. Its size is fixed: it ends 18 below
  // min.y, which still fits the shallowest guard here, the rifle's at 20.
  const Shape trigger = Capsule({mid + 2, min.y + 2}, {mid - 1, min.y + 10}, 3) |
                        Capsule({mid - 1, min.y + 10}, {mid - 5, min.y + 15}, 3);
  Toy(c, trigger, kSteel, 2);
  Toy(c, guard, kSteel, 2);
}

void Pistol(Canvas& c) {
  const Color slide = Hex(0x5B6E96), accent = Hex(0xFF8A3D);
  Toy(c, Polygon({{84, 60}, {128, 60}, {118, 114}, {74, 114}}).Grown(4), kDark);
  c.Fill(Polygon({{90, 72}, {116, 72}, {110, 104}, {84, 104}}), Tone(kDark, 0.12f));
  TriggerGuard(c, {118, 62}, {152, 92});
  Toy(c, RoundRect({72, 54}, {200, 74}, 5), kSteel);
  Toy(c, RoundRect({58, 30}, {212, 58}, 7), slide);
  // Gives four grooves, at x = 72, 80, 88 and 96. They come after the slide, which would cover
  // them.
  for (float x = 72; x < 104; x += 8) c.Fill(Capsule({x, 36}, {x, 52}, 1.5f), Tone(slide, -0.3f));
  Toy(c, RoundRect({196, 28}, {214, 60}, 5), accent);
  Toy(c, Rect({66, 24}, {74, 30}), kDark, 2);
  Toy(c, Rect({188, 24}, {196, 30}), kDark, 2);
  Muzzle(c, {212, 44}, 6);
  Shine(c, RoundRect({64, 33}, {196, 42}, 4));
}

void Rifle(Canvas& c) {
  const Color body = Hex(0x5E7F4A);
  Toy(c, Polygon({{10, 56}, {70, 50}, {70, 76}, {16, 98}, {8, 96}}), kWood);
  Toy(c, Polygon({{100, 70}, {124, 70}, {116, 106}, {94, 106}}).Grown(3), kDark);
  Toy(c, Polygon({{132, 70}, {156, 70}, {166, 110}, {142, 114}}).Grown(2), kDark);
  TriggerGuard(c, {118, 68}, {134, 88});
  Toy(c, RoundRect({64, 48}, {176, 74}, 6), body);
  // The handguard painted next covers the rear of this barrel, leaving x = 214 to 246 in view.
  Toy(c, RoundRect({172, 52}, {246, 60}, 3), kSteel);
  Toy(c, RoundRect({164, 48}, {214, 70}, 6), Tone(body, -0.1f));
  for (float x = 174; x < 210; x += 10) c.Fill(RoundRect({x, 54}, {x + 5, 64}, 2), Tone(body, -0.35f));
  // Scope on its two mounts.
  Toy(c, Rect({104, 38}, {112, 48}) | Rect({140, 38}, {148, 48}), kDark, 2);
  // The tube ends at y = 40 and the body starts at 48; the mounts span that gap, and the tube
  // covers their top 2 pixels.
  Toy(c, RoundRect({88, 22}, {164, 40}, 9), kDark);
  Toy(c, Ellipse({164, 31}, {4, 9}), Hex(0x6FD3FF), 2);
  Toy(c, Ellipse({88, 31}, {4, 9}), Hex(0x6FD3FF), 2);
  Shine(c, RoundRect({96, 24}, {156, 31}, 3));
  Muzzle(c, {246, 56}, 4);
}

void Shotgun(Canvas& c) {
  Toy(c, Polygon({{8, 58}, {84, 56}, {86, 78}, {20, 100}, {6, 98}}), kWood);
  Toy(c, Polygon({{84, 70}, {106, 70}, {100, 100}, {80, 98}}).Grown(2), kWood);
  TriggerGuard(c, {100, 68}, {124, 90});
  Toy(c, RoundRect({80, 50}, {150, 76}, 6), kDark);
  Toy(c, RoundRect({140, 64}, {236, 74}, 4), kSteel);
  // The upper tube is the one that fires, so it reaches 12 pixels past the lower one and the
  // muzzle is centred on it at y = 55.
  Toy(c, RoundRect({140, 48}, {248, 62}, 4), kSteel);
  // The pump, ridged for a grip.
  Toy(c, RoundRect({164, 60}, {212, 80}, 6), Tone(kWood, -0.05f));
  // Five ridges, from x = 172 to 204, stay inside the pump's 164 to 212.
  for (float x = 172; x < 208; x += 8) c.Fill(Capsule({x, 63}, {x, 77}, 1.5f), Tone(kWood, -0.35f));
  Toy(c, Circle({242, 46}, 3), kGold, 2);
  Shine(c, RoundRect({144, 50}, {244, 55}, 2));
  Muzzle(c, {248, 55}, 5);
}

void Blaster(Canvas& c) {
  const Color shell = Hex(0xF3F5FA), fin = Hex(0xFF7A45), glow = Hex(0x3EE6FF);
  Toy(c, Polygon({{88, 64}, {124, 64}, {112, 114}, {80, 114}}).Grown(5), fin);
  TriggerGuard(c, {120, 66}, {150, 92});
  Toy(c, RoundRect({150, 40}, {236, 66}, 12), Hex(0x8B93A8));
  // The rings stand 6 pixels above and below the barrel, so they read as bands around it.
  for (float x : {166.0f, 186.0f, 206.0f}) Toy(c, RoundRect({x, 34}, {x + 10, 72}, 5), glow, 2);
  Toy(c, RoundRect({50, 30}, {160, 76}, 20), shell);
  Toy(c, Polygon({{64, 30}, {96, 12}, {116, 12}, {104, 30}}), fin);
  Toy(c, Polygon({{214, 36}, {244, 42}, {244, 64}, {214, 70}}).Grown(2), shell);
  // A blurred ellipse gives the glow, and the smaller crisp one over it keeps the centre sharp.
  c.Fill(Ellipse({246, 53}, {4, 10}), glow, 6);
  c.Fill(Ellipse({246, 53}, {2.5f, 8}), Hex(0xE6FCFF));
  Toy(c, RoundRect({70, 44}, {136, 58}, 7), Hex(0x273047), 0);
  c.Fill(RoundRect({76, 48}, {130, 54}, 3), glow);
  Shine(c, RoundRect({58, 33}, {152, 44}, 6), 0.7f);
}

void Cannon(Canvas& c) {
  const Color barrel = Hex(0xD8433B);
  Toy(c, Polygon({{100, 70}, {122, 70}, {116, 112}, {94, 112}}).Grown(3), kDark);
  Toy(c, Polygon({{150, 70}, {168, 70}, {164, 104}, {146, 104}}).Grown(3), kDark);
  TriggerGuard(c, {118, 68}, {140, 90});
  Toy(c, Polygon({{14, 48}, {40, 40}, {40, 78}, {14, 70}}).Grown(4), kSteel);
  Toy(c, RoundRect({36, 30}, {214, 78}, 20), barrel);
  // The bell of the muzzle flares out.
  Toy(c, Polygon({{208, 30}, {244, 18}, {244, 90}, {208, 78}}).Grown(4), barrel);
  // The bands overhang the barrel by 4 pixels above and below. The last one, from 206 to 216,
  // hides the joint with the bell, so it must be painted after both.
  for (float x : {60.0f, 180.0f, 206.0f}) Toy(c, RoundRect({x, 26}, {x + 10, 82}, 4), kGold, 2);
  Toy(c, RoundRect({92, 16}, {124, 28}, 4), kDark, 2);
  // Drawn without Muzzle, whose fixed ratio would make a bore of this height 13.5 wide to each
  // side instead of 8.
  c.Fill(Ellipse({246, 54}, {8, 30}), Hex(0x15121C));
  Shine(c, RoundRect({44, 34}, {204, 50}, 8), 0.55f);
}

void Crossbow(Canvas& c) {
  // The stock runs the full length; the bow crosses it at the front and the string pulls back to
  // the nut.
  Toy(c, Polygon({{10, 62}, {64, 56}, {226, 56}, {226, 70}, {96, 70}, {40, 92}, {12, 90}}), kWood);
  // Here the guard is painted after the stock. Its cut lies at y = 71, just below the stock's
  // underside at 70, so the open ends do not run up over the wood.
  TriggerGuard(c, {96, 66}, {118, 88});
  const Vec2 nut(124, 56), upper(192, 10), lower(192, 118);
  c.Fill(Capsule(upper, nut, 1.5f) | Capsule(lower, nut, 1.5f), Hex(0xEDE3CF));
  // The arc's ends fall near x = 195.7, y = 10 and 118, which is where the string's `upper` and
  // `lower` points are placed; change them together.
  const Shape bow = Arc({260, 64}, 84, Deg(140), Deg(220), 10);
  Toy(c, bow, kSteel);
  Toy(c, RoundRect({186, 50}, {204, 76}, 4), kDark);
  // The bolt, ready on top, with red fletching at the back.
  c.Fill(Capsule({118, 52}, {238, 52}, 3.5f), Ink());
  // The thinner shaft over the ink line leaves a 1.5 pixel outline.
  c.Fill(Capsule({118, 52}, {238, 52}, 2), Hex(0xC99A5B));
  Toy(c, Polygon({{236, 46}, {250, 52}, {236, 58}}), Hex(0xB9C3D6), 2);
  Toy(c, Polygon({{118, 52}, {132, 52}, {124, 42}, {112, 42}}), Hex(0xE84545), 2);
  // Painted last to cover the point where both halves of the string meet.
  Toy(c, Circle(nut, 4), kGold, 2);
}

}  // namespace

std::vector<Picture> GunPictures() {
  return {
      {"gun_pistol", 256, 128, Frame::Clear, false, Pistol},
      {"gun_rifle", 256, 128, Frame::Clear, false, Rifle},
      {"gun_shotgun", 256, 128, Frame::Clear, false, Shotgun},
      {"gun_blaster", 256, 128, Frame::Clear, false, Blaster},
      {"gun_cannon", 256, 128, Frame::Clear, false, Cannon},
      {"gun_crossbow", 256, 128, Frame::Clear, false, Crossbow},
  };
}

}  // namespace spritegen
