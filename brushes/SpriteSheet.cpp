/*
 * Turns an atlas image and its description into cells with quad geometry and average colours,
 * works out dab sizes from them, and keeps the GL textures of a list of such sheets. In loading,
 * the order matters: the old atlas is let go, the cells are appended while the bytes are still
 * A,R,G,B, and only then are the bytes reordered for upload. A flag remembers that reordering, so
 * that it happens once and can be undone on a borrowed atlas. For a list, the atlases are brought
 * to one size first, then uploaded, and the texture names kept by the list are what dabs bind by
 * index.
 */
#include "SpriteSheet.h"
#include <algorithm>
#include <cmath>
#include "SxImageRgbaBytes.h"
#include "SxLabImages.h"
#include "SxPropertySet.h"

namespace
{
    // A damaged description may hold any text where a number belongs: what is not a finite
    // number reads as the key's default.
    double numberOr(const SxPropertySet& set, const juce::String& key, double fallback)
    {
        const double value = set.getDoubleValue(key, fallback);
        return std::isfinite(value) ? value : fallback;
    }

    int cellCountOf(const SxPropertySet& set)
    {
        // The clamp comes before the cast because a double outside the range of int has no defined
        // conversion. A count of 12.9 reads as 12, −3 as 0 and 1e9 as maximumCellCount.
        const double count = numberOr(set, "count", 0.0);
        return (int) std::clamp(std::trunc(count), 0.0, (double) SpriteSheet::maximumCellCount);
    }

    // A finite double can still be too large for a float: 1e300 would become infinity, so it is
    // stored as 0.
    float finiteOrZero(double value)
    {
        const float f = (float) value;
        return std::isfinite(f) ? f : 0.0f;
    }

    // The scale is applied before the 1 is taken off for the inclusive edge: x = 10 and width = 32
    // at scale 2 give left = 20 and right = 20 + 64 − 1 = 83, a span of 64. An entry without a
    // width gets right = left − 1, a span of 0; it still takes up its index, so the later cells
    // keep theirs.
    SpriteSheetCell cellFromDescription(const SxPropertySet& set, int n, float scale)
    {
        const juce::String prefix(n);
        const double x = numberOr(set, prefix + "_x", 0.0) * scale, y = numberOr(set, prefix + "_y", 0.0) * scale;
        const double w = numberOr(set, prefix + "_width", 0.0) * scale;
        const double h = numberOr(set, prefix + "_height", 0.0) * scale;
        SpriteSheetCell cell;
        cell.name = set.getValue(prefix + "_name", {});
        cell.strokeWidthScale = finiteOrZero(numberOr(set, prefix + "_strokeWidthScale", 1.0));
        cell.left = finiteOrZero(x);
        cell.top = finiteOrZero(y);
        cell.right = finiteOrZero(x + w - 1.0);
        cell.bottom = finiteOrZero(y + h - 1.0);
        return cell;
    }

    // Pixels the cell spans each way, as its rectangle gives them (may be 0 or less).
    float spanOf(float low, float high) noexcept
    {
        // Scaled edges may be fractional, and the span is cut to whole pixels: 0.5 to 9.9 spans
        // 10. Two huge finite edges can overflow to infinity when subtracted, which counts as no
        // span.
        const float span = std::trunc(high - low + 1.0f);
        return std::isfinite(span) ? span : 0.0f;
    }

    // Callers divide by the width and height, so both must be above zero and not just the pointer
    // set.
    bool hasPixels(const SxImageRgbaBytes* image) noexcept
    {
        return image != nullptr && ! image->isEmpty() && image->width > 0 && image->height > 0;
    }

    // The alpha-weighted average over the cell's pixels inside the atlas: integer sums
    // truncated after every pixel, the alpha averaged over every pixel visited.
    PackedColor averageColourOf(const SxImageRgbaBytes& atlas, const SpriteSheetCell& cell, float cw, float ch)
    {
        // Only the start is clamped to 0, while the end is still measured from the cell's own left
        // edge. A cell with left = −4 and a span of 10 therefore visits columns 0 to 5, its true
        // overlap with the atlas.
        const int x0 = (int) std::clamp(cell.left, 0.0f, (float) atlas.width);
        const int y0 = (int) std::clamp(cell.top, 0.0f, (float) atlas.height);
        const float xEnd = std::min(cell.left + cw, (float) atlas.width), yEnd = std::min(cell.top + ch, (float) atlas.height);
        int64_t n = 0, sumA = 0, sumR = 0, sumG = 0, sumB = 0;
        float sumW = 0.0f;
        for (int y = y0; (float) y < yEnd; ++y)
        {
            const uint8_t* p = atlas.getLinePointer(y) + (size_t) x0 * 4;
            for (int x = x0; (float) x < xEnd; ++x, p += 4)
            {
                ++n;
                // A transparent pixel is counted in n but adds no colour. One opaque pixel with
                // red 200 beside one transparent pixel gives alpha 255 / 2 = 127 and red 200 / 1 =
                // 200.
                if (p[0] == 0)
                    continue;
                const float a = (float) p[0] / 255.0f;
                sumA += p[0];
                sumR = (int64_t) ((float) sumR + (float) p[1] * a);
                sumG = (int64_t) ((float) sumG + (float) p[2] * a);
                sumB = (int64_t) ((float) sumB + (float) p[3] * a);
                sumW += a;
            }
        }
        // This also catches a cell wholly outside the atlas, where n is 0, so the divisions below
        // never have a zero divisor.
        if (sumW == 0.0f)
            return 0;
        // Float rounding could push the quotient just past 255, which would not fit the byte.
        const auto channel = [sumW](int64_t sum) { return (uint8_t) std::min(255.0f, (float) sum / sumW); };
        return packed::make((uint8_t) (sumA / n), channel(sumR), channel(sumG), channel(sumB));
    }
}

SpriteSheet::~SpriteSheet()
{
    releaseAtlas();
}

// An owned atlas gives up its reference as it is, since this sheet has no more use for it; a
// borrowed one goes back in the byte order it came in. Clearing the flag makes the next atlas
// count as A,R,G,B again.
void SpriteSheet::releaseAtlas()
{
    if (atlas != nullptr)
    {
        if (ownsAtlas)
            atlas->release();
        else if (atlasIsRgba)
            atlas->convertRgbaToArgb();
    }
    atlas = nullptr;
    atlasIsRgba = false;
}

void SpriteSheet::reorderToRgba()
{
    // The flag makes a repeated request do nothing; converting twice would shuffle the channels of
    // bytes already in R,G,B,A order.
    if (atlas != nullptr && ! atlasIsRgba)
    {
        atlas->convertArgbToRgba();
        atlasIsRgba = true;
    }
}

void SpriteSheet::loadAtlas(SxImageRgbaBytes* newAtlas, const juce::String& plistText, float scale)
{
    releaseAtlas();
    // The geometry has to go with the cells, because addCell works out vertex and index positions
    // from the cell index alone.
    cells.clear();
    vertices.clear();
    indices.clear();
    if (newAtlas != nullptr && ! hasPixels(newAtlas))
    {
        if (ownsAtlas) // an atlas of no pixels counts as none
            newAtlas->release();
        newAtlas = nullptr;
    }
    atlas = newAtlas;
    if (atlas == nullptr)
        return;

    if (const auto element = parsePlistText(plistText))
    {
        SxPropertySet description;
        description.restoreFromPlist(*element);
        const int count = cellCountOf(description);
        for (int n = 1; n <= count; ++n)
            addCell(cellFromDescription(description, n, scale), n - 1);
    }
    // After the cells: their average colours are taken from A,R,G,B data.
    if (convertAtlas)
        reorderToRgba();
}

// Passing the atlas already held releases nothing and at most reorders it. Cells and vertices
// stay: getCellTexCoords follows the new atlas's size, while the stored vertices keep the
// coordinates worked out when the cells were added.
void SpriteSheet::setAtlasImage(SxImageRgbaBytes* newAtlas, bool convert)
{
    if (newAtlas != atlas)
    {
        releaseAtlas();
        atlas = newAtlas;
    }
    if (convert)
        reorderToRgba();
}

// The flag is read when an atlas is let go, not when it is stored, so a change here also decides
// what happens to the atlas held now.
void SpriteSheet::setOwnsAtlas(bool owns)
{
    ownsAtlas = owns;
}

// Call it while the atlas is still A,R,G,B, since the average colour reads alpha from the first
// byte. Cell 2, for example, owns vertices 8 to 11, indices 8, 9, 10, 10, 11, 8 and firstIndex 12,
// which is why cellIndex must match the number of cells so far. Without a usable atlas the divisor
// is 1 and the average colour 0.
void SpriteSheet::addCell(SpriteSheetCell cell, int cellIndex)
{
    const bool usable = hasPixels(atlas);
    const float w = usable ? (float) atlas->width : 1.0f, h = usable ? (float) atlas->height : 1.0f;
    const float uL = cell.left / w, vT = cell.top / h, uR = cell.right / w, vB = cell.bottom / h;
    const float cw = spanOf(cell.left, cell.right), ch = spanOf(cell.top, cell.bottom);
    vertices.push_back({ 0.0f, 0.0f, uL, vT });
    vertices.push_back({ cw, 0.0f, uR, vT });
    vertices.push_back({ cw, ch, uR, vB });
    vertices.push_back({ 0.0f, ch, uL, vB });
    const int32_t first = 4 * cellIndex;
    for (int32_t offset : { 0, 1, 2, 2, 3, 0 })
        indices.push_back(first + offset);
    cell.firstIndex = 6 * cellIndex;

    cell.averageColor = usable && cw > 0.0f && ch > 0.0f ? averageColourOf(*atlas, cell, cw, ch) : 0;
    LabColor lab;
    pixelToLab(cell.averageColor, lab);
    cell.averageColorModel[0] = 0.0f;
    cell.averageColorModel[1] = lab.l;
    cell.averageColorModel[2] = lab.a;
    cell.averageColorModel[3] = lab.b;
    cells.push_back(std::move(cell));
}

bool SpriteSheet::isDrawableCell(int cellIndex) const noexcept
{
    if (cellIndex < 0 || cellIndex >= getNumCells())
        return false;
    const auto& cell = cells[(size_t) cellIndex];
    return spanOf(cell.left, cell.right) >= 1.0f && spanOf(cell.top, cell.bottom) >= 1.0f;
}

void SpriteSheet::getCellTexCoords(int cellIndex, float* out) const noexcept
{
    // Zeroing first means that the early return leaves defined values in out.
    std::fill(out, out + 8, 0.0f);
    if (cellIndex < 0 || cellIndex >= getNumCells() || ! hasPixels(atlas))
        return;
    const auto& cell = cells[(size_t) cellIndex];
    const float w = (float) atlas->width, h = (float) atlas->height;
    const float uL = cell.left / w, vT = cell.top / h, uR = cell.right / w, vB = cell.bottom / h;
    const float corners[8] = { uL, vT, uR, vT, uR, vB, uL, vB };
    std::copy(corners, corners + 8, out);
}

PathPoint SpriteSheet::getDabSize(int cellIndex, const PathPoint& requested) const noexcept
{
    // A cell without width or height has no aspect (0 / 0): its dab has no size.
    if (! isDrawableCell(cellIndex))
        return { 0.0f, 0.0f, 1.0f };
    const auto& cell = cells[(size_t) cellIndex];
    // With a request of 100 × 100, a 20 × 40 tip has aspect 0.5 and gives 50 × 100, and a 40 × 20
    // tip has aspect 2 and gives 100 × 50. A strokeWidthScale of 0.5 then halves only the widths,
    // to 25 and 50.
    const float aspect = spanOf(cell.left, cell.right) / spanOf(cell.top, cell.bottom);
    if (aspect < 1.0f)
        return { requested.y * aspect * cell.strokeWidthScale, requested.y, 1.0f };
    return { requested.x * cell.strokeWidthScale, requested.x / aspect, 1.0f };
}

float SpriteSheet::getSmallestDabExtent(const PathPoint& requested) const noexcept
{
    float smallest = noDabExtent;
    for (int i = 0; i < getNumCells(); ++i)
        if (isDrawableCell(i))
        {
            const PathPoint size = getDabSize(i, requested);
            smallest = std::min(smallest, std::min(size.x, size.y));
        }
    return smallest;
}

SxImageRgbaBytes* SpriteSheet::extractCellImage(int cellIndex) const
{
    if (! isDrawableCell(cellIndex) || ! hasPixels(atlas))
        return nullptr;
    // The part of the cell inside the atlas: a damaged description may reach far beyond it.
    const auto& cell = cells[(size_t) cellIndex];
    // The edges are inclusive, so the last usable column is width − 1, and right equal to left
    // still means one pixel. A cell from −5 to 10 is cut to 0 to 10, 11 columns; one wholly
    // outside ends with right < left and yields null.
    const float left = std::max(0.0f, std::floor(cell.left)), top = std::max(0.0f, std::floor(cell.top));
    const float right = std::min((float) atlas->width - 1.0f, cell.right);
    const float bottom = std::min((float) atlas->height - 1.0f, cell.bottom);
    if (right < left || bottom < top)
        return nullptr;
    auto* image = new SxImageRgbaBytes((int) spanOf(left, right), (int) spanOf(top, bottom));
    image->copyRegion(*atlas, { left, top, right, bottom }, PathPoint(0.0f, 0.0f));
    return image;
}

void SpriteSheet::scaleCellsTo(float width, float height) noexcept
{
    if (! hasPixels(atlas))
        return;
    // The factors come from the atlas's present size, so this has to run before the atlas itself
    // is resized; afterwards they would be 1 and the cells would stay behind.
    const float kx = width / (float) atlas->width, ky = height / (float) atlas->height;
    for (auto& cell : cells)
    {
        cell.left *= kx;
        cell.right *= kx;
        cell.top *= ky;
        cell.bottom *= ky;
    }
}

// ---- SpriteSheetList ----

SpriteSheetList::SpriteSheetList(const SpriteSheetList& other)
    : std::vector<SpriteSheet*>(other), prepared(other.prepared)
{
}

SpriteSheetList& SpriteSheetList::operator=(const SpriteSheetList& other)
{
    if (this != &other)
    {
        std::vector<SpriteSheet*>::operator=(other);
        prepared = other.prepared;
        // boundIndex is reset along with the names, or bindTexture could report a sheet as bound
        // for which this list has no texture.
        textures.clear();
        boundIndex = -1;
    }
    return *this;
}

// The largest width and height are found separately: 512 × 256 and 256 × 1024 atlases both become
// 512 × 1024. The resize changes the sheet's own atlas, borrowed or not. Running it again changes
// nothing, as each factor is then 1.
void SpriteSheetList::matchSheetSizes()
{
    int maxW = 0, maxH = 0;
    for (const auto* sheet : *this)
        if (sheet != nullptr && hasPixels(sheet->atlas))
        {
            maxW = std::max(maxW, sheet->atlas->width);
            maxH = std::max(maxH, sheet->atlas->height);
        }
    for (auto* sheet : *this)
    {
        if (sheet == nullptr || ! hasPixels(sheet->atlas))
            continue;
        sheet->scaleCellsTo((float) maxW, (float) maxH);
        if (sheet->atlas->width != maxW || sheet->atlas->height != maxH)
            sheet->atlas->resize(maxW, maxH, ResampleQuality::bilinear);
    }
    prepared = true;
}

// Sheets may be shared between lists, so their textureId holds the name from whichever list ran
// this last. Without reset no GL call is made, but boundIndex is still forgotten, so the next
// bindTexture really binds even if unit 4 was used for something else meanwhile.
void SpriteSheetList::uploadTextures(bool reset)
{
    if (! reset)
    {
        for (size_t j = 0; j < size(); ++j)
            if ((*this)[j] != nullptr)
                (*this)[j]->textureId = j < textures.size() ? textures[j] : 0;
        boundIndex = -1;
        return;
    }
    deleteTextures();
    glActiveTexture(GL_TEXTURE0 + atlasTextureUnit);
    for (auto* sheet : *this)
    {
        GLuint texture = 0;
        if (sheet != nullptr && hasPixels(sheet->atlas))
        {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // The default minifying filter needs mipmaps, and none are made here. OpenGL ES 2 also
            // needs clamped edges for sizes that are not powers of two.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sheet->atlas->width, sheet->atlas->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, sheet->atlas->data);
        }
        // A sheet without pixels still gets an entry of 0, which keeps the positions in textures
        // equal to the sheet indices.
        textures.push_back(texture);
        if (sheet != nullptr)
            sheet->textureId = texture;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    boundIndex = -1;
}

void SpriteSheetList::deleteTextures()
{
    for (GLuint texture : textures)
        if (texture != 0)
            glDeleteTextures(1, &texture);
    textures.clear();
    boundIndex = -1;
}

bool SpriteSheetList::bindTexture(int sheetIndex)
{
    // The remembered index saves a GL call for runs of dabs from one sheet. It holds only as long
    // as nothing else binds a texture on unit 4.
    if (sheetIndex == boundIndex)
        return true;
    if (sheetIndex < 0 || (size_t) sheetIndex >= textures.size() || textures[(size_t) sheetIndex] == 0)
        return false;
    glActiveTexture(GL_TEXTURE0 + atlasTextureUnit);
    glBindTexture(GL_TEXTURE_2D, textures[(size_t) sheetIndex]);
    boundIndex = sheetIndex;
    return true;
}
