// The comic styles' decorations: clip-art stickers ("Fun Stuff") in flat colours with a black
// ink line on clear, and empty speech bubbles ("Bubbles"), each bubble N with a grey mask
// "N_m" whose white marks the area that takes the text. The thumbnail packs list the same
// names in the same order; the bubble thumbnails show the bubbles only.
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "ImageEncoding.h"
#include "PackWriter.h"

namespace
{
    // The shapes below are written in these pixel coordinates and nothing scales them, so another
    // canvas size means redrawing every shape, word box and text area.
    constexpr int stickerSide = 400;
    constexpr int bubbleWidth = 480, bubbleHeight = 360;
    constexpr int thumbnailSide = 100;

    // Scales the longer side to 100 and keeps the proportions: a 400 × 400 sticker becomes 100 ×
    // 100, a 480 × 360 bubble 100 × 75. The lower limit of 1 keeps a very long, thin image from
    // rounding to a side of zero.
    juce::Image thumbnailOf(const juce::Image& image)
    {
        const double k = (double) thumbnailSide / std::max(image.getWidth(), image.getHeight());
        return image.rescaled(std::max(1, (int) std::lround(image.getWidth() * k)),
                              std::max(1, (int) std::lround(image.getHeight() * k)), juce::Graphics::highResamplingQuality);
    }

    juce::Path star(float cx, float cy, int points, float outer, float inner)
    {
        juce::Path p;
        // JUCE takes the inner radius before the outer one, the reverse of this function's own
        // order.
        p.addStar({ cx, cy }, points, inner, outer, 0.0f);
        return p;
    }

    // Drawn from the bottom tip up the left lobe to the dip at (200, 130), then down the right.
    // The right half mirrors the left about x = 200 (40 pairs with 360, 110 with 290), so a
    // changed point needs its partner changed too.
    juce::Path heart()
    {
        juce::Path p;
        p.startNewSubPath(200, 340);
        p.cubicTo(40, 230, 20, 110, 110, 80);
        p.cubicTo(160, 65, 190, 100, 200, 130);
        p.cubicTo(210, 100, 240, 65, 290, 80);
        p.cubicTo(380, 110, 360, 230, 200, 340);
        p.closeSubPath();
        return p;
    }

    juce::Path bolt()
    {
        juce::Path p;
        p.startNewSubPath(230, 20);
        p.lineTo(100, 220);
        p.lineTo(190, 220);
        p.lineTo(150, 380);
        p.lineTo(300, 160);
        p.lineTo(210, 160);
        p.closeSubPath();
        return p;
    }

    // Three ellipses over a rounded base, all in parts of the given box. They fill its whole width
    // but end at 95 % of its height, the bottom of the base (0.45 + 0.5).
    juce::Path cloud(juce::Rectangle<float> r)
    {
        juce::Path p;
        const float w = r.getWidth(), h = r.getHeight();
        p.addEllipse(r.getX(), r.getY() + 0.3f * h, 0.45f * w, 0.6f * h);
        p.addEllipse(r.getX() + 0.25f * w, r.getY(), 0.5f * w, 0.7f * h);
        p.addEllipse(r.getX() + 0.55f * w, r.getY() + 0.25f * h, 0.45f * w, 0.65f * h);
        p.addRoundedRectangle(r.getX() + 0.15f * w, r.getY() + 0.45f * h, 0.7f * w, 0.5f * h, 0.2f * h);
        return p;
    }

    struct Sticker
    {
        const char* name;
        juce::Colour fill;
        // Called once for each drawing; the path must leave room for half the 8-pixel ink line.
        // The widest star reaches 195 from the centre, and 195 + 4 still fits in the 200 to the
        // edge.
        std::function<juce::Path()> shape;
        const char* word; // drawn inside, or null
    };

    const std::vector<Sticker>& stickers()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid. The order here is the order in which the entries are added to the packs.
        static const std::vector<Sticker> all {
            { "01_Pow", juce::Colour(255, 220, 0), [] { return star(200, 200, 14, 190, 120); }, "POW!" },
            { "02_Boom", juce::Colour(255, 90, 20), [] { return star(200, 200, 11, 190, 110); }, "BOOM" },
            { "03_Zap", juce::Colour(90, 200, 255), [] { return star(200, 200, 9, 185, 125); }, "ZAP" },
            { "04_Wow", juce::Colour(255, 120, 200), [] { return star(200, 200, 16, 190, 140); }, "WOW" },
            { "05_Star", juce::Colour(255, 230, 40), [] { return star(200, 205, 5, 190, 80); }, nullptr },
            { "06_Heart", juce::Colour(230, 30, 60), [] { return heart(); }, nullptr },
            { "07_Bolt", juce::Colour(255, 210, 0), [] { return bolt(); }, nullptr },
            { "08_Cloud", juce::Colour(245, 245, 250), [] { return cloud({ 20, 90, 360, 230 }); }, nullptr },
            { "09_Sun", juce::Colour(255, 170, 0), [] { return star(200, 200, 18, 190, 130); }, nullptr },
            { "10_Bam", juce::Colour(120, 230, 90), [] { return star(200, 200, 12, 190, 115); }, "BAM!" },
            { "11_Kapow", juce::Colour(250, 60, 60), [] { return star(200, 200, 20, 195, 150); }, "KAPOW" },
            { "12_Sparkle", juce::Colour(180, 120, 255), [] { return star(200, 200, 4, 190, 50); }, nullptr },
        };
        return all;
    }

    juce::Image drawSticker(const Sticker& s)
    {
        juce::Image image(juce::Image::ARGB, stickerSide, stickerSide, true);
        juce::Graphics g(image);
        const juce::Path shape = s.shape();
        g.setColour(s.fill);
        g.fillPath(shape);
        g.setColour(juce::Colours::black);
        // Stroked after the fill, as the line is centred on the outline and its inner half has to
        // cover the fill's edge.
        g.strokePath(shape, juce::PathStrokeType(8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        if (s.word != nullptr)
        {
            g.setFont(juce::Font(juce::Font::getDefaultSansSerifFontName(), 80.0f, juce::Font::bold));
            // The box is centred on (200, 200), the middle of the word stars. The text stays on
            // one line, squeezed if it is too wide, and takes the black set for the ink.
            g.drawFittedText(s.word, juce::Rectangle<int>(70, 140, 260, 120), juce::Justification::centred, 1);
        }
        return image;
    }

    // A bubble's outline and the inner box where its text goes.
    struct Bubble
    {
        const char* name;
        std::function<juce::Path()> shape;
        // In the bubble image's pixels, set by hand: nothing derives it from the shape, so a
        // changed outline needs this checked again.
        juce::Rectangle<int> textArea;
        bool dashed;
    };

    juce::Path ovalWithTail(bool left)
    {
        juce::Path p;
        p.addEllipse(20, 20, 440, 250);
        juce::Path tail;
        const float x = left ? 120.0f : 360.0f;
        // The two tails mirror each other about x = 240: the left tip is at 60, the right at 420.
        // Both end at y = 345, which leaves room for the line above the bottom edge at 360.
        tail.addTriangle(x - 40, 240, x + 40, 240, left ? 60.0f : 420.0f, 345);
        p.addPath(tail);
        return p;
    }

    const std::vector<Bubble>& bubbles()
    {
        static const std::vector<Bubble> all {
            { "Bubble_01", [] { return ovalWithTail(true); }, { 90, 60, 300, 170 }, false },
            { "Bubble_02", [] { return ovalWithTail(false); }, { 90, 60, 300, 170 }, false },
            { "Bubble_03", [] {
                  juce::Path p;
                  p.addRoundedRectangle(20, 20, 440, 250, 40);
                  // The tail's base lies at 260, inside the body that ends at 270, so no gap opens
                  // between them.
                  p.addTriangle(140, 260, 220, 260, 110, 345);
                  return p;
              }, { 60, 50, 360, 190 }, false },
            { "Bubble_04", [] {
                  // The cloud ends at y = 266.5 (10 + 0.95 × 270), so the two ellipses from 290
                  // down stand apart as a thought bubble's trail.
                  juce::Path p = cloud({ 20, 10, 440, 270 });
                  p.addEllipse(80, 290, 40, 30);
                  p.addEllipse(45, 325, 22, 18);
                  return p;
              }, { 110, 90, 260, 150 }, false },
            { "Bubble_05", [] { return star(240, 160, 16, 220, 150); }, { 130, 95, 220, 130 }, false },
            { "Bubble_06", [] {
                  juce::Path p;
                  p.addRectangle(20, 40, 440, 200);
                  return p;
              }, { 50, 70, 380, 140 }, true },
        };
        return all;
    }

    juce::Image drawBubble(const Bubble& b)
    {
        juce::Image image(juce::Image::ARGB, bubbleWidth, bubbleHeight, true);
        juce::Graphics g(image);
        const juce::Path shape = b.shape();
        g.setColour(juce::Colours::white);
        g.fillPath(shape);
        g.setColour(juce::Colours::black);
        juce::PathStrokeType stroke(6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        if (b.dashed)
        {
            juce::Path dashes;
            const float pattern[] = { 18.0f, 10.0f };
            // Dashes of 18 pixels with gaps of 10; the 2 is the number of pattern entries. The
            // result is already the dashes' outline at the stroke's width, so it is filled, not
            // stroked.
            stroke.createDashedStroke(dashes, shape, pattern, 2);
            g.fillPath(dashes);
        }
        else
            g.strokePath(shape, stroke);
        return image;
    }

    // The same size as the bubble image, so the two match pixel for pixel. The white part is the
    // plain text rectangle, not the bubble's outline.
    juce::Image textMask(const Bubble& b)
    {
        juce::Image mask(juce::Image::RGB, bubbleWidth, bubbleHeight, true);
        juce::Graphics g(mask);
        g.fillAll(juce::Colours::black);
        g.setColour(juce::Colours::white);
        g.fillRect(b.textArea);
        return mask;
    }

    const PackProducer comicItems([](PackWriter& out) {
        for (const auto& s : stickers())
        {
            const juce::Image image = drawSticker(s);
            const std::string name = std::string(s.name) + ".png";
            out.add("Fun Stuff", name, encodePng(image));
            out.add("Thumbnail_Fun Stuff", name, encodePng(thumbnailOf(image)));
        }
        for (const auto& b : bubbles())
        {
            const juce::Image image = drawBubble(b);
            out.add("Bubbles", std::string(b.name) + ".png", encodePng(image));
            // Each mask directly follows its bubble, so this pack gets two entries for each one in
            // the thumbnail pack: match them by name, not by position.
            out.add("Bubbles", std::string(b.name) + "_m.png", encodePng(textMask(b)));
            out.add("Thumbnail_Bubbles", std::string(b.name) + ".png", encodePng(thumbnailOf(image)));
        }
    });
}
