#pragma once
// What the flat cubist styles share: their tiles lie straight on the picture (no perspective),
// each offers its own number of shapes, and the result keeps the input's transparency.
#include "TesserinPlane.h"

class SxMainTabComponent;
struct RenderRequest;

namespace tesserin
{
    // The grey images a flat style draws its tiles with: the outline, and for the 3-D shapes the
    // grey of their lit and shaded faces (overlaid on the tile), null for none.
    struct FlatShape
    {
        const SxImageAlphaByte* outline = nullptr;
        const SxImageAlphaByte* shade = nullptr;
    };

    // The shape a stored tileStyle shows: one outside the style's range, or none stored, shows
    // the first.
    int shapeIndex(int tileStyle, int count) noexcept;
    int storedShapeIndex(const SxPropertySet& set, int count);
    // Clicks on a flat field hit the tiles where they were made.
    std::vector<PlaneClick> flatClicks(const std::vector<UserClick>& clicks);
    // Hidden by the clicks, or too small to have any pixel.
    std::vector<bool> shownTiles(const std::vector<PlaneTile>& tiles, const std::vector<PlaneClick>& clicks,
                                 const SxImageAlphaByte& outline, bool bilinear);
    // The shadow of the shown tiles, composited in black straight onto the picture: it falls
    // `reach` × dropShadowHeight pixels (at scale 1) down and right, its alpha `strength` ×
    // dropShadowStrength + 25.
    void dropFlatShadow(SxImageRgbaBytes& image, const std::vector<PlaneTile>& tiles, const std::vector<bool>& shown,
                        const SxImageAlphaByte& outline, const TesserinPlaneSettings& look, float scale, bool bilinear,
                        float reach, float strength);
}

// A flat cubist style as a layer: a reset that ends in a second randomize, a random shape of its
// own count, a "Shape Style" row of that many segments, a stored shape read within that range
// (the plane's keys hold two). The row styles draw through the plane's render with their
// shape's images; the others draw their own from beginFlatRender on.
class FlatCubistStyle : public Tesserin_Plane
{
public:
    // The plane's reset and randomize, each followed by a shape of the style's own.
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;

protected:
    explicit FlatCubistStyle(int count) : shapeCount(count) {}

    // The images of the shape of tileStyle (within range).
    virtual tesserin::FlatShape shapeOf(int tileStyle) const = 0;
    // After the plane's reset, before the second randomize: what the style sets again.
    virtual void resetOwnSettings() {}
    void drawTileField(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                       const std::vector<tesserin::PlaneTile>& tiles, const Snapshot& snapshot, float scale,
                       bool fullSize) override;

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

    SxMainTabComponent* adjustTab() const;
    // The work image's size, or the fallback when there is none.
    PathPoint workImageSize(int fallbackWidth, int fallbackHeight) const;

    const int shapeCount;
};
