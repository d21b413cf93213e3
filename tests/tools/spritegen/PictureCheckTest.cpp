/*
 * Checks pictures by their pixels: each is drawn on a Canvas, turned into RGBA bytes by ToRgba8
 * and given to PictureFault, which answers with a complaint or an empty string. A table of small
 * drawings ties complaints to the faults that cause them. The game's own pictures are checked here
 * by name only, while the app icons are drawn and judged, the full-bleed ones with a further scan
 * of their rows. The last test sends bytes through PNG files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tools/spritegen/PictureCheck.hpp"
#include "tools/spritegen/PngFile.hpp"

namespace {

using namespace spritegen;

// One row of the table below: frame, white and draw become a Picture, and what only labels a
// failed check. The drawings capture their colours by reference, so a row must not outlive the
// test body that holds them.
struct CheckCase {
  std::string what;
  Frame frame;
  bool white;
  std::function<void(Canvas&)> draw;
  std::string fault;  // start of the expected complaint; empty when the picture passes
};

// The build stops on these complaints, so each must fire on its fault and stay quiet otherwise.
TEST(PictureCheck, NamesWhatIsWrongWithAPicture) {
  const Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
  const CheckCase cases[] = {
      {"a clean white icon", Frame::Clear, true,
       [&](Canvas& c) {
         c.Fill(Circle({16, 16}, 12), white);
       },
       ""},
      {"an icon over its border", Frame::Clear, true,
       [&](Canvas& c) {
         // Radius 17 about the middle of 32 pixels runs from -1 to 33, past all four sides; radius
         // 12 above spans 4 to 28 and leaves a margin.
         c.Fill(Circle({16, 16}, 17), white);
       },
       "touches its border"},
      {"colour in a white icon", Frame::Clear, true,
       [&](Canvas& c) {
         c.Fill(Circle({16, 16}, 12), red);
       },
       "is meant to be white"},
      {"grey in a colour picture", Frame::Clear, false,
       [&](Canvas& c) {
         c.Fill(Circle({16, 16}, 12), white);
       },
       "is meant to be in colour"},
      {"a speck", Frame::Clear, true,
       [&](Canvas& c) {
         // The disc covers about 13 of the 1024 pixels.
         c.Fill(Circle({16, 16}, 2), white);
       },
       "is nearly empty"},
      {"hard edges", Frame::Clear, true,
       [&](Canvas& c) {
         // Straight sides on whole coordinates leave no pixel partly covered.
         c.Fill(Rect({4, 4}, {28, 28}), white);
       },
       "has no smoothed edges"},
      {"a panel short of its border", Frame::Bleed, true,
       [&](Canvas& c) {
         c.Fill(RoundRect({2, 2}, {30, 30}, 6), white);
       },
       "does not reach its border"},
      {"a panel to its border", Frame::Bleed, true,
       [&](Canvas& c) {
         c.Fill(RoundRect({0, 0}, {32, 32}, 6), white);
       },
       ""},
      {"a background with a hole", Frame::Opaque, false,
       [&](Canvas& c) {
         c.Fill(Rect({0, 0}, {32, 32}), red);
         c.Erase(Circle({16, 16}, 3));
       },
       "is not opaque"},
      {"a full background", Frame::Opaque, false,
       [&](Canvas& c) {
         c.Fill(Rect({0, 0}, {32, 32}), red);
       },
       ""},
  };
  for (const CheckCase& c : cases) {
    const Picture picture{"probe", 32, 32, c.frame, c.white, c.draw};
    Canvas canvas(32, 32);
    picture.draw(canvas);
    const std::string fault = PictureFault(picture, canvas.ToRgba8());
    // An empty prefix matches any string, so the prefix check would let a passing row accept a
    // complaint; those rows compare the whole text.
    if (c.fault.empty())
      EXPECT_EQ(fault, "") << c.what;
    else
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.what << ": " << fault;
  }
  // 32 x 32 pixels at 4 bytes each need 4096 bytes, not 16. The test supplies the bytes itself, so
  // no draw function is given.
  const Picture wrongSize{"probe", 32, 32, Frame::Clear, true, nullptr};
  EXPECT_EQ(PictureFault(wrongSize, std::vector<std::uint8_t>(16)).rfind("has 16 bytes", 0), 0u);
}

TEST(PictureCheck, EveryGamePictureHasAUniqueFileName) {
  std::set<std::string> names;
  for (const Picture& p : GamePictures()) {
    EXPECT_TRUE(names.insert(p.name).second) << p.name << " twice";
    // With capitals barred, two names cannot differ by case alone and meet in one file where the
    // file system ignores case.
    EXPECT_EQ(p.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << p.name;
  }
}

// Where a full-bleed icon of `size` x `size` pixels (8-bit RGBA rows) shows more than sky outside
// the circle of 40 % of its width in radius that a launcher may cut it down to, or shows too little
// inside it; empty when neither. The sky is a vertical gradient: the same colour along each row.
std::string OutsideTheSafeCircle(const std::vector<std::uint8_t>& rgba, int size) {
  // Column 0 stands for the row's sky because it lies outside the circle. A channel may be off by
  // 1 for rounding; alpha is not compared.
  const auto differsFromRowStart = [&](int x, int y) {
    const auto at = [&](int px, int channel) {
      return static_cast<int>(
          rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(px)) *
                   4 +
               static_cast<std::size_t>(channel)]);
    };
    return std::abs(at(x, 0) - at(0, 0)) > 1 || std::abs(at(x, 1) - at(0, 1)) > 1 ||
           std::abs(at(x, 2) - at(0, 2)) > 1;
  };
  const float middle = static_cast<float>(size) / 2, safe = 0.4f * static_cast<float>(size);
  int logo = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 d(static_cast<float>(x) + 0.5f - middle, static_cast<float>(y) + 0.5f - middle);
      if (!differsFromRowStart(x, y)) continue;
      // Squares are compared to spare a root. At size 100 the limit is 40 * 40 = 1600: pixel (90,
      // 50) gives 40.5² + 0.5² = 1640.5 and is outside, (89, 50) gives 1560.5 and is inside.
      if (glm::dot(d, d) >= safe * safe)
        return "pixel " + std::to_string(x) + ", " + std::to_string(y) +
               " outside the safe circle is not sky";
      ++logo;
    }
  }
  // Only pixels inside the circle reach the count, since one outside returns at once. At size 100
  // more than 2500 are needed, about half of the circle's 5027.
  return logo > size * size / 4 ? "" : "the logo covers only " + std::to_string(logo) + " pixels";
}

// Every home-screen icon passes the checks the game's pictures pass, and a full-bleed one keeps
// its logo inside the circle every launcher's cut keeps.
TEST(AppIcons, FullBleedIconsKeepTheLogoInsideTheSafeCircle) {
  for (const Picture& icon : AppIcons()) {
    Canvas canvas(icon.width, icon.height);
    icon.draw(canvas);
    const std::vector<std::uint8_t> rgba = canvas.ToRgba8();
    EXPECT_EQ(PictureFault(icon, rgba), "") << icon.name;
    if (icon.frame == Frame::Opaque) {
      // The width serves as both sides, so a full-bleed icon has to be square.
      EXPECT_EQ(OutsideTheSafeCircle(rgba, icon.width), "") << icon.name;
    }
  }
}

TEST(PngFile, RoundTripsPixelsAndNamesTheFileItCannotRead) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "spritegen_png_test";
  std::filesystem::create_directories(folder);
  PngImage image{3, 2, {}};
  // The 24 bytes run from 0 to 230 without wrapping and are all different, so swapped channels or
  // rows would show.
  for (int i = 0; i < 3 * 2 * 4; ++i) image.rgba.push_back(static_cast<std::uint8_t>(i * 10));
  SavePng(folder / "round.png", image);
  const PngImage back = LoadPng(folder / "round.png");
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, image.rgba);

  // The unnamed stream closes at the end of this statement, so the text is on disk before LoadPng
  // opens it.
  std::ofstream(folder / "not.png") << "plain text";
  try {
    LoadPng(folder / "not.png");
    ADD_FAILURE() << "decoded a text file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("not.png"), std::string::npos) << e.what();
  }
  // Too few bytes (5 where 3 x 2 pixels need 24) is the caller's mistake and has its own exception
  // type, apart from the runtime_error for a file that cannot be written.
  EXPECT_THROW(SavePng(folder / "short.png", PngImage{3, 2, std::vector<std::uint8_t>(5)}),
               std::invalid_argument);
  EXPECT_THROW(SavePng(folder / "missing" / "deeper" / "x.png", image), std::runtime_error);
  std::filesystem::remove_all(folder);
}

}  // namespace
