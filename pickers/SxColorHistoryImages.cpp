/*
 * Paints the widget pictures in code instead of loading them from files. Each public function
 * passes a key and a drawing lambda to cachedDrawing, which runs the lambda only when the
 * toolkit's image cache has no picture under that key. A returned juce::Image shares its pixels
 * with the cached one, so painting into it would change the picture for the other users too.
 */
#include "SxColorHistoryImages.h"

#include <functional>

namespace
{
    // One image per kind, size and colour for the whole program: the cache hands back the
    // picture drawn the first time.
    juce::Image cachedDrawing(const juce::String& key, int width, int height,
                              const std::function<void(juce::Graphics&, juce::Rectangle<float>)>& draw)
    {
        // The hash of the key is the picture's only identity, so whatever alters the drawing must
        // be part of the key. The cache may drop a picture nobody holds any more; the next call
        // then draws it again.
        const auto hash = key.hashCode64();
        auto image = juce::ImageCache::getFromHashCode(hash);
        if (image.isValid())
            return image;

        // The last argument clears the pixels to transparent, which the glyphs rely on for their
        // background.
        image = juce::Image(juce::Image::ARGB, width, height, true);
        {
            // The inner scope ends the Graphics, and with it the drawing, before the image goes
            // into the cache.
            juce::Graphics g(image);
            draw(g, image.getBounds().toFloat());
        }
        juce::ImageCache::addImageToCache(image, hash);
        return image;
    }

    juce::String keyOf(const char* kind, int width, int height, juce::Colour colour)
    {
        // A white 40 × 40 plus gets the key "colorhistory/plus/40x40/ffffffff".
        return juce::String("colorhistory/") + kind + "/" + juce::String(width) + "x" + juce::String(height) + "/"
               + colour.toString();
    }

    // A bar of the glyphs: a sixth of the smaller side thick, half of it long.
    juce::Rectangle<float> glyphBar(juce::Rectangle<float> area, bool horizontal)
    {
        // For an area of 48 × 30 the side is 30, so the bar is 15 long and 5 thick.
        const float side = juce::jmin(area.getWidth(), area.getHeight());
        const float length = side * 0.5f, thickness = side / 6.0f;
        return horizontal ? juce::Rectangle<float>(length, thickness).withCentre(area.getCentre())
                          : juce::Rectangle<float>(thickness, length).withCentre(area.getCentre());
    }
}

juce::Image colorhistoryimages::plusSign(int width, int height, juce::Colour colour)
{
    return cachedDrawing(keyOf("plus", width, height, colour), width, height, [colour](auto& g, auto area) {
        g.setColour(colour);
        g.fillRect(glyphBar(area, true));
        g.fillRect(glyphBar(area, false));
    });
}

juce::Image colorhistoryimages::minusSign(int width, int height, juce::Colour colour)
{
    return cachedDrawing(keyOf("minus", width, height, colour), width, height, [colour](auto& g, auto area) {
        g.setColour(colour);
        g.fillRect(glyphBar(area, true));
    });
}

juce::Image colorhistoryimages::stackedSheets(int width, int height, juce::Colour colour)
{
    return cachedDrawing(keyOf("sheets", width, height, colour), width, height, [colour](auto& g, auto area) {
        // In a 100 × 100 picture the sheets are 45 wide and shifted by 8.1 each way: the outline
        // up and to the right, the filled one down and to the left. The filled sheet is drawn
        // last, so it hides the outline where they overlap and looks like the front one.
        const float side = juce::jmin(area.getWidth(), area.getHeight()) * 0.45f;
        const float offset = side * 0.18f;
        const auto sheet = juce::Rectangle<float>(side, side).withCentre(area.getCentre());
        g.setColour(colour);
        g.drawRect(sheet.translated(offset, -offset), 3.0f);
        g.fillRect(sheet.translated(-offset, offset));
    });
}

juce::Image colorhistoryimages::circularArrows(juce::Colour colour)
{
    constexpr int size = 48;
    return cachedDrawing(keyOf("arrows", size, size, colour), size, size, [colour](auto& g, auto area) {
        const auto centre = area.getCentre();
        const float radius = size * 0.3f;
        g.setColour(colour);
        // The two arcs start half a turn (3.14 radians) apart and sweep 2.3 each, which leaves a
        // gap of about 0.84 between the end of one and the start of the next.
        for (float start : { 0.3f, juce::MathConstants<float>::pi + 0.3f })
        {
            juce::Path arc;
            arc.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, start, start + 2.3f, true);
            g.strokePath(arc, juce::PathStrokeType(4.0f));

            const auto tip = centre.getPointOnCircumference(radius, start + 2.3f);
            juce::Path head;
            head.addTriangle(tip.translated(-6.0f, 0.0f), tip.translated(6.0f, 0.0f), tip.translated(0.0f, 7.0f));
            g.fillPath(head, juce::AffineTransform::rotation(start + 2.3f, tip.x, tip.y));
        }
    });
}

juce::Image colorhistoryimages::deleteCross()
{
    constexpr int size = 46;
    return cachedDrawing("colorhistory/deleteCross", size, size, [](auto& g, auto area) {
        // The 3 pixel outline is centred on the ellipse's edge, so an inset of 3 keeps it wholly
        // inside the picture.
        const auto ring = area.reduced(3.0f);
        g.setColour(juce::Colour(0xff606060));
        g.fillEllipse(ring);
        g.setColour(juce::Colour(0xffa0a0a0));
        g.drawEllipse(ring, 3.0f);

        // An inset of 15 leaves a 16 × 16 square in the middle of the 46 pixels, whose corners
        // stay well within the ring.
        const auto cross = area.reduced(15.0f);
        g.setColour(juce::Colours::white);
        g.drawLine({ cross.getTopLeft(), cross.getBottomRight() }, 4.0f);
        g.drawLine({ cross.getTopRight(), cross.getBottomLeft() }, 4.0f);
    });
}

juce::Image colorhistoryimages::selectionFrame()
{
    constexpr int size = 108;
    return cachedDrawing("colorhistory/selectionFrame", size, size, [](auto& g, auto area) {
        g.setColour(juce::Colours::white);
        // drawRect draws its line inside the rectangle. White takes the outer 8 pixels, turquoise
        // the next 8, and a clear square of 76 remains.
        g.drawRect(area, 8.0f);
        g.setColour(juce::Colour(0xff4ec1d0));
        g.drawRect(area.reduced(8.0f), 8.0f);
    });
}

juce::Image colorhistoryimages::softShadow()
{
    constexpr int size = 220;
    return cachedDrawing("colorhistory/softShadow", size, size, [](auto& g, auto area) {
        // Ten faint layers, each inset one pixel further, add up: the rim has an alpha of 0.06,
        // the middle about 0.46 (1 - 0.94 to the power of 10). The corner radius shrinks from 10
        // to 1 along with the inset.
        for (int step = 0; step < 10; ++step)
        {
            g.setColour(juce::Colours::black.withAlpha(0.06f));
            g.fillRoundedRectangle(area.reduced((float) step), 10.0f - (float) step);
        }
    });
}
