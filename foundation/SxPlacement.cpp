/*
 * Saves a placement as a child property set and reads it back against the current image, whose
 * size may differ from the one it was saved with. Saving works on a copy, while loading overwrites
 * the members in place. Loading and remapping both end in updateCorners, once scale, centre and
 * angle are final.
 */
#include "SxPlacement.h"
#include "SxGeometry.h"
#include "SxStoredChildSet.h"
#include "SxStoredNumber.h"

namespace
{
    const PathPoint normalisedFrame { 1000.0f, 1000.0f };

    // Stored image sizes are 16-bit; anything else counts as missing.
    float storedImageSide(const SxPropertySet& set, const char* key)
    {
        const float side = readStoredFloat(set, key);
        // NaN fails the first comparison and so becomes 0 as well.
        return side > 0.0f && side <= 32767.0f ? side : 0.0f;
    }
}

void SxPlacement::remapBetween(SxTransform to, SxTransform from) noexcept
{
    // The scale of from must be non-zero on both axes: 50 in a frame of 100 becomes 100 in a frame
    // of 200.
    scale.x *= to.scale.x / from.scale.x;
    scale.y *= to.scale.y / from.scale.y;
    from.mapToUnitSquare(center.x, center.y);
    to.mapFromUnitSquare(center.x, center.y);
    orientation += to.orientation - from.orientation;
    updateCorners();
}

void SxPlacement::saveToPropertySet(juce::PropertySet& set, const juce::String& key, const PathPoint& imageSize, int mode) const
{
    SxTransform stored(*this);
    if (mode == normalisedMode)
        stored.rescale(normalisedFrame, imageSize, FitMode::stretch);

    SxPropertySet child;
    // Written in either mode, though only a pixel-mode load computes with it.
    child.setFloatValue("origImageSize.x", imageSize.x);
    child.setFloatValue("origImageSize.y", imageSize.y);
    child.setFloatValue("transform.center.x", stored.center.x);
    child.setFloatValue("transform.center.y", stored.center.y);
    child.setFloatValue("transform.scale.x", stored.scale.x);
    child.setFloatValue("transform.scale.y", stored.scale.y);
    child.setFloatValue("transform.orientation", (float) stored.orientation);
    child.setIntValue("isSelected", isSelected ? 1 : 0);
    storeChildSet(set, key, child);
}

void SxPlacement::loadFromPropertySet(const juce::PropertySet& set, const juce::String& key, const PathPoint& imageSize, int mode)
{
    const SxPropertySet child = readChildSet(set, key);
    const PathPoint storedCentre(readStoredFloat(child, "transform.center.x"), readStoredFloat(child, "transform.center.y"));
    const PathPoint storedScale(readStoredFloat(child, "transform.scale.x"), readStoredFloat(child, "transform.scale.y"));
    const float storedOrientation = readStoredFloat(child, "transform.orientation");
    const PathPoint originalSize(storedImageSide(child, "origImageSize.x"), storedImageSide(child, "origImageSize.y"));
    isSelected = child.getIntValue("isSelected", 0) != 0;

    center.x = storedCentre.x;
    center.y = storedCentre.y;
    scale.x = storedScale.x;
    scale.y = storedScale.y;
    // A zero side comes here too, which keeps it from being a divisor below.
    if (mode == normalisedMode || originalSize.x == 0.0f || originalSize.y == 0.0f)
    {
        rescale(imageSize, normalisedFrame, mode);
    }
    else
    {
        // Pixel values: the stored image is fitted into the current one and centred.
        const float f = juce::jmin(imageSize.x / originalSize.x, imageSize.y / originalSize.y);
        scale.x = f * storedScale.x;
        scale.y = f * storedScale.y;
        // Half the space left over goes on each side: 1000 × 500 fitted into 500 × 500 gives f =
        // 0.5, so a stored centre y of 250 lands at 125 + 125 = 250.
        center.x = (imageSize.x - f * originalSize.x) * 0.5f + f * storedCentre.x;
        center.y = (imageSize.y - f * originalSize.y) * 0.5f + f * storedCentre.y;
    }
    // Set after the branch, so the angle ends as stored whatever rescale did to it.
    orientation = storedOrientation;
    updateCorners();
}
