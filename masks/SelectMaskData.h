#pragma once
#include <vector>
#include "SxBezierCurve.h"
#include "SxStroke.h"

class SxImageAlphaByte;
class SxPropertySet;
class SxComponent;
struct SelectMaskParams;

// A selective mask as vector data: the strokes the user painted (kept so the wizard can
// rebuild the marks) and the outlines that become pixels. It is a value: copied into and
// out of the wizard and handed to the owner by value.
class SelectMaskData
{
public:
    SelectMaskData() = default;
    SelectMaskData(const SelectMaskData&) = default;
    SelectMaskData& operator=(const SelectMaskData&) = default;
    SelectMaskData(SelectMaskData&&) = default;
    SelectMaskData& operator=(SelectMaskData&&) = default;
    virtual ~SelectMaskData() = default;

    // Both lists become empty.
    virtual void clear();
    // Stretches strokes and curves per axis from the old size to the new one (width in x,
    // height in y). An old size with a zero or non-finite side changes nothing.
    virtual void remapCoordinates(const PathPoint& newSize, const PathPoint& oldSize);
    // Moves strokes and curves with the picture they were drawn on when it is cut or rescaled:
    // every point p becomes p × scale + offset per axis, a stroke's diameter scales with x.
    void moveWithPicture(float scaleX, float scaleY, float offsetX, float offsetY);
    bool isEmpty() const noexcept { return strokes.empty() && curves.empty(); }
    // A nested set under the key: "StrokeCount", "Stroke%d", "CurveCount", "Curve%d".
    virtual void saveToPropertySet(SxPropertySet& set, const juce::String& key) const;
    // Empties both lists, then reads the nested set under the key; a stroke entry that is
    // missing gives a default stroke. Counts are bounded by the keys the set holds.
    virtual void loadFromPropertySet(const SxPropertySet& set, const juce::String& key);

    // Turns the filled area of the curves into its complement inside width × height: every
    // outline flips sign, and a frame around the image is put in front unless there is one.
    void invertCurves(int width, int height);

    std::vector<SxStroke> strokes;
    std::vector<SxBezierCurve> curves;
};

// The fill rule: each curve in order sampled at 100 steps a piece and filled with 255 when
// positive, 0 when a hole, so later curves overwrite earlier ones. Strokes are not drawn.
void fillCurvesIntoMask(const std::vector<SxBezierCurve>& curves, SxImageAlphaByte& mask);

// The owner of a mask, told what the wizard did. The defaults do nothing.
class SelectiveMaskDelegate
{
public:
    virtual void maskApplied(SelectMaskData) {}
    virtual void maskParamsApplied(const SelectMaskParams*) {}
    virtual void maskCancelled() {}
    virtual void maskControlChanged(SxComponent*) {}
    virtual ~SelectiveMaskDelegate() = default;
};

// A list of masks, one per entry; nothing in the program keeps one yet.
// The mean of the entries' filled curves: each entry's mask scaled by 1 / count and added
// with saturation. An empty list clears the mask.
void renderMaskDataList(const std::vector<SelectMaskData>& list, SxImageAlphaByte& mask);
void remapMaskDataList(std::vector<SelectMaskData>& list, const PathPoint& newSize, const PathPoint& oldSize);
// prefix + "Count", then entry i under prefix + i.
void saveMaskDataList(const std::vector<SelectMaskData>& list, SxPropertySet& set, const juce::String& prefix);
void loadMaskDataList(std::vector<SelectMaskData>& list, const SxPropertySet& set, const juce::String& prefix);
