#pragma once
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>
#include "SxImageTypes.h"
#include "SxPathPoint.h"
#include "SxSmartPtr.h"

class Sprite;
class SpriteRenderer;
class SpriteSheet;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxPropertySet;

// One recorded dab of a mask stroke: its centre in whole pixels, its size, the direction
// field's angle under it (radians) and its opacity.
struct MaskDab
{
    float x = 0.0f, y = 0.0f, size = 0.0f, angle = 0.0f, opacity = 0.0f;
};

struct BrushMaskStroke
{
    std::vector<MaskDab> dabs;
    bool erase = false;
};

// An angle in radians per cell, row-major; borrowed, so it must outlive the generator.
struct DirectionField
{
    const float* data = nullptr;
    int width = 0, height = 0;

    bool isUsable() const noexcept { return data != nullptr && width > 0 && height > 0; }
};

// Paints an alpha mask with textured brush dabs turned along a field of directions, and keeps
// the strokes so that the mask can be repainted at any size. Painting and repainting both
// draw the dabs' tips and size factors from a generator seeded 0, two draws a dab, so a
// repaint chooses what the painting chose.
//
// Every painting call holds the process-wide sprite render lock, so it never interleaves
// with another sprite render on the shared context.
class BrushMaskGenerator
{
public:
    explicit BrushMaskGenerator(const DirectionField& field);
    virtual ~BrushMaskGenerator();
    BrushMaskGenerator(const BrushMaskGenerator&) = delete;
    BrushMaskGenerator& operator=(const BrushMaskGenerator&) = delete;

    virtual void clearStrokes() { strokes.clear(); }
    // Every recorded dab moved and sized for a mask of newSize painted at oldSize. Mode 1
    // scales the positions by each side's ratio and the size by the larger ratio; 2 keeps the
    // positions, size by the larger ratio; 3 the same by the smaller; 4 scales by the smaller
    // ratio and centres; any other changes nothing.
    virtual void remapStrokes(const PathPoint& newSize, const PathPoint& oldSize, int mode);
    // Records a dab at the point (when the opacity exceeds 0.01) and paints it into the mask.
    // changedRect receives the pixels copied into the mask: the dab's, or the whole mask when
    // it drew none. A mask of no pixels or a field of no cells paints and records nothing.
    // False when the dab pass could not run (no GL context): the mask is left as it was and
    // changedRect empty, while the dab stays recorded, so a later renderAll draws it.
    virtual bool addDab(const PathPoint& point, SxImageAlphaByte& mask, float size, float opacity, bool erase,
                        SxRectF& changedRect);
    virtual void endStroke();
    // Repaints every stroke into the mask, starting from full or empty coverage.
    virtual void renderAll(SxImageAlphaByte& mask, bool startFull);
    // Stroke i under "Stroke_" + i as base-64 block text, their number under "StrokeCount".
    virtual void loadStrokes(const SxPropertySet& set);
    virtual void saveStrokes(SxPropertySet& set) const;

    // Takes over the tip atlas and builds a plain dab renderer over it.
    void setSpriteSheet(SpriteSheet* newSheet);

    const std::vector<BrushMaskStroke>& getStrokes() const noexcept { return strokes; }
    const BrushMaskStroke& getCurrentStroke() const noexcept { return currentStroke; }

private:
    std::unique_ptr<Sprite> makeDab(const MaskDab& record);
    bool makeWorkImage(const SxImageAlphaByte& mask);
    void prepareFramebuffer();
    bool drawsInTiles() const;
    bool paintDab(Sprite* dab, bool erase, SxRectF& changedRect);
    // Draws the dabs onto the work image and empties the list.
    void drawDabs(std::vector<std::unique_ptr<Sprite>>& dabs, bool erase);
    float fieldAngleAt(const PathPoint& point, const SxImageAlphaByte& mask) const;

    std::vector<BrushMaskStroke> strokes;
    BrushMaskStroke currentStroke;
    std::unique_ptr<SpriteRenderer> renderer;
    std::unique_ptr<SpriteSheet> sheet;
    DirectionField directionField;
    SxHeldImage<SxImageRgbaBytes> workImage;
    juce::Random random { 0 };
    // The renderer's framebuffer holds workImage, at its size, ready for continuing passes.
    bool framebufferReady = false;
};
