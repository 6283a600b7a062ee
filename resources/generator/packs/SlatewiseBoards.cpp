// The chalk board's erased-chalk smudges, "erased-01" … "erased-09" (a dark board with the
// pale, streaky swipes an eraser leaves), and the library of objects drawn in white lines that
// the user places on the board ("Fun Stuff"), each with the thumbnails its picker shows under
// the same names. A few objects are more than twice as wide as high or high as wide, as
// banners and ladders are. Fixed seeds make every build write the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"
#include "ValueNoise.h"

namespace
{
    using generatedNoise::ValueNoise;

    constexpr int smudgeWidth = 1024, smudgeHeight = 768;
    constexpr int smudgeCount = 9;
    // Pixels on an object's shorter side. The longer side follows from the aspect, so the 300 ×
    // 100 banner becomes 1536 × 512.
    constexpr int objectSide = 512;
    // Pixels on a thumbnail's longer side, unlike objectSide, which sets the shorter one.
    constexpr int thumbnailSide = 100;

    // One eraser swipe: a wavy band across the board, along x (or along y when upright).
    struct Swipe
    {
        // Swaps the roles of x and y in smudgeValue: an upright swipe runs along y, and its offset
        // is then an x position.
        bool upright;
        // Lengths are in board pixels and phase is in radians. The offset places the band's centre
        // line before the wave is added. smudgeValue divides by wavelength and halfWidth, so
        // neither may be zero. The strength is the brightness added on the centre line where the
        // streak noise is 1.
        double offset, amplitude, wavelength, phase, halfWidth, strength;
    };

    // Derives a board's swipes from its number alone, so the same number gives the same list on
    // each call.
    std::vector<Swipe> swipesFor(int number)
    {
        std::vector<Swipe> swipes;
        const ValueNoise pick { 0x65726173u + (uint32_t) number };
        // Three to six swipes: board 3 gets 6, board 4 gets 3.
        const int count = 3 + number % 4;
        for (int i = 0; i < count; ++i)
        {
            // Swipe i reads its own row of the lattice and each property its own column k, 0 to 5.
            // Two properties sharing a k would rise and fall together. The formulas below give
            // their stated spans for values from 0 to 1.
            const auto r = [&](int k) { return pick.lattice(i, k); };
            // One in any three consecutive swipes is upright. As a board has at least three, each
            // mixes both directions: board 1 has four swipes, and only i = 2 is upright.
            const bool upright = (number + i) % 3 == 0;
            // The board's extent at right angles to the swipe. The offset takes 10 % to 90 % of
            // it, so on a level swipe the centre line lies between about 77 and 691 of 768 pixels.
            const double across = upright ? smudgeWidth : smudgeHeight;
            // A gentle curve: an eraser follows the arm's swing, it does not zig-zag.
            swipes.push_back({ upright, across * (0.1 + 0.8 * r(0)), 15.0 + 45.0 * r(1), 900.0 + 1500.0 * r(2),
                               6.283 * r(3), 40.0 + 90.0 * r(4), 0.2 + 0.35 * r(5) });
        }
        return swipes;
    }

    // How pale the board is at a pixel: the swipes, streaked along their run, over a faint haze.
    double smudgeValue(const std::vector<Swipe>& swipes, const ValueNoise& noise, int x, int y)
    {
        // The haze is there on each pixel, so the board between swipes is not a flat black. Swipes
        // are then added on top, and crossing ones brighten each other.
        double value = 0.04 + 0.07 * noise.fractal(x, y, 160.0, 3);
        for (const auto& s : swipes)
        {
            const double along = s.upright ? y : x, across = s.upright ? x : y;
            // The centre line at this point of the run, a sine about the offset. With amplitudes
            // up to 60 and wavelengths from 900, it climbs at most about 0.42 pixels per pixel,
            // which is why measuring straight across is close enough to the true distance.
            const double centre = s.offset + s.amplitude * std::sin(6.283 * along / s.wavelength + s.phase);
            // Distance from the centre line as a share of the half width: 0 in the middle, 1 at
            // the band's edge.
            const double d = std::abs(across - centre) / s.halfWidth;
            // Needed for the result as well as for speed: past the edge the body below turns
            // negative and would darken the board.
            if (d >= 1.0)
                continue;
            // A parabola that falls to 0 at the edge, so the band has no hard border; halfway out
            // it is still 0.75.
            const double body = 1.0 - d * d;
            // Streaks run with the swipe: noise stretched along it, fine across it.
            const double streak = noise.fractal(along / 12.0, (across - centre) * 2.0, 6.0, 2);
            // The constant 0.45 keeps the swipe visible where the streak noise is low. With
            // strength 0.4, body 0.75 and streak 0.5 this adds 0.4 × 0.75 × 0.725, about 0.22.
            value += s.strength * body * (0.45 + 0.55 * streak);
        }
        // Overlapping swipes can add up to more than 1, and smudge casts the scaled result to a
        // byte without a check of its own.
        return std::clamp(value, 0.0, 1.0);
    }

    // Renders one board pixel by pixel. The number picks both the swipes and the noise, so
    // changing a board's number changes its picture.
    juce::Image smudge(int number)
    {
        const auto swipes = swipesFor(number);
        // Seeded from a different base than swipesFor, so the haze and streaks do not reuse the
        // values that placed the swipes.
        const ValueNoise noise { 0x736d7564u + (uint32_t) number };
        // The image starts uncleared, which is fine only because the loops set each pixel.
        juce::Image image(juce::Image::RGB, smudgeWidth, smudgeHeight, false);
        for (int y = 0; y < smudgeHeight; ++y)
            for (int x = 0; x < smudgeWidth; ++x)
            {
                const auto g = (juce::uint8) std::lround(255.0 * smudgeValue(swipes, noise, x, y));
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    // Fits the longer side to thumbnailSide and keeps the aspect: a 1024 × 768 smudge becomes 100
    // × 75, the 1536 × 512 banner 100 × 33.
    juce::Image thumbnailOf(const juce::Image& image)
    {
        // The cast matters: in integers 100 / 1024 would be 0.
        const double k = (double) thumbnailSide / std::max(image.getWidth(), image.getHeight());
        // The lower bound of 1 keeps a very thin picture from rounding to a size of zero.
        return image.rescaled(std::max(1, (int) std::lround(image.getWidth() * k)),
                              std::max(1, (int) std::lround(image.getHeight() * k)), juce::Graphics::highResamplingQuality);
    }

    //==========================================================================
    // The objects: paths in a box of the object's aspect (100 units on the shorter side),
    // stroked in white on clear, some parts filled.
    struct Drawing
    {
        // Lines are stroked and fills are painted solid by drawObject. An object may leave either
        // empty, as the star leaves fills.
        juce::Path lines, fills;
    };

    struct Object
    {
        const char* name;
        // The draw function's coordinates run from 0 to these, with y pointing down. drawObject
        // takes its scale from the smaller one, so that side should stay 100 if line weight is to
        // match between objects.
        float width, height; // in units
        // Appends to an empty Drawing and knows nothing of pixels; scaling and margin come later
        // in drawObject.
        std::function<void(Drawing&)> draw;
    };

    // Adds a closed shape as a sub-path of its own, so several can share one path. The last point
    // need not repeat the first.
    void polygon(juce::Path& p, std::initializer_list<juce::Point<float>> points)
    {
        bool first = true;
        for (auto point : points)
        {
            if (first)
                p.startNewSubPath(point);
            else
                p.lineTo(point);
            first = false;
        }
        p.closeSubPath();
    }

    // Starts its own sub-path, so it does not connect to whatever the path held before.
    void line(juce::Path& p, float x1, float y1, float x2, float y2)
    {
        p.startNewSubPath(x1, y1);
        p.lineTo(x2, y2);
    }

    // Spokes at even angles, the first pointing right. The sun's 12 stand 30° apart and start at
    // radius 27, leaving a gap around its disc of radius 20. A count of 0 draws nothing.
    void rays(juce::Path& p, float cx, float cy, float inner, float outer, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const float a = 6.2832f * (float) i / (float) count;
            line(p, cx + inner * std::cos(a), cy + inner * std::sin(a), cx + outer * std::cos(a), cy + outer * std::sin(a));
        }
    }

    // The list is built on the first call, so it is ready even for a caller that runs during
    // static initialisation. Each name becomes a file name for both picture and thumbnail, so
    // names must stay unique.
    const std::vector<Object>& objects()
    {
        static const std::vector<Object> all = {
            { "star", 100, 100, [](Drawing& d) { d.lines.addStar({ 50, 52 }, 5, 20, 46); } },
            { "heart", 100, 100, [](Drawing& d) {
                  // Runs from the bottom tip up the left lobe to the notch at (50, 30) and back
                  // down the right. The right half mirrors the left about x = 50, so a change to
                  // one side needs its twin.
                  d.lines.startNewSubPath(50, 88);
                  d.lines.cubicTo(10, 60, 5, 30, 27, 18);
                  d.lines.cubicTo(40, 12, 48, 22, 50, 30);
                  d.lines.cubicTo(52, 22, 60, 12, 73, 18);
                  d.lines.cubicTo(95, 30, 90, 60, 50, 88);
                  d.lines.closeSubPath();
              } },
            { "sun", 100, 100, [](Drawing& d) {
                  d.lines.addEllipse(30, 30, 40, 40);
                  rays(d.lines, 50, 50, 27, 46, 12);
              } },
            { "moon", 100, 100, [](Drawing& d) {
                  // Two curves between nearly the same tips, the second one shallower, leave a
                  // crescent between them.
                  d.lines.startNewSubPath(60, 8);
                  d.lines.cubicTo(15, 12, 10, 80, 62, 92);
                  d.lines.cubicTo(35, 75, 32, 28, 60, 8);
                  d.lines.closeSubPath();
                  d.lines.addStar({ 80, 30 }, 4, 2, 8);
              } },
            { "cloud", 100, 100, [](Drawing& d) {
                  d.lines.startNewSubPath(20, 70);
                  d.lines.cubicTo(2, 70, 2, 45, 22, 46);
                  d.lines.cubicTo(22, 22, 52, 18, 58, 36);
                  d.lines.cubicTo(70, 26, 92, 36, 84, 52);
                  d.lines.cubicTo(100, 58, 94, 72, 80, 70);
                  // Closing draws the flat base from (80, 70) back to (20, 70).
                  d.lines.closeSubPath();
              } },
            { "flower", 100, 100, [](Drawing& d) {
                  for (int i = 0; i < 6; ++i)
                  {
                      // Each petal is built in its own path because the rotation applies to the
                      // whole path being added. Six turns of 1.0472 radians (60°) about (50, 40),
                      // the middle of the filled disc, complete the circle.
                      juce::Path petal;
                      petal.addEllipse(44, 8, 12, 30);
                      d.lines.addPath(petal, juce::AffineTransform::rotation(1.0472f * (float) i, 50, 40));
                  }
                  d.fills.addEllipse(43, 33, 14, 14);
                  line(d.lines, 50, 58, 50, 96);
                  line(d.lines, 50, 80, 66, 70);
              } },
            { "tree", 100, 100, [](Drawing& d) {
                  polygon(d.lines, { { 50, 4 }, { 80, 40 }, { 66, 40 }, { 88, 70 }, { 12, 70 }, { 34, 40 }, { 20, 40 } });
                  d.lines.addRectangle(43, 70, 14, 24);
              } },
            { "house", 100, 100, [](Drawing& d) {
                  // The closing side at y = 45 forms the eaves, wider than the walls that start
                  // there.
                  polygon(d.lines, { { 10, 45 }, { 50, 10 }, { 90, 45 } });
                  d.lines.addRectangle(18, 45, 64, 48);
                  d.lines.addRectangle(42, 65, 16, 28);
                  d.lines.addRectangle(24, 54, 12, 12);
                  d.lines.addRectangle(64, 54, 12, 12);
              } },
            { "apple", 100, 100, [](Drawing& d) {
                  d.lines.startNewSubPath(50, 30);
                  d.lines.cubicTo(20, 15, 5, 55, 30, 85);
                  d.lines.cubicTo(40, 95, 48, 90, 50, 88);
                  d.lines.cubicTo(52, 90, 60, 95, 70, 85);
                  d.lines.cubicTo(95, 55, 80, 15, 50, 30);
                  d.lines.closeSubPath();
                  line(d.lines, 50, 30, 54, 10);
                  d.lines.addEllipse(56, 10, 18, 8);
              } },
            { "fish", 100, 100, [](Drawing& d) {
                  d.lines.startNewSubPath(10, 50);
                  d.lines.cubicTo(30, 20, 60, 20, 75, 50);
                  d.lines.cubicTo(60, 80, 30, 80, 10, 50);
                  polygon(d.lines, { { 75, 50 }, { 95, 30 }, { 95, 70 } });
                  d.fills.addEllipse(22, 42, 7, 7);
              } },
            { "bird", 100, 100, [](Drawing& d) {
                  d.lines.startNewSubPath(8, 55);
                  d.lines.quadraticTo(28, 30, 50, 55);
                  d.lines.quadraticTo(72, 30, 92, 55);
              } },
            { "balloon", 100, 100, [](Drawing& d) {
                  d.lines.addEllipse(28, 6, 44, 54);
                  polygon(d.lines, { { 50, 60 }, { 45, 66 }, { 55, 66 } });
                  d.lines.startNewSubPath(50, 66);
                  d.lines.cubicTo(40, 76, 60, 86, 48, 96);
              } },
            { "crown", 100, 100, [](Drawing& d) {
                  polygon(d.lines, { { 10, 80 }, { 10, 30 }, { 30, 55 }, { 50, 22 }, { 70, 55 }, { 90, 30 }, { 90, 80 } });
                  // Each ball rests on its point: the middle one spans y 12 to 22 with the tip at
                  // 22, the outer ones 20 to 30 with tips at 30. The exact comparison works
                  // because x comes from the same literal.
                  for (float x : { 10.0f, 50.0f, 90.0f })
                      d.fills.addEllipse(x - 5, x == 50.0f ? 12 : 20, 10, 10);
              } },
            { "cup", 100, 100, [](Drawing& d) {
                  polygon(d.lines, { { 18, 30 }, { 72, 30 }, { 66, 86 }, { 24, 86 } });
                  d.lines.addEllipse(68, 42, 22, 24);
                  for (float x : { 32.0f, 45.0f, 58.0f })
                  {
                      d.lines.startNewSubPath(x, 24);
                      d.lines.cubicTo(x - 6, 16, x + 6, 12, x, 4);
                  }
              } },
            { "lightning", 100, 100, [](Drawing& d) {
                  polygon(d.lines, { { 58, 4 }, { 22, 56 }, { 46, 56 }, { 36, 96 }, { 78, 40 }, { 54, 40 } });
              } },
            { "music-note", 100, 100, [](Drawing& d) {
                  d.fills.addEllipse(14, 70, 24, 18);
                  d.fills.addEllipse(60, 60, 24, 18);
                  line(d.lines, 36, 78, 36, 14);
                  line(d.lines, 82, 68, 82, 6);
                  // The beam's upper edge joins the tops of both stems, so it must move with their
                  // upper ends at (36, 14) and (82, 6).
                  polygon(d.fills, { { 36, 14 }, { 82, 6 }, { 82, 16 }, { 36, 24 } });
              } },
            { "smiley", 100, 100, [](Drawing& d) {
                  d.lines.addEllipse(8, 8, 84, 84);
                  d.fills.addEllipse(32, 32, 9, 12);
                  d.fills.addEllipse(59, 32, 9, 12);
                  d.lines.startNewSubPath(28, 60);
                  d.lines.quadraticTo(50, 82, 72, 60);
              } },
            { "butterfly", 100, 100, [](Drawing& d) {
                  d.lines.addEllipse(14, 14, 34, 38);
                  d.lines.addEllipse(52, 14, 34, 38);
                  d.lines.addEllipse(20, 50, 28, 30);
                  d.lines.addEllipse(52, 50, 28, 30);
                  d.fills.addRoundedRectangle(47, 24, 6, 60, 3);
                  line(d.lines, 50, 24, 40, 6);
                  line(d.lines, 50, 24, 60, 6);
              } },
            { "leaf", 100, 100, [](Drawing& d) {
                  d.lines.startNewSubPath(12, 88);
                  d.lines.cubicTo(10, 30, 50, 8, 90, 10);
                  d.lines.cubicTo(92, 50, 70, 90, 12, 88);
                  d.lines.closeSubPath();
                  line(d.lines, 12, 88, 70, 30);
              } },
            { "kite", 100, 100, [](Drawing& d) {
                  polygon(d.lines, { { 50, 4 }, { 78, 36 }, { 50, 78 }, { 22, 36 } });
                  line(d.lines, 50, 4, 50, 78);
                  line(d.lines, 22, 36, 78, 36);
                  d.lines.startNewSubPath(50, 78);
                  d.lines.cubicTo(40, 86, 60, 90, 46, 98);
              } },
            { "spiral", 100, 100, [](Drawing& d) {
                  d.lines.startNewSubPath(50, 50);
                  // The radius grows evenly with the angle. The last step reaches 18 radians,
                  // nearly three turns, at radius 42, which stays inside the 100-unit box. Steps
                  // of 0.15 radians are small enough for straight pieces to look curved.
                  for (int i = 1; i <= 120; ++i)
                  {
                      const float a = 0.15f * (float) i, r = 0.35f * (float) i;
                      d.lines.lineTo(50 + r * std::cos(a), 50 + r * std::sin(a));
                  }
              } },
            { "speech-cloud", 100, 100, [](Drawing& d) {
                  d.lines.addRoundedRectangle(8, 12, 84, 56, 20);
                  polygon(d.lines, { { 30, 68 }, { 22, 92 }, { 48, 68 } });
              } },
            // Wider than twice their height.
            { "arrow", 250, 100, [](Drawing& d) {
                  polygon(d.lines, { { 8, 40 }, { 180, 40 }, { 180, 15 }, { 242, 50 }, { 180, 85 }, { 180, 60 }, { 8, 60 } });
              } },
            { "banner", 300, 100, [](Drawing& d) {
                  d.lines.startNewSubPath(30, 20);
                  d.lines.quadraticTo(150, 40, 270, 20);
                  d.lines.lineTo(270, 75);
                  d.lines.quadraticTo(150, 95, 30, 75);
                  d.lines.closeSubPath();
                  polygon(d.lines, { { 30, 30 }, { 4, 40 }, { 14, 56 }, { 4, 72 }, { 30, 80 } });
                  // The left tail mirrored about x = 150, half the banner's width.
                  polygon(d.lines, { { 270, 30 }, { 296, 40 }, { 286, 56 }, { 296, 72 }, { 270, 80 } });
              } },
            { "pencil", 280, 100, [](Drawing& d) {
                  d.lines.addRectangle(40, 30, 190, 40);
                  polygon(d.lines, { { 40, 30 }, { 6, 50 }, { 40, 70 } });
                  // The filled tip follows the cone's sides: 10 units in from the point they are
                  // about 5.9 above and below the axis, hence 44 and 56.
                  d.fills.addTriangle(6, 50, 16, 44, 16, 56);
                  d.lines.addRoundedRectangle(230, 30, 40, 40, 8);
                  line(d.lines, 40, 50, 230, 50);
              } },
            // Higher than twice their width.
            { "ladder", 100, 260, [](Drawing& d) {
                  line(d.lines, 20, 4, 20, 256);
                  line(d.lines, 80, 4, 80, 256);
                  // Seven rungs from y = 24 to 234, within rails that run from 4 to 256.
                  for (int i = 0; i < 7; ++i)
                      line(d.lines, 20, 24.0f + 35.0f * (float) i, 80, 24.0f + 35.0f * (float) i);
              } },
            { "rocket", 100, 240, [](Drawing& d) {
                  d.lines.startNewSubPath(50, 6);
                  d.lines.cubicTo(80, 40, 78, 120, 72, 180);
                  d.lines.lineTo(28, 180);
                  d.lines.cubicTo(22, 120, 20, 40, 50, 6);
                  d.lines.closeSubPath();
                  d.lines.addEllipse(38, 60, 24, 24);
                  polygon(d.lines, { { 28, 150 }, { 8, 200 }, { 30, 180 } });
                  polygon(d.lines, { { 72, 150 }, { 92, 200 }, { 70, 180 } });
                  polygon(d.fills, { { 38, 184 }, { 50, 234 }, { 62, 184 } });
              } },
        };
        return all;
    }

    // Drawn at objectSide on the shorter side, with a margin so the lines' ends stay inside.
    juce::Image drawObject(const Object& object)
    {
        // Pixels per unit, 5.12 for a shorter side of 100.
        const float unit = (float) objectSide / std::min(object.width, object.height);
        const int w = (int) std::lround(object.width * unit), h = (int) std::lround(object.height * unit);
        // Cleared to transparent, since only the lines and fills are painted afterwards.
        juce::Image image(juce::Image::ARGB, w, h, true);
        juce::Graphics g(image);
        Drawing drawing;
        object.draw(drawing);
        const float margin = 0.08f;
        // The drawing shrinks to 84 % and moves in by 8 % of each side, so it stays centred on
        // both axes. In a square object x = 50 lands at 50 × 4.3008 + 40.96 = 256, the middle of
        // 512.
        const auto fit = juce::AffineTransform::scale(unit * (1.0f - 2.0f * margin))
                             .translated((float) w * margin, (float) h * margin);
        g.setColour(juce::Colours::white);
        g.fillPath(drawing.fills, fit);
        // The transform is applied to the path's points before stroking, so the 4.0 is in image
        // pixels and lines are equally thick whatever the object's scale.
        g.strokePath(drawing.lines,
                     juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), fit);
        return image;
    }

    // Two digits keep names in numeric order when sorted as text, up to 99: ("erased", 1) gives
    // "erased-01.jpg".
    std::string numbered(const char* stem, int number)
    {
        char name[32];
        // The size limit cuts an overlong stem short instead of writing past the buffer;
        // "erased-01.jpg" needs 14 bytes with its terminator.
        std::snprintf(name, sizeof(name), "%s-%02d.jpg", stem, number);
        return name;
    }

    const PackProducer slatewiseBoards([](PackWriter& out) {
        // Counts from 1 because i is both the number in the file name and the seed of the picture.
        for (int i = 1; i <= smudgeCount; ++i)
        {
            const juce::Image image = smudge(i);
            out.add("Slatewise-Smudges", numbered("erased", i), encodeJpeg(image, 0.85f));
            out.add("Slatewise-Thumbnail_Smudges", numbered("erased", i), encodeJpeg(thumbnailOf(image), 0.9f));
        }
        for (const auto& object : objects())
        {
            const juce::Image image = drawObject(object);
            const std::string name = std::string(object.name) + ".png";
            // PNG because the background is transparent, which JPEG cannot store; the smudges are
            // opaque and can use JPEG.
            out.add("Slatewise-Fun Stuff", name, encodePng(image));
            // On the board's dark green, so the white lines show in the picker.
            juce::Image thumbnail = thumbnailOf(image);
            // Has no alpha channel, so the thumbnail comes out opaque. Its size follows the scaled
            // picture, which need not be square.
            juce::Image shown(juce::Image::RGB, thumbnail.getWidth(), thumbnail.getHeight(), true);
            juce::Graphics g(shown);
            g.fillAll(juce::Colour(40, 70, 50));
            // Blends the white lines over the green by their alpha, so the fill has to come first.
            g.drawImageAt(thumbnail, 0, 0);
            out.add("Slatewise-Thumbnail_Fun Stuff", name, encodePng(shown));
        }
    });
}
