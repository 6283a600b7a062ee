/*
 * Renders a photo as a watercolour on paper and keeps the look's settings, presets and selective
 * mask. A render copies the settings, loads paper and border, builds the mask of the area to
 * paint, lays the background, multiplies the brush dabs through the mask, adds the ink outline and
 * mixes the input back in. The settings and the drawn mask are shared with the controls and
 * guarded by settingsLock. Changes to the look mark images stale instead of rebuilding them; the
 * next render makes what it needs.
 */
#include "StylizedWatercolor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include "app/GenericAppComponent.h"
#include "brushes/Sprite.h"
#include "brushes/SpriteDabsOnCpu.h"
#include "brushes/SpriteRendererMultiplyBrush.h"
#include "brushes/SpriteSheet.h"
#include "colour/SxBlendModes.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "gpu/GPURendererPolicy.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxOutlines.h"
#include "imaging/SxPaperSupport.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxThresholdBand.h"
#include "imaging/SxToneMaps.h"
#include "imaging/SxToneTint.h"

namespace
{
    // Renders of this class run one after another: the paint pass and its atlas upload were
    // tuned for one render at a time.
    juce::CriticalSection& watercolourLock()
    {
        // One lock for all instances, created on first use.
        static juce::CriticalSection lock;
        return lock;
    }

    constexpr double twoPi = 6.283185307179586;
    constexpr int outlineWorkingSide = 3000;

    // The second argument is a width, not an upper end: 0.75 and 0.25 draw from 0.75 up to 1.
    float randomBetween(float low, float span) { return low + span * systemRandomFloat(); }

    // The shortest text that reads back as the same float.
    juce::String presetNumber(float value)
    {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value);
        // to_chars writes no terminating zero, so the length is passed along.
        return juce::String(text, (size_t) (written.ptr - text));
    }

    float lineNumber(const juce::StringArray& lines, int index)
    {
        // A missing line, text without a number and a non-finite value all read as 0, so a short
        // preset needs no checks of its own.
        const float v = index < lines.size() ? lines[index].trim().getFloatValue() : 0.0f;
        return std::isfinite(v) ? v : 0.0f;
    }

    float unitLine(const juce::StringArray& lines, int index) { return std::clamp(lineNumber(lines, index), 0.0f, 1.0f); }

    PackedColor colourLines(const juce::StringArray& lines, int first)
    {
        const auto channel = [&](int i) { return (uint8_t) std::clamp((int) lineNumber(lines, first + i), 0, 255); };
        // The lines run red, green, blue, alpha while make() takes alpha first: 10, 20, 30, 255
        // becomes make(255, 10, 20, 30).
        return packed::make(channel(3), channel(0), channel(1), channel(2));
    }

    juce::StringArray colourAsLines(PackedColor c)
    {
        return { juce::String(packed::red(c)), juce::String(packed::green(c)), juce::String(packed::blue(c)),
                 juce::String(packed::alpha(c)) };
    }

    // The last two numbers are one less than the sides: 100 × 50 gives 99 and 49.
    SxRectF wholeOf(int width, int height) { return { 0.0f, 0.0f, (float) width - 1.0f, (float) height - 1.0f }; }

    // Bilinear sampling alone would drop most of a thin line when shrinking (the outline is
    // traced at about 3000 pixels, several times a preview's size), leaving salt and pepper.
    int resamplingFor(const SxImageAlphaByte& image, int width) noexcept
    {
        return width < image.width ? ResampleQuality::areaAverage : ResampleQuality::bilinear;
    }

    // The photo's grain (fur, foliage, canvas, film noise) softened before a threshold near its
    // tones, which would break it into salt and pepper.
    void smoothTones(SxImageAlphaByte& grey, float radius)
    {
        const SxHeldImage<SxImageAlphaByte> source(grey.clone());
        blurAlpha(*source, grey, radius);
    }

    // The floor of 2 holds for small previews: a scale of 0.5 would give 1.5, while 1 gives 3.
    float toneRadius(float scale) noexcept { return std::max(scale * 3.0f, 2.0f); }

    // All the outline is made from: a load or an undo that keeps these keeps the trace, and a
    // lower layer that paints the input anew retraces it.
    juce::String outlineKey(const StylizedWatercolorSettings& s, const juce::String& inputKey)
    {
        // The bars keep neighbouring values from running together. The picture's size is not part
        // of the key, because the cache is asked for it separately.
        return exactCacheKey(s.mOutline) + "|" + exactCacheKey(s.mOutlineDetail) + "|"
               + exactCacheKey(s.mOutlineThreshold) + "|" + s.borderFileName + "|" + inputKey;
    }
}

//==============================================================================
const EffectParameterTable<StylizedWatercolorSettings>& StylizedWatercolorSettings::table()
{
    using S = StylizedWatercolorSettings;
    using namespace effectRanges;
    // In the stored key order; the load defaults are those of a set that lacks the key.
    static const EffectParameterTable<S> parameters {
        { "overallStrength", &S::overallStrength, unit, 1.0 },
        { "backgroundStyleMode", &S::backgroundStyleMode, flag, 1.0 },
        { "backgroundColor", &S::backgroundColor },
        { "backgroundPaperColor", &S::backgroundPaperColor },
        { "backgroundPaperTintStrength", &S::backgroundPaperTintStrength, unit },
        { "edgeCanvasTexture", &S::edgeCanvasTexture, unit },
        { "edgeFileName", &S::edgeFileName },
        { "borderFileName", &S::borderFileName },
        { "mInsideColor", &S::mInsideColor, { 0.0, 4.0 } },
        { "mWetEdge", &S::mWetEdge, unit },
        { "mEdge", &S::mEdge, unit },
        { "paintFill", &S::paintFill, unit },
        { "paintSize", &S::paintSize, unit },
        { "mVariation", &S::mVariation, unit },
        { "mStrength", &S::mStrength, unit },
        { "mOutline", &S::mOutline, unit },
        { "mOutlineDetail", &S::mOutlineDetail, unit },
        { "mOutlineThreshold", &S::mOutlineThreshold, unit },
        { "hueShift", &S::hueShift, { -50.0, 50.0 }, 0.0, false, ColourKeys::dotted, 0.5 },
        { "sepiaColor", &S::sepiaColor },
        { "sepiaStrength", &S::sepiaStrength, unit },
        { "canvasColor", &S::canvasColor },
        { "saturation", &S::saturation, unit },
    };
    // Built on the first call and then shared by reset, load and save, so one row serves all
    // three.
    return parameters;
}

//==============================================================================
int sumivo::outlineWorkingWidth(int width, int height) noexcept
{
    const int w1 = width - 1, h1 = height - 1;
    // A side of one pixel would make a divisor below zero; such a picture keeps its width.
    if (w1 <= 0 || h1 <= 0)
        return width;
    const int64_t side = outlineWorkingSide - 1;
    // Fits the longer side to 3000 and keeps the proportions: 6000 × 4000 gives 3000, 4000 × 6000
    // gives 2000. Smaller pictures are enlarged by the same rule. The products are taken in 64
    // bits so that long sides cannot overflow.
    const int64_t s = (int64_t) h1 * side / w1 <= side ? side : (int64_t) w1 * side / h1;
    return (int) s + 1;
}

sumivo::DabGrid sumivo::dabGrid(int width, int height, float dabExtent, float paintFill) noexcept
{
    // Sets how closely the dabs stand, 1.3 per dab extent at fill 0 and 2.55 at fill 1. A fill of
    // 0.6 gives 2.05, so a width of 1050 with an extent of 100 makes 21 columns, 50 pixels apart.
    const float k = paintFill * 1.25f + 1.3f;
    // Keeps a tiny or zero extent from dividing by zero or asking for an endless grid.
    const float extent = std::max(dabExtent, 1.0f);
    DabGrid grid;
    // At least one column and one row, since the steps below divide by them.
    grid.columns = std::max((int) ((float) width / extent * k), 1);
    grid.rows = std::max((int) ((float) height / extent * k), 1);
    grid.stepX = (float) width / (float) grid.columns;
    grid.stepY = (float) height / (float) grid.rows;
    return grid;
}

// At scale 1 the size runs from 100 to 375 pixels; it grows with the scale so that a preview and a
// full-size render show the same proportions.
float sumivo::dabSize(float paintSize, float scale) noexcept { return (paintSize * 275.0f + 100.0f) * scale; }

// Places one dab near each point of a grid, with random size, offset, cell and turn, then shuffles
// the list. The generator is seeded from the variation alone, so equal arguments repeat the same
// painting.
std::vector<std::unique_ptr<Sprite>> sumivo::layOutDabs(const SpriteSheet& sheet, int width, int height, float f,
                                                        float paintFill, float variation)
{
    std::vector<std::unique_ptr<Sprite>> dabs;
    const int cells = sheet.getNumCells();
    if (cells <= 0 || width <= 0 || height <= 0)
        return dabs;
    // Seeded as the shared generator would be, but the render's own.
    juce::Random random((juce::int64) (int32_t) (variation * 1000.0f));
    // The draws form one sequence: adding, removing or moving any of them changes the layout of
    // every existing look. The seed drops digits beyond the third, so 0.1234 and 0.1238 both use
    // 123.
    random.nextFloat();
    const DabGrid grid = dabGrid(width, height, sheet.getSmallestDabExtent({ f, f }), paintFill);
    dabs.reserve((size_t) (grid.rows + 2) * (size_t) (grid.columns + 2));
    // Runs two rows past the last full one: row number grid.rows lies on the lower edge and the
    // next beyond it, so the border is covered too. The columns do the same.
    for (int i = 0; i <= grid.rows + 1; ++i)
    {
        const int y0 = (int) ((float) i * grid.stepY);
        for (int j = 0; j <= grid.columns + 1; ++j)
        {
            // At variation 0 every dab has size f; at 1 sizes run from 0.25 f to 1.5 f, and at 0.5
            // from 0.625 f to 1.25 f.
            const float b = ((random.nextFloat() * 1.25f + 0.25f) * variation + (1.0f - variation)) * f;
            const int x0 = (int) ((float) j * grid.stepX);
            // Moves the centre by up to half the dab's size to either side of its grid point.
            const int x = (int) (random.nextFloat() * b - b / 2.0f + (float) x0);
            const int y = (int) (random.nextFloat() * b - b / 2.0f + (float) y0);
            auto dab = std::make_unique<Sprite>();
            dab->setValue(0.0f);
            // Rounding in the product can reach the number of cells even though the draw is below
            // 1; the minimum keeps the index valid.
            const int cell = std::min((int) (random.nextFloat() * (float) cells), cells - 1);
            const PathPoint size = sheet.getDabSize(cell, { b, b });
            dab->setCell(sheet, cell);
            dab->setSize(size.x, size.y);
            // x and y are the centre, while the sprite is placed by its corner.
            dab->setPosition((float) x - size.x / 2.0f, (float) y - size.y / 2.0f);
            dab->setRotation((float) ((double) random.nextFloat() * twoPi));
            dab->setOpacity(1.0f);
            dabs.push_back(std::move(dab));
        }
    }
    const size_t n = dabs.size();
    // Without the swaps the dabs would be painted row by row. The minimum guards the index against
    // rounding, as for the cells.
    for (size_t i = 0; i < n; ++i)
        std::swap(dabs[i], dabs[std::min((size_t) (random.nextFloat() * (float) n), n - 1)]);
    return dabs;
}

// Returns whether dabs were painted. On false the layer is plain white, which callers can tell
// from an empty painting only by the result.
bool sumivo::paintDabs(SxImageRgbaBytes& layer, const StylizedWatercolorSettings& look, float scale, DabRoad road)
{
    // Done before anything can fail, and also the ground that the multiplying dabs need.
    layer.fill(packed::make(255, 255, 255, 255));
    SxImageRgbaBytes* atlas = loadResourceImage(atlasPack, "Sumivo_Brush_Atlas");
    if (atlas == nullptr)
        return false;
    juce::MemoryBlock cells;
    loadResourceData(atlasPack, "Sumivo_Color_Brush_Atlas", cells);
    SpriteSheet sheet;
    sheet.loadAtlas(atlas, cells.toString(), 1.0f);
    const std::vector<std::unique_ptr<Sprite>> dabs =
        layOutDabs(sheet, layer.width, layer.height, dabSize(look.paintSize, scale), look.paintFill, look.mVariation);
    if (dabs.empty())
        return false;
    // Plain pointers in the shuffled order; the vector above owns the sprites and has to outlive
    // both painting roads.
    std::vector<Sprite*> order;
    order.reserve(dabs.size());
    for (const auto& dab : dabs)
        order.push_back(dab.get());
    SpriteSheetList sheets;
    sheets.push_back(&sheet);
    sheets.matchSheetSizes();

    // The gpu road never falls back, the faster road asks the policy and may end on the CPU, and
    // any other road goes straight to the CPU.
    const bool tryGpu = road == DabRoad::gpu || (road == DabRoad::faster && ! preferCpuForPass(GPUPass::multiplyDabs));
    if (tryGpu)
    {
        // The layer is its own background: white, so a refused pass leaves it as it was.
        SpriteRendererMultiplyBrush renderer(sheets);
        if (renderer.renderSprites(layer, order, true, &layer, true, true, false))
            return true;
        if (road == DabRoad::gpu)
            return false;
    }
    paintMultiplyDabsOnCpu(layer, order, sheets);
    return true;
}

//==============================================================================
const SxImageRgbaBytes* StylizedWatercolor::HeldPackImage::obtain(const char* pack, const juce::String& wanted)
{
    // Reads and clears the mark in one step, so a mark set by another thread during the load below
    // is kept for the next call.
    if (stale.exchange(false) || name != wanted)
        image.reset();
    if (image == nullptr && wanted.isNotEmpty())
    {
        image.reset(loadResourceImage(pack, wanted));
        if (image == nullptr)
        {
            const juce::StringArray names = getResourcePackEntryNames(pack, false);
            // A name the pack does not have is replaced by the pack's first entry.
            if (! names.isEmpty())
                image.reset(loadResourceImage(pack, names[0]));
        }
        // Remembers the name asked for, not that of the substitute: the next call with it finds a
        // match and does not load again. If nothing could be loaded, the image stays null and the
        // next call tries once more.
        name = wanted;
    }
    return image.get();
}

//==============================================================================
StylizedWatercolor::StylizedWatercolor()
{
    randomize();
}

void StylizedWatercolor::dropCachedImages() noexcept
{
    // These two are checked against keys on each use, so a change of the look leaves them alone;
    // they are dropped only here, with the picture or its size.
    outlineCache.markStale();
    dabsCache.markStale();
    dropLookImages();
}

void StylizedWatercolor::dropLookImages() noexcept
{
    paintLayer.markStale();
    // Only sets the mark. The image itself goes in the next obtain(), on the side of the render
    // that uses it.
    paper.stale.store(true);
    border.stale.store(true);
}

void StylizedWatercolor::resetToDefaults()
{
    paper.stale.store(true);
    border.stale.store(true);
    {
        const juce::ScopedLock lock(settingsLock);
        StylizedWatercolorSettings::table().reset(settings, StylizedWatercolorSettings());
    }
    // Draws over most of the defaults just set; the wet edge, the overall strength, the ink
    // strength and the background colours are among those that keep them. It runs after the block
    // because it takes the lock itself.
    randomize();
}

void StylizedWatercolor::randomize()
{
    dropLookImages();
    {
        const juce::ScopedLock lock(settingsLock);
        StylizedWatercolorSettings& s = settings;
        s.edgeFileName = packEntries::randomEntryName(sumivo::backgroundPack);
        // About one draw in eight gets a border.
        s.borderFileName = systemRandomFloat() > 0.875f ? packEntries::randomEntryName(sumivo::borderPack)
                                                        : juce::String(sumivo::noBorder);
        s.mStrength = randomBetween(0.75f, 0.25f);
        s.paintFill = randomBetween(0.25f, 0.25f);
        s.paintSize = randomBetween(0.25f, 0.5f);
        s.mEdge = randomBetween(0.25f, 0.25f);
        s.mVariation = randomBetween(0.0f, 1.0f);
        s.mOutline = randomBetween(0.125f, 0.5f);
        s.mOutlineDetail = randomBetween(0.125f, 0.5f);
        s.mOutlineThreshold = randomBetween(0.25f, 0.25f);
        s.hueShift = randomBetween(0.75f, 0.25f);
        s.saturation = randomBetween(0.75f, 0.25f);
        s.edgeCanvasTexture = randomBetween(0.125f, 0.25f);
        // Channels of 55 or less keep the ink dark whatever its hue.
        const auto red = (uint8_t) (int) (55.0f * systemRandomFloat());
        const auto green = (uint8_t) (int) (55.0f * systemRandomFloat());
        const auto blue = (uint8_t) (int) (55.0f * systemRandomFloat());
        s.sepiaColor = packed::make(255, red, green, blue);
        // Without a drawn mask the mask area would paint nothing.
        const int areas = maskData.curves.empty() ? 4 : 5;
        // Four areas give 0 to 3, and the fifth, 4, stands for the drawn mask. The minimum covers
        // a draw that reaches 1.
        s.mInsideColor = (float) std::min((int) ((float) areas * systemRandomFloat()), areas - 1);
    }
    // Called after the lock is released, as in the other methods that change the settings.
    updateControls();
}

void StylizedWatercolor::installBuiltInPresets() { installPresetBundle(*this); }

void StylizedWatercolor::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    // Settings and mask are written under one lock, so the stored pair belongs together.
    const juce::ScopedLock lock(settingsLock);
    StylizedWatercolorSettings::table().save(settings, set);
    maskData.saveToPropertySet(set, "SelectiveMaskData");
}

// The caller holds settingsLock, as this writes the settings directly.
void StylizedWatercolor::readLoadedFrom(const SxPropertySet& set)
{
    StylizedWatercolorSettings& s = settings;
    // Kept aside because the table's load overwrites both, with defaults where the set lacks them.
    const float fill = s.paintFill, size = s.paintSize;
    StylizedWatercolorSettings::table().load(s, set, StylizedWatercolorSettings());
    // Older sets lack these: they keep what the layer has.
    if (! set.containsKey("paintFill"))
        s.paintFill = fill;
    if (! set.containsKey("paintSize"))
        s.paintSize = size;
    // A colour is stored as several keys; a missing red one is taken to mean that the colour is
    // absent, and it becomes opaque white.
    if (! set.containsKey("backgroundColor.red"))
        s.backgroundColor = packed::make(255, 255, 255, 255);
    if (! set.containsKey("backgroundPaperColor.red"))
        s.backgroundPaperColor = packed::make(255, 255, 255, 255);
    // The area is a whole number kept in a float: 2.7 becomes 2.
    s.mInsideColor = (float) (int) s.mInsideColor;
    s.edgeFileName = packEntries::bareEntryName(s.edgeFileName);
    s.borderFileName = packEntries::bareEntryName(s.borderFileName);
}

void StylizedWatercolor::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        const juce::ScopedLock lock(settingsLock);
        readLoadedFrom(set);
        maskData.loadFromPropertySet(set, "SelectiveMaskData");
    }
    // The names of paper and border may have changed, so the marks follow the new settings and not
    // the other way round.
    dropLookImages();
    updateControls();
    Layer::loadProperties(set, options);
}

// Lines: area, wet edge, area fill, variation, strength, outline, detail, threshold, hue
// shift (as the slider shows it), unused, ink red … alpha, ink strength, unused, canvas
// red … alpha, paper; optionally saturation, border, canvas texture.
void StylizedWatercolor::invalidate(const juce::StringArray& lines)
{
    {
        const juce::ScopedLock lock(settingsLock);
        StylizedWatercolorSettings& s = settings;
        // Cleared first, since a preset without the border line means no border.
        s.borderFileName = {};
        s.mInsideColor = (float) std::clamp((int) lineNumber(lines, 0), 0, 4);
        s.mWetEdge = unitLine(lines, 1);
        s.mEdge = unitLine(lines, 2);
        s.mVariation = unitLine(lines, 3);
        s.mStrength = unitLine(lines, 4);
        s.mOutline = unitLine(lines, 5);
        s.mOutlineDetail = unitLine(lines, 6);
        s.mOutlineThreshold = unitLine(lines, 7);
        s.hueShift = std::clamp(lineNumber(lines, 8), -50.0f, 50.0f);
        s.sepiaColor = colourLines(lines, 10);
        s.sepiaStrength = unitLine(lines, 14);
        s.canvasColor = colourLines(lines, 16);
        // The name comes with an extension, as presetLines() writes it, and is kept without one.
        s.edgeFileName = packEntries::bareEntryName(lines.size() > 20 ? lines[20].trim() : juce::String());
        // Walks the optional lines: 22 lines bring the saturation, 23 also the border and 24 also
        // the canvas texture. An absent saturation or texture keeps the layer's present value.
        int next = 21;
        if (lines.size() >= 22)
            s.saturation = unitLine(lines, next++);
        if (lines.size() >= 23)
            s.borderFileName = packEntries::bareEntryName(lines[next++].trim());
        if (lines.size() > next)
            s.edgeCanvasTexture = unitLine(lines, next);
    }
    dropLookImages();
    updateControls();
    setNeedsRender(true);
}

juce::StringArray StylizedWatercolor::presetLines() const
{
    const juce::ScopedLock lock(settingsLock);
    const StylizedWatercolorSettings& s = settings;
    // Writes the 21 lines that invalidate() always looks for, none of the optional ones. The order
    // is the format: the "0" at index 9 and the "0.5" at index 15 are skipped by the reader but
    // hold the places of the lines after them.
    juce::StringArray lines { juce::String(s.paintArea()), presetNumber(s.mWetEdge), presetNumber(s.mEdge),
                              presetNumber(s.mVariation), presetNumber(s.mStrength), presetNumber(s.mOutline),
                              presetNumber(s.mOutlineDetail), presetNumber(s.mOutlineThreshold),
                              presetNumber(s.hueShift), "0" };
    lines.addArray(colourAsLines(s.sepiaColor));
    lines.add(presetNumber(s.sepiaStrength));
    lines.add("0.5");
    lines.addArray(colourAsLines(s.canvasColor));
    lines.add(s.edgeFileName + ".jpg");
    return lines;
}

void StylizedWatercolor::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    releaseImageData();
    // A picture cut in place (a crop) takes the selective mask with it, as it was drawn on the
    // picture; a new picture, or a change that no mapping describes, leaves no mask.
    const WorkImageRemap* remap = flag && layerCallback != nullptr ? layerCallback->getWorkImageRemap() : nullptr;
    bool dropped = false;
    {
        const juce::ScopedLock lock(settingsLock);
        if (remap != nullptr)
            maskData.moveWithPicture(remap->scaleX, remap->scaleY, remap->offsetX, remap->offsetY);
        else
        {
            // Noted before the mask is cleared, and only for a change with the flag set and a mask
            // to lose.
            dropped = flag && ! maskData.isEmpty();
            maskData.clear();
        }
    }
    // The message waits until the lock is released, and preview copies stay silent.
    if (dropped && ! isPreviewCopy())
        if (auto* main = getGenericAppComponent())
            main->reportFailure("Selective Mask Removed",
                                "The picture changed in a way the selective mask cannot follow, so the mask was removed. "
                                "Undo brings the picture and its mask back.");
}

void StylizedWatercolor::releaseImageData()
{
    Layer::releaseImageData();
    dropCachedImages();
}

void StylizedWatercolor::rescaleMask(const SxImageRgbaBytes* from, const SxImageRgbaBytes* to)
{
    if (from == nullptr || to == nullptr)
        return;
    const juce::ScopedLock lock(settingsLock);
    // The target size goes first. A point at x 100 in a picture 1000 pixels wide belongs at 400 in
    // one 4000 wide.
    maskData.remapCoordinates({ (float) to->width, (float) to->height }, { (float) from->width, (float) from->height });
}

// Only the effect's own images go around a full-size render: the layer's result must outlive
// the end, since the caller saves it afterwards.
void StylizedWatercolor::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    dropCachedImages();
    rescaleMask(workImage, fullImage);
}

void StylizedWatercolor::endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    dropCachedImages();
    // The pictures are swapped against the start of the render, which brings the mask back to
    // working size. The two calls have to come in pairs, or the mask stays in the wrong
    // coordinates.
    rescaleMask(fullImage, workImage);
}

//==============================================================================
StylizedWatercolorSettings StylizedWatercolor::takeSnapshot()
{
    // A render works from this one copy, so a control moved meanwhile cannot mix two looks in a
    // picture.
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

void StylizedWatercolor::loadBackgroundAndBorder(const StylizedWatercolorSettings& look)
{
    paper.obtain(sumivo::backgroundPack, look.edgeFileName);
    border.obtain(sumivo::borderPack, look.borderFileName);
}

const SxImageAlphaByte& StylizedWatercolor::SoftenedTones::get()
{
    // Made on the first request: an area that needs no tones, with an outline still in the cache,
    // never pays for the blur.
    if (grey == nullptr)
    {
        grey.reset(new SxImageAlphaByte(input));
        smoothTones(*grey, toneRadius(scale));
    }
    return *grey;
}

SxHeldImage<SxImageAlphaByte> StylizedWatercolor::SoftenedTones::take()
{
    get();
    // Hands over the image itself, which the caller may then change. References from an earlier
    // get() must not be used after that.
    return std::move(grey);
}

void StylizedWatercolor::renderAreaMask(SxImageAlphaByte& mask, const StylizedWatercolorSettings& look,
                                        const RenderRequest& renderRequest, SoftenedTones& tones)
{
    using S = StylizedWatercolorSettings;
    // Dark, mid and light are numbered below full and start from the tones; the other areas fill
    // the mask themselves.
    if (look.paintArea() < S::full)
        mask.copyPixelsFrom(tones.get());
    switch (look.paintArea())
    {
        // The area's edge moves the upper limit from 35 to 236; at 0.5 it is 135.
        case S::dark: thresholdBandAlpha(mask, 0, (int) (look.mEdge * 201.0f + 35.0f), 255); break;
        case S::mid:
            // The band opens evenly around 100: 75 to 125 at 0.5, and 50 to 150 at 1.
            thresholdBandAlpha(mask, (int) (100.0f - look.mEdge * 50.0f), (int) (100.0f + look.mEdge * 50.0f), 255);
            break;
        // Here the lower limit falls from 220 to 20, and 0.5 gives 120.
        case S::light: thresholdBandAlpha(mask, (int) (220.0f - look.mEdge * 200.0f), 256, 255); break;
        case S::full: mask.fillRect(wholeOf(mask.width, mask.height), 255); break;
        default:
        {
            mask.fillRect(wholeOf(mask.width, mask.height), 0);
            // The curves are not part of the settings copy, so they are read from the live mask
            // under the lock.
            const juce::ScopedLock lock(settingsLock);
            fillCurvesIntoMask(maskData.curves, mask);
        }
    }
    // At wet edge 0 the radius is 0 and the mask keeps its hard edge.
    const float radius = look.mWetEdge * 14.0f * renderRequest.scale;
    if (radius > 0.0f)
    {
        // The blur reads the sharp mask from a copy while it writes into the mask.
        const SxHeldImage<SxImageAlphaByte> source(mask.clone());
        blurAlphaInterpolated(*source, mask, radius);
    }
    // The texture's strength runs from 0.5 to 1.5, so some of it shows even at strength 0.
    applyFibersTexture(mask, sumivo::generalPack, look.mStrength + 0.5f);
}

SxImageAlphaByte& StylizedWatercolor::renderInkOutline(const SxImageRgbaBytes& input,
                                                       const StylizedWatercolorSettings& look, float scale,
                                                       bool fullSize, SoftenedTones& tones)
{
    // A full-size render traces once (its caches go when it ends): no key of its pixels.
    const juce::String key = outlineKey(look, fullSize ? juce::String() : pixelCacheKey(input));
    // A hit returns before the tones are touched. The image belongs to the cache, so the reference
    // is for this render only.
    if (SxImageAlphaByte* held = outlineCache.find(input.width, input.height, key))
        return *held;

    SxImageAlphaByte grey(input);
    // Lighter than for the tones: the outline keeps its detail, not the grain's dots. Softened
    // so, the grey also shrinks to the working size by plain bilinear sampling.
    smoothTones(grey, std::max(scale, 1.0f));
    const float factor = (float) sumivo::outlineWorkingWidth(input.width, input.height) / (float) input.width;
    const int workingWidth = std::max((int) std::lround(input.width * factor), 1);
    grey.resize(workingWidth, std::max((int) std::lround(input.height * factor), 1), ResampleQuality::bilinear);
    auto* outline = new SxImageAlphaByte(grey);
    // Relates line widths to the working size: it is 1 when the longer side is 3000.
    const float k = (float) std::max(outline->width, outline->height) / (float) outlineWorkingSide;
    // More detail lowers this value, and a strong outline softens the effect: at detail 0.5 and
    // outline 0.5 it is 1 - 0.7875 · 0.5, about 0.61. With both settings in 0 to 1 it stays
    // between 0.075 and 1.
    const float detail = 1.0f - ((1.0f - look.mOutline) * 0.275f + 0.65f) * look.mOutlineDetail;
    inkOutlineAlpha(grey, *outline, look.mOutline, detail, 0.0f, false, k);

    if (const SxImageRgbaBytes* frame = border.image.get())
    {
        SxImageAlphaByte frameGrey(outline->width, outline->height);
        drawImageAsGrey(frameGrey, *frame, wholeOf(frame->width, frame->height), wholeOf(outline->width, outline->height),
                        ResampleQuality::bilinear);
        // The picture's grey has served its purpose and is reused to take the border's lines,
        // which are then screened onto the outline.
        inkOutlineAlpha(frameGrey, grey, look.mOutline, detail * 2.0f, 0.0f, false, k);
        screenAlphaImage(*outline, grey);
    }
    // Back to the input's size before the fill is added, because the tones have that size.
    outline->resize(input.width, input.height, resamplingFor(*outline, input.width));

    // The paint area has taken its copy: the fill is the last to need the tones.
    const SxHeldImage<SxImageAlphaByte> fill = tones.take();
    // Solid ink for the darkest tones: a threshold of 0.5 fills up to 37, and 1 up to 75.
    thresholdBandAlpha(*fill, 0, (int) (look.mOutlineThreshold * 75.0f), 255);
    SxImageAlphaByte softened(fill->width, fill->height);
    blurAlphaInterpolated(*fill, softened, scale * 0.25f);
    screenAlphaImage(*outline, softened);
    // The cache takes ownership of the outline allocated above.
    return *outlineCache.store(outline, key);
}

void StylizedWatercolor::paintBackground(SxImageRgbaBytes& picture, const SxImageRgbaBytes& input,
                                         const StylizedWatercolorSettings& look)
{
    const SxImageRgbaBytes* sheet = look.backgroundStyleMode == 0 ? nullptr : paper.image.get();
    if (sheet == nullptr)
        picture.fill(look.backgroundColor); // also paper mode without a paper
    else
    {
        picture.drawImage(*sheet, wholeOf(sheet->width, sheet->height), wholeOf(picture.width, picture.height),
                         ResampleQuality::automatic);
        tintColorByLuminance(picture, look.backgroundPaperColor, look.backgroundPaperTintStrength * 0.75f);
    }
    // Follows both branches, so transparent parts of the input act on a plain colour as they do on
    // paper.
    picture.multiplyAlphaByImage(input);
    tintColorByLuminance(picture, look.canvasColor, look.edgeCanvasTexture);
}

SxImageRgbaBytes& StylizedWatercolor::paintDabLayer(int width, int height, const StylizedWatercolorSettings& look,
                                                    float scale, bool keep)
{
    // The layer is the render's to change; later steps turn its hue or repaint it without touching
    // the dabs kept in the other cache.
    SxImageRgbaBytes* layer = paintLayer.store(new SxImageRgbaBytes(width, height), {});
    const auto missing = [&] {
        // Without its dabs the picture would be paper and ink alone: the render fails instead.
        failRender("the brush atlas \"" + juce::String(sumivo::atlasPack) + "\" is missing");
    };
    if (! keep)
    {
        // A render whose dabs are not kept paints straight into the layer and spares the copy.
        if (! sumivo::paintDabs(*layer, look, scale))
            missing();
        return *layer;
    }
    // The dabs read their size, fill and variation alone, and took a third of a preview's
    // render: a move of any other control copies the ones kept, which the render then changes.
    const juce::String key = exactCacheKey(look.paintSize) + "|" + exactCacheKey(look.paintFill) + "|"
                             + exactCacheKey(look.mVariation) + "|" + exactCacheKey(scale);
    const SxHeldImage<SxImageRgbaBytes> dabs = keptOrMade(dabsCache, width, height, key, true, [&] {
        // Counts the layouts really made; dabs found in the cache do not raise it.
        ++dabLayouts;
        SxHeldImage<SxImageRgbaBytes> made(new SxImageRgbaBytes(width, height));
        // Failed dabs are returned as null, so a white layer is not taken for a finished one.
        if (! sumivo::paintDabs(*made, look, scale))
            made.reset();
        return made;
    });
    if (dabs == nullptr)
    {
        layer->fill(packed::make(255, 255, 255, 255)); // as the dabs leave it when they cannot paint
        missing();
    }
    else
        layer->copyPixelsFrom(*dabs);
    return *layer;
}

void StylizedWatercolor::inkAndMix(SxImageRgbaBytes& picture, const SxImageRgbaBytes& input,
                                   const StylizedWatercolorSettings& look, const RenderRequest& renderRequest,
                                   SoftenedTones& tones)
{
    const float scale = renderRequest.scale;
    const SxImageAlphaByte& outline = renderInkOutline(input, look, scale, renderRequest.fullSize != 0, tones);
    // The ink's strength travels as its alpha, 0.5 becoming 127; the alpha stored with the ink
    // colour is not used.
    const PackedColor ink = packed::make((uint8_t) (int) (look.sepiaStrength * 255.0f), packed::red(look.sepiaColor),
                                         packed::green(look.sepiaColor), packed::blue(look.sepiaColor));
    tintMultiplyThroughMask(picture, outline, ink);
    // At full strength nothing of the input is mixed in.
    picture.mixWith(input, 1.0f - look.overallStrength);
}

void StylizedWatercolor::renderEffect(RenderRequest& renderRequest)
{
    const juce::ScopedLock renderLock(watercolourLock());
    Layer::renderEffect(renderRequest);
    // The result is looked at only after the base's call, and an absent or empty input ends the
    // render there.
    if (result == nullptr || renderRequest.input == nullptr || renderRequest.input->isEmpty())
        return;
    const StylizedWatercolorSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& work = *result;
    const float scale = renderRequest.scale;
    loadBackgroundAndBorder(look);

    work.copyPixelsFrom(input);
    // Shared by the area mask and the ink outline, so the photo is softened at most once. The ink
    // comes last and may take the image away.
    SoftenedTones tones(input, scale);
    SxImageAlphaByte mask(work.width, work.height);
    renderAreaMask(mask, look, renderRequest, tones);
    // Replaces the photo in the picture; from here on its tones come from the input or the
    // softened copy.
    paintBackground(work, input, look);

    SxImageRgbaBytes& paint = paintDabLayer(work.width, work.height, look, scale, renderRequest.fullSize == 0);
    if (look.hueShift != 0.0f)
        shiftHueInto(paint, paint, look.hueShift * 0.01f);
    blendMultiplyThroughMask(work, paint, mask, 1.0f);
    inkAndMix(work, input, look, renderRequest, tones);
}
