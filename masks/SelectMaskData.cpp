#include "SelectMaskData.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxPropertySet.h"
#include "SxRowBands.h"
#include "SxStoredBlock.h"
#include "SxStoredNumber.h"

namespace
{
    // Far beyond what a user paints or a tracer returns; only a forged count comes near it.
    constexpr int maxStoredEntries = 1 << 20;
    constexpr float fillStepsPerPiece = 100.0f;
    // The points one filled curve may be sampled into: 24 MB of polygon.
    constexpr int maxFillPoints = 1 << 20;

    // A stored count limited to the keys the set holds (each entry needs at least one, and a
    // missing one only stands for a default entry) and to the cap.
    int boundedEntryCount(const SxPropertySet& set, const juce::String& key)
    {
        // The toolkit offers the pairs through a non-const accessor only; this only reads them.
        const int keys = const_cast<SxPropertySet&>(set).getAllProperties().size();
        return readStoredInt(set, key, 0, std::min(keys, maxStoredEntries), 0);
    }

    // The stored text of entries prefix + i, i in [0, count), found in one pass over the set:
    // looking each key up by name would make loading a mask of many outlines quadratic.
    std::vector<juce::String> entryTexts(SxPropertySet& set, const char* prefix, int count)
    {
        std::vector<juce::String> texts((size_t) count);
        const juce::StringPairArray& pairs = set.getAllProperties();
        const int prefixLength = (int) std::strlen(prefix);
        for (int k = 0; k < pairs.size(); ++k)
        {
            const juce::String& key = pairs.getAllKeys()[k];
            if (!key.startsWith(prefix))
                continue;
            const juce::String digits = key.substring(prefixLength);
            // Only the plain decimal form names an entry, as "Curve" + i writes it.
            if (digits.isEmpty() || digits.length() > 9 || !digits.containsOnly("0123456789") || (digits[0] == '0' && digits.length() > 1))
                continue;
            const int index = digits.getIntValue();
            if (index < count)
                texts[(size_t) index] = pairs.getAllValues()[k];
        }
        return texts;
    }

    // Loads one entry through its own loader from a set that holds only that entry.
    template <typename Entry>
    void loadEntry(Entry& entry, const juce::String& text)
    {
        if (text.isEmpty())
            return; // a missing entry stays the default one
        SxPropertySet single;
        single.setStringValue("entry", text);
        entry.loadFromPropertySet(single, "entry");
    }

    bool isUsableOldSize(const PathPoint& oldSize) noexcept
    {
        return oldSize.x != 0.0f && oldSize.y != 0.0f && std::isfinite(oldSize.x) && std::isfinite(oldSize.y);
    }

    void scalePoint(PathPoint& p, float sx, float sy) noexcept
    {
        p.x = p.x * sx;
        p.y = p.y * sy;
    }

    bool isCorner(const BezierAnchor& a) noexcept
    {
        return a.mHandle1.x == a.mAnchor.x && a.mHandle1.y == a.mAnchor.y && a.mHandle2.x == a.mAnchor.x
            && a.mHandle2.y == a.mAnchor.y;
    }

    // The frame a first invert puts around the image: a rectangle of corners wider and a
    // little taller than the image, so its outline never runs across a pixel of it.
    bool isFrame(const SxBezierCurve& c, int width, int height) noexcept
    {
        if (!c.closed || c.anchors.size() != 4 || !std::all_of(c.anchors.begin(), c.anchors.end(), isCorner))
            return false;
        const PathPoint &a0 = c.anchors[0].mAnchor, &a1 = c.anchors[1].mAnchor, &a2 = c.anchors[2].mAnchor,
                        &a3 = c.anchors[3].mAnchor;
        const bool rectangle = a0.y == a1.y && a1.x == a2.x && a2.y == a3.y && a3.x == a0.x;
        return rectangle && a0.x <= -1.0f && a0.y <= 0.0f && a1.x >= (float) width && a2.y >= (float) height;
    }

    SxBezierCurve frameCurve(int width, int height)
    {
        const float w = (float) width, h = (float) height;
        SxBezierCurve frame;
        frame.closed = true;
        frame.positivePath = true;
        for (const PathPoint& p : { PathPoint(-w, 0), PathPoint(2 * w, 0), PathPoint(2 * w, 1.01f * h), PathPoint(-w, 1.01f * h) })
            frame.anchors.push_back(BezierAnchor(p));
        return frame;
    }

    void clearMask(SxImageAlphaByte& mask)
    {
        if (!mask.isEmpty())
            std::fill(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height, (uint8_t) 0);
    }

    // mask += trunc(entry · share), saturating at 255.
    void addScaledInto(SxImageAlphaByte& mask, const SxImageAlphaByte& entry, float share)
    {
        sx::forEachRowBandOf(mask.height, mask.width, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
            {
                uint8_t* out = mask.getLinePointer(y);
                const uint8_t* in = entry.getLinePointer(y);
                for (int x = 0; x < mask.width; ++x)
                {
                    const int scaled = std::clamp((int) ((float) in[x] * share), 0, 255);
                    out[x] = (uint8_t) std::min(255, out[x] + scaled);
                }
            }
        });
    }
}

void SelectMaskData::clear()
{
    curves.clear();
    strokes.clear();
}

void SelectMaskData::remapCoordinates(const PathPoint& newSize, const PathPoint& oldSize)
{
    if (!isUsableOldSize(oldSize))
        return;

    for (SxStroke& stroke : strokes)
        stroke.remapCoordinates(newSize, oldSize);

    const float sx = newSize.x / oldSize.x, sy = newSize.y / oldSize.y;
    for (SxBezierCurve& curve : curves)
        for (BezierAnchor& a : curve.anchors)
            for (PathPoint* p : { &a.mAnchor, &a.mHandle1, &a.mHandle2 })
                scalePoint(*p, sx, sy);
}

void SelectMaskData::moveWithPicture(float scaleX, float scaleY, float offsetX, float offsetY)
{
    if (! (std::isfinite(scaleX) && std::isfinite(scaleY) && std::isfinite(offsetX) && std::isfinite(offsetY)))
        return;
    const auto move = [=](PathPoint& p) {
        p.x = p.x * scaleX + offsetX;
        p.y = p.y * scaleY + offsetY;
    };
    for (SxStroke& stroke : strokes)
    {
        for (PathPoint& p : stroke.points)
            move(p);
        stroke.diameter *= scaleX;
    }
    for (SxBezierCurve& curve : curves)
        for (BezierAnchor& a : curve.anchors)
            for (PathPoint* p : { &a.mAnchor, &a.mHandle1, &a.mHandle2 })
                move(*p);
}

void SelectMaskData::saveToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet nested;
    nested.setIntValue("StrokeCount", (int) strokes.size());
    for (size_t i = 0; i < strokes.size(); ++i)
        strokes[i].saveToPropertySet(nested, "Stroke" + juce::String((int) i));
    nested.setIntValue("CurveCount", (int) curves.size());
    for (size_t i = 0; i < curves.size(); ++i)
        curves[i].saveToPropertySet(nested, "Curve" + juce::String((int) i));
    set.setPropertySetValue(key, nested);
}

void SelectMaskData::loadFromPropertySet(const SxPropertySet& set, const juce::String& key)
{
    clear();
    if (!sxblock::holdsXml(set, key))
        return;

    SxPropertySet nested = set.getPropertySetValue(key);
    const std::vector<juce::String> strokeTexts = entryTexts(nested, "Stroke", boundedEntryCount(nested, "StrokeCount"));
    strokes.resize(strokeTexts.size());
    for (size_t i = 0; i < strokes.size(); ++i)
        loadEntry(strokes[i], strokeTexts[i]);

    const std::vector<juce::String> curveTexts = entryTexts(nested, "Curve", boundedEntryCount(nested, "CurveCount"));
    curves.resize(curveTexts.size());
    for (size_t i = 0; i < curves.size(); ++i)
        loadEntry(curves[i], curveTexts[i]);
}

void SelectMaskData::invertCurves(int width, int height)
{
    const bool framed = !curves.empty() && isFrame(curves.front(), width, height);
    for (SxBezierCurve& curve : curves)
        curve.positivePath = !curve.positivePath;
    if (!framed)
        curves.insert(curves.begin(), frameCurve(width, height));
}

void fillCurvesIntoMask(const std::vector<SxBezierCurve>& curves, SxImageAlphaByte& mask)
{
    for (const SxBezierCurve& curve : curves)
    {
        // A curve of very many anchors (only a stored one has them) is sampled more coarsely,
        // so its polygon stays within the budget; any traced outline keeps every step.
        const float pieces = (float) std::max<size_t>(curve.anchors.size(), 1);
        const float steps = std::clamp(std::floor((float) maxFillPoints / pieces), 1.0f, fillStepsPerPiece);
        Path polygon;
        curve.samplePoints(polygon, steps);
        fillPathIntoMask(polygon, mask, curve.positivePath ? 255 : 0);
    }
}

//==============================================================================
void renderMaskDataList(const std::vector<SelectMaskData>& list, SxImageAlphaByte& mask)
{
    clearMask(mask);
    if (list.empty() || mask.isEmpty())
        return;

    const float share = 1.0f / (float) list.size();
    SxImageAlphaByte entryMask(mask.width, mask.height);
    for (const SelectMaskData& entry : list)
    {
        clearMask(entryMask);
        fillCurvesIntoMask(entry.curves, entryMask);
        addScaledInto(mask, entryMask, share);
    }
}

void remapMaskDataList(std::vector<SelectMaskData>& list, const PathPoint& newSize, const PathPoint& oldSize)
{
    for (SelectMaskData& entry : list)
        entry.remapCoordinates(newSize, oldSize);
}

void saveMaskDataList(const std::vector<SelectMaskData>& list, SxPropertySet& set, const juce::String& prefix)
{
    set.setIntValue(prefix + "Count", (int) list.size());
    for (size_t i = 0; i < list.size(); ++i)
        list[i].saveToPropertySet(set, prefix + juce::String((int) i));
}

void loadMaskDataList(std::vector<SelectMaskData>& list, const SxPropertySet& set, const juce::String& prefix)
{
    list.clear();
    const int count = boundedEntryCount(set, prefix + "Count");
    list.reserve((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        list.emplace_back();
        list.back().loadFromPropertySet(set, prefix + juce::String(i));
    }
}
