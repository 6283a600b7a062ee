// The three pages of the selective mask's tips window: a drawn picture of the step and a
// caption each, at the 680 × 477 the window shows them.
#include "BundleProducer.h"
#include "ImageEncoding.h"
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace
{
    constexpr int pageWidth = 680, pageHeight = 477;

    struct Page
    {
        const char* name;
        const char* caption;
    };

    // The order matters: an entry's index is the step passed to drawPage, which picks the scene
    // and the lit button. A fourth entry would get the last step's scene, no lit button and "Step
    // 4 of 3".
    const Page pages[] = {
        { "SelectiveMask_WizardPage_01", "Paint green where the effect should go" },
        { "SelectiveMask_WizardPage_02", "Paint red where the photograph should stay" },
        { "SelectiveMask_WizardPage_03", "Randomize, invert or reset, then Apply" },
    };

    using Area = juce::Rectangle<float>;

    // A summer meadow under a low sun, with one flower in front: the photograph every page paints on.
    void drawMeadow(juce::Graphics& g, Area area)
    {
        // The sky's gradient ends at 60 % of the height and keeps its last colour below, where the
        // hills cover most of it.
        g.setGradientFill({ juce::Colour(62, 112, 178), area.getX(), area.getY(), juce::Colour(236, 206, 160), area.getX(),
                            area.getY() + area.getHeight() * 0.6f, false });
        g.fillRect(area);
        const juce::Point<float> sun(area.getX() + area.getWidth() * 0.78f, area.getY() + area.getHeight() * 0.28f);
        // The second point sets the glow's radius, 0.16 of the width, which is half the ellipse's
        // diameter of 0.32. The glow is therefore fully transparent at the ellipse's rim and shows
        // no edge.
        g.setGradientFill({ juce::Colour(255, 244, 200).withAlpha(0.9f), sun, juce::Colour(255, 244, 200).withAlpha(0.0f),
                            sun.translated(area.getWidth() * 0.16f, 0.0f), true });
        g.fillEllipse(Area(area.getWidth() * 0.32f, area.getWidth() * 0.32f).withCentre(sun));
        g.setColour(juce::Colour(255, 250, 228));
        g.fillEllipse(Area(28.0f, 28.0f).withCentre(sun));

        // Three ranges of hills, paler with distance.
        const juce::Colour hills[] = { juce::Colour(120, 150, 150), juce::Colour(86, 130, 80), juce::Colour(58, 104, 50) };
        // Drawn from back to front, each range covering the foot of the one before. The ridges lie
        // around 0.5, 0.6 and 0.7 of the height and swing by 0.05 of it, 15 pixels in a 300 pixel
        // picture; the 2.1 per range shifts the waves so the ridges do not run parallel.
        for (int i = 0; i < 3; ++i)
        {
            const float top = area.getY() + area.getHeight() * (0.5f + 0.1f * (float) i);
            juce::Path hill;
            hill.startNewSubPath(area.getX(), area.getBottom());
            for (int k = 0; k <= 8; ++k)
            {
                const float x = area.getX() + area.getWidth() * (float) k / 8.0f;
                hill.lineTo(x, top + std::sin((float) k * 1.3f + (float) i * 2.1f) * area.getHeight() * 0.05f);
            }
            hill.lineTo(area.getRight(), area.getBottom());
            hill.closeSubPath();
            g.setColour(hills[i]);
            g.fillPath(hill);
        }

        // The flower: a stem, two leaves, petals round a golden heart.
        const juce::Point<float> heart(area.getX() + area.getWidth() * 0.42f, area.getY() + area.getHeight() * 0.42f);
        const float petal = area.getHeight() * 0.12f;
        g.setColour(juce::Colour(46, 96, 40));
        // The stem goes down before the petals and the heart, which hide its upper end.
        g.drawLine(heart.x, heart.y, heart.x - 10.0f, area.getBottom(), 6.0f);
        for (const float side : { -1.0f, 1.0f })
        {
            juce::Path leaf;
            // Built round the origin so that the rotation turns the leaf about its own centre;
            // only then is it moved to the stem. The sign of side mirrors both the tilt and the
            // offset.
            leaf.addEllipse(-petal * 0.9f, -petal * 0.25f, petal * 1.8f, petal * 0.5f);
            leaf.applyTransform(juce::AffineTransform::rotation(side * 0.6f).translated(heart.x - 6.0f + side * petal * 0.8f,
                                                                                      heart.y + petal * 2.4f));
            g.fillPath(leaf);
        }
        for (int i = 0; i < 8; ++i)
        {
            juce::Path p;
            // The ellipse ends at y = 0, so the petal's base is the pivot and eight turns of 45
            // degrees fan the petals out from the heart.
            p.addEllipse(-petal * 0.32f, -petal * 1.05f, petal * 0.64f, petal * 1.05f);
            p.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::twoPi * (float) i / 8.0f).translated(heart));
            g.setColour(i % 2 == 0 ? juce::Colour(246, 246, 250) : juce::Colour(230, 232, 242));
            g.fillPath(p);
        }
        g.setGradientFill({ juce::Colour(255, 214, 60), heart.translated(-4.0f, -4.0f), juce::Colour(220, 150, 20),
                            heart.translated(petal * 0.35f, petal * 0.35f), true });
        g.fillEllipse(Area(petal * 0.7f, petal * 0.7f).withCentre(heart));
    }

    // A soft brush stroke of the mask colours along the points, as the canvas tints a painted mask.
    void paintStroke(juce::Graphics& g, std::initializer_list<juce::Point<float>> points, juce::Colour colour, float width)
    {
        juce::Path stroke;
        // There must be at least one point, since the first is read without a check.
        stroke.startNewSubPath(*points.begin());
        for (auto p = points.begin() + 1; p != points.end(); ++p)
            stroke.lineTo(*p);
        // The passes lie on top of each other, so the tint builds up towards the middle: alpha
        // 0.18 at the rim, about 0.36 where two overlap and about 0.55 where all three do. A 46
        // pixel stroke is laid at 46, 32.2 and 20.7 pixels.
        for (const auto& [grow, alpha] : { std::pair { 1.0f, 0.18f }, std::pair { 0.7f, 0.22f }, std::pair { 0.45f, 0.3f } })
        {
            g.setColour(colour.withAlpha(alpha));
            g.strokePath(stroke, juce::PathStrokeType(width * grow, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    // The brush's outline and the pointer at the end of the stroke.
    void drawBrushCursor(juce::Graphics& g, juce::Point<float> at, float size)
    {
        g.setColour(juce::Colours::white.withAlpha(0.9f));
        // size is the ring's diameter; drawScene passes the stroke's own width, so the ring fits
        // the stroke's round end.
        g.drawEllipse(Area(size, size).withCentre(at), 1.5f);
        juce::Path arrow;
        // The arrow's tip is the origin, so the translation puts the tip exactly on the point.
        arrow.startNewSubPath(0.0f, 0.0f);
        arrow.lineTo(0.0f, 22.0f);
        arrow.lineTo(6.0f, 16.0f);
        arrow.lineTo(11.0f, 26.0f);
        arrow.lineTo(15.0f, 24.0f);
        arrow.lineTo(10.0f, 14.0f);
        arrow.lineTo(18.0f, 14.0f);
        arrow.closeSubPath();
        arrow.applyTransform(juce::AffineTransform::translation(at));
        g.setColour(juce::Colours::black);
        // Outlined first and filled after: the fill covers the inner half of the line and leaves a
        // dark rim one pixel wide.
        g.strokePath(arrow, juce::PathStrokeType(2.0f));
        g.setColour(juce::Colours::white);
        g.fillPath(arrow);
    }

    // The strip of the mask window's buttons under the picture, the page's own one lit.
    void drawButtons(juce::Graphics& g, Area strip, int step)
    {
        struct Button { const char* text; juce::Colour swatch; };
        // An empty colour is transparent, which the loop below takes to mean a button without a
        // swatch.
        const Button buttons[] = { { "Effect", juce::Colour(40, 200, 80) }, { "Photo", juce::Colour(230, 60, 50) },
                                   { "Randomize", {} }, { "Invert", {} }, { "Reset", {} }, { "Apply", {} } };
        const float width = strip.getWidth() / 6.0f;
        for (int i = 0; i < 6; ++i)
        {
            const auto face = Area(strip.getX() + width * (float) i, strip.getY(), width, strip.getHeight()).reduced(4.0f, 2.0f);
            // The lit button matches the page's caption: Effect for green, Photo for red, Apply
            // for the last step.
            const bool lit = (step == 0 && i == 0) || (step == 1 && i == 1) || (step == 2 && i == 5);
            g.setColour(lit ? juce::Colour(79, 195, 212) : juce::Colour(72, 72, 72));
            g.fillRoundedRectangle(face, 5.0f);
            auto text = face;
            if (! buttons[i].swatch.isTransparent())
            {
                g.setColour(buttons[i].swatch);
                // removeFromLeft also shortens text, so the label is centred in what remains
                // beside the swatch.
                g.fillEllipse(text.removeFromLeft(face.getHeight()).reduced(6.0f));
            }
            g.setColour(lit ? juce::Colours::black : juce::Colour(235, 235, 235));
            g.setFont(juce::Font(14.0f, lit ? juce::Font::bold : juce::Font::plain));
            g.drawText(buttons[i].text, text, juce::Justification::centred);
        }
    }

    // The meadow with the applied effect (bold posterised colour) inside the painted mask round
    // the flower, fading out over the mask's soft edge.
    juce::Image withEffectOnFlower(Area area)
    {
        const int w = (int) area.getWidth(), h = (int) area.getHeight();
        juce::Image picture(juce::Image::ARGB, w, h, true);
        {
            // The inner block ends this context before the pixels are read below.
            juce::Graphics g(picture);
            drawMeadow(g, { 0.0f, 0.0f, (float) w, (float) h });
        }
        // The 0.42 is the flower's horizontal place in drawMeadow and must change with it. The
        // centre sits lower than the heart so that the tall ellipse takes in the stem and leaves
        // too.
        const float cx = (float) w * 0.42f, cy = (float) h * 0.62f, rx = (float) w * 0.1f, ry = (float) h * 0.5f;
        // Four levels per channel: 0, 85, 170 and 255. For example 100 / 64 is 1 and gives 85,
        // while 200 / 64 is 3 and gives 255.
        const auto poster = [](juce::uint8 v) { return (juce::uint8) juce::jmin(255, (v / 64) * 85); };
        juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readWrite);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float d = std::hypot(((float) x - cx) / rx, ((float) y - cy) / ry);
                // Full effect up to d = 0.8, half at 0.95 and none from 1.1 outwards.
                const float mask = juce::jlimit(0.0f, 1.0f, (1.1f - d) / 0.3f);
                if (mask <= 0.0f)
                    continue;
                const auto c = pixels.getPixelColour(x, y);
                const auto print = juce::Colour(poster(c.getRed()), poster(c.getGreen()), poster(c.getBlue()))
                                       .withMultipliedSaturation(1.5f);
                pixels.setPixelColour(x, y, c.interpolatedWith(print, mask));
            }
        return picture;
    }

    // The step on the meadow: green over the flower, red over the meadow, or the effect applied
    // to the flower alone with the buttons of the last step.
    void drawScene(juce::Graphics& g, Area area, int step)
    {
        // Restores the clip on return, so that drawPage can draw the frame, buttons and text
        // outside the picture.
        const juce::Graphics::ScopedSaveState keep(g);
        g.reduceClipRegion(area.toNearestInt());
        drawMeadow(g, area);
        // Turns fractions of the picture into page positions: in drawPage's picture at (40, 24),
        // 600 by 300, at(0.48, 0.5) is (328, 174).
        const auto at = [&area](float x, float y) { return juce::Point<float>(area.getX() + area.getWidth() * x, area.getY() + area.getHeight() * y); };
        if (step == 0)
        {
            paintStroke(g, { at(0.36f, 0.3f), at(0.47f, 0.34f), at(0.38f, 0.44f), at(0.48f, 0.5f) }, juce::Colour(0, 230, 60), 46.0f);
            drawBrushCursor(g, at(0.48f, 0.5f), 46.0f);
        }
        else if (step == 1)
        {
            // One stroke passes above the blossom and one below it, leaving the petals clear; the
            // cursor sits at the end of the second.
            paintStroke(g, { at(0.05f, 0.18f), at(0.3f, 0.1f), at(0.6f, 0.16f), at(0.95f, 0.1f) }, juce::Colour(240, 30, 30), 60.0f);
            paintStroke(g, { at(0.06f, 0.8f), at(0.3f, 0.9f), at(0.6f, 0.8f), at(0.92f, 0.88f) }, juce::Colour(240, 30, 30), 60.0f);
            drawBrushCursor(g, at(0.92f, 0.88f), 60.0f);
        }
        else
        {
            // This copy has the area's size, so it covers the meadow drawn above exactly, and only
            // the masked flower looks different.
            g.drawImageAt(withEffectOnFlower(area), (int) area.getX(), (int) area.getY());
        }
    }

    juce::Image drawPage(int step, const char* caption)
    {
        juce::Image image(juce::Image::RGB, pageWidth, pageHeight, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colour(40, 40, 40));
        const Area picture { 40.0f, 24.0f, (float) pageWidth - 80.0f, 300.0f };
        drawScene(g, picture, step);
        g.setColour(juce::Colour(20, 20, 20));
        // Drawn after the scene because the two pixel frame lies half outside the picture and half
        // over its outermost pixels.
        g.drawRect(picture.expanded(1.0f), 2.0f);
        drawButtons(g, { picture.getX(), picture.getBottom() + 10.0f, picture.getWidth(), 32.0f }, step);
        g.setColour(juce::Colours::white);
        g.setFont(juce::Font(26.0f, juce::Font::bold));
        g.drawText(caption, juce::Rectangle<int>(20, 372, pageWidth - 40, 44), juce::Justification::centred);
        g.setFont(juce::Font(16.0f));
        g.drawText(juce::String("Step ") + juce::String(step + 1) + " of 3", juce::Rectangle<int>(20, 420, pageWidth - 40, 24),
                   juce::Justification::centred);
        return image;
    }

    void produceTipsPages(BundleWriter& out)
    {
        for (int i = 0; i < (int) std::size(pages); ++i)
            out.add(pages[i].name, encodeJpeg(drawPage(i, pages[i].caption), 0.85f));
    }

    // Nothing here calls produceTipsPages directly: this object ties it to the bundle's name, and
    // main gets its producer from BundleProducer::find.
    const BundleProducer tipsPages("TipsPages", produceTipsPages);
}
