#include "RozevPintoraOil.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <iterator>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include "colour/strokes/SxOilBrush.h"
#include "colour/strokes/SxOilStrokes.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxOilStrokePainting.h"
#include "imaging/SxPaperSupport.h"
#include "imaging/SxPhotocopy.h"
#include "imaging/SxToneTint.h"
#include "imaging/SxUnsharpMask.h"
#include "pickers/SxImageListSliders.h"
#include "tools/SxOilReliefs.h"
#include "tools/SxReliefLighting.h"

namespace
{
    // A batch render that no preview went before traces its strokes at this longer side when
    // the work image it is given is the full-size picture itself.
    constexpr int batchTraceSide = 1500;

    // The shortest text that reads back as the same float.
    juce::String presetNumber(float value)
    {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value);
        return juce::String(text, (size_t) (written.ptr - text));
    }

    float randomBetween(float low, float span) { return low + span * systemRandomFloat(); }

    uint8_t randomChannel(float low, float span) { return (uint8_t) (int) (low + span * systemRandomFloat()); }

    bool isOpaque(const SxImageRgbaBytes& image)
    {
        std::atomic<bool> opaque { true };
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            for (int y = first; y < end && opaque.load(std::memory_order_relaxed); ++y)
            {
                const uint8_t* pixel = image.getLinePointer(y);
                for (int x = 0; x < image.width; ++x, pixel += 4)
                    if (pixel[0] != 255)
                    {
                        opaque.store(false, std::memory_order_relaxed);
                        break;
                    }
            }
        });
        return opaque.load();
    }

    // Larger brushes lay larger bristles.
    float bristleTextureScale(const OilSettings& look) noexcept { return 1.0f - look.mBrushSize * 0.35f; }

    // The picture resampled to width × height as resizing it in place would, into a new image.
    SxHeldImage<SxImageRgbaBytes> resizedCopy(const SxImageRgbaBytes& picture, int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> copy(new SxImageRgbaBytes(width, height));
        const int quality = width < picture.width ? ResampleQuality::areaAverage : ResampleQuality::bilinear;
        copy->drawImage(picture, SxRectF::ofImage(picture.width, picture.height), SxRectF::ofImage(width, height),
                        quality);
        return copy;
    }
}

//==============================================================================
const EffectParameterTable<OilSettings>& OilSettings::table()
{
    using S = OilSettings;
    using namespace effectRanges;
    // In the stored key order. The hue shift is stored + 0.5; its slider spans 0 … 1 and writes
    // the shift itself, while randomize draws small negative shifts and a missing key loads as
    // −0.5, so both ends are kept. A brush style the segments do not name paints straight
    // bristles, and loads as "Straight".
    static const EffectParameterTable<S> parameters {
        { "edgeCanvasTexture", &S::edgeCanvasTexture, unit },
        { "edgeFileName", &S::edgeFileName },
        { "mBrushSize", &S::mBrushSize, unit },
        { "mDepth", &S::mDepth, unit },
        { "mVariation", &S::mVariation, unit },
        { "contrast", &S::contrast, unit },
        { "mCanvas", &S::mCanvas, unit },
        { "hueShift", &S::hueShift, { -0.5, 1.0 }, 0.0, false, ColourKeys::dotted, 0.5 },
        { "mEdgeZoom", &S::mEdgeZoom, unit },
        { "brushStyle", &S::brushStyle, choices(0, 2) },
        { "sepiaColor", &S::sepiaColor },
        { "sepiaStrength", &S::sepiaStrength, unit },
        { "canvasColor", &S::canvasColor },
    };
    return parameters;
}

//==============================================================================
int oil::strokeDiameter(float brushSize, float scale) noexcept
{
    return std::max((int) ((brushSize * 11.0f + 6.0f) * scale), 1);
}

int oil::strokeSeed(float variation) noexcept { return (int) (variation * 100.0f); }

int oil::displacementStrength(int diameter) noexcept { return std::max((int) ((float) diameter * 0.45f), 1); }

const char* oil::bristleTextureName(int brushStyle) noexcept
{
    switch (brushStyle)
    {
        case 1: return "Black_Flatbrush";
        case 2: return "Black_Circle";
        default: return "Black_Straight";
    }
}

void oil::traceStrokes(const SxImageRgbaBytes& picture, float scale, int seed, OilStrokeList& list,
                       const std::function<void()>& tail)
{
    list.width = picture.width;
    list.height = picture.height;
    SxImageAlphaByte mask(picture.width, picture.height);
    photocopyColorToAlpha(picture, mask, 29.75f * scale + 1.0f, 1.0f, 0.65f);
    mask.invert(nullptr);
    // Eight tone bands that overlap by ten levels, so an outline on a band's edge is traced.
    // The bands trace apart and join in band order: the list one band after another gives.
    constexpr int bands = 8;
    // The two darkest bands hold the longest outlines. The tail's pictures are made beside them
    // alone: beside more, the other bands' scratch and those pictures would all be held at once.
    constexpr int bandsBesideTail = 2;
    std::vector<std::vector<SxStroke>> traced(bands);
    std::atomic<int> bandsLeft { bands };
    sx::forEachIndex(bands, [&](int band) {
        traceColoredStrokes(picture, mask, (int) (31.875f * (float) band - 5.0f),
                            (int) (31.875f * (float) (band + 1) + 5.0f), traced[(size_t) band]);
        if (bandsLeft.fetch_sub(1) == bandsBesideTail + 1 && tail)
            tail();
    });
    for (auto& strokes : traced)
        list.strokes.insert(list.strokes.end(), std::make_move_iterator(strokes.begin()),
                            std::make_move_iterator(strokes.end()));
    shuffleStrokes(list.strokes, seed);
    list.seed = seed;
}

//==============================================================================
RozevPintoraOil::RozevPintoraOil()
{
    const juce::ScopedLock lock(settingsLock);
    settings.edgeFileName = {};
    OilSettings::table().reset(settings, OilSettings());
    drawLook(settings, true);
}

void RozevPintoraOil::markCachesStale() noexcept
{
    edgeMaskCache.markStale();
    releaseTextures();
}

void RozevPintoraOil::releaseTextures() noexcept
{
    displacedCache.markStale();
    strokesCache.markStale();
}

void RozevPintoraOil::drawLook(OilSettings& s, bool withEdge)
{
    if (withEdge)
        s.edgeFileName = packEntries::randomEntryName(oil::edgePack); // none when the pack is empty
    s.mBrushSize = randomBetween(0.25f, 0.35f);
    s.mDepth = randomBetween(0.25f, 0.35f);
    s.mVariation = randomBetween(0.25f, 0.35f);
    s.contrast = randomBetween(0.25f, 0.35f);
    s.mCanvas = randomBetween(0.25f, 0.35f);
    s.hueShift = randomBetween(-0.075f, 0.15f);
    if (withEdge)
        s.mEdgeZoom = randomBetween(0.0f, 0.35f);
    s.brushStyle = systemRandomFloat() <= 0.5f ? 1 : 0; // never the circular bristles
    s.edgeCanvasTexture = randomBetween(0.25f, 0.35f);
    const uint8_t canvasRed = randomChannel(200.0f, 25.0f), canvasGreen = randomChannel(200.0f, 25.0f);
    const uint8_t canvasBlue = randomChannel(200.0f, 25.0f);
    s.canvasColor = packed::make(packed::alpha(s.canvasColor), canvasRed, canvasGreen, canvasBlue);
    s.sepiaStrength = randomBetween(0.05f, 0.15f);
    const uint8_t sepiaRed = randomChannel(0.0f, 75.0f), sepiaGreen = randomChannel(0.0f, 75.0f);
    const uint8_t sepiaBlue = randomChannel(0.0f, 75.0f);
    s.sepiaColor = packed::make(255, sepiaRed, sepiaGreen, sepiaBlue);
}

void RozevPintoraOil::resetLookKeepingEdge(OilSettings& look)
{
    const juce::String edge = look.edgeFileName;
    const float zoom = look.mEdgeZoom;
    OilSettings::table().reset(look, OilSettings());
    look.edgeFileName = edge;
    look.mEdgeZoom = zoom;
}

void RozevPintoraOil::resetToDefaults()
{
    markCachesStale();
    {
        const juce::ScopedLock lock(settingsLock);
        OilSettings::table().reset(settings, OilSettings());
    }
    randomize();
}

void RozevPintoraOil::randomize()
{
    edgeMaskCache.markStale();
    {
        const juce::ScopedLock lock(settingsLock);
        drawLook(settings, true);
    }
    updateControls();
}

void RozevPintoraOil::installBuiltInPresets() { installPresetBundle(*this); }

void RozevPintoraOil::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    OilSettings::table().save(settings, set);
}

void RozevPintoraOil::dropTexturesWhenBrushSizeChanged(float previousBrushSize)
{
    edgeMaskCache.markStale();
    const juce::ScopedLock lock(settingsLock);
    if (settings.mBrushSize != previousBrushSize)
        releaseTextures();
}

void RozevPintoraOil::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    float previousBrushSize;
    {
        const juce::ScopedLock lock(settingsLock);
        previousBrushSize = settings.mBrushSize;
        // A value that is not a number takes its reset value; the others are clamped.
        OilSettings::table().load(settings, set, OilSettings());
        settings.edgeFileName = packEntries::bareEntryName(settings.edgeFileName);
    }
    selectEdgeInList();
    dropTexturesWhenBrushSizeChanged(previousBrushSize);
    updateControls();
    Layer::loadProperties(set, options);
}

const juce::StringArray& RozevPintoraOil::presetLineKeys()
{
    static const juce::StringArray keys { "mBrushSize", "mDepth", "mVariation", "contrast", "mCanvas", "hueShift",
                                          "brushStyle", "sepiaColor.red", "sepiaColor.green", "sepiaColor.blue",
                                          "sepiaColor.alpha", "sepiaStrength", "edgeCanvasTexture", "canvasColor.red",
                                          "canvasColor.green", "canvasColor.blue", "canvasColor.alpha",
                                          "edgeFileName" };
    return keys;
}

juce::StringArray RozevPintoraOil::presetLines() const
{
    const juce::ScopedLock lock(settingsLock);
    const OilSettings& s = settings;
    const auto channels = [](PackedColor c) {
        return juce::StringArray { juce::String(packed::red(c)), juce::String(packed::green(c)),
                                   juce::String(packed::blue(c)), juce::String(packed::alpha(c)) };
    };
    juce::StringArray lines { presetNumber(s.mBrushSize), presetNumber(s.mDepth), presetNumber(s.mVariation),
                              presetNumber(s.contrast), presetNumber(s.mCanvas), presetNumber(s.hueShift + 0.5f),
                              juce::String(s.brushStyle) };
    lines.addArray(channels(s.sepiaColor));
    lines.add(presetNumber(s.sepiaStrength));
    lines.add(presetNumber(s.edgeCanvasTexture));
    lines.addArray(channels(s.canvasColor));
    lines.add(s.edgeFileName);
    return lines;
}

void RozevPintoraOil::invalidate(const juce::StringArray& lines)
{
    // The lines become the keys they stand for, so a text preset is clamped and defaulted as a
    // property set is; the edge zoom is not in a text preset and keeps its value.
    SxPropertySet set;
    const juce::StringArray& keys = presetLineKeys();
    for (int i = 0; i < keys.size() && i < lines.size(); ++i)
        set.setValue(keys[i], lines[i].trim());
    float previousBrushSize;
    {
        const juce::ScopedLock lock(settingsLock);
        previousBrushSize = settings.mBrushSize;
        const float zoom = settings.mEdgeZoom;
        OilSettings::table().load(settings, set, OilSettings());
        settings.mEdgeZoom = zoom;
        settings.edgeFileName = packEntries::bareEntryName(settings.edgeFileName);
    }
    selectEdgeInList();
    dropTexturesWhenBrushSizeChanged(previousBrushSize);
    updateControls();
    setNeedsRender(true);
}

void RozevPintoraOil::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    markCachesStale();
    // A preview copy's picture is not the document's: it leaves the shared strokes alone.
    if (! isPreviewCopy())
        SharedOilStrokes::instance().empty();
}

void RozevPintoraOil::releaseImageData()
{
    Layer::releaseImageData();
    markCachesStale();
}

void RozevPintoraOil::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    // When the work image is the full picture itself, tracing at it would give another painting
    // than a preview's: the batch trace scales it down first.
    const bool distinct = workImage != nullptr && workImage != fullImage;
    fullSizeWorkWidth = distinct ? workImage->width : 0;
    fullSizeWorkHeight = distinct ? workImage->height : 0;
}

void RozevPintoraOil::endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
    fullSizeWorkWidth = fullSizeWorkHeight = 0;
}

//==============================================================================
void RozevPintoraOil::imageListItemSelected(GenericImageList*, int index)
{
    const juce::StringArray names = getResourcePackEntryNames(oil::edgeThumbnailPack, false);
    if (index < 0 || index >= names.size())
        return;
    {
        const juce::ScopedLock lock(settingsLock);
        settings.edgeFileName = names[index];
    }
    edgeMaskCache.markStale();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

void RozevPintoraOil::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    if (control->getName() == "brushSizeSlider")
        releaseTextures();
    if (control->getName() == "edgeZoomSlider")
        edgeMaskCache.markStale();
    changeCommitted();
}

void RozevPintoraOil::changeCommitted()
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
OilSettings RozevPintoraOil::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

void RozevPintoraOil::applyCanvasRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& canvas, const OilSettings& look,
                                        const SxRectF& rows)
{
    if (look.mCanvas != 0.0f)
        applyReliefLighting(image, canvas, nullptr, 1.0f, -45.0f, 55.0f, look.mCanvas * 4.0f * 0.75f, 0.0f, 0.0f, &rows);
}

void RozevPintoraOil::applyPaintRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& reliefMap, const OilSettings& look,
                                       const RenderRequest&)
{
    lightBristleRelief(image, reliefMap, look.mDepth);
}

void RozevPintoraOil::decodePaintReliefTextures(const OilSettings& look, int seed)
{
    decodeBristleTextures(seed, oil::generalPack, oil::bristleTextureName(look.brushStyle));
}

juce::String RozevPintoraOil::paintReliefKey(const OilSettings& look, int seed) const
{
    return juce::String(oil::bristleTextureName(look.brushStyle)) + "|" + juce::String(seed) + "|"
           + exactCacheKey(bristleTextureScale(look));
}

SxImageAlphaByte* RozevPintoraOil::makePaintReliefMap(int width, int height, const OilSettings& look, int seed) const
{
    return makeBristleHeightMap(seed, width, height, oil::generalPack, oil::bristleTextureName(look.brushStyle),
                                bristleTextureScale(look));
}

SxHeldImage<SxImageAlphaByte> RozevPintoraOil::paintReliefMapFor(int width, int height, const OilSettings& look,
                                                                 int seed, bool keep)
{
    return keptOrMade(paintReliefMapCache, width, height, paintReliefKey(look, seed), keep, [&] {
        return SxHeldImage<SxImageAlphaByte>(makePaintReliefMap(width, height, look, seed));
    });
}

void RozevPintoraOil::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr || renderRequest.input->isEmpty())
        return;

    // The controls may change the settings while this runs: render one consistent look.
    const OilSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& work = *result;
    const float scale = renderRequest.scale;
    // A full-size render keeps none of its images: they are the size of the whole picture, and
    // the preview's own stay for the next slider move.
    const bool keep = renderRequest.fullSize == 0;
    const int diameter = oil::strokeDiameter(look.mBrushSize, scale);
    const int seed = oil::strokeSeed(look.mVariation);

    // The canvas, the paint relief's map and the edge mask need nothing of the tracing nor of
    // the painting: they are made beside the trace, whose slowest bands leave cores free.
    SxHeldImage<SxImageAlphaByte> canvas, reliefMap, edge;
    SharedOilStrokes::Snapshot strokes;
    sx::forEachIndex(4, [&](int part) {
        if (part == 0)
            canvas = canvasMapFor(work.width, work.height, scale, keep);
        else if (part == 1)
            strokes = strokesFor(input, renderRequest, seed,
                                 [&] { displaceWork(work, input, oil::displacementStrength(diameter), keep); });
        else if (part == 2)
        {
            decodePaintReliefTextures(look, seed);
            reliefMap = paintReliefMapFor(work.width, work.height, look, seed, keep);
        }
        else
            edge = edgeMaskFor(work.width, work.height, look, keep);
    });
    // The strokes take their colours from the displaced picture, before the canvas shows.
    const float share = look.contrast * colourEnhanceShare();
    // Every step up to the sharpening reads only its own pixels (the canvas relief its map's
    // neighbours): each band of rows goes through them as soon as it is painted, while the
    // slower bands still paint.
    const auto finishRows = [&](const SxImageRgbaBytes& painted, int first, int end) {
        const SxRectF rows(0.0f, (float) first, (float) work.width - 1.0f, (float) end - 1.0f);
        if (canvas != nullptr)
            applyCanvasRelief(work, *canvas, look, rows);
        compositeImageOver(work, painted, &rows);
        SxImageRgbaBytes band(work.width, end - first, work.getLinePointer(first));
        adjustToneColor(band, band, 0.0f, 0.0f, look.sepiaColor, look.sepiaStrength * 0.6f, look.hueShift);
        if (look.contrast != 0.0f)
            adjustSaturationColor(band, band, share);
    };
    SxHeldImage<SxImageRgbaBytes> painted = strokesImageFor(work, *strokes, diameter, seed, keep, finishRows);
    painted.reset(); // a full-size painting goes here, before the sharpening blurs the picture

    if (look.contrast != 0.0f)
        unsharpMaskColor(work, work, scale * 120.0f, share);
    if (reliefMap != nullptr)
        applyPaintRelief(work, *reliefMap, look, renderRequest);

    if (edge != nullptr)
        applyEdge(work, *edge, canvas.get(), look);

    work.multiplyAlphaByImage(input);
}

SxHeldImage<SxImageAlphaByte> RozevPintoraOil::canvasMapFor(int width, int height, float scale, bool keep)
{
    return keptOrMade(canvasMapCache, width, height, exactCacheKey(scale), keep, [&] {
        SxHeldImage<SxImageAlphaByte> map;
        if (const SxHeldImage<SxImageAlphaByte> texture = SharedOilStrokes::instance().canvasTexture())
        {
            map.reset(new SxImageAlphaByte(width, height));
            tileReliefTextureIntoAlphaImage(*map, *texture, scale);
        }
        return map;
    });
}

SharedOilStrokes::Snapshot RozevPintoraOil::strokesFor(const SxImageRgbaBytes& input, const RenderRequest& renderRequest,
                                                       int seed, const std::function<void()>& beside)
{
    bool besideDone = false;
    const auto tail = [&] {
        beside();
        besideDone = true;
    };
    // What a preview traces from: its picture's pixels and scale.
    const auto previewSource = [&] { return pixelCacheKey(input) + "|" + exactCacheKey(renderRequest.scale); };
    // The picture the strokes are traced from: a preview's own, or for a full-size render the
    // work image (a batch render that no preview went before).
    const auto trace = [&](OilStrokeList& list) {
        if (renderRequest.fullSize == 0)
        {
            oil::traceStrokes(input, renderRequest.scale, seed, list, tail);
            list.source = previewSource();
            return;
        }
        SxHeldImage<SxImageRgbaBytes> resized;
        if (fullSizeWorkWidth > 0 && fullSizeWorkHeight > 0)
            resized = resizedCopy(input, fullSizeWorkWidth, fullSizeWorkHeight);
        else if (const double fit = std::min((double) batchTraceSide / input.width, (double) batchTraceSide / input.height);
                 fit < 1.0)
            resized = resizedCopy(input, std::max(1, (int) (input.width * fit)), std::max(1, (int) (input.height * fit)));
        const SxImageRgbaBytes& picture = resized != nullptr ? *resized : input;
        oil::traceStrokes(picture, (float) std::max(picture.width, picture.height) / 1024.0f, seed, list, [&] {
#if defined(__GLIBC__)
            // The faster bands' scratch goes back while the displacement starts: its pictures
            // are blocks of their own, which the heaps' free pages do not make room for.
            sx::runSideBySide({ [] { malloc_trim(0); }, tail });
#else
            tail();
#endif
        });
        // The tracer's scratch was freed on the workers' heaps, between the strokes kept: its
        // pages go back while the strokes are painted (see strokesImageFor).
        traceScratchLeft = true;
    };

    // A preset thumbnail's copy paints strokes of its own picture and shares nothing.
    SharedOilStrokes::Snapshot strokes;
    if (isPreviewCopy())
    {
        auto own = std::make_shared<OilStrokeList>();
        trace(*own);
        strokes = std::move(own);
    }
    else
    {
        // A new variation only reorders the strokes a preview traced from this same picture:
        // tracing it again (most of a variation move) would give the same strokes.
        const auto reorder = [&](const OilStrokeList& before, OilStrokeList& list) {
            if (renderRequest.fullSize != 0 || before.source.isEmpty() || before.source != previewSource())
                return false;
            list = before;
            unshuffleStrokes(list.strokes, before.seed);
            shuffleStrokes(list.strokes, seed);
            list.seed = seed;
            return true;
        };
        SharedOilStrokes& shared = SharedOilStrokes::instance();
        if (strokeOrderFollowsVariation() && shared.useSeed(seed))
            releaseTextures();
        strokes = shared.obtain(trace, reorder);
    }
    if (! besideDone)
        beside();
    return strokes;
}

void RozevPintoraOil::displaceWork(SxImageRgbaBytes& work, const SxImageRgbaBytes& input, int strength, bool keep)
{
    // Over an opaque input the displaced copy is opaque too, and covers the work image: a
    // full-size render displaces straight into it and needs no picture of its own, nor the
    // copy of the input under it.
    if (! keep && work.width == input.width && work.height == input.height && isOpaque(input))
        displaceByCanvasTexture(input, work, (float) strength);
    else
    {
        work.copyPixelsFrom(input);
        compositeImageOver(work, *displacedImageFor(input, strength, keep));
    }
}

SxHeldImage<SxImageRgbaBytes> RozevPintoraOil::displacedImageFor(const SxImageRgbaBytes& input, int strength, bool keep)
{
    return keptOrMade(displacedCache, input.width, input.height, juce::String(strength), keep, [&] {
        // The displacement copies the input in before it moves pixels.
        SxHeldImage<SxImageRgbaBytes> displaced(new SxImageRgbaBytes(input.width, input.height));
        displaceByCanvasTexture(input, *displaced, (float) strength);
        return displaced;
    });
}

SxHeldImage<SxImageRgbaBytes> RozevPintoraOil::strokesImageFor(SxImageRgbaBytes& colours, const OilStrokeList& strokes,
                                                               int diameter, int seed, bool keep,
                                                               const RowsPainted& rowsPainted)
{
    // The painting changes with the list, the stroke size and the seeded curl of each stroke.
    const juce::String key = juce::String((juce::int64) strokes.generation) + "|" + juce::String(diameter) + "|"
                             + juce::String(seed);
    bool rowsDone = false;
    SxHeldImage<SxImageRgbaBytes> painted = keptOrMade(strokesCache, colours.width, colours.height, key, keep, [&] {
        std::vector<SxStroke> copy = strokesToPaint(strokes, colours, (float) diameter);
        SxHeldImage<SxImageRgbaBytes> made(new SxImageRgbaBytes(colours.width, colours.height));
        if (SxHeldImage<SxImageAlphaByte> tipTexture { loadResourceAlphaImage(oil::generalPack, "OilBrush") })
        {
            SxOilBrush brush;
            brush.size = (float) diameter;
            brush.softness = 1.0f;
            brush.opacity = 1.0f;
            brush.setTipTexture(tipTexture.get());
            brush.updateBrushImage();
            // The tracer's scratch goes back beside the painting, whose pictures are blocks of
            // their own: beside the copy, the trim held each heap that the copy's thousands of
            // strokes were made in, and the copy took three times as long.
            sx::runSideBySide({ [&] { giveBackTraceScratch(); },
                                [&] {
                                    paintOilStrokes(*made, copy, brush, 1.0f, seed, false, 0.06f,
                                                    [&](int first, int end) { rowsPainted(*made, first, end); });
                                } });
            rowsDone = true;
        }
        return made;
    });
    giveBackTraceScratch();
    if (! rowsDone)
        rowsPainted(*painted, 0, painted->height);
    return painted;
}

void RozevPintoraOil::giveBackTraceScratch() noexcept
{
    if (! traceScratchLeft)
        return;
    traceScratchLeft = false;
#if defined(__GLIBC__)
    // Before the full-size pictures of the painting come on top of it.
    malloc_trim(0);
#endif
}

SxHeldImage<SxImageAlphaByte> RozevPintoraOil::edgeMaskFor(int width, int height, const OilSettings& look, bool keep)
{
    if (look.edgeFileName.isEmpty())
        return nullptr;
    const juce::String key = look.edgeFileName + "|" + exactCacheKey(look.mEdgeZoom);
    return keptOrMade(edgeMaskCache, width, height, key, keep, [&] {
        SxHeldImage<SxImageAlphaByte> mask;
        const SxHeldImage<SxImageAlphaByte> edge(loadResourceAlphaImage(oil::edgePack, look.edgeFileName));
        if (edge == nullptr)
        {
            // The pack does not hold it: the painting has no edge from now on.
            const juce::ScopedLock lock(settingsLock);
            if (settings.edgeFileName == look.edgeFileName)
                settings.edgeFileName = {};
            return mask;
        }
        // Zoom 1 enlarges the edge by an eighth, centred.
        const float z = look.mEdgeZoom * 0.125f;
        const float w = (float) width, h = (float) height;
        const float zoomedWidth = w * z + w, zoomedHeight = h * z + h;
        const float dx = (zoomedWidth - w) * 0.5f, dy = (zoomedHeight - h) * 0.5f;
        mask.reset(new SxImageAlphaByte(width, height));
        SxRectF from { 0.0f, 0.0f, (float) edge->width - 1.0f, (float) edge->height - 1.0f };
        SxRectF to { -dx, -dy, zoomedWidth - dx - 1.0f, zoomedHeight - dy - 1.0f };
        mask->drawImage(*edge, from, to, ResampleQuality::automatic);
        return mask;
    });
}

void RozevPintoraOil::applyEdge(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, const SxImageAlphaByte* canvas,
                                const OilSettings& look)
{
    // The edge image's dark parts become canvas.
    image.compositeColorThroughInverseMask(look.canvasColor, mask);
    if (look.edgeCanvasTexture != 0.0f && canvas != nullptr)
        applyReliefLighting(image, *canvas, &mask, 1.0f, -45.0f, 45.0f, look.edgeCanvasTexture * 5.0f, 0.0f, 0.0f,
                            nullptr);
}
