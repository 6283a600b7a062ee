#pragma once
#include <cstdint>
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxPropertySet;

// One brush stroke: the dab centres a brush followed, in image pixels and drawing order,
// with the colour, opacity, diameter, softness and mode of that stroke.
//
// The record lives with the dabs that replay it; the masks, tools and stroke generators
// that keep lists of strokes all depend on this library.
class SxStroke
{
public:
    enum Style : int32_t
    {
        paint = 0,
        erase = 1
    };

    // No points, opaque white, opacity 1, diameter 10, softness 1, paint.
    SxStroke() = default;
    // Takes over the points; paint, with the default diameter and softness.
    SxStroke(Path pointsToUse, PackedColor colourToUse, float opacityToUse);
    SxStroke(const SxStroke&) = default;
    SxStroke& operator=(const SxStroke&) = default;
    // Moved, not copied, when lists grow, join and shuffle: a copy allocates its points anew.
    SxStroke(SxStroke&&) noexcept = default;
    SxStroke& operator=(SxStroke&&) noexcept = default;
    virtual ~SxStroke() = default;

    // Stretches the points per axis from the old size to the new one (width in x, height in
    // y) and the diameter by the width ratio; returns the new diameter.
    virtual float remapCoordinates(const PathPoint& newSize, const PathPoint& oldSize);
    // A nested set under the key: "mLine", "mColor.*", "mOpacity", "mDiameter", "mSoftness",
    // "strokeStyle".
    virtual void saveToPropertySet(SxPropertySet& set, const juce::String& key) const;
    // Reads the nested set under the key; leaves the stroke unchanged when there is none.
    virtual void loadFromPropertySet(const SxPropertySet& set, const juce::String& key);

    PackedColor getColor() const noexcept { return colour; }
    void setColor(PackedColor c) noexcept { colour = c; }
    float getOpacity() const noexcept { return opacity; }
    void setOpacity(float o) noexcept { opacity = o; }
    float getDiameter() const noexcept { return diameter; }
    void setDiameter(float d) noexcept { diameter = d; }
    float getSoftness() const noexcept { return softness; }
    void setSoftness(float s) noexcept { softness = s; }

    Path points;
    PackedColor colour = packed::make(255, 255, 255, 255);
    // 0 … 1 for painting; a replay reads values above 1 as a byte level.
    float opacity = 1.0f;
    float diameter = 10.0f;
    float softness = 1.0f;
    int32_t style = paint;
};

// The point-list block of a stroke: int32 258, int32 count, six float32 per point, as the
// toolkit's base-64 memory-block text under the key.
void savePointList(const Path& points, SxPropertySet& set, const juce::String& key);
// Empties the list, then reads the block (or its older count-plus-x-and-y form, or a nested
// set of "Count" and "Item=%dValueX/Y"). Counts never exceed what the data holds.
void loadPointList(Path& points, const SxPropertySet& set, const juce::String& key);
