/*
 * Turns lists of ellipses into a darkening mask, moves them between picture sizes, and reads and
 * writes them as settings. A set travels with the size its coordinates belong to: save stretches
 * it to the stored square frame and load stretches it to the size asked for, both through
 * scaledTo. Undo snapshots carry a second copy in the set's own frame, which load prefers when it
 * is present. The mask is drawn from enlarged copies, so rendering leaves the lists as they were.
 */
#include "EffectEllipses.h"

#include "app/GenericAppComponent.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSystemRandom.h"

#include <algorithm>
#include <cmath>
#include "foundation/SxEllipseMask.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxNumberText.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"

namespace spotlights
{
    namespace
    {
        // Applied to both radii for the mask alone: a radius of 200 in the list is drawn as 230.
        constexpr double rimGrowth = 1.15;
        constexpr double spotlightHardness = 0.325;

        // A zero radius encloses no area, and NaN or infinity gives no usable outline. Negative
        // radii pass, since the test is only against zero.
        bool isDrawable(const EllipseShape& e) noexcept
        {
            return std::isfinite(e.radii.x) && std::isfinite(e.radii.y) && e.radii.x != 0.0f && e.radii.y != 0.0f
                   && std::isfinite(e.centre.x) && std::isfinite(e.centre.y) && std::isfinite(e.angle);
        }

        // Several spotlights: their inverted masks united like screens, inverted back. Each
        // ellipse dithers with its own seed, as its own mask would.
        uint8_t unitedSpotlights(const std::vector<EllipseShape>& shapes, int x, int y) noexcept
        {
            int lit = 0;
            for (size_t i = 0; i < shapes.size(); ++i)
            {
                const int inside = ellipsemask::levelAt(shapes[i], x, y, true, (uint32_t) i);
                // Screen union in whole numbers: two levels of 128 give 128 + 127 * 128 / 255 =
                // 191, which is returned as 64. The sum cannot pass 255, because only a share of
                // the remaining 255 - lit is added.
                lit = i == 0 ? inside : lit + (255 - lit) * inside / 255;
            }
            return (uint8_t) (255 - lit);
        }

        PathPoint sizeOf(float width, float height) noexcept { return { width, height }; }

        // Stored places and radii are in the 1000 × 1000 frame; a spotlight a thousand pictures
        // away lights nothing, and larger numbers only overflow the mask's pixel arithmetic.
        constexpr double largestFramed = 1.0e6;

        // NaN and infinity become 0 rather than an error; for a radius this makes isDrawable
        // reject the ellipse later.
        float framedOrZero(double value) noexcept
        {
            return std::isfinite(value) ? (float) std::clamp(value, -largestFramed, largestFramed) : 0.0f;
        }

        // Radians; a turn is kept as it was stored, within what a double resolves.
        float angleOrZero(double value) noexcept { return std::isfinite(value) ? (float) std::clamp(value, -1.0e6, 1.0e6) : 0.0f; }

        // Absent keys read as 0, so an ellipse that was never stored comes back with zero radii.
        // The cached values are not refreshed here; callers do that through update or scaledTo.
        EllipseShape readEllipse(const SxPropertySet& properties, const juce::String& suffix)
        {
            const auto number = [&](const char* key) { return properties.getDoubleValue(key + suffix, 0.0); };
            EllipseShape e;
            e.centre = { framedOrZero(number("ellipseXValue")), framedOrZero(number("ellipseYValue")) };
            e.radii = { framedOrZero(number("ellipseRadiusXValue")), framedOrZero(number("ellipseRadiusYValue")) };
            e.angle = angleOrZero(number("mOrientation"));
            e.hardness = 0.0;
            return e;
        }

        // Places in the stored frame keep six significant digits (a thousandth of a pixel of
        // it): stretching to the picture and back moves a float by an ulp, which the full
        // digits of a setting would carry into every later save.
        void writeFramed(SxPropertySet& properties, const juce::String& key, float value)
        {
            properties.setStringValue(key, toNumberText((double) value));
        }

        // The suffix keeps the ellipses apart in one flat set of keys and is empty for the first.
        // Hardness and selection are left out.
        void writeEllipse(const EllipseShape& e, SxPropertySet& properties, const juce::String& suffix)
        {
            writeFramed(properties, "ellipseXValue" + suffix, e.centre.x);
            writeFramed(properties, "ellipseYValue" + suffix, e.centre.y);
            writeFramed(properties, "ellipseRadiusXValue" + suffix, e.radii.x);
            writeFramed(properties, "ellipseRadiusYValue" + suffix, e.radii.y);
            properties.setFloatValue("mOrientation" + suffix, (float) e.angle);
        }

        // An undo snapshot (SxPropertySet::MemorySnapshot) keeps the list as it is, in its own
        // frame and with its angles and hardness whole: stretched to the stored frame and back
        // it would not give back every digit.
        const juce::String exactFrameKey { "spotlightFrameExact" };
        // Numbers the first ellipse too, as in "ellipseXValueExact0", so these keys do not collide
        // with stored-frame ones such as "ellipseXValue1".
        juce::String exactSuffix(size_t index) { return "Exact" + juce::String((int) index); }

        void writeExact(const SpotlightSet& set, SxPropertySet& properties)
        {
            properties.setFloatValue(exactFrameKey + "Width", set.frameWidth);
            properties.setFloatValue(exactFrameKey + "Height", set.frameHeight);
            for (size_t j = 0; j < set.ellipses.size(); ++j)
            {
                const EllipseShape& e = set.ellipses[j];
                writeEllipse(e, properties, exactSuffix(j));
                // Must follow writeEllipse, which stores the same key narrowed to float; this puts
                // the double in its place.
                properties.setDoubleValue("mOrientation" + exactSuffix(j), e.angle);
                properties.setDoubleValue("ellipseHardness" + exactSuffix(j), e.hardness);
                properties.setBoolValue("ellipseSelected" + exactSuffix(j), e.ellipseSelected);
            }
        }

        SpotlightSet readExact(const SxPropertySet& properties, int count)
        {
            SpotlightSet set;
            set.frameWidth = (float) properties.getDoubleValue(exactFrameKey + "Width", savedFrameSide);
            set.frameHeight = (float) properties.getDoubleValue(exactFrameKey + "Height", savedFrameSide);
            for (size_t j = 0; j < (size_t) count; ++j)
            {
                EllipseShape e = readEllipse(properties, exactSuffix(j));
                e.angle = properties.getDoubleValue("mOrientation" + exactSuffix(j), 0.0);
                e.hardness = properties.getDoubleValue("ellipseHardness" + exactSuffix(j), 0.0);
                e.ellipseSelected = properties.getBoolValue("ellipseSelected" + exactSuffix(j), false);
                e.update();
                set.ellipses.push_back(e);
            }
            return set;
        }
    }

    // Works on a copy, so the set keeps its own frame. Each axis has its own factor: a centre at
    // (400, 150) in an 800 × 600 frame lands at (500, 250) in a 1000 × 1000 one. The result
    // carries no frame size, so the caller must keep track of it.
    std::vector<EllipseShape> scaledTo(const SpotlightSet& set, float width, float height)
    {
        std::vector<EllipseShape> scaled = set.ellipses;
        for (auto& e : scaled)
        {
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
                // Skipped ellipses leave no gap, so the index used as dither seed counts drawable
                // shapes, not places in the list.
                shapes.push_back(grown);
            }
        if (shapes.empty() || mask.data == nullptr)
            return false;

        if (shapes.size() == 1)
        {
            renderEllipseMask(shapes[0], mask, false, false);
            return true;
        }
        // Merged per pixel rather than through a mask per spotlight: one pass, no temporaries.
        sx::forEachRowBandOf(mask.height, mask.width, [&](int firstRow, int endRow) {
            // Each band writes just the rows it is handed and only reads shapes, so the bands need
            // no lock between them.
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* row = mask.getLinePointer(y);
                for (int x = 0; x < mask.width; ++x)
                    row[x] = unitedSpotlights(shapes, x, y);
            }
        });
        return true;
    }

    void save(const SpotlightSet& set, SxPropertySet& properties)
    {
        if (set.ellipses.empty())
            return;
        const std::vector<EllipseShape> framed = scaledTo(set, savedFrameSide, savedFrameSide);
        writeEllipse(framed[0], properties, {});
        // Counts the first ellipse as well: a set of three stores 3 and uses the suffixes "1" and
        // "2".
        properties.setIntValue("numberEllipses", (int) framed.size());
        for (size_t j = 1; j < framed.size(); ++j)
            writeEllipse(framed[j], properties, juce::String((int) j));
        if (SxPropertySet::MemorySnapshot::active())
            writeExact(set, properties);
    }

    SpotlightSet load(const SxPropertySet& properties, float width, float height)
    {
        if (properties.containsKey(exactFrameKey + "Width"))
        {
            const double stored = properties.getDoubleValue("numberEllipses", 0.0);
            // An exact copy is written only for a set with at least one ellipse, so the count is
            // held to 1 or more, and a missing or non-finite one reads as 1.
            SpotlightSet kept = readExact(properties, std::isfinite(stored) ? (int) std::clamp(stored, 1.0, (double) maxEllipses) : 1);
            // Equal sizes skip the stretch and the rounding it brings; even a tiny difference
            // takes the path below.
            if (kept.frameWidth == width && kept.frameHeight == height)
                return kept;
            SpotlightSet set;
            set.frameWidth = width;
            set.frameHeight = height;
            set.ellipses = scaledTo(kept, width, height);
            return set;
        }
        SpotlightSet framed; // in the stored frame
        EllipseShape first = readEllipse(properties, {});
        // Selection is not stored in this form, so a reloaded set starts with its first ellipse
        // selected.
        setSelected(first, true);
        if (first.radii.x != 0.0f && first.radii.y != 0.0f)
            framed.ellipses.push_back(first);

        // A damaged or hostile file must not drive the loop: the tool never holds more.
        const double stored = properties.getDoubleValue("numberEllipses", 0.0);
        const int count = std::isfinite(stored) ? (int) std::clamp(stored, 0.0, (double) maxEllipses) : 0;
        // The count includes the first ellipse: a stored 3 reads suffixes 1 and 2, and a stored 9
        // is held to 4 and ends at suffix 3. The loop runs even when the first was dropped, and
        // the others then move up in the list.
        for (int i = 1; i < count; ++i)
            framed.ellipses.push_back(readEllipse(properties, juce::String(i)));

        SpotlightSet set;
        set.frameWidth = width;
        set.frameHeight = height;
        set.ellipses = scaledTo(framed, width, height);
        return set;
    }

    PathPoint referenceSize(LayerCallback* callback, int sourceWidth, int sourceHeight)
    {
        if (callback != nullptr)
            if (const SxImageRgbaBytes* work = callback->getWorkImage())
                return { (float) work->width, (float) work->height };
        if (sourceWidth > 0 && sourceHeight > 0)
            return { (float) sourceWidth, (float) sourceHeight };
        return { savedFrameSide, savedFrameSide };
    }

    bool makeCentredEllipse(LayerCallback* callback, int sourceWidth, int sourceHeight, int radiusDivisor,
                            EllipseShape& ellipse)
    {
        int width = sourceWidth, height = sourceHeight;
        if (callback != nullptr)
            if (const SxImageRgbaBytes* work = callback->getWorkImage())
                width = work->width, height = work->height;
        if (width <= 0 || height <= 0 || radiusDivisor <= 0)
            return false;
        // A null callback, or one that is not the application component, gives null here and so
        // gets the random turn.
        auto* mainComponent = dynamic_cast<GenericAppComponent*>(callback);
        const bool straight = mainComponent != nullptr && mainComponent->isHost(7);
        ellipse = EllipseShape();
        // Integer division rounds down: a 1001 × 600 picture with a divisor of 4 gives centre
        // (500, 300) and radii (250, 150). A side shorter than the divisor gives a radius of 0,
        // which the mask skips.
        ellipse.centre = { (float) (width / 2), (float) (height / 2) };
        ellipse.radii = { (float) (width / radiusDivisor), (float) (height / radiusDivisor) };
        ellipse.angle = straight ? 0.0 : systemRandomFloat() * 0.2 - 0.1;
        ellipse.hardness = 0.4;
        setSelected(ellipse, true);
        ellipse.update();
        return true;
    }

    // Ellipses and frame change inside one edit, which publishes once at the end, so a render sees
    // the old list or the new one and never the cleared state between. The ellipse must not point
    // into this list's own set, because clear() destroys those elements before the copy is made.
    void resetTo(SpotlightList& list, const EllipseShape* ellipse, const PathPoint& size)
    {
        list.edit([&](SpotlightSet& set) {
            set.ellipses.clear();
            if (ellipse != nullptr)
                set.ellipses.push_back(*ellipse);
            set.frameWidth = size.x;
            set.frameHeight = size.y;
        });
    }
}
