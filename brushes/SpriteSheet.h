#pragma once
#include <GLES2/gl2.h>
#include <cstdint>
#include <vector>
#include <juce_core/juce_core.h>
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxImageRgbaBytes;

// A brush-tip atlas: one image holding many tips side by side, and its cells (a named
// rectangle per tip) read from a plist description whose keys are "count" and, for cell
// n = 1 … count, "%d_name", "%d_strokeWidthScale", "%d_x", "%d_y", "%d_width", "%d_height".
// Cell n becomes cell index n − 1.

struct SpriteSheetCell
{
    juce::String name;
    // The tip's rectangle in atlas pixels, inclusive: right = x + width − 1.
    float left = 0.0f, top = 0.0f, right = -1.0f, bottom = -1.0f;
    float strokeWidthScale = 1.0f; // applied to the dab width of this tip
    int32_t firstIndex = 0;        // six per cell into the sheet's indices
    PackedColor averageColor = 0;  // alpha-weighted average of the tip's pixels
    float averageColorModel[4] = { 0.0f, 0.0f, 0.0f, 0.0f }; // 0, L*, a*, b* of averageColor
};

struct SheetVertex
{
    float x, y, u, v;
};

class SpriteSheet
{
public:
    // More cells than any atlas description needs; a larger "count" is read as this many.
    static constexpr int maximumCellCount = 4096;
    // getSmallestDabExtent of a sheet without drawable cells.
    static constexpr float noDabExtent = 50000.0f;

    SpriteSheet() = default;
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;
    // Releases an owned atlas; an atlas the sheet does not own gets its A,R,G,B order back if
    // the sheet reordered it.
    virtual ~SpriteSheet();

    // Describes the atlas (taken over when ownsAtlas is set) by the plist text, every cell
    // rectangle multiplied by scale, then reorders the atlas to R,G,B,A for upload when
    // convertAtlas is set. No atlas, or one of no pixels, leaves the sheet with neither atlas
    // nor cells; a text that is not a plist leaves it with the atlas and no cells.
    void loadAtlas(SxImageRgbaBytes* atlas, const juce::String& plistText, float scale);

    // Stores the atlas (releasing an owned previous one); convert reorders it to R,G,B,A.
    virtual void setAtlasImage(SxImageRgbaBytes* atlas, bool convert);
    virtual void setOwnsAtlas(bool owns);
    // Appends the cell as index cellIndex (the number of cells so far): its four vertices,
    // six indices and its average colour over the atlas pixels it covers (A,R,G,B data).
    virtual void addCell(SpriteSheetCell cell, int cellIndex);

    int getNumCells() const noexcept { return (int) cells.size(); }
    // Whether the atlas's bytes are R, G, B, A (reordered for upload) rather than A, R, G, B.
    bool isAtlasRgba() const noexcept { return atlasIsRgba; }
    // Whether the cell exists and covers at least one pixel each way, so it can be drawn.
    bool isDrawableCell(int cellIndex) const noexcept;
    // (uL, vT), (uR, vT), (uR, vB), (uL, vB) of the cell; zeros for a missing cell.
    void getCellTexCoords(int cellIndex, float* out8) const noexcept;
    // The dab size for this tip asked for at `requested`: a tall tip keeps requested.y as its
    // height, any other requested.x as its width, the other side by the tip's aspect, the
    // width times strokeWidthScale. 0 × 0 for a cell that cannot be drawn.
    PathPoint getDabSize(int cellIndex, const PathPoint& requested) const noexcept;
    // The smallest side of any drawable cell's dab for the request; noDabExtent for none.
    float getSmallestDabExtent(const PathPoint& requested) const noexcept;

    // Nothing in the program calls these three.
    // A new image (one reference, the caller's) with a copy of the cell's pixels; null for a
    // cell that cannot be drawn.
    SxImageRgbaBytes* extractCellImage(int cellIndex) const;
    const SpriteSheetCell& getCell(int cellIndex) const { return cells.at((size_t) cellIndex); }
    // Cell rectangles as for an atlas of that size; the atlas itself is not touched.
    void scaleCellsTo(float width, float height) noexcept;

    std::vector<SpriteSheetCell> cells;
    SxImageRgbaBytes* atlas = nullptr;
    bool ownsAtlas = true;
    bool convertAtlas = true;
    GLuint textureId = 0; // written by SpriteSheetList::uploadTextures
    std::vector<SheetVertex> vertices;
    std::vector<int32_t> indices;

private:
    void releaseAtlas();
    void reorderToRgba();

    bool atlasIsRgba = false; // this sheet reordered the atlas and owes it the way back
};

// The atlases one renderer draws from, in the order dabs name them by sheetIndex, with their
// GL textures (all on texture unit 4). The list does not own its sheets. A copy shares the
// sheets and `prepared` but starts without textures, so every renderer makes its own.
class SpriteSheetList : public std::vector<SpriteSheet*>
{
public:
    static constexpr int atlasTextureUnit = 4;

    SpriteSheetList() = default;
    SpriteSheetList(const SpriteSheetList& other);
    SpriteSheetList& operator=(const SpriteSheetList& other);

    // Every atlas scaled (bilinear) to the largest atlas width and height in the list, the
    // cells' rectangles with them; sets prepared.
    void matchSheetSizes();
    // reset: deletes the textures and makes one per sheet from its atlas bytes (0 for a
    // sheet without an atlas); otherwise hands the existing names back to the sheets.
    // Needs the shared GL context current, as do the two below.
    void uploadTextures(bool reset);
    void deleteTextures();
    // Binds sheet j's texture on unit 4 unless it is bound already. False, binding nothing,
    // when j names no sheet or no texture: the dab is then not drawn.
    bool bindTexture(int sheetIndex);

    bool prepared = false;
    std::vector<GLuint> textures;
    int32_t boundIndex = -1;
};
