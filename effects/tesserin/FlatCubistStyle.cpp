#include "FlatCubistStyle.h"

#include <algorithm>
#include <cmath>
#include "FlatTiles.h"
#include "app/LayerCallback.h"
#include "app/RenderRequest.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLayoutController.h"

int tesserin::shapeIndex(int tileStyle, int count) noexcept { return tileStyle >= 0 && tileStyle < count ? tileStyle : 0; }

int tesserin::storedShapeIndex(const SxPropertySet& set, int count)
{
    const double stored = set.getDoubleValue("tileStyle", 0.0);
    return std::isfinite(stored) && stored >= 0.0 && stored < (double) count ? (int) stored : 0;
}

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
    std::vector<bool> shown(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        // The box of a tile of no size would stand for the whole picture.
        const PathPoint size = tiles[i].placement.scale;
        shown[i] = size.x > 0.0f && size.y > 0.0f && isTileVisible(tiles[i], clicks, outline, bilinear);
    }
    return shown;
}

void tesserin::dropFlatShadow(SxImageRgbaBytes& image, const std::vector<PlaneTile>& tiles, const std::vector<bool>& shown,
                              const SxImageAlphaByte& outline, const TesserinPlaneSettings& look, float s, bool bilinear,
                              float reach, float strength)
{
    const int margin = (int) (reach * look.dropShadowHeight * s + 20.0f * s);
    const auto mask = blurredShadowMask(tiles, shown, outline, image.width, image.height, margin, 10.0f * s, bilinear);
    const auto alpha = (uint8_t) std::clamp((int) (strength * look.dropShadowStrength + 25.0f), 0, 255);
    compositeShadow(image, *mask, packed::make(alpha, 0, 0, 0), (int) (reach * look.dropShadowHeight * s - (float) margin));
}

//==============================================================================
void FlatCubistStyle::resetToDefaults()
{
    Tesserin_Plane::resetToDefaults(); // ends in this class's randomize
    resetOwnSettings();
    randomize();
}

void FlatCubistStyle::randomize()
{
    Tesserin_Plane::randomize();
    {
        const juce::ScopedLock lock(settingsLock);
        settings.tileStyle = std::clamp((int) ((float) shapeCount * systemRandomFloat()), 0, shapeCount - 1);
    }
    if (! controlComponents.empty())
        updateControls();
}

void FlatCubistStyle::createControls()
{
    Tesserin_Plane::createControls();
    if (auto* row = dynamic_cast<SxLabelSegmentController*>(findDescendantByName(*controlComponents.front(), "tileStyleSegment")))
    {
        row->clearSegments();
        for (int i = 1; i <= shapeCount; ++i)
            row->addSegments(juce::String(i), 1);
        row->buildButtons();
    }
    if (auto* tab = adjustTab())
        tab->relayout();
    updateControls();
}

void FlatCubistStyle::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    Tesserin_Plane::loadProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        settings.tileStyle = tesserin::storedShapeIndex(set, shapeCount);
    }
    updateControls();
}

void FlatCubistStyle::drawTileField(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                                    const std::vector<tesserin::PlaneTile>& tileList, const Snapshot& snapshot,
                                    float scale, bool fullSize)
{
    tesserin::drawFlatTiles(image, input, tileList, snapshot.clicks,
                            shapeOf(tesserin::shapeIndex(snapshot.look.tileStyle, shapeCount)), snapshot.look, scale,
                            fullSize);
}

SxMainTabComponent* FlatCubistStyle::adjustTab() const
{
    return controlComponents.empty() ? nullptr : dynamic_cast<SxMainTabComponent*>(controlComponents.front());
}

PathPoint FlatCubistStyle::workImageSize(int fallbackWidth, int fallbackHeight) const
{
    const SxImageRgbaBytes* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
    if (work != nullptr && work->width > 0 && work->height > 0)
        return { (float) work->width, (float) work->height };
    return { (float) fallbackWidth, (float) fallbackHeight };
}

//==============================================================================
bool FlatCubistStyle::beginFlatRender(RenderRequest& renderRequest, FlatFrame& frame)
{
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
    frame.scale = renderRequest.scale > 0.0f && std::isfinite(renderRequest.scale) ? renderRequest.scale : 1.0f;
    frame.snapshot = takeSnapshot();

    // The clicks were made on the work image: a save moves them with the picture's size.
    auto onResult = frame.snapshot.clicks;
    if (frame.fullSize)
    {
        const PathPoint work = workImageSize(frame.width, frame.height);
        for (auto& click : onResult)
            scaleByFitMode(click.position, PathPoint((float) frame.width, (float) frame.height), work, FitMode::stretch);
    }
    frame.clicks = tesserin::flatClicks(onResult);
    // A paper with see-through parts ("0_None") shows the photograph there, not a hole.
    compositeImageOver(*frame.image, *paperFor(frame.snapshot, frame.width, frame.height, frame.fullSize));
    return true;
}

void FlatCubistStyle::keepInputAlpha(const FlatFrame& frame) { frame.image->multiplyAlphaByImage(*frame.input); }

void FlatCubistStyle::dropShadow(const FlatFrame& frame, const std::vector<tesserin::PlaneTile>& tiles,
                                 const std::vector<bool>& shown, const SxImageAlphaByte& outline, float reach,
                                 float strength)
{
    tesserin::dropFlatShadow(*frame.image, tiles, shown, outline, frame.snapshot.look, frame.scale, frame.fullSize,
                             reach, strength);
}
