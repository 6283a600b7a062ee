/*
 * Turns a set of ellipses into an 8-bit mask that is close to 0 inside them and close to 255
 * outside, and carries such sets to and from a property set. The mask builder takes its ellipses
 * in mask pixels and does no scaling, so a set drawn in another frame goes through the scaling
 * function first. Saving and loading use that same function to reach and leave the stored frame.
 * Changed ellipses need update() before they are drawn, because the ramp works with inverse radii,
 * cosine and sine rather than with the radii and the angle.
 */
#include "Spotlights.h"

#include <algorithm>
#include <cmath>
#include "foundation/SxEllipseRamp.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"

namespace spotlights
{
    namespace
    {
        // Applied to both radii for the mask alone: a radius of 100 ends its ramp at 115, and the
        // flat core then reaches 0.325 · 115, about 37 pixels.
        constexpr double rimGrowth = 1.15;
        constexpr double spotlightHardness = 0.325;

        bool isDrawable(const EllipseShape& e) noexcept
        {
            // A zero radius has no finite inverse, and a NaN would fail both distance tests of
            // rampAt and reach the root. Negative radii pass, since squaring drops their sign.
            return std::isfinite(e.radii.x) && std::isfinite(e.radii.y) && e.radii.x != 0.0f && e.radii.y != 0.0f
                   && std::isfinite(e.centre.x) && std::isfinite(e.centre.y) && std::isfinite(e.angle);
        }

        // A uniform draw in [−0.5, 0.5) from the pixel and the ellipse: the dither of the mask.
        float ditherAt(int x, int y, int ellipse) noexcept
        {
            // Depends on nothing but its three arguments, so a rebuilt mask repeats its grain and
            // the order in which rows are computed does not matter.
            uint32_t h = (uint32_t) x * 0x9e3779b1u ^ ((uint32_t) y * 0x85ebca77u) ^ ((uint32_t) ellipse * 0xc2b2ae3du);
            h ^= h >> 16;
            h *= 0x7feb352du;
            h ^= h >> 15;
            h *= 0x846ca68bu;
            h ^= h >> 16;
            // The 24 bits kept fit a float exactly; scaled by 2^-24 they stay below 1, so 0.5
            // itself is not reached.
            return (float) (h >> 8) * (1.0f / 16777216.0f) - 0.5f;
        }

        // 0 in the flat core rising to 1 at the rim, as the ellipse tools draw it. Most pixels
        // lie beyond the rim or inside the core, where the ramp is flat: the squared distance
        // tells them without the root.
        float rampAt(const EllipseShape& e, int x, int y) noexcept
        {
            double lx = (double) ((float) x) - e.centre.x, ly = (double) ((float) y) - e.centre.y;
            if (e.angle != 0.0)
            {
                // Turns the offset into the ellipse's own axes. The new x waits in a separate
                // variable because the next line still needs the old one.
                const double turnedX = lx * e.cosAngle + ly * e.sinAngle;
                ly = ly * e.cosAngle - lx * e.sinAngle;
                lx = turnedX;
            }
            const double nx = lx * e.invRadiusX, ny = ly * e.invRadiusY;
            const double squared = nx * nx + ny * ny;
            if (squared >= 1.0)
                return 1.0f;
            // With a hardness of 0.325 the limit is about 0.106: a point at 0.3 of the radius
            // gives 0.09 and is core.
            if (squared <= e.hardness * e.hardness)
                return 0.0f;
            return smoothStep((float) ellipseRamp(std::sqrt(squared), e.hardness));
        }

        uint8_t ditheredLevel(float level, int x, int y, int ellipse) noexcept
        {
            // The dither spans three levels, so 0.5 gives 126 to 128. It also touches the flat
            // parts, where 0 becomes 0 or 1 and 1 becomes 253 to 255; the clamp keeps the cast
            // within a byte.
            return (uint8_t) std::clamp(ditherAt(x, y, ellipse) * 3.0f + level * 255.0f, 0.0f, 255.0f);
        }

        // One spotlight: the ramp itself.
        uint8_t singleSpotlight(const EllipseShape& e, int x, int y) noexcept
        {
            return ditheredLevel(rampAt(e, x, y), x, y, 0);
        }

        // Several: the inverted ramps united like screens, inverted back.
        uint8_t unitedSpotlights(const std::vector<EllipseShape>& shapes, int x, int y) noexcept
        {
            int lit = 0;
            for (size_t i = 0; i < shapes.size(); ++i)
            {
                // The index gives each ellipse its own dither pattern.
                const int inside = ditheredLevel(1.0f - rampAt(shapes[i], x, y), x, y, (int) i);
                // What is still unlit shrinks by each new share, so the sum cannot pass 255: 128
                // and 128 give 128 + 127 · 128 / 255 = 191, returned as 64.
                lit = i == 0 ? inside : lit + (255 - lit) * inside / 255;
            }
            return (uint8_t) (255 - lit);
        }

        PathPoint sizeOf(float width, float height) noexcept { return { width, height }; }

        // A NaN or infinite radius becomes 0, which keeps the ellipse out of the mask.
        float finiteOrZero(double value) noexcept { return std::isfinite(value) ? (float) value : 0.0f; }

        EllipseShape readEllipse(const SxPropertySet& properties, const juce::String& suffix)
        {
            // A missing key reads as 0. The suffix is empty for the first ellipse and its index
            // for the others.
            const auto number = [&](const char* key) { return properties.getDoubleValue(key + suffix, 0.0); };
            EllipseShape e;
            e.centre = { finiteOrZero(number("ellipseXValue")), finiteOrZero(number("ellipseYValue")) };
            e.radii = { finiteOrZero(number("ellipseRadiusXValue")), finiteOrZero(number("ellipseRadiusYValue")) };
            e.angle = finiteOrZero(number("mOrientation"));
            // Hardness is not stored; the mask sets its own on a copy.
            e.hardness = 0.0;
            return e;
        }

        void writeEllipse(const EllipseShape& e, SxPropertySet& properties, const juce::String& suffix)
        {
            properties.setFloatValue("ellipseXValue" + suffix, e.centre.x);
            properties.setFloatValue("ellipseYValue" + suffix, e.centre.y);
            properties.setFloatValue("ellipseRadiusXValue" + suffix, e.radii.x);
            properties.setFloatValue("ellipseRadiusYValue" + suffix, e.radii.y);
            properties.setFloatValue("mOrientation" + suffix, (float) e.angle);
        }
    }

    std::vector<EllipseShape> scaledTo(const SpotlightSet& set, float width, float height)
    {
        std::vector<EllipseShape> scaled = set.ellipses;
        for (auto& e : scaled)
        {
            // The target size goes first and the size the ellipses are in now second. The set
            // itself stays as it was.
            e.rescale(sizeOf(width, height), sizeOf(set.frameWidth, set.frameHeight), FitMode::stretch);
            e.update();
        }
        return scaled;
    }

    bool buildSpotlightMask(const std::vector<EllipseShape>& ellipses, SxImageAlphaByte& mask)
    {
        std::vector<EllipseShape> shapes;
        for (const auto& e : ellipses)
            if (isDrawable(e))
            {
                EllipseShape grown = e;
                grown.hardness = spotlightHardness;
                grown.radii = { (float) (grown.radii.x * rimGrowth), (float) (grown.radii.y * rimGrowth) };
                grown.update();
                shapes.push_back(grown);
            }
        // On false the mask keeps its former contents.
        if (shapes.empty() || mask.data == nullptr)
            return false;

        // Each band writes its own rows and just reads the shapes, so bands share nothing that
        // changes.
        sx::forEachRowBandOf(mask.height, mask.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* row = mask.getLinePointer(y);
                for (int x = 0; x < mask.width; ++x)
                    row[x] = shapes.size() == 1 ? singleSpotlight(shapes[0], x, y) : unitedSpotlights(shapes, x, y);
            }
        });
        return true;
    }

    void save(const SpotlightSet& set, SxPropertySet& properties)
    {
        // An empty set writes nothing, so keys already in the property set stay.
        if (set.ellipses.empty())
            return;
        const std::vector<EllipseShape> framed = scaledTo(set, savedFrameSide, savedFrameSide);
        writeEllipse(framed[0], properties, {});
        // The count includes the unnumbered first ellipse: three ellipses store 3 and use the
        // suffixes none, 1 and 2.
        properties.setIntValue("numberEllipses", (int) framed.size());
        for (size_t j = 1; j < framed.size(); ++j)
            writeEllipse(framed[j], properties, juce::String((int) j));
    }

    SpotlightSet load(const SxPropertySet& properties, float width, float height)
    {
        SpotlightSet framed; // in the stored frame
        EllipseShape first = readEllipse(properties, {});
        setSelected(first, true);
        // Only the first ellipse is tested here; later ones enter with any radii and are sifted
        // when the mask is built.
        if (first.radii.x != 0.0f && first.radii.y != 0.0f)
            framed.ellipses.push_back(first);

        // A damaged or hostile file must not drive the loop: the tool never holds more.
        const double stored = properties.getDoubleValue("numberEllipses", 0.0);
        // The clamp works on the double, before the cast, as a value beyond the range of int has
        // no defined conversion: 1e12 becomes maxEllipses and -3 becomes 0.
        const int count = std::isfinite(stored) ? (int) std::clamp(stored, 0.0, (double) maxEllipses) : 0;
        for (int i = 1; i < count; ++i)
            framed.ellipses.push_back(readEllipse(properties, juce::String(i)));

        SpotlightSet set;
        // The frame has to be the one the ellipses are scaled to, or the next scaledTo would start
        // from a wrong size.
        set.frameWidth = width;
        set.frameHeight = height;
        set.ellipses = scaledTo(framed, width, height);
        return set;
    }
}
