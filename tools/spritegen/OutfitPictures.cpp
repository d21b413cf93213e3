/*
 * Builds the pictures of wearable items, three or four variants of each, and one more for an empty
 * slot. OutfitPictures walks a table of slots and stores, for each variant number, a callback that
 * draws it once it is handed a Canvas. The drawing functions paint back to front, so later calls
 * cover earlier ones and their order is part of the picture. Coordinates are pixels with y running
 * down. The variant number picks colours and details, and several functions index an array with it
 * unchecked, so the counts in the table must match those arrays.
 */
#include <cstdio>
#include <string>

#include "tools/spritegen/Pictures.hpp"
#include "tools/spritegen/Style.hpp"

namespace spritegen {
namespace {

// Every item is drawn front on, centred in 128 x 128, with the toy outline.
const Color kSkin[] = {Hex(0xF6C9A0), Hex(0xD9A066), Hex(0x9C6439), Hex(0xFFDDBF)};

// A small five-pointed badge, used as a logo on several items.
void Badge(Canvas& c, Vec2 at, float size, Color colour) {
  // The inner radius is 0.45 of the outer one, and starting at -90 degrees turns one point
  // straight up, because y runs down.
  Toy(c, Star(at, size, size * 0.45f, 5, Deg(-90)), colour, 2);
}

void Cap(Canvas& c, int variant) {
  const Color colours[] = {Hex(0xE84545), Hex(0x3C7BE0), Hex(0x3FAE5A), Hex(0xFFC531)};
  // No range check here: `variant` must be 0 to 3, which the count of 4 in the slot table
  // guarantees. Adding a variant means extending both.
  const Color base = colours[variant];
  // Side on, peak to the right: a domed crown of panels and a stiff peak.
  const Shape crown = Ellipse({52, 92}, {42, 60}) & Rect({0, 0}, {128, 94});
  // The ellipse is centred at y = 92 with a vertical radius of 60, so the crown peaks at y = 32.
  // The button further down sits at (52, 33) for that reason and has to move with it.
  Toy(c, crown, base);
  // Intersecting with `crown` trims the seam where it would run past the dome; the stripe and band
  // below are trimmed the same way.
  c.Fill(crown & Arc({96, 94}, 52, Deg(180), Deg(270), 2.5f), Tone(base, -0.25f));
  Toy(c, Polygon({{40, 86}, {100, 84}, {120, 92}, {108, 100}, {40, 98}}).Grown(2), Tone(base, -0.22f));
  Toy(c, Circle({52, 33}, 5), Tone(base, -0.15f), 2);
  if (variant == 1) c.Fill(crown & Arc({116, 94}, 60, Deg(180), Deg(270), 7), Hex(0xFFFFFF), 1, 0.9f);
  if (variant == 2) Badge(c, {66, 64}, 14, Hex(0xFFE14D));
  if (variant == 3) c.Fill(crown & Rect({0, 70}, {128, 78}), Hex(0x3C7BE0));
  Shine(c, Ellipse({36, 56}, {12, 16}), 0.45f);
}

void Helmet(Canvas& c, int variant) {
  if (variant == 0) {  // knight's helm with a slit visor and a plume
    const Color steel = Hex(0xB8C2D4);
    // The plume comes first so that the helm, whose top edge is at y = 28, hides its root.
    Toy(c, Capsule({64, 28}, {84, 16}, 6) | Capsule({84, 16}, {96, 22}, 5), Hex(0xE84545));
    Toy(c, RoundRect({26, 28}, {102, 118}, 30), steel);
    Toy(c, RoundRect({32, 62}, {96, 72}, 5), Ink(), 0);
    Toy(c, Rect({60, 72}, {68, 114}), Tone(steel, -0.15f), 2);
    for (float y : {86.0f, 98.0f}) {
      c.Fill(Circle({44, y}, 2.5f), Ink());
      c.Fill(Circle({84, y}, 2.5f), Ink());
    }
    Shine(c, RoundRect({36, 32}, {70, 56}, 12));
  } else if (variant == 1) {  // army helmet with a strap
    const Color olive = Hex(0x6E8B3D);
    Toy(c, Arc({64, 84}, 32, Deg(15), Deg(165), 5), Hex(0x5A4636), 2);
    // The rectangle cuts the ellipse off at y = 84, leaving a dome. The brim, from y = 78 to 90,
    // is painted next and hides that straight cut.
    Toy(c, Ellipse({64, 80}, {48, 48}) & Rect({0, 0}, {128, 84}), olive);
    Toy(c, RoundRect({10, 78}, {118, 90}, 6), Tone(olive, -0.15f));
    for (Vec2 at : {Vec2(44, 60), Vec2(76, 48), Vec2(86, 70)})
      c.Fill(Ellipse(at, {9, 6}), Tone(olive, -0.25f));
    Shine(c, Ellipse({50, 46}, {18, 10}), 0.35f);
  } else {  // racing helmet with a tinted visor
    const Color shell = Hex(0xF5F7FB);
    Toy(c, Circle({64, 66}, 48) - Rect({0, 104}, {128, 128}), shell);
    // The shell's shape is repeated here to clip the stripe, so a change to one must be made to
    // both. The visor follows and covers the stripe from x = 30 rightwards.
    c.Fill((Circle({64, 66}, 48) - Rect({0, 104}, {128, 128})) & Rect({20, 24}, {36, 110}), Hex(0xE84545));
    Toy(c, RoundRect({30, 52}, {110, 86}, 16), Hex(0x2F5FA8));
    c.Fill(Polygon({{44, 56}, {62, 56}, {48, 82}, {36, 82}}), Color{1, 1, 1, 0.35f});
    Shine(c, Ellipse({58, 32}, {22, 9}), 0.5f);
  }
}

void Head(Canvas& c, int variant) {
  const Color hair[] = {Hex(0x6B4226), Hex(0xF2C14E), Hex(0x2A2433), Hex(0xD9542B)};
  // Skin and hair share the index, so each variant is a fixed pairing, and `kSkin` needs as many
  // entries as `hair`.
  const Color skin = kSkin[variant];
  const Vec2 o(64, 70);
  // Painted before the ear and face, which cover the inner side of the ponytail so that it seems
  // to hang behind the head.
  if (variant == 2) Toy(c, Circle({100, 74}, 12) | Capsule({100, 74}, {108, 104}, 8), hair[2]);  // ponytail
  // Ears go under the face: the left one spans x = 13 to 31 while the face starts at x = 24, so
  // its inner part is hidden.
  Toy(c, Circle({22, 72}, 9) | Circle({106, 72}, 9), Tone(skin, -0.08f));
  Toy(c, Ellipse(o, {40, 44}), skin);
  // Hair on top: a different cut for each variant.
  Shape cut = Ellipse({64, 52}, {44, 30}) - Ellipse({64, 78}, {34, 28});
  // `cut` starts as a cap of hair with the face scooped out; at x = 64 it runs from y = 22 to 50.
  // Variants 0 and 2 keep it as it is, the others add to it before it is painted once.
  if (variant == 1)
    cut =
        cut |
        Polygon({{24, 48}, {30, 14}, {46, 32}, {60, 8}, {72, 30}, {92, 10}, {96, 36}, {108, 24}, {104, 56}});
  if (variant == 3) {
    for (Vec2 at :
         {Vec2(28, 50), Vec2(40, 30), Vec2(62, 24), Vec2(86, 30), Vec2(100, 48), Vec2(24, 72), Vec2(104, 70)})
      cut = cut | Circle(at, 14);
    // The curls at the sides reach into the face: the one at (24, 72) with radius 14 extends to x
    // = 38. Scooping the face out again, after the curls are joined on, clears that.
    cut = cut - Ellipse({64, 82}, {32, 30});
  }
  Toy(c, cut, hair[variant]);
  c.Fill(Circle({50, 76}, 5), Ink());
  c.Fill(Circle({78, 76}, 5), Ink());
  c.Fill(Circle({52, 74}, 1.6f), Hex(0xFFFFFF));
  c.Fill(Circle({80, 74}, 1.6f), Hex(0xFFFFFF));
  c.Fill(Arc({64, 88}, 12, Deg(30), Deg(150), 4), Hex(0x8A3B3B));
  c.Fill(Circle({40, 90}, 6), Hex(0xFF8A8A), 3, 0.5f);
  c.Fill(Circle({88, 90}, 6), Hex(0xFF8A8A), 3, 0.5f);
}

void Mask(Canvas& c, int variant) {
  if (variant == 0) {  // bandana over nose and mouth, knot at the side
    const Color red = Hex(0xD93A3A);
    Toy(c, Polygon({{14, 46}, {114, 46}, {98, 84}, {64, 116}, {30, 84}}).Grown(4), red);
    Toy(c, Capsule({106, 50}, {116, 64}, 5) | Capsule({106, 50}, {116, 36}, 5), Tone(red, -0.1f), 2);
    for (Vec2 at : {Vec2(36, 60), Vec2(56, 72), Vec2(80, 62), Vec2(92, 80), Vec2(64, 96), Vec2(44, 84)})
      c.Fill(Circle(at, 3.5f), Hex(0xFFFFFF), 1, 0.9f);
  } else if (variant == 1) {  // white skull mask
    const Color bone = Hex(0xF4F0E6);
    Toy(c, Ellipse({64, 58}, {42, 42}) | RoundRect({36, 72}, {92, 114}, 12), bone);
    c.Fill(Ellipse({46, 60}, {12, 14}), Ink());
    c.Fill(Ellipse({82, 60}, {12, 14}), Ink());
    c.Fill(Polygon({{64, 74}, {70, 88}, {58, 88}}), Ink());
    // Five teeth, at x = 46, 55, 64, 73 and 82, each 4 pixels wide. These values are exact in a
    // float, so `<=` does reach the last one.
    for (float x = 46; x <= 82; x += 9) c.Fill(RoundRect({x - 2, 96}, {x + 2, 110}, 2), Tone(bone, -0.3f));
  } else {  // gas mask with round filters
    const Color rubber = Hex(0x4F6B4A);
    Toy(c, RoundRect({26, 22}, {102, 102}, 30), rubber);
    Toy(c, Circle({46, 56}, 14), Hex(0x9FE3F2), 3);
    Toy(c, Circle({82, 56}, 14), Hex(0x9FE3F2), 3);
    c.Fill(Circle({42, 52}, 4), Color{1, 1, 1, 0.7f});
    c.Fill(Circle({78, 52}, 4), Color{1, 1, 1, 0.7f});
    Toy(c, Circle({64, 94}, 18), Hex(0x3A3F4A));
    // The bars are spaced 8 pixels either side of the filter's centre at y = 94 and must follow
    // the filter, which would otherwise cover them.
    for (float y : {86.0f, 94.0f, 102.0f}) c.Fill(Capsule({54, y}, {74, y}, 1.5f), Hex(0x6A7180));
  }
}

void Goggles(Canvas& c, int variant) {
  if (variant == 0) {  // ski goggles: one wide lens on a strap
    // The strap runs the full width and the frame is painted over its middle, leaving it visible
    // from x = 4 to 18 and from 110 to 124.
    Toy(c, RoundRect({4, 58}, {124, 72}, 4), Hex(0x3C7BE0));
    Toy(c, RoundRect({18, 42}, {110, 90}, 22), Hex(0x2B2845));
    // The gradient's ends match the lens's top and bottom. Both have x = 0, so the colour depends
    // on y alone: y = 66 gives (66 - 48) / 36 = 0.5, an even mix.
    c.Fill(RoundRect({24, 48}, {104, 84}, 17), Linear({0, 48}, {0, 84}, Hex(0xFFD166), Hex(0xFF6B35)));
    c.Fill(Polygon({{36, 50}, {54, 50}, {40, 82}, {28, 78}}), Color{1, 1, 1, 0.45f});
  } else if (variant == 1) {  // aviators: teardrop lenses on a thin gold frame
    const Color gold = Hex(0xE8B43A);
    c.Fill(Capsule({34, 48}, {94, 48}, 2.5f) | Capsule({6, 50}, {22, 50}, 2.5f) |
               Capsule({106, 50}, {122, 50}, 2.5f),
           gold);
    for (float x : {40.0f, 88.0f}) {
      const Shape lens = Polygon({{x - 22, 48}, {x + 22, 48}, {x + 16, 80}, {x, 86}, {x - 18, 72}}).Grown(5);
      // The same outline grown by 3 goes underneath, so a gold rim of that width shows once the
      // lens is filled.
      c.Fill(lens.Grown(3), gold);
      c.Fill(lens, Linear({0, 44}, {0, 90}, Hex(0x3B4A6B), Hex(0x7FA0C8)));
      c.Fill(Polygon({{x - 16, 50}, {x - 6, 50}, {x - 14, 66}}), Color{1, 1, 1, 0.5f});
    }
  } else {  // round glasses with thick red frames
    const Color frame = Hex(0xD93A3A);
    c.Fill(Arc({64, 64}, 12, Deg(200), Deg(340), 6), frame);
    c.Fill(Capsule({6, 58}, {18, 60}, 3.5f) | Capsule({110, 60}, {122, 58}, 3.5f), frame);
    for (float x : {38.0f, 90.0f}) {
      // Discs shrink from radius 28.5 to 26 to 18, each covering the middle of the last. What
      // stays visible is a 2.5-pixel ink edge and an 8-pixel red frame.
      c.Fill(Circle({x, 64}, 26).Grown(2.5f), Ink());
      c.Fill(Circle({x, 64}, 26), frame);
      c.Fill(Circle({x, 64}, 18), Hex(0xCFF2FF));
      c.Fill(Arc({x, 64}, 12, Deg(200), Deg(250), 4), Color{1, 1, 1, 0.9f});
    }
  }
}

// A T-shirt or a vest body: shoulders, sleeves (when `sleeves`) and a hem.
Shape Torso(bool sleeves) {
  Shape body = Polygon({{34, 20}, {50, 16}, {78, 16}, {94, 20}, {96, 112}, {32, 112}}).Grown(3);
  if (sleeves)
    body = body | Polygon({{34, 20}, {10, 44}, {22, 62}, {36, 52}}).Grown(3) |
           Polygon({{94, 20}, {118, 44}, {106, 62}, {92, 52}}).Grown(3);
  // The neckline is cut last, after growing and joining, so its size is exactly that of the
  // ellipse, reaching down to y = 26.
  return body - Ellipse({64, 14}, {16, 12});
}

void Shirt(Canvas& c, int variant) {
  const Color colours[] = {Hex(0x3C7BE0), Hex(0xE84545), Hex(0x3FAE5A), Hex(0xFFC531)};
  const Color base = colours[variant];
  const Shape body = Torso(true);
  Toy(c, body, base);
  // `body` includes the sleeves, so the upper stripe crosses them too; the lower one, from y = 76,
  // lies below them.
  if (variant == 1)
    c.Fill(body & (Rect({0, 52}, {128, 62}) | Rect({0, 76}, {128, 86})), Hex(0xFFFFFF), 1, 0.9f);
  if (variant == 2) Badge(c, {64, 62}, 16, Hex(0xFFE14D));
  if (variant == 3) {
    Toy(c,
        Polygon({{48, 16}, {64, 34}, {52, 40}, {42, 22}}) | Polygon({{80, 16}, {64, 34}, {76, 40}, {86, 22}}),
        Hex(0xFFFFFF), 2);
    for (float y : {46.0f, 58.0f}) c.Fill(Circle({64, y}, 3), Ink());
  }
  // Centred like the neckline that Torso cuts, with a slightly larger radius, so the trim follows
  // the opening. Move both together.
  c.Fill(Arc({64, 14}, 17, Deg(20), Deg(160), 4), Tone(base, -0.3f));
}

void Vest(Canvas& c, int variant) {
  // An open V down the front shows the wearer's shirt.
  const Shape body = Torso(false) - Polygon({{48, 14}, {80, 14}, {64, 58}});
  if (variant == 0) {  // armoured vest with pouches
    const Color olive = Hex(0x5F7A3A);
    Toy(c, body, olive);
    for (float x : {40.0f, 70.0f}) Toy(c, RoundRect({x, 72}, {x + 18, 96}, 4), Tone(olive, -0.15f), 2);
    c.Fill(body & Rect({0, 100}, {128, 106}), Tone(olive, -0.3f));
  } else if (variant == 1) {  // puffer vest in quilted bands
    const Color orange = Hex(0xFF8A3D);
    Toy(c, body, orange);
    for (float y : {44.0f, 64.0f, 84.0f}) c.Fill(body & Rect({0, y}, {128, y + 3}), Tone(orange, -0.3f));
    // The front seam starts at (64, 58), the tip of the V cut out of `body`.
    c.Fill(Capsule({64, 58}, {64, 112}, 1.5f), Tone(orange, -0.4f));
  } else {  // leather vest with studs
    const Color leather = Hex(0x7A4A2A);
    Toy(c, body, leather);
    for (float y : {70.0f, 84.0f, 98.0f}) {
      c.Fill(Circle({48, y}, 3), Hex(0xDADFE8));
      c.Fill(Circle({80, y}, 3), Hex(0xDADFE8));
    }
  }
}

void Pant(Canvas& c, int variant) {
  const Color colours[] = {Hex(0x3D6FB6), Hex(0xC9A66B), Hex(0x3A3D4A), Hex(0x6F8A4A)};
  const Color base = colours[variant];
  const Shape legs =
      Polygon({{30, 12}, {98, 12}, {104, 116}, {70, 116}, {64, 44}, {58, 116}, {24, 116}}).Grown(2);
  Toy(c, legs, base);
  c.Fill(legs & Rect({0, 10}, {128, 22}), Tone(base, -0.2f));
  c.Fill(Capsule({64, 22}, {64, 40}, 1.5f), Tone(base, -0.35f));
  if (variant == 0)
    for (float x : {30.0f, 90.0f})
      c.Fill(Capsule({x, 24}, {x + 8 * (x < 64 ? 1.0f : -1.0f), 34}, 1.5f), Hex(0xF2B632));
  if (variant == 2)
    for (float x : {30.0f, 80.0f}) Toy(c, RoundRect({x, 66}, {x + 18, 84}, 3), Tone(base, 0.12f), 2);
  if (variant == 3)
    for (Vec2 at : {Vec2(40, 40), Vec2(88, 30), Vec2(36, 86), Vec2(90, 76), Vec2(82, 104), Vec2(50, 62)})
      c.Fill(Ellipse(at, {9, 6}) & legs, Hex(0x3F5A2A));
}

// One boot side on, toe to the right; drawn twice for the pair.
void Boot(Canvas& c, float x, int variant) {
  const Color leather[] = {Hex(0x4A4552), Hex(0x8A5A32), Hex(0xE84545)};
  const Color base = leather[variant];
  // As y runs down, the larger value gives the lower shaft: variant 2 starts at y = 62, the others
  // at 30.
  const float top = variant == 2 ? 62 : 30;
  Toy(c, Polygon({{x, top}, {x + 24, top}, {x + 26, 84}, {x + 52, 90}, {x + 54, 104}, {x - 2, 104}}).Grown(3),
      base);
  Toy(c, RoundRect({x - 4, 102}, {x + 58, 112}, 4), variant == 2 ? Hex(0xFFFFFF) : Tone(base, -0.35f), 2);
  if (variant == 1)
    for (float y = top + 10; y < 86; y += 10)
      c.Fill(Capsule({x + 8, y}, {x + 22, y + 4}, 1.5f), Hex(0xF2D29B));
  if (variant == 2) c.Fill(Polygon({{x + 8, 84}, {x + 30, 80}, {x + 30, 86}, {x + 8, 90}}), Hex(0xFFFFFF));
  if (variant == 0) c.Fill(Rect({x - 2, 40}, {x + 26, 46}), Tone(base, 0.2f));
}

void Boots(Canvas& c, int variant) {
  Boot(c, 12, variant);
  // The soles span x = 8 to 70 and 58 to 120, so this boot overlaps the toe of the first and must
  // be painted second to stand in front.
  Boot(c, 62, variant);
}

void Gloves(Canvas& c, int variant) {
  const Color colours[] = {Hex(0x4A4552), Hex(0xFF8A3D), Hex(0x3C7BE0)};
  const Color base = colours[variant];
  Shape hand = RoundRect({36, 50}, {92, 100}, 18);
  for (int i = 0; i < 4; ++i) {
    // Fingers stand at x = 42, 56, 70 and 84, as far apart as they are wide, and the middle two
    // reach higher.
    const float x = 42 + 14.0f * static_cast<float>(i);
    hand = hand | Capsule({x, 58}, {x, i == 1 || i == 2 ? 16.0f : 24.0f}, 7);
  }
  hand = hand | Capsule({40, 80}, {20, 56}, 8);
  Toy(c, RoundRect({40, 94}, {88, 118}, 6), Tone(base, variant == 2 ? 0.7f : -0.2f));
  Toy(c, hand, base);
  for (int i = 1; i < 4; ++i) {
    // Creases fall midway between neighbouring fingers: i = 1 gives 49, between 42 and 56.
    const float x = 35 + 14.0f * static_cast<float>(i);
    c.Fill(Capsule({x, 46}, {x, 60}, 1), Tone(base, -0.35f));
  }
  if (variant == 1) c.Fill(RoundRect({48, 70}, {80, 86}, 6), Hex(0xFFE14D));
}

// The remove tile's picture: a slot left empty, a struck-through ring.
void Nothing(Canvas& c) {
  Toy(c, Circle({64, 64}, 46) - Circle({64, 64}, 32), Hex(0xB8C2D4));
  Toy(c, Capsule({36, 92}, {92, 36}, 8), Hex(0xE84545));
}

// `draw` is called with numbers from 0 to `variants` - 1, and `name` becomes part of the picture's
// name.
struct Slot {
  const char* name;
  int variants;
  void (*draw)(Canvas&, int);
};

}  // namespace

std::vector<Picture> OutfitPictures() {
  const Slot slots[] = {{"cap", 4, Cap},         {"helmet", 3, Helmet}, {"head", 4, Head}, {"mask", 3, Mask},
                        {"goggles", 3, Goggles}, {"shirt", 4, Shirt},   {"vest", 3, Vest}, {"pant", 4, Pant},
                        {"boots", 3, Boots},     {"gloves", 3, Gloves}};
  std::vector<Picture> pictures;
  for (const Slot& slot : slots) {
    for (int n = 0; n < slot.variants; ++n) {
      // The callback captures the function pointer and `n` by value because `slots` is gone once
      // this function returns. Names come out as outfit_cap_0 to outfit_cap_3, for example.
      pictures.push_back({"outfit_" + std::string(slot.name) + "_" + std::to_string(n), 128, 128,
                          Frame::Clear, false, [draw = slot.draw, n](Canvas& c) { draw(c, n); }});
    }
  }
  // Nothing takes no variant, so it serves as the callback directly and its name has no number.
  pictures.push_back({"outfit_none", 128, 128, Frame::Clear, false, Nothing});
  return pictures;
}

}  // namespace spritegen
