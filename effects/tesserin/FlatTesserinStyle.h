#pragma once
// What the flat cubist styles share: their tiles lie straight on the picture (no perspective),
// each offers its own number of shapes, and the result keeps the input's transparency.
#include "TesserinPlane.h"

class SxMainTabComponent;
struct RenderRequest;

namespace tesserin
{
    // The shape a stored tileStyle shows: one outside the style's range shows the first.
    int shapeIndexOf(int tileStyle, int shapeCount) noexcept;
    // Clicks on a flat field hit the tiles where they were made.
    std::vector<PlaneClick> flatClicks(const std::vector<UserClick>& clicks);
    // Hidden by the clicks, or too small to have any pixel.
    std::vector<bool> shownTiles(const std::vector<PlaneTile>& tiles, const std::vector<PlaneClick>& clicks,
                                 const SxImageAlphaByte& outline, bool bilinear);
}

class TesserinFlatStyle : public Tesserin_Plane
{
public:
    // The plane's reset and randomize, each followed by a shape of the style's own.
    void resetToDefaults() override;
    void randomize() override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;

protected:
    explicit TesserinFlatStyle(int shapeCount);

    // One render's picture, its settings and where it stands.
    struct FlatFrame
    {
        const SxImageRgbaBytes* input = nullptr;
        SxImageRgbaBytes* image = nullptr;
        int width = 0, height = 0;
        float scale = 1.0f;
        bool fullSize = false;
        Snapshot snapshot;
        std::vector<tesserin::PlaneClick> clicks; // in result pixels
    };
    // The base steps, the input copied to the result, then the paper over it; false when there
    // is nothing to draw on.
    bool beginFlatRender(RenderRequest& renderRequest, FlatFrame& frame);
    // The input's transparency, kept whatever tile or paper lies there.
    static void keepInputAlpha(const FlatFrame& frame);
    // The shadow of the visible tiles, composited in black straight onto the result.
    static void dropShadow(const FlatFrame& frame, const std::vector<tesserin::PlaneTile>& tiles,
                           const std::vector<bool>& shown, const SxImageAlphaByte& outline, float reach, float strength);

    // What the style adds to the plane's reset.
    virtual void resetOwnSettings() {}
    // The shape row given as many segments as the style has shapes.
    void showShapeSegments();
    SxMainTabComponent* adjustTab() const;
    // The work image's size, or the fallback when there is none.
    PathPoint workImageSize(int fallbackWidth, int fallbackHeight) const;

    const int shapeCount;
};
