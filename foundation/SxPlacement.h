#pragma once
#include "SxTransform.h"

// A placed item's transform with its selection flag, persisted as the plist text of a child
// property set under one key: "origImageSize.x", "origImageSize.y", "transform.center.x",
// "transform.center.y", "transform.scale.x", "transform.scale.y", "transform.orientation"
// (floats) and "isSelected" (int 0 or 1).
class SxPlacement : public SxTransform
{
public:
    // Mode of the persisted values: normalised to a 1000 × 1000 frame; any other mode stores pixels.
    static constexpr int normalisedMode = 1;

    bool isSelected = false;

    using SxTransform::SxTransform;

    // The light re-expression of placed items: size by the ratio of the frames' sizes, centre
    // through the frames' unit squares, angle by their difference.
    virtual void remapBetween(SxTransform to, SxTransform from) noexcept;
    // The set may be any toolkit property set; SxPropertySet is the usual one.
    virtual void saveToPropertySet(juce::PropertySet& set, const juce::String& key, const PathPoint& imageSize, int mode) const;
    // A missing or damaged entry reads as 0 everywhere: a 0 × 0 transform that covers nothing.
    virtual void loadFromPropertySet(const juce::PropertySet& set, const juce::String& key, const PathPoint& imageSize, int mode);
};
