/*
 * Prepares the picture a flat style draws on and keeps the style's shape number in range. In a
 * render beginFlatRender comes first: it fills a FlatFrame with the result, the settings snapshot
 * and the clicks in result pixels, and the helpers below read that frame. keepInputAlpha belongs
 * after paper and tiles, since both can cover transparent places. The shared tileStyle is written
 * under settingsLock, and the controls are refreshed after its release.
 */
#include "FlatTesserinStyle.h"

#include <algorithm>
#include <cmath>
#include "app/LayerCallback.h"
#include "app/RenderRequest.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLayoutController.h"

// With shapeCount 5, index 4 stays 4, while 5 and -1 both give 0.
int tesserin::shapeIndexOf(int tileStyle, int shapeCount) noexcept
{
    return tileStyle >= 0 && tileStyle < shapeCount ? tileStyle : 0;
}

// The order of the clicks is kept, because isTileVisible lets the last one that hits a tile
// decide.
std::vector<tesserin::PlaneClick> tesserin::flatClicks(const std::vector<UserClick>& clicks)
{
    std::vector<PlaneClick> onPicture;
    onPicture.reserve(clicks.size());
    for (const auto& click : clicks)
        onPicture.push_back({ click.position, click.erase });
    return onPicture;
}

std::vector<bool> tesserin::shownTiles(const std::vector<PlaneTile>& tiles, const std::vector<PlaneClick>& clicks,
                                       const SxImageAlphaByte& outline, bool bilinear)
{
    // One flag per tile at the tile's own index, which the shadow and drawing loops rely on.
    std::vector<bool> shown(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        // The box of a tile of no size would stand for the whole picture.
        const PathPoint size = tiles[i].placement.scale;
        shown[i] = size.x > 0.0f && size.y > 0.0f && isTileVisible(tiles[i], clicks, outline, bilinear);
    }
    return shown;
}

//==============================================================================
TesserinFlatStyle::TesserinFlatStyle(int count) : shapeCount(count)
{
    randomize(); // the plane's constructor could only reach its own
}

void TesserinFlatStyle::resetToDefaults()
{
    Tesserin_Plane::resetToDefaults();
    resetOwnSettings();
    // Comes last, so the shape drawn here stands over what the two resets left.
    randomize();
}

void TesserinFlatStyle::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    Tesserin_Plane::loadProperties(set, options);
    // The plane's table knows two shapes; this style has more. One it does not have shows the first.
    const double stored = set.getDoubleValue("tileStyle", 0.0);
    {
        const juce::ScopedLock lock(settingsLock);
        // The range is tested before the cast, since converting NaN or a huge double to int is
        // undefined. With 5 shapes a stored 4.5 gives 4 and 5.0 gives 0.
        settings.tileStyle = std::isfinite(stored) && stored >= 0.0 && stored < (double) shapeCount ? (int) stored : 0;
    }
    updateControls();
}

void TesserinFlatStyle::randomize()
{
    Tesserin_Plane::randomize();
    {
        const juce::ScopedLock lock(settingsLock);
        // With 4 shapes a draw of 0.6 gives 2.4, cut to 2. The clamp needs shapeCount to be at
        // least 1, or its upper bound would lie below its lower one.
        settings.tileStyle = std::clamp((int) ((float) shapeCount * systemRandomFloat()), 0, shapeCount - 1);
    }
    if (! controlComponents.empty())
        updateControls();
}

SxMainTabComponent* TesserinFlatStyle::adjustTab() const
{
    // Null when no controls are built or the first one is of another type, so callers have to test
    // it.
    return controlComponents.empty() ? nullptr : dynamic_cast<SxMainTabComponent*>(controlComponents.front());
}

void TesserinFlatStyle::showShapeSegments()
{
    auto* tab = adjustTab();
    if (tab == nullptr)
        return;
    if (auto* row = dynamic_cast<SxLabelSegmentController*>(tab->getController().findControl("tileStyleSegment")))
    {
        // Emptied first, so a second call replaces the segments instead of adding to them.
        row->clearSegments();
        for (int i = 1; i <= shapeCount; ++i)
            row->addSegments(juce::String(i), 1);
        row->buildButtons();
    }
}

PathPoint TesserinFlatStyle::workImageSize(int fallbackWidth, int fallbackHeight) const
{
    const SxImageRgbaBytes* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
    if (work != nullptr && work->width > 0 && work->height > 0)
        return { (float) work->width, (float) work->height };
    return { (float) fallbackWidth, (float) fallbackHeight };
}

//==============================================================================
bool TesserinFlatStyle::beginFlatRender(RenderRequest& renderRequest, FlatFrame& frame)
{
    // Layer's step is called by name, so an override in the plane is passed over. The result is
    // read after it, not before.
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr)
        return false;
    frame.input = renderRequest.input;
    frame.image = result;
    frame.image->copyPixelsFrom(*renderRequest.input);
    frame.width = result->width;
    frame.height = result->height;
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    frame.fullSize = renderRequest.fullSize != 0;
    // A zero, negative, infinite or NaN scale becomes 1, as margins and blur radii are multiplied
    // by it.
    frame.scale = renderRequest.scale > 0.0f && std::isfinite(renderRequest.scale) ? renderRequest.scale : 1.0f;
    frame.snapshot = takeSnapshot();

    // The clicks were made on the work image: a save moves them with the picture's size.
    auto onResult = frame.snapshot.clicks;
    if (frame.fullSize)
    {
        // Without a work image this is the result's own size, so both sizes handed to the scaling
        // are equal.
        const PathPoint work = workImageSize(frame.width, frame.height);
        for (auto& click : onResult)
            scaleByFitMode(click.position, PathPoint((float) frame.width, (float) frame.height), work, FitMode::stretch);
    }
    frame.clicks = tesserin::flatClicks(onResult);
    // The paper replaces the copied input, whose transparency keepInputAlpha later takes from
    // frame.input.
    frame.image->copyPixelsFrom(*paperFor(frame.snapshot, frame.width, frame.height, frame.fullSize));
    return true;
}

void TesserinFlatStyle::keepInputAlpha(const FlatFrame& frame) { frame.image->multiplyAlphaByImage(*frame.input); }

void TesserinFlatStyle::dropShadow(const FlatFrame& frame, const std::vector<tesserin::PlaneTile>& tiles,
                                   const std::vector<bool>& shown, const SxImageAlphaByte& outline, float reach,
                                   float strength)
{
    const TesserinPlaneSettings& look = frame.snapshot.look;
    const float s = frame.scale;
    // Room around the picture for the shadow's shift and its blur: reach 25, height 1 and scale 1
    // give 45.
    const int margin = (int) (reach * look.dropShadowHeight * s + 20.0f * s);
    const auto mask = tesserin::blurredShadowMask(tiles, shown, outline, frame.width, frame.height, margin, 10.0f * s,
                                                  frame.fullSize);
    // Clamped as an int before narrowing, so a strong setting stops at 255 instead of wrapping
    // round.
    const auto alpha = (uint8_t) std::clamp((int) (strength * look.dropShadowStrength + 25.0f), 0, 255);
    tesserin::compositeShadow(*frame.image, *mask, packed::make(alpha, 0, 0, 0),
                              (int) (reach * look.dropShadowHeight * s - (float) margin));
}
