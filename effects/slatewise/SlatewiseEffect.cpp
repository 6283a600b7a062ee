/*
 * Draws a chalk board and lays chalk items over it, in two stages. `renderEffect` builds the
 * tinted ground, smudge and border ring in `boardImage`; `getResult` copies the requested region
 * of that board into `result` and composites the placed items on top, so a moved item needs no new
 * board. The look lives in `settings` under `settingsLock` and the items in `placedItems` under
 * `itemsLock`. A full-size render has to be enclosed by `beginFullSizeRender` and
 * `endFullSizeRender`, which scale the items to the other size and back. Saving and loading use
 * the settings table and one numbered entry per item.
 */
#include "SlatewiseEffect.h"

#include <algorithm>
#include <cmath>
#include "SxSlatewiseBubbleItem.h"
#include "SxSlatewiseFunItem.h"
#include "SxSlatewiseImageItem.h"
#include "app/GenericAppComponent.h"
#include "app/LayerCallback.h"
#include "app/RenderRequest.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxImageCache.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxLuminanceTint.h"

namespace
{
    constexpr int maximumStoredItems = 1000;
    // The longer span of an item's photograph copy; `preparePhotograph` adds one, so the longer
    // side comes to 1501 pixels.
    constexpr int photographSpan = 1500;

    // Divides the product by 255 with rounding, by shifts alone: 128 * 128 gives 64, and 255 * 255
    // gives 255, so full coverage leaves a value unchanged.
    inline int mul255(int a, int b) noexcept
    {
        const int v = a * b;
        return (v + 128 + ((v + 128) >> 8)) >> 8;
    }

    // Covers 40 percent of the distance to 255: 0 becomes 102, 100 becomes 162 and 255 stays, so
    // the byte cannot overflow.
    inline uint8_t towardsWhite(uint8_t c) noexcept { return (uint8_t) (c + (int) ((255 - c) * 0.4f)); }

    // Even black chalk comes out as the grey 102, and the colour's own alpha is replaced by 255;
    // strength is applied later, when the chalk is blended.
    PackedColor chalkOf(PackedColor colour) noexcept
    {
        return packed::make(255, towardsWhite(packed::red(colour)), towardsWhite(packed::green(colour)),
                            towardsWhite(packed::blue(colour)));
    }

    // Non-premultiplied source-over of one colour (alpha a) onto an ARGB pixel.
    inline void blendOver(uint8_t* pixel, int a, int r, int g, int b) noexcept
    {
        if (a <= 0)
            return;
        if (a >= 255)
        {
            pixel[0] = 255, pixel[1] = (uint8_t) r, pixel[2] = (uint8_t) g, pixel[3] = (uint8_t) b;
            return;
        }
        // What still shows of the pixel below. Colours are weighted by both alphas: a = 128 and r
        // = 200 over opaque black leaves 127 under and a red of 100, while over an empty pixel the
        // new colour goes in whole.
        const int under = mul255(255 - a, pixel[0]);
        const int total = a + under;
        pixel[0] = (uint8_t) total;
        pixel[1] = (uint8_t) ((under * pixel[1] + a * r) / total);
        pixel[2] = (uint8_t) ((under * pixel[2] + a * g) / total);
        pixel[3] = (uint8_t) ((under * pixel[3] + a * b) / total);
    }

    // Wrapped into [0, size): negative and far-out offsets land inside the texture.
    inline float wrap(float v, int size) noexcept
    {
        // `fmod` keeps the sign, so -3 in a texture 10 wide is still -3 here and the loop lifts it
        // to 7.
        float w = std::fmod(v, (float) size);
        while (w < 0.0f)
            w += (float) size;
        // A tiny negative value plus `size` can round to `size` itself, one past the last pixel.
        return w >= (float) size ? 0.0f : w;
    }

    // Expects x and y from `wrap`, since they index the texture unchecked; truncation drops the
    // fraction when `bilinear` is off.
    inline uint8_t textureAt(const SxImageAlphaByte& t, float x, float y, bool bilinear) noexcept
    {
        const int x0 = (int) x, y0 = (int) y;
        if (! bilinear)
            return t.getLinePointer(y0)[x0];
        // The neighbour of the last column or row is the first one, which carries the blend across
        // the seam of the tiled texture: at x = 3.25 in a width of 4, column 3 is mixed with a
        // quarter of column 0.
        const int x1 = x0 + 1 < t.width ? x0 + 1 : 0, y1 = y0 + 1 < t.height ? y0 + 1 : 0;
        const float fx = x - (float) x0, fy = y - (float) y0;
        const uint8_t* r0 = t.getLinePointer(y0);
        const uint8_t* r1 = t.getLinePointer(y1);
        const float top = r0[x0] + (r0[x1] - r0[x0]) * fx, bottom = r1[x0] + (r1[x1] - r1[x0]) * fx;
        return (uint8_t) (top + (bottom - top) * fy);
    }

    // A mask of an item's unit square sampled at (u, v); 0 outside.
    inline int maskAt(const SxImageAlphaByte* mask, float u, float v, bool bilinear) noexcept
    {
        if (mask == nullptr || mask->isEmpty())
            return 0;
        const float x = u * (float) mask->width, y = v * (float) mask->height;
        if (! bilinear)
        {
            // With u just under 1 the product can round up to the full width, so the index is held
            // to the last pixel.
            const int xi = std::min((int) x, mask->width - 1), yi = std::min((int) y, mask->height - 1);
            return mask->getLinePointer(yi)[xi];
        }
        return mask->getInterpolatedPixel(x, y, ResampleQuality::bilinear);
    }

    // Returns 0 without a paint image, a colour without alpha, which `chalkOver` takes as no
    // paint. The pixel's bytes are stored as alpha, red, green, blue.
    inline PackedColor paintAt(const SxImageRgbaBytes* paint, float u, float v, bool bilinear) noexcept
    {
        if (paint == nullptr || paint->isEmpty())
            return 0;
        const float x = u * (float) paint->width, y = v * (float) paint->height;
        if (! bilinear)
        {
            const int xi = std::min((int) x, paint->width - 1), yi = std::min((int) y, paint->height - 1);
            const uint8_t* p = paint->getLinePointer(yi) + (size_t) xi * 4;
            return packed::make(p[0], p[1], p[2], p[3]);
        }
        return paint->getInterpolatedPixel(x, y, ResampleQuality::bilinear);
    }

    // What one item reads while it is composited: gathered before the bands start, so the
    // bands only read.
    struct ItemChalk
    {
        SxSlatewiseFunItem* item = nullptr;
        // The geometry as the pass began: the placement tool moves items on the message thread.
        SxPlacement placement;
        // Shifts the grain of both textures, in picture pixels; the item's own texture is rotated
        // after the shift.
        PathPoint textureOffset;
        // Weight of the item's body, drawn through `texture`.
        const SxImageAlphaByte* alpha = nullptr;
        // Weight of its outline, drawn through `defaultTexture` without rotation.
        const SxImageAlphaByte* outline = nullptr;
        const SxImageRgbaBytes* paint = nullptr;
        // 255 removes the chalk completely; without a mask nothing is erased.
        const SxImageAlphaByte* erase = nullptr;
        const SxImageAlphaByte* texture = nullptr;
        const SxImageAlphaByte* defaultTexture = nullptr;
        PackedColor chalk = 0;
        float strength = 0.0f;
        // Sine and cosine of the texture's rotation; the defaults mean none.
        float s = 0.0f, c = 1.0f;
        SxRectF box;
    };

    // The working colour: the chalk with the paint over it, at the chalk's weight w.
    inline void chalkOver(uint8_t* pixel, const ItemChalk& ic, PackedColor paint, int w) noexcept
    {
        int r = packed::red(ic.chalk), g = packed::green(ic.chalk), b = packed::blue(ic.chalk);
        const int pa = packed::alpha(paint);
        // Paint covers chalk by its own alpha: paint red 200 at alpha 128 over chalk red 100 gives
        // 150.
        if (pa > 0)
        {
            r = (packed::red(paint) * pa + r * (255 - pa)) / 255;
            g = (packed::green(paint) * pa + g * (255 - pa)) / 255;
            b = (packed::blue(paint) * pa + b * (255 - pa)) / 255;
        }
        // Strength 0 to 1 becomes a factor of 0.2 to 0.9, so at full weight the alpha runs from 51
        // to 229: zero strength still leaves faint chalk, and full strength lets some board
        // through.
        blendOver(pixel, (int) ((ic.strength * 0.7f + 0.2f) * (float) w), r, g, b);
    }

    void compositeItemRows(SxImageRgbaBytes& result, const ItemChalk& ic, int firstRow, int endRow, bool bilinear)
    {
        // `endRow` is exclusive and the box's bottom inclusive, hence the -1.
        const int top = std::max(firstRow, (int) ic.box.top), bottom = std::min(endRow - 1, (int) ic.box.bottom);
        const auto& placement = ic.placement;
        const float ox = ic.textureOffset.x, oy = ic.textureOffset.y;
        for (int y = top; y <= bottom; ++y)
        {
            uint8_t* row = result.getLinePointer(y);
            for (int x = (int) ic.box.left; x <= (int) ic.box.right; ++x)
            {
                float u = (float) x, v = (float) y;
                // Each picture pixel is taken back into the item's unit square, so a turned or
                // stretched item leaves no holes; the bounding box merely limits the search.
                placement.mapToUnitSquare(u, v);
                // Written as a negation so that a NaN coordinate is skipped too: it fails each
                // comparison.
                if (! (u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f))
                    continue;
                const int e = ic.erase != nullptr ? 255 - maskAt(ic.erase, u, v, bilinear) : 255;
                if (e == 0)
                    continue;
                // The grain is looked up by picture position and not by u and v, so enlarging an
                // item does not enlarge its grain.
                const float px = (float) x + ox, py = (float) y + oy;
                uint8_t* pixel = row + (size_t) x * 4;
                const int a = maskAt(ic.alpha, u, v, bilinear);
                const PackedColor paint = paintAt(ic.paint, u, v, bilinear);
                if (a != 0 && ic.texture != nullptr)
                {
                    // Turns the position about the origin, then wraps each axis, so the texture
                    // repeats over the whole picture.
                    const float tx = wrap(px * ic.c + py * ic.s, ic.texture->width);
                    const float ty = wrap(py * ic.c - px * ic.s, ic.texture->height);
                    const int w = mul255(textureAt(*ic.texture, tx, ty, bilinear), a);
                    chalkOver(pixel, ic, paint, e == 255 ? w : mul255(w, e));
                }
                // Drawn after the body, so the outline lies over it.
                const int o = maskAt(ic.outline, u, v, bilinear);
                if (o != 0 && ic.defaultTexture != nullptr)
                {
                    const auto& d = *ic.defaultTexture;
                    const int w = mul255(textureAt(d, wrap(px, d.width), wrap(py, d.height), bilinear), o);
                    chalkOver(pixel, ic, paint, e == 255 ? w : mul255(w, e));
                }
            }
        }
    }

    // The box cut to the region; false when nothing is left.
    bool intersectBox(SxRectF& box, const SxRectF& region) noexcept
    {
        if (box.isEmpty())
            return false;
        box = SxRectF(std::max(box.left, region.left), std::max(box.top, region.top), std::min(box.right, region.right),
                      std::min(box.bottom, region.bottom));
        // A box whose left equals its right still covers one column, because the edges are
        // inclusive.
        return box.left <= box.right && box.top <= box.bottom;
    }

    // Guards the texture cache. `renderPlacedItems` comes here while holding `itemsLock`, so code
    // under this mutex must not ask for that lock.
    std::mutex& textureMutex()
    {
        static std::mutex m;
        return m;
    }
}

//==============================================================================
const EffectParameterTable<SlatewiseSettings>& SlatewiseSettings::table()
{
    using S = SlatewiseSettings;
    // The same list serves saving and loading. The names are the stored keys, so values saved
    // under an old name would no longer be found after a rename.
    static const EffectParameterTable<S> parameters {
        { "smudgeFileName", &S::smudgeFileName },
        { "borderColor", &S::borderColor },
        { "borderColorStrength", &S::borderColorStrength, effectRanges::unit },
        { "borderInset", &S::borderInset, effectRanges::unit },
        { "borderWidth", &S::borderWidth, effectRanges::unit },
        { "borderRadius", &S::borderRadius, effectRanges::unit },
        { "slatewiseColor", &S::slatewiseColor },
        { "slatewiseColorStrength", &S::slatewiseColorStrength, effectRanges::unit },
        { "smudgeStrength", &S::smudgeStrength, effectRanges::unit },
    };
    return parameters;
}

// Empty when the pack has no entries; `chalkTexture` then returns null.
juce::String slatewise::defaultTextureName()
{
    const auto names = getResourcePackEntryNames(SxSlatewiseFunItem::texturePack, false);
    return names.isEmpty() ? juce::String() : names[0];
}

SxHeldImage<SxImageAlphaByte> slatewise::chalkTexture(const juce::String& name, float scale)
{
    if (name.isEmpty())
        return nullptr;
    const auto held = [](SxImageAlphaByte* image) {
        // The caller gets a reference of its own, so `clearChalkTextures` can empty the cache
        // while a render is still reading the texture.
        if (image != nullptr)
            image->retain();
        return SxHeldImage<SxImageAlphaByte>(image);
    };
    // The grain's size depends on the render scale, and preview and full-size renders share
    // the cache: both go into the key.
    const juce::String key = name + "@" + juce::String(scale, 4);
    // Held through the load as well, so two renders asking for the same key do not load it side by
    // side.
    const std::lock_guard<std::mutex> lock(textureMutex());
    auto& cache = getChalkTextureCache();
    if (auto* found = cache.getImage(key))
        return held(found);
    SxImageAlphaByte* texture = loadResourceAlphaImage(SxSlatewiseFunItem::texturePack, name);
    if (texture == nullptr || texture->isEmpty())
    {
        if (texture != nullptr)
            texture->release();
        return nullptr;
    }
    // At least one pixel each way, since `wrap` divides by these sizes.
    const int w = std::max(1, (int) ((float) texture->width * textureScale * scale));
    const int h = std::max(1, (int) ((float) texture->height * textureScale * scale));
    if (w != texture->width || h != texture->height)
        texture->resize(w, h, ResampleQuality::automatic);
    // When the cache does not take the image, the reference from the load passes straight to the
    // caller; otherwise the cache has that one and `held` adds another.
    if (! cache.add(texture, key))
        return SxHeldImage<SxImageAlphaByte>(texture);
    return held(texture);
}

void slatewise::clearChalkTextures()
{
    const std::lock_guard<std::mutex> lock(textureMutex());
    getChalkTextureCache().clear();
}

void slatewise::addBorderRing(SxImageAlphaByte& mask, const SlatewiseSettings& look, float scale)
{
    const int inset = (int) (look.borderInset * 60.0f * scale);
    const float d = look.borderWidth * 35.0f * scale;
    // Follows the shorter side: 1000 x 600 allows min(450, 270) = 270, so a borderRadius of 0.1
    // gives 27.
    const float radius = (float) std::min((int) (0.45f * (float) mask.width), (int) (0.45f * (float) mask.height))
                         * look.borderRadius;
    SxImageAlphaByte ring(mask.width, mask.height);
    ring.drawRectangle(SxRectF((float) inset, (float) inset, (float) mask.width - 2.0f, (float) mask.height - 2.0f),
                       0, 255, radius, d);
    screenAlphaImage(mask, ring);
}

void slatewise::renderBoard(SxImageRgbaBytes& board, const SlatewiseSettings& look, const SxImageRgbaBytes* smudge,
                            const SxImageAlphaByte* texture, float scale)
{
    // The ground is the dark grey 63 before tinting; the setting's colour gives its alpha here and
    // its tint below.
    PackedColor colour = packed::make(packed::alpha(look.slatewiseColor), 63, 63, 63);
    tintPixelByLuminance(colour, look.slatewiseColor, look.slatewiseColorStrength);
    board.fill(colour);

    if (smudge != nullptr && ! smudge->isEmpty())
    {
        // The smudge's grey levels become the mask through which white is laid; it is stretched to
        // the board whatever its own shape.
        SxImageAlphaByte grey(*smudge);
        grey.resize(board.width, board.height, ResampleQuality::automatic);
        // Strength 0 to 1 gives an alpha of 25 to 153, so the smudge stays faintly visible at
        // zero.
        const auto alpha = (uint8_t) std::clamp((int) ((0.5f * look.smudgeStrength + 0.1f) * 255.0f), 0, 255);
        compositeColorThroughMask(board, packed::make(alpha, 255, 255, 255), grey);
    }

    // A null texture means no chalk grain to draw with, so the ring is left out as well.
    if (look.borderColorStrength <= 0.0f || texture == nullptr)
        return;
    SxImageAlphaByte mask(board.width, board.height);
    addBorderRing(mask, look, scale);
    const PackedColor ring = chalkOf(look.borderColor);
    const int rr = packed::red(ring), rg = packed::green(ring), rb = packed::blue(ring);
    sx::forEachRowBandOf(board.height, board.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const uint8_t* m = mask.getLinePointer(y);
            uint8_t* pixel = board.getLinePointer(y);
            const float ty = wrap((float) y, texture->height);
            for (int x = 0; x < board.width; ++x, pixel += 4)
            {
                if (m[x] == 0)
                    continue;
                const int t = textureAt(*texture, wrap((float) x, texture->width), ty, true);
                // Mask 255, grain 128 and strength 0.75 blend at alpha 96.
                blendOver(pixel, (int) ((float) mul255(m[x], t) * look.borderColorStrength), rr, rg, rb);
            }
        }
    });
}

// Null means the picture is already large enough, or empty. Otherwise the new image belongs to the
// caller.
SxImageRgbaBytes* slatewise::enlargedFullSizeSource(const SxImageRgbaBytes& image)
{
    if (image.width <= 0 || image.height <= 0)
        return nullptr;
    // Measured between the first and last pixel, so one is taken off here and added back after
    // scaling; the smaller ratio keeps both sides within the span.
    const float w = (float) image.width - 1.0f, h = (float) image.height - 1.0f;
    const float ratio = std::min(fullSizeFitSpan / std::max(w, 1.0f), fullSizeFitSpan / std::max(h, 1.0f));
    const int fittedWidth = (int) std::lround(w * ratio) + 1, fittedHeight = (int) std::lround(h * ratio) + 1;
    if (fittedWidth <= image.width && fittedHeight <= image.height)
        return nullptr;
    auto* enlarged = new SxImageRgbaBytes(image);
    enlarged->resize(fittedWidth, fittedHeight, ResampleQuality::bilinear);
    return enlarged;
}

//==============================================================================
SlatewiseEffect::SlatewiseEffect()
{
    SlatewiseEffect::randomize();
}

SlatewiseEffect::~SlatewiseEffect()
{
    deleteChalkTools();
    clearItems();
    // The list's container deletes its children, but the list is the layer's own.
    if (funStuffContainer != nullptr)
        funStuffContainer->removeAllChildren();
}

// The render works on this copy, so the lock is not held while the board is drawn.
SlatewiseSettings SlatewiseEffect::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

void SlatewiseEffect::clearItems()
{
    {
        const juce::ScopedLock lock(itemsLock);
        placedItems.clear();
    }
    // May point at one of the items just deleted, so it is cleared before the tool view is
    // refreshed.
    selectedItem = nullptr;
    refreshToolView();
}

void SlatewiseEffect::resetToDefaults()
{
    smudgeImage.reset();
    clearItems();
    {
        const juce::ScopedLock lock(settingsLock);
        // `randomize` keeps the border colour's alpha, so the defaults go in first to restore it.
        settings = SlatewiseSettings();
    }
    randomize();
}

void SlatewiseEffect::randomizeSettings()
{
    const juce::ScopedLock lock(settingsLock);
    auto& s = settings;
    s.smudgeFileName = packEntries::randomEntryName(slatewise::smudgePack);
    const auto channel = [] { return (uint8_t) (int) (255.0f * systemRandomFloat()); };
    const uint8_t r = channel(), g = channel(), b = channel();
    s.borderColor = packed::make(packed::alpha(s.borderColor), r, g, b);
    s.borderColorStrength = 0.75f;
    // About two draws in three turn the border off.
    if (3.0f * systemRandomFloat() < 2.0f)
        s.borderColorStrength = 0.0f;
    s.borderInset = 0.15f + 0.15f * systemRandomFloat();
    s.borderWidth = 0.15f + 0.25f * systemRandomFloat();
    s.borderRadius = systemRandomFloat() > 0.75f ? 0.0f : 0.15f * systemRandomFloat();
    s.slatewiseColorStrength = 0.15f + 0.3f * systemRandomFloat();
    static const PackedColor boards[] = { packed::make(255, 115, 140, 125), packed::make(255, 60, 175, 66),
                                          packed::make(255, 42, 97, 43), packed::make(255, 37, 107, 88) };
    // The clamp covers a draw of exactly 1.0, which would give index 4.
    s.slatewiseColor = boards[std::clamp((int) (4.0f * systemRandomFloat()), 0, 3)];
    s.smudgeStrength = 0.15f + 0.15f * systemRandomFloat();
}

void SlatewiseEffect::randomize()
{
    // The smudge name is about to change, and `loadSmudgeImage` would keep the old picture.
    smudgeImage.reset();
    randomizeSettings();
    {
        const juce::ScopedLock lock(itemsLock);
        for (auto& item : placedItems)
        {
            item->randomizeChalk();
            item->notifyChanged();
        }
    }
    if (! controlComponents.empty())
        updateControls();
}

void SlatewiseEffect::installBuiltInPresets() { installPresetBundle(*this); }

void SlatewiseEffect::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        SlatewiseSettings::table().save(settings, set);
        // An empty name is left out of the set instead of being stored as a choice.
        if (settings.smudgeFileName.isEmpty())
            set.removeValue("smudgeFileName");
    }
    auto& self = const_cast<SlatewiseEffect&>(*this);
    const juce::ScopedLock lock(self.itemsLock);
    set.setIntValue("placementPointsSize", (int) placedItems.size());
    for (size_t i = 0; i < placedItems.size(); ++i)
    {
        SxPropertySet itemSet;
        itemSet.setStringValue("className", placedItems[i]->getTypeName());
        placedItems[i]->saveProperties(itemSet);
        const auto key = juce::String::formatted("FunItemPreset_%d", (int) i);
        // An undo snapshot keeps each item's set (and the pictures it shares) as it is.
        if (SxPropertySet::MemorySnapshot::active())
        {
            set.addChildSet(itemSet, key);
            continue;
        }
        const auto xml = itemSet.createPlistXml();
        set.setValue(key, xml.get());
    }
}

// Both ways of making an item run this before its properties or panel are set up. The item is
// given plain pointers to this layer and its lock, so the layer has to outlive it.
void SlatewiseEffect::linkItem(SxSlatewiseFunItem& item, bool pictureItem)
{
    item.delegate = this;
    item.owner = this;
    item.itemsLock = &itemsLock;
    if (item.document == nullptr)
        item.document = mainDocument();
    item.showsEditHandle = false;
    item.showsLockHandle = false;
    item.showsCloneHandle = true;
    if (pictureItem)
        item.showsResetHandle = true;
}

void SlatewiseEffect::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    boardImage.reset();
    smudgeImage.reset();
    clearItems();
    {
        const juce::ScopedLock lock(settingsLock);
        SlatewiseSettings::table().load(settings, set);
        settings.smudgeFileName = packEntries::storedEntryName(settings.smudgeFileName, slatewise::smudgePack);
    }

    // A damaged set must not ask for millions of items: the count is bounded by a cap and the
    // entries are read only while present.
    const int count = std::clamp((int) juce::jlimit(-1.0, 1.0e9, set.getDoubleValue("placementPointsSize", 0.0)), 0, maximumStoredItems);
    const juce::ScopedLock lock(itemsLock);
    for (int i = 0; i < count; ++i)
    {
        const auto key = juce::String::formatted("FunItemPreset_%d", i);
        SxPropertySet itemSet;
        if (const auto* kept = set.findChildSet(key))
            itemSet = *kept;
        else
        {
            // A missing key ends the list, while an unreadable entry or an unknown class is merely
            // skipped.
            if (! set.containsKey(key))
                break;
            const auto xml = set.getXmlValue(key);
            if (xml == nullptr)
                continue;
            itemSet.restoreFromPlist(*xml);
        }
        const auto className = itemSet.getValue("className", {});
        std::unique_ptr<SxSlatewiseFunItem> item;
        if (className == "SlatewiseImageItem")
            item = std::make_unique<SxSlatewiseImageItem>();
        else if (className == "SlatewiseFunItem")
            item = std::make_unique<SxSlatewiseFunItem>();
        else if (className == "SlatewiseBubbleItem")
            item = std::make_unique<SxSlatewiseBubbleItem>();
        else
            continue;
        const bool picture = className == "SlatewiseImageItem";
        linkItem(*item, picture);
        item->loadProperties(itemSet, 0);
        item->isCurrentlyLocked = false;
        // The photograph's picture comes from the photograph, unless an undo snapshot shared it.
        if (picture && ! item->savePlacementImageToPreset && lastSourceImage != nullptr && item->getImage() == nullptr)
            rebuildPhotographItem(*item, *lastSourceImage);
        item->createEditPanel();
        placedItems.push_back(std::move(item));
    }
    refreshToolView();
    if (! controlComponents.empty())
        updateControls();
    Layer::loadProperties(set, options);
}

const SxImageRgbaBytes& SlatewiseEffect::photographSource(const SxImageRgbaBytes& fallback) const
{
    const SxImageRgbaBytes* full = layerCallback != nullptr ? layerCallback->getFullSizeImage() : nullptr;
    // The full-size picture is preferred, so the item's copy is made from the most detailed source
    // at hand.
    return full != nullptr && ! full->isEmpty() ? *full : fallback;
}

SxImageRgbaBytes* SlatewiseEffect::preparePhotograph(const SxImageRgbaBytes& fallback)
{
    const SxImageRgbaBytes& source = photographSource(fallback);
    const int W = std::max(1, source.width), H = std::max(1, source.height);
    // 3000 x 2000 gives spans 1500 and 1000, so 1501 x 1001. For 2000 x 3000 the height first
    // comes to 2250, and the second branch makes it 1001 x 1501.
    int spanW = photographSpan, spanH = H * photographSpan / W;
    if (spanH > photographSpan)
        spanH = photographSpan, spanW = W * photographSpan / H;
    auto* photograph = new SxImageRgbaBytes(source);
    photograph->resize(spanW + 1, spanH + 1, ResampleQuality::automatic);
    return photograph;
}

void SlatewiseEffect::rebuildPhotographItem(SxSlatewiseFunItem& item, const SxImageRgbaBytes& image)
{
    // The height follows the photograph's own shape, not that of its resized copy, whose
    // whole-pixel sides would move it a little on every load.
    const SxImageRgbaBytes& source = photographSource(image);
    const double height = std::max(1, source.height), width = std::max(1, source.width);
    item.setImage(preparePhotograph(image), true);
    item.scale.y = (float) ((double) item.scale.x * height / width);
    item.needsChalkRender = true;
    item.updateCorners();
}

void SlatewiseEffect::addPhotographItem(const SxImageRgbaBytes& image)
{
    auto item = std::make_unique<SxSlatewiseImageItem>();
    linkItem(*item, true);
    item->isSelected = true;
    item->isCurrentlyLocked = false;
    // Centre at half and scale at full size make the item cover the whole picture.
    item->center = PathPoint((float) image.width * 0.5f, (float) image.height * 0.5f);
    item->scale = PathPoint((float) image.width, (float) image.height);
    item->orientation = 0.0;
    // The picture stays out of presets; `loadProperties` builds it again from `lastSourceImage`.
    item->savePlacementImageToPreset = false;
    item->setImage(preparePhotograph(image), true);
    item->randomizeChalk();
    item->createEditPanel();
    item->updateCorners();
    // The item is finished before the lock is taken, so a render does not see it half built.
    const juce::ScopedLock lock(itemsLock);
    placedItems.push_back(std::move(item));
}

void SlatewiseEffect::setSourceImage(SxImageRgbaBytes* image, bool keepItems)
{
    Layer::setSourceImage(image, keepItems);
    boardImage.reset();
    smudgeImage.reset();
    lastSourceImage = image;
    if (image == nullptr || image->isEmpty())
        return;
    // Kept before it is overwritten: the items still lie in the old frame and are scaled from it.
    const PathPoint oldFrame = documentFrame;
    documentFrame = PathPoint((float) image->width, (float) image->height);
    if (! keepItems)
    {
        clearItems();
        addPhotographItem(*image);
        refreshToolView();
        if (placementTool != nullptr)
        {
            makeToolsCurrentItem(placedItems.front().get());
            itemSelected(placementTool, placedItems.front().get());
        }
        return;
    }
    const juce::ScopedLock lock(itemsLock);
    for (auto& item : placedItems)
    {
        if (item->getTypeName() == "SlatewiseImageItem" && ! item->savePlacementImageToPreset)
            rebuildPhotographItem(*item, *image);
        // Before the first picture the old frame has no size, and there is nothing to scale from.
        if (oldFrame.x > 0.0f && oldFrame.y > 0.0f)
            item->rescale(documentFrame, oldFrame, FitMode::fitAndCentre);
        item->updateCorners();
    }
}

void SlatewiseEffect::releaseImageData()
{
    Layer::releaseImageData();
    // Both are made again on demand, by `renderEffect` and `loadSmudgeImage`.
    boardImage.reset();
    smudgeImage.reset();
}

SxImageRgbaBytes* SlatewiseEffect::prepareFullSizeSource(SxImageRgbaBytes* image)
{
    auto* mainComponent = dynamic_cast<GenericAppComponent*>(layerCallback);
    if (image == nullptr || (mainComponent != nullptr && mainComponent->isHost(1)))
        return image;
    auto* enlarged = slatewise::enlargedFullSizeSource(*image);
    return enlarged != nullptr ? enlarged : image;
}

void SlatewiseEffect::rescaleItems(const PathPoint& to, const PathPoint& from)
{
    smudgeImage.reset();
    {
        const juce::ScopedLock lock(itemsLock);
        for (auto& item : placedItems)
        {
            // The chalk was drawn for the other size, so `renderEffect` has to draw it again.
            item->needsChalkRender = true;
            if (from.x > 0.0f && from.y > 0.0f)
                item->rescale(to, from, FitMode::stretch);
            item->updateCorners();
        }
    }
    // The cached grain was sized for the render scale being left; the next render loads its own.
    slatewise::clearChalkTextures();
}

void SlatewiseEffect::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    // With a work picture 1000 wide and a full one 4000 wide, items grow fourfold here and
    // `endFullSizeRender` takes them back to a quarter; it needs the same pair of sizes.
    if (workImage != nullptr && fullImage != nullptr)
        rescaleItems(PathPoint((float) fullImage->width, (float) fullImage->height),
                     PathPoint((float) workImage->width, (float) workImage->height));
}

void SlatewiseEffect::endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    // The board of the full-size picture is as large as the picture: the next preview makes
    // its own.
    boardImage.reset();
    if (workImage != nullptr && fullImage != nullptr)
        rescaleItems(PathPoint((float) workImage->width, (float) workImage->height),
                     PathPoint((float) fullImage->width, (float) fullImage->height));
}

void SlatewiseEffect::loadSmudgeImage()
{
    if (smudgeImage != nullptr)
        return;
    juce::String name;
    {
        const juce::ScopedLock lock(settingsLock);
        name = settings.smudgeFileName;
    }
    if (name.isEmpty())
        return;
    smudgeImage.reset(loadResourceImage(slatewise::smudgePack, name));
    if (smudgeImage == nullptr)
    {
        const juce::ScopedLock lock(settingsLock);
        // A name that fails to load is dropped, or each render would try it again. The comparison
        // spares a choice made in the meantime.
        if (settings.smudgeFileName == name)
            settings.smudgeFileName.clear();
    }
}

void SlatewiseEffect::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    loadSmudgeImage();
    const SxImageRgbaBytes* input = renderRequest.input;
    if (input == nullptr || result == nullptr)
        return;
    if (boardImage == nullptr || boardImage->width != input->width || boardImage->height != input->height)
        boardImage.reset(new SxImageRgbaBytes(input->width, input->height));
    {
        // Chalk that is due is redrawn here, so that `getResult` finds current masks when it
        // composites the items.
        const juce::ScopedLock lock(itemsLock);
        for (auto& item : placedItems)
        {
            if (item->needsChalkRender)
                item->renderChalk(renderRequest);
            item->needsChalkRender = false;
        }
    }
    const auto look = takeSnapshot();
    const auto texture = slatewise::chalkTexture(slatewise::defaultTextureName(), renderRequest.scale);
    slatewise::renderBoard(*boardImage, look, smudgeImage.get(), texture.get(), renderRequest.scale);
    result->copyPixelsFrom(*boardImage);
}

SxImageRgbaBytes* SlatewiseEffect::getResult(RenderRequest& renderRequest)
{
    // The base renders the board when it is due; the items are composited on every request.
    Layer::getResult(renderRequest);
    if (result == nullptr)
        return nullptr;
    SxRectF region = renderRequest.region;
    region.clipTo(SxRectF::ofImage(result->width, result->height));
    if (boardImage != nullptr && boardImage->width == result->width && boardImage->height == result->height)
    {
        SxRectF source = region;
        // Puts bare board under the region first; without it, items from the last request would
        // stay and be blended a second time.
        result->copyRegion(*boardImage, source, PathPoint(region.left, region.top));
    }
    loadSmudgeImage();
    renderPlacedItems(*result, renderRequest, region);
    return result;
}

void SlatewiseEffect::renderPlacedItems(SxImageRgbaBytes& target, const RenderRequest& renderRequest,
                                        const SxRectF& region)
{
    // Held for the whole pass: a drag, a stroke or a deletion waits until the items are drawn.
    const juce::ScopedLock lock(itemsLock);
    // Zero, negative, NaN and infinite scales fall back to 1.
    const float scale = renderRequest.scale > 0.0f && std::isfinite(renderRequest.scale) ? renderRequest.scale : 1.0f;
    // Holds a reference to each texture until the bands are finished, because `ItemChalk` has
    // plain pointers.
    std::vector<SxHeldImage<SxImageAlphaByte>> textures;
    textures.push_back(slatewise::chalkTexture(slatewise::defaultTextureName(), scale));
    const SxImageAlphaByte* defaultTexture = textures.back().get();
    std::vector<ItemChalk> chalks;
    for (auto& item : placedItems)
    {
        ItemChalk ic;
        ic.item = item.get();
        // Corners are brought up to date on the copy: the message thread reads the item's own
        // corners without the lock.
        ic.placement = *item;
        ic.placement.updateCorners();
        ic.textureOffset = item->textureOffset;
        ic.box = ic.placement.getBoundingBox();
        if (! intersectBox(ic.box, region))
            continue;
        ic.alpha = item->getChalkAlpha();
        ic.outline = item->getOutlineImage();
        ic.paint = item->getColorBrushImage();
        ic.erase = item->getChalkEraseImage();
        textures.push_back(slatewise::chalkTexture(item->shadingTextureFileName, scale));
        ic.texture = textures.back().get();
        // An item without a usable texture of its own takes the default grain.
        if (ic.texture == nullptr)
            ic.texture = defaultTexture;
        ic.defaultTexture = defaultTexture;
        ic.chalk = chalkOf(item->chalkColor);
        ic.strength = item->chalkColorStrength;
        ic.s = std::sin(item->textureRotation);
        ic.c = std::cos(item->textureRotation);
        chalks.push_back(ic);
    }
    if (chalks.empty())
        return;
    const bool bilinear = renderRequest.fullSize != 0;
    // Bottom and right are covered pixels: top 0 and bottom 99 make 100 rows.
    const int firstRow = (int) region.top, rows = (int) region.bottom - firstRow + 1;
    sx::forEachRowBandOf(rows, (int) (region.right - region.left + 1), [&](int bandStart, int bandEnd) {
        // Items go in list order within each band, so later ones lie over earlier ones.
        for (const auto& ic : chalks)
            compositeItemRows(target, ic, firstRow + bandStart, firstRow + bandEnd, bilinear);
    });
}
