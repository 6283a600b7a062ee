/*
 * Turns brush points into textured dabs on an alpha mask and records them so the mask can be
 * rebuilt, remapped, saved and loaded. A dab goes from addDab into currentStroke, through makeDab
 * to a sprite, onto workImage by paintDab, and copyAlpha carries the touched pixels into the
 * caller's mask. endStroke must follow a stroke's last dab, because renderAll, remapStrokes and
 * saveStrokes work on the finished strokes and ignore currentStroke. workImage and the renderer's
 * framebuffer must agree, so replacing the image or the renderer clears framebufferReady. Painting
 * and repainting share makeDab and one random sequence.
 */
#include "BrushMaskGenerator.h"
#include <algorithm>
#include <cmath>
#include "GPUSpriteRenderLock.h"
#include "GPUTiledPassRunner.h"
#include "Sprite.h"
#include "SpriteRenderer.h"
#include "SpriteSheet.h"
#include "SxStoredBlockText.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

namespace
{
    constexpr float smallestOpacity = 0.01f;
    constexpr int strokeVersion = 256;
    // Five floats of four bytes, as writeStroke lays them down; readStroke divides by this, so the
    // three must change together.
    constexpr size_t maskDabBytes = 20;
    // No stored mask holds more than these, whatever its text claims.
    constexpr int largestStrokeCount = 100'000;
    // The 12 bytes are the three ints ahead of the dabs. The limit comes to 200,000,012 bytes and
    // is handed to the decoder in loadStrokes.
    constexpr size_t largestStrokeBytes = 12 + maskDabBytes * 10'000'000;

    // Rules out sizes that would make fieldAngleAt divide by zero or clamp to an upper bound below
    // its lower one.
    bool isPaintable(const SxImageAlphaByte& mask) noexcept
    {
        return ! mask.isEmpty() && mask.width > 0 && mask.height > 0;
    }

    // The alpha byte of every work-image pixel inside the rectangle (inclusive, inside both).
    void copyAlpha(const SxImageRgbaBytes& from, SxImageAlphaByte& mask, const SxRectF& rect)
    {
        // The rectangle may reach past either image: columns -3 to 5 on images 4 wide become 0 to
        // 3. One that lies wholly outside leaves right below left or bottom below top, and the
        // loops copy nothing.
        const int left = std::max(0, (int) rect.left), top = std::max(0, (int) rect.top);
        const int right = std::min({ (int) rect.right, from.width - 1, mask.width - 1 });
        const int bottom = std::min({ (int) rect.bottom, from.height - 1, mask.height - 1 });
        for (int y = top; y <= bottom; ++y)
        {
            const uint8_t* pixel = from.getLinePointer(y) + (size_t) left * 4;
            uint8_t* alpha = mask.getLinePointer(y);
            for (int x = left; x <= right; ++x, pixel += 4)
                alpha[x] = pixel[0];
        }
    }

    // Three ints, then five floats per dab in the order x, y, size, angle, opacity; two dabs take
    // 12 + 2 * 20 = 52 bytes. readStroke relies on exactly this order.
    void writeStroke(juce::MemoryOutputStream& out, const BrushMaskStroke& stroke)
    {
        out.writeInt(strokeVersion);
        out.writeInt(stroke.erase ? 1 : 0);
        out.writeInt((int) stroke.dabs.size());
        for (const MaskDab& d : stroke.dabs)
            for (float v : { d.x, d.y, d.size, d.angle, d.opacity })
                out.writeFloat(v);
    }

    BrushMaskStroke readStroke(const juce::MemoryBlock& block)
    {
        BrushMaskStroke stroke;
        // The stream reads the block's own memory without copying it, so the block must outlive
        // it.
        juce::MemoryInputStream in(block, false);
        in.readInt(); // the version: one form so far
        stroke.erase = in.readInt() != 0;
        const int stored = in.readInt();
        // The stored count is not relied on alone: if it says 1000 but 40 bytes remain, two dabs
        // are read. A negative count gives none, and a partial dab at the end is dropped.
        const size_t fits = (size_t) in.getNumBytesRemaining() / maskDabBytes;
        const size_t count = stored > 0 ? std::min((size_t) stored, fits) : 0;
        stroke.dabs.resize(count);
        for (MaskDab& d : stroke.dabs)
            for (float* v : { &d.x, &d.y, &d.size, &d.angle, &d.opacity })
                *v = in.readFloat();
        return stroke;
    }
}

BrushMaskGenerator::BrushMaskGenerator(const DirectionField& field) : directionField(field) {}

// The renderer goes first because it was built over a pointer to the sheet. Left to the members'
// own order, the sheet, declared later, would be destroyed before it.
BrushMaskGenerator::~BrushMaskGenerator()
{
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    renderer.reset();
    sheet.reset();
}

void BrushMaskGenerator::setSpriteSheet(SpriteSheet* newSheet)
{
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    renderer.reset();
    sheet.reset(newSheet);
    // The framebuffer belonged to the old renderer, so the next paintDab has to load workImage
    // into the new one. With a null sheet there is no renderer, and dabs are still recorded but
    // not drawn.
    framebufferReady = false;
    if (sheet == nullptr)
        return;
    SpriteSheetList list;
    list.push_back(sheet.get());
    renderer = std::make_unique<SpriteRenderer>(list);
}

void BrushMaskGenerator::remapStrokes(const PathPoint& newSize, const PathPoint& oldSize, int mode)
{
    // A zero old side would make the ratios below infinite or NaN and spoil the recorded dabs for
    // good, since they are changed in place.
    if (oldSize.x == 0.0f || oldSize.y == 0.0f || mode < 1 || mode > 4)
        return;
    const float rx = newSize.x / oldSize.x, ry = newSize.y / oldSize.y;
    const float larger = std::max(rx, ry), smaller = std::min(rx, ry);
    for (BrushMaskStroke& stroke : strokes)
        for (MaskDab& d : stroke.dabs)
            switch (mode)
            {
                case 1: d.x *= rx; d.y *= ry; d.size *= larger; break;
                case 2: d.size *= larger; break;
                case 3: d.size *= smaller; break;
                default:
                    // The old mask is scaled to fit and centred. From 100 x 100 to 200 x 150 the
                    // smaller ratio is 1.5, so x = 50 becomes (200 - 150) / 2 + 75 = 100 and y =
                    // 50 becomes 0 + 75 = 75, the new centre.
                    d.x = (newSize.x - oldSize.x * smaller) / 2.0f + d.x * smaller;
                    d.y = (newSize.y - oldSize.y * smaller) / 2.0f + d.y * smaller;
                    d.size *= smaller;
                    break;
            }
}

// Picks the field cell under the point by proportion, without interpolation. With a mask 200 wide
// and a field 50 wide, x = 100 reads column 25, and x = 500 is first clamped to 199 and reads
// column 49. Needs a paintable mask and a usable field, which addDab checks.
float BrushMaskGenerator::fieldAngleAt(const PathPoint& point, const SxImageAlphaByte& mask) const
{
    const float cx = std::clamp(point.x, 0.0f, (float) (mask.width - 1));
    const float cy = std::clamp(point.y, 0.0f, (float) (mask.height - 1));
    const auto fw = (int64_t) directionField.width, fh = (int64_t) directionField.height;
    const int64_t row = std::clamp<int64_t>((int64_t) (cy * (float) fh / (float) mask.height), 0, fh - 1);
    const int64_t column = std::clamp<int64_t>((int64_t) (cx * (float) fw / (float) mask.width), 0, fw - 1);
    return directionField.data[row * fw + column];
}

std::unique_ptr<Sprite> BrushMaskGenerator::makeDab(const MaskDab& record)
{
    // Both draws happen for every recorded dab, drawn or not, so a repaint stays in step.
    const float r1 = random.nextFloat(), r2 = random.nextFloat();
    if (sheet == nullptr)
        return nullptr;
    // nextFloat stays below 1, so a sheet of 12 cells gives 0 to 11.
    const int cell = (int) (r1 * (float) sheet->getNumCells());
    // addDab has already scaled the size by 0.75 when recording it, so a brush size of 100 is
    // recorded as 75 and asks the sheet for 56.25. The second draw then enlarges both sides by up
    // to a fifth.
    const float request = 0.75f * record.size;
    const PathPoint tip = sheet->getDabSize(cell, PathPoint(request, request));
    const float w = tip.x * (1.0f + 0.2f * r2), h = tip.y * (1.0f + 0.2f * r2);
    // Written as a negated test so that a NaN size is turned away along with sides under one
    // pixel.
    if (! (w >= 1.0f && h >= 1.0f))
        return nullptr;
    auto dab = std::make_unique<Sprite>();
    dab->sheetIndex = 0;
    dab->setCell(*sheet, cell);
    dab->setSize(w, h);
    // The recorded point is the dab's centre, so half the size is taken off to get the position.
    dab->setPosition(std::trunc(record.x) - w / 2.0f, std::trunc(record.y) - h / 2.0f);
    dab->color = packed::make(255, 255, 255, 255);
    dab->setOpacity(record.opacity);
    dab->setValue(0.0f);
    dab->setRotation(record.angle + juce::MathConstants<float>::halfPi);
    return dab;
}

// Keeps the image while the size matches, since it holds the dabs painted so far. Otherwise it
// starts a cleared one and drops the framebuffer's claim to match it. Must run before drawsInTiles
// or any pass, which dereference workImage.
bool BrushMaskGenerator::makeWorkImage(const SxImageAlphaByte& mask)
{
    if (workImage != nullptr && workImage->width == mask.width && workImage->height == mask.height)
        return false;
    workImage.reset(new SxImageRgbaBytes(mask.width, mask.height));
    workImage->clear();
    framebufferReady = false;
    return true;
}

bool BrushMaskGenerator::drawsInTiles() const
{
    const int edge = SpriteRenderer::getTileEdge();
    return workImage->width > edge || workImage->height > edge;
}

// Loads the work image into a framebuffer that the dabs then continue on. Tiled masks keep
// none: each of their passes starts from the work image and frees what it made.
void BrushMaskGenerator::prepareFramebuffer()
{
    framebufferReady = renderer != nullptr && ! drawsInTiles()
                       && renderer->renderSprites(*workImage, {}, true, workImage.get(), true, false, false);
}

// Draws one dab by the cheaper route when it can: continuing on the loaded framebuffer and
// reporting the rectangle it changed. The fallback leaves changedRect empty, which addDab takes to
// mean the whole mask.
bool BrushMaskGenerator::paintDab(Sprite* dab, bool erase, SxRectF& changedRect)
{
    const std::vector<Sprite*> dabs { dab };
    if (! framebufferReady)
        prepareFramebuffer();
    if (framebufferReady)
        return renderer->renderSpritesInRect(*workImage, dabs, true, nullptr, changedRect, false, false, erase,
                                             PathPoint(0.0f, 0.0f));
    // Tiled (or no framebuffer could be made): the whole pass over the work image, which it
    // starts from and writes back.
    changedRect = SxRectF::empty();
    return renderer != nullptr && renderer->renderSprites(*workImage, dabs, true, nullptr, true, true, erase);
}

bool BrushMaskGenerator::addDab(const PathPoint& point, SxImageAlphaByte& mask, float size, float opacity, bool erase,
                                SxRectF& changedRect)
{
    changedRect = SxRectF::empty();
    // The field lookup divides by the mask's size and reads the field's cells at the point.
    if (! isPaintable(mask) || ! directionField.isUsable() || ! std::isfinite(point.x) || ! std::isfinite(point.y))
        return true;
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    const ContextHold context;
    makeWorkImage(mask);
    std::unique_ptr<Sprite> dab;
    // renderAll applies the same limit before makeDab. A dab this faint is neither recorded nor
    // given random draws, so it cannot shift the sequence for those after it.
    if (opacity > smallestOpacity)
    {
        const MaskDab record { std::trunc(point.x), std::trunc(point.y), 0.75f * size, fieldAngleAt(point, mask), opacity };
        currentStroke.dabs.push_back(record);
        // The flag belongs to the stroke, so the last recorded dab decides how the whole stroke is
        // repainted.
        currentStroke.erase = erase;
        dab = makeDab(record);
    }
    // A pass that could not run left the work image as it was, possibly still the empty one
    // just made: copied over the mask, it would wipe what the mask holds.
    if (dab != nullptr && ! paintDab(dab.get(), erase, changedRect))
    {
        changedRect = SxRectF::empty();
        return false;
    }
    const SxRectF whole = SxRectF::ofImage(mask.width, mask.height);
    changedRect = clipDirtyRect(changedRect, mask.width, mask.height);
    // No usable rectangle, as after a tiled pass or when no dab was drawn: copy everything rather
    // than miss changed pixels.
    if (changedRect.right < changedRect.left || changedRect.bottom < changedRect.top)
        changedRect = whole;
    copyAlpha(*workImage, mask, changedRect);
    return true;
}

// The stroke is stored by copy and its dabs cleared for the next one. The erase flag stays until
// the next recorded dab sets it, and ending a stroke without dabs still stores an empty stroke.
void BrushMaskGenerator::endStroke()
{
    strokes.push_back(currentStroke);
    currentStroke.dabs.clear();
}

void BrushMaskGenerator::renderAll(SxImageAlphaByte& mask, bool startFull)
{
    if (! isPaintable(mask))
        return;
    // Its passes must not interleave with another sprite render on the shared context.
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    const ContextHold context;
    makeWorkImage(mask);
    // The fill must come before prepareFramebuffer, which loads these pixels; a framebuffer kept
    // from earlier painting would otherwise bring the old dabs back.
    workImage->fill(startFull ? packed::make(255, 255, 255, 255) : packed::make(0, 0, 0, 0));
    mask.fillRect(SxRectF::ofImage(mask.width, mask.height), startFull ? 255 : 0);
    prepareFramebuffer();

    // Restarts the sequence the first painted dab began with. Afterwards the generator stands just
    // past the last repainted dab, ready for further painting.
    random.setSeed(0);
    // Strokes that erase alike draw in one pass: the dabs blend in the same order either way,
    // and each pass ends in a read-back that waits for the whole GPU.
    std::vector<std::unique_ptr<Sprite>> owned;
    bool erase = false;
    for (const BrushMaskStroke& stroke : strokes)
    {
        // The pending dabs are drawn with the old flag before it changes. Strokes of paint, paint,
        // erase, paint make three passes, and an erasing first stroke just flushes an empty list.
        if (stroke.erase != erase)
            drawDabs(owned, erase);
        erase = stroke.erase;
        for (const MaskDab& record : stroke.dabs)
            if (record.opacity > smallestOpacity)
                if (auto dab = makeDab(record))
                    owned.push_back(std::move(dab));
    }
    drawDabs(owned, erase);
    copyAlpha(*workImage, mask, SxRectF::ofImage(mask.width, mask.height));
}

void BrushMaskGenerator::drawDabs(std::vector<std::unique_ptr<Sprite>>& dabs, bool erase)
{
    std::vector<Sprite*> pointers;
    for (const auto& dab : dabs)
        pointers.push_back(dab.get());
    // Tiled masks keep no framebuffer: each pass is a whole one over the work image.
    if (renderer != nullptr && ! pointers.empty())
        renderer->renderSprites(*workImage, pointers, true, nullptr, ! framebufferReady, ! framebufferReady, erase);
    // The pass borrows raw pointers to these sprites, so they can be freed no earlier than here.
    dabs.clear();
}

void BrushMaskGenerator::saveStrokes(SxPropertySet& set) const
{
    set.setIntValue("StrokeCount", (int) strokes.size());
    for (size_t i = 0; i < strokes.size(); ++i)
    {
        juce::MemoryOutputStream out;
        writeStroke(out, strokes[i]);
        set.setStringValue("Stroke_" + juce::String((int) i), encodeBlockText(out.getMemoryBlock()));
    }
}

// Replaces the finished strokes and leaves currentStroke alone. Text that is missing or does not
// decode becomes an empty stroke, so stroke i keeps its index and the later ones still load.
void BrushMaskGenerator::loadStrokes(const SxPropertySet& set)
{
    strokes.clear();
    const int count = std::clamp(set.getIntValue("StrokeCount", 0), 0, largestStrokeCount);
    for (int i = 0; i < count; ++i)
    {
        juce::MemoryBlock block;
        const juce::String text = set.getValue("Stroke_" + juce::String(i), {});
        if (text.isNotEmpty() && decodeBlockText(text, block, largestStrokeBytes))
            strokes.push_back(readStroke(block));
        else
            strokes.emplace_back();
    }
}
