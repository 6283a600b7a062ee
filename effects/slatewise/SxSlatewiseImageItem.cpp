/*
 * Turns a photograph into two alpha masks of equal size, chalk shading and ink outline, and keeps
 * the five settings that shape them. A render makes one grey copy, takes a sharpened copy from it
 * before the shading overwrites it, multiplies both with an optional edge mask and stores them in
 * the item's chalk images. The sliders and segments point at the same fields that the render, the
 * random draws, copying and the property set use. Copying, randomizing, saving and loading run the
 * base class first, then handle these fields.
 */
#include "SxSlatewiseImageItem.h"

#include "app/RenderRequest.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxStoredNumber.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxOutlines.h"
#include "imaging/SxPhotocopy.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxUnsharpMask.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxLayoutController.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    // With base 0.25 and range 0.35, a draw of 0.5 gives 0.425.
    float unitDraw(float base, float range) { return base + range * systemRandomFloat(); }

    // A style the item does not know is its first one.
    int storedStyle(const SxPropertySet& set, const char* key, int count)
    {
        // The bounds passed, -1 and count, lie one step outside the valid styles, so a result
        // equal to either falls to 0 on the next line: with count 3, a 3 becomes 0 and not the
        // last style.
        const int value = readStoredInt(set, key, -1, count, 0);
        return value >= 0 && value < count ? value : 0;
    }

    // The outline and shading amounts are sliders' 0 … 1; beyond it they size the outline's
    // and the shading's blur radii.
    float storedAmount(const SxPropertySet& set, const char* key)
    {
        return (float) readStoredNumber(set, key, 0.0, 1.0, 0.0);
    }

    struct Held
    {
        // Masks are given up through release(), not delete. unique_ptr skips its deleter for null,
        // so a failed load can be held as well.
        void operator()(SxImageAlphaByte* image) const noexcept { image->release(); }
    };
    using HeldMask = std::unique_ptr<SxImageAlphaByte, Held>;

    // Null means no edge; it covers noEdge and also a number outside the enum.
    const char* edgeEntryFor(int edgeStyle)
    {
        if (edgeStyle == SxSlatewiseImageItem::roundEdge)
            return "edge-round";
        if (edgeStyle == SxSlatewiseImageItem::squareEdge)
            return "edge-01b";
        return nullptr;
    }
}

// The draws replace the header's 0.25 starting values, while both styles keep their defaults.
// Copying or loading afterwards overwrites the draws.
SxSlatewiseImageItem::SxSlatewiseImageItem()
{
    outlineDetail = unitDraw(0.25f, 0.35f);
    outlineAccuracy = unitDraw(0.25f, 0.35f);
    shadeStrength = unitDraw(0.25f, 0.5f);
}

void SxSlatewiseImageItem::copyFrom(const SxFunItem& other)
{
    SxSlatewiseFunItem::copyFrom(other);
    // Another class of item gives a null cast, so just the base part is taken from it.
    if (const auto* photo = dynamic_cast<const SxSlatewiseImageItem*>(&other))
    {
        outlineDetail = photo->outlineDetail;
        outlineAccuracy = photo->outlineAccuracy;
        shadeStrength = photo->shadeStrength;
        edgeStyle = photo->edgeStyle;
        shadingStyle = photo->shadingStyle;
    }
}

void SxSlatewiseImageItem::randomizeChalk()
{
    SxSlatewiseFunItem::randomizeChalk();
    outlineDetail = unitDraw(0.25f, 0.35f);
    outlineAccuracy = unitDraw(0.25f, 0.35f);
    shadeStrength = unitDraw(0.25f, 0.35f);
    // The cast truncates, so each style gets a third of the range: a draw of 0.5 becomes 1.5 and
    // then 1, roundEdge.
    edgeStyle = (int) (3.0f * systemRandomFloat());
    // Reverse takes the top third: 0.7 gives 2.1 and reverses, 0.5 gives 1.5 and stays normal.
    shadingStyle = 3.0f * systemRandomFloat() >= 2.0f ? reverseShading : normalShading;
    if (chalkPanel != nullptr)
        notifyChanged();
}

//==============================================================================
void SxSlatewiseImageItem::renderChalk(const RenderRequest& request)
{
    ensureChalkImages();
    // The steps below work pixel by pixel on masks of one size, so a picture of another size than
    // chalkAlpha ends the render here, before chalkRendered.
    if (chalkAlpha == nullptr || image == nullptr || image->width != chalkAlpha->width || image->height != chalkAlpha->height)
        return; // no picture to chalk
    const int width = chalkAlpha->width, height = chalkAlpha->height;
    // Radii are scaled by the longer side so the chalk keeps its look at other sizes: at 2048
    // pixels f is 2 and the sharpening radius below becomes 20.
    const float f = (float) std::max(width, height) / 1024.0f;
    std::fill_n(chalkAlpha->data, (size_t) width * (size_t) height, (uint8_t) 0);

    // Same size: the grey of each pixel, as the resampled draw would give.
    HeldMask grey(new SxImageAlphaByte(*image));
    HeldMask detail(new SxImageAlphaByte(width, height));
    unsharpMaskAlpha(*detail, *grey, 10.0 * f, 0.5);

    // The order matters: this overwrites grey in place, so detail had to be made from it first.
    // The edge comes last and cuts the finished shading and outline alike.
    drawShading(*grey, f);
    drawOutline(*detail);
    applyEdge(*detail, *grey);

    outlineImage->copyPixelsFrom(*detail);
    chalkAlpha->copyPixelsFrom(*grey);
    chalkRendered(request);
}

void SxSlatewiseImageItem::drawShading(SxImageAlphaByte& grey, float f) const
{
    // Normal shading lays chalk on the light parts; reverse on the dark ones.
    if (shadingStyle == normalShading)
        grey.invert();
    // The final 1 is not scaled, which keeps the radius above 1 on tiny pictures. Strength 0.25 at
    // f = 1 gives 7.5 + 5 + 1 = 13.5.
    photocopyAlpha(grey, grey, (shadeStrength * 30.0f + 5.0f) * f + 1.0f, 1.0f, 0.15f);
    blurAlpha(grey, grey, 1.5f * f);
    // Runs for both styles, so what the photocopy left dark becomes strong alpha: 0 turns into
    // 255.
    grey.invert();
    fadeAlphaImage(grey, shadingStyle == reverseShading ? 0.4f : 0.2f);
}

void SxSlatewiseImageItem::drawOutline(SxImageAlphaByte& detail) const
{
    // Above a detail of 0.75 the accuracy is eased off without a jump: k is 1 at 0.75 and falls to
    // 0.75 at full detail.
    const float k = outlineDetail < 0.75f ? 1.0f : 1.0f - (outlineDetail - 0.75f);
    // The sliders' 0 to 1 is narrowed, so neither end reaches zero: detail runs from 0.125 to
    // 0.875 and accuracy, before k, from 0.25 to 1.
    inkOutlineAlphaScaled(detail, outlineDetail * 0.75f + 0.125f, (outlineAccuracy * 0.75f + 0.25f) * k, 2000.0f);
    fadeAlphaImage(detail, 0.1f);
}

void SxSlatewiseImageItem::applyEdge(SxImageAlphaByte& outline, SxImageAlphaByte& grey) const
{
    const char* entry = edgeEntryFor(edgeStyle);
    if (entry == nullptr)
        return;
    HeldMask edge(loadResourceAlphaImage(edgePack, entry));
    if (edge == nullptr || edge->isEmpty())
        return; // a missing entry applies no edge
    // The edge is brought to the masks' size before multiplying, so it takes on the picture's
    // proportions.
    edge->resize(grey.width, grey.height, 4);
    multiplyAlphaImage(outline, *edge);
    multiplyAlphaImage(grey, *edge);
}

//==============================================================================
void SxSlatewiseImageItem::addShadingRows(juce::Component& layoutComponent)
{
    // The cast is unchecked: the caller must pass an SxLayoutController.
    auto& layout = static_cast<SxLayoutController&>(layoutComponent);
    const int width = layout.getWidth();
    // The row gets a pointer to the item's own field, so the item has to outlive any use of that
    // pointer.
    const auto slider = [this](const char* name, const char* caption, float& value, const char* tooltip) {
        auto* row = new SxLabelSlider(name, nullptr, caption);
        row->setValuePointer(&value);
        row->addSliderListener(this);
        row->getSlider().setTooltip(tooltip);
        editControls.push_back(row);
        return row;
    };
    const auto segments = [this, width](const char* name, const char* caption, int& value, const char* names,
                                        const char* tooltip) {
        auto* row = new SxLabelSegmentController(name, caption, &value, false, false);
        row->setSize(width, row->getHeight() > 0 ? row->getHeight() : 50);
        row->setSegmentNames(names);
        row->setDefaultTooltip(tooltip);
        row->listener = this;
        editControls.push_back(row);
        return row;
    };

    auto* strength = slider("shadeStrengthSlider", "Shade Strength", shadeStrength,
                            "Adjust how much shading shows up on the image.");
    layout.addFullWidthControl(strength, false);
    layout.setControlTopOffset(strength, -5);
    // The field holds a segment's position, so the names here and in the edge row must follow the
    // order of their enums.
    auto* style = segments("shadeStyleSegmentController", "Shade Style", shadingStyle, "Normal,Reverse",
                           "Choose a Shading Style.");
    layout.addFullWidthControl(style, false);
    layout.setControlTopOffset(style, 3);
    // Both sliders are built as arguments of one call, and C++ leaves open which is built, and so
    // enters editControls, first.
    layout.addControlPair(slider("outlineDetailSlider", "Outline Detail", outlineDetail,
                                 "Adjust how much detail can be seen in the outline."),
                          slider("outlineAccuracySlider", "More Detail", outlineAccuracy,
                                 "Add a little extra punch to the outline. The combination of Outline Detail and More "
                                 "Detail can be adjusted back and forth to get the perfect outline."),
                          false);
    auto* edge = segments("edgeSegmentController", "Edge Style", edgeStyle, "None,Round,Square",
                          "Controls the 'Edge' of the effect.");
    layout.addFullWidthControl(edge, false);
    layout.setControlTopOffset(edge, 2);
}

//==============================================================================
void SxSlatewiseImageItem::saveShadingKeys(SxPropertySet& set) const
{
    // These keys must match those in loadShadingKeys.
    set.setFloatValue("outlineDetail", outlineDetail);
    set.setFloatValue("outlineAccuracy", outlineAccuracy);
    set.setFloatValue("shadeStrength", shadeStrength);
    set.setIntValue("edgeStyle", edgeStyle);
    set.setIntValue("shadingStyle", shadingStyle);
}

void SxSlatewiseImageItem::loadShadingKeys(const SxPropertySet& set)
{
    outlineDetail = storedAmount(set, "outlineDetail");
    outlineAccuracy = storedAmount(set, "outlineAccuracy");
    shadeStrength = storedAmount(set, "shadeStrength");
    // The counts equal the number of enumerators; a new style needs its count raised or it loads
    // as 0.
    edgeStyle = storedStyle(set, "edgeStyle", 3);
    shadingStyle = storedStyle(set, "shadingStyle", 2);
}

void SxSlatewiseImageItem::saveProperties(SxPropertySet& set) const
{
    SxSlatewiseFunItem::saveProperties(set);
    saveShadingKeys(set);
}

void SxSlatewiseImageItem::loadProperties(const SxPropertySet& set, int data)
{
    SxSlatewiseFunItem::loadProperties(set, data);
    loadShadingKeys(set);
}
