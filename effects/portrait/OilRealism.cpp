#include "OilRealism.h"

#include <algorithm>
#include <cmath>
#include "PortraitRender.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "foundation/SxUtilities.h"

namespace
{
    float randomBetween(float low, float span) { return low + span * systemRandomFloat(); }
}

//==============================================================================
const EffectParameterTable<PortraitSettings>& PortraitSettings::lookTable()
{
    using S = PortraitSettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "mBrushSize", &S::mBrushSize, unit },
        { "mVariation", &S::mVariation, unit },
        { "mCanvas", &S::mCanvas, unit },
        { "contrast", &S::contrast, unit },
        { "hueShift", &S::hueShift, { -1.0, 1.0 } },
        { "strokeLength", &S::strokeLength, unit },
        { "smoothing", &S::smoothing, unit },
        { "saturation", &S::saturation, unit },
        { "bristleDepth", &S::bristleDepth, unit },
        { "canvasStyle", &S::canvasStyle, flag },
    };
    return parameters;
}

const EffectParameterTable<PortraitSettings>& PortraitSettings::detailTable()
{
    using S = PortraitSettings;
    static const EffectParameterTable<S> parameters {
        { "detailStrength", &S::detailStrength, effectRanges::unit, 0.75 },
    };
    return parameters;
}

void portrait::saveColours(const std::vector<PackedColor>& colours, SxPropertySet& set)
{
    set.setIntValue("ColorListSize", (int) colours.size());
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const juce::String key = "colorListColor" + juce::String((int) i);
        const PackedColor c = colours[i];
        set.setIntValue(key + ".red", packed::red(c));
        set.setIntValue(key + ".green", packed::green(c));
        set.setIntValue(key + ".blue", packed::blue(c));
        set.setIntValue(key + ".alpha", packed::alpha(c));
    }
}

std::vector<PackedColor> portrait::loadColours(const SxPropertySet& set)
{
    using Table = EffectParameterTable<PortraitSettings>;
    // A damaged or hostile file must not size the list: the style never stores more.
    const int count = (int) Table::readNumber(set, "ColorListSize", { 0.0, (double) maxStoredColours }, 0.0);
    std::vector<PackedColor> colours;
    for (int i = 0; i < count; ++i)
    {
        const juce::String key = "colorListColor" + juce::String(i);
        const auto channel = [&](const char* suffix) {
            return (uint8_t) Table::readNumber(set, key + suffix, effectRanges::channel, 0.0);
        };
        const uint8_t red = channel(".red"), green = channel(".green"), blue = channel(".blue");
        colours.push_back(packed::make(channel(".alpha"), red, green, blue));
    }
    return colours;
}

//==============================================================================
spotlights::SpotlightList& OilRealism::sharedEllipses()
{
    static spotlights::SpotlightList shared;
    return shared;
}

OilRealism::OilRealism() : paintSteps(std::make_unique<portrait::PaintSteps>())
{
    // A new layer is not marked as a preview copy yet: it leaves the shared ellipses to the
    // document's layer, or a thumbnail built on another thread would wipe the user's.
    resetLook();
    drawLook();
}

OilRealism::~OilRealism() { deleteEllipseTool(); }

spotlights::SpotlightList& OilRealism::getEllipses()
{
    // A preview copy is marked before it gets an image or a preset: from then on it only ever
    // touches its own list, whatever a load says.
    return usesOwnEllipses || isPreviewCopy() ? ownEllipses : sharedEllipses();
}

void OilRealism::resetLook()
{
    const juce::ScopedLock lock(settingsLock);
    settings = PortraitSettings();
}

void OilRealism::drawLook()
{
    const juce::ScopedLock lock(settingsLock);
    auto& s = settings;
    s.detailStrength = randomBetween(0.65f, 0.25f);
    s.mBrushSize = randomBetween(0.25f, 0.35f);
    s.mVariation = randomBetween(0.25f, 0.35f);
    s.contrast = randomBetween(0.25f, 0.35f);
    s.mCanvas = randomBetween(0.25f, 0.35f);
    s.hueShift = randomBetween(-0.075f, 0.15f);
    s.strokeLength = randomBetween(0.15f, 0.55f);
    s.saturation = randomBetween(0.0f, 0.35f);
    s.bristleDepth = randomBetween(0.25f, 0.5f);
    s.smoothing = randomBetween(0.25f, 0.65f);
    s.canvasStyle = systemRandomFloat() <= 0.5f ? 1 : 0;
}

void OilRealism::emptyEllipses()
{
    // Framed in the picture they will be placed on: the tool adds them in its pixels, and a
    // save stretches them from the frame.
    spotlights::resetTo(getEllipses(), nullptr, referenceSize());
}

void OilRealism::resetToDefaults()
{
    emptyEllipses();
    {
        const juce::ScopedLock lock(settingsLock);
        PortraitSettings::lookTable().reset(settings, PortraitSettings());
        PortraitSettings::detailTable().reset(settings, PortraitSettings());
    }
    randomize();
}

void OilRealism::randomize()
{
    drawLook();
    if (! controlComponents.empty())
        updateControls();
}

//==============================================================================
PathPoint OilRealism::referenceSize() const
{
    return spotlights::referenceSize(layerCallback, sourceWidth, sourceHeight);
}

bool OilRealism::makeDefaultEllipse(EllipseShape& ellipse) const
{
    return spotlights::makeCentredEllipse(layerCallback, sourceWidth, sourceHeight, 5, ellipse);
}

void OilRealism::resetEllipses()
{
    EllipseShape ellipse;
    const bool made = makeDefaultEllipse(ellipse);
    spotlights::resetTo(getEllipses(), made ? &ellipse : nullptr, referenceSize());
}

void OilRealism::resetFamilySettings()
{
    resetEllipses();
    ellipsesChanged();
    updateControls();
}

void OilRealism::ellipsesChanged()
{
    // The tool edits the shared list in place on this thread; renders see it from here on.
    sharedEllipses().publish();
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
}

void OilRealism::deselectAllEllipses()
{
    getEllipses().edit([](spotlights::SpotlightSet& set) {
        for (auto& e : set.ellipses)
            spotlights::setSelected(e, false);
    });
}

//==============================================================================
void OilRealism::installBuiltInPresets() { installPresetBundle(*this); }

void OilRealism::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        PortraitSettings::lookTable().save(settings, set);
        portrait::saveColours(settings.colorList, set);
        PortraitSettings::detailTable().save(settings, set);
    }
    // From a snapshot stretched to the saved frame: the list a render reads is never rescaled.
    spotlights::save(*getEllipses().snapshot(), set);
}

void OilRealism::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    const bool forPreview = options != nullptr && options->forPreview != 0;
    usesOwnEllipses = forPreview || isPreviewCopy();
    {
        const juce::ScopedLock lock(settingsLock);
        PortraitSettings::lookTable().load(settings, set, PortraitSettings());
        settings.colorList = portrait::loadColours(set);
        PortraitSettings::detailTable().load(settings, set);
    }
    coloursReplaced();
    const PathPoint size = referenceSize();
    const spotlights::SpotlightSet loaded = spotlights::load(set, size.x, size.y);
    getEllipses().edit([&](spotlights::SpotlightSet& list) {
        list = loaded;
        // An ellipse without extent paints nothing and cannot be grabbed: dropped, as the first is.
        auto& e = list.ellipses;
        e.erase(std::remove_if(e.begin(), e.end(),
                               [](const EllipseShape& s) { return s.radii.x == 0.0f || s.radii.y == 0.0f; }),
                e.end());
    });
    updateControls();
    Layer::loadProperties(set, options);
}

void OilRealism::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    sourceWidth = image != nullptr ? image->width : 0;
    sourceHeight = image != nullptr ? image->height : 0;
    releaseImageData();
    emptyEllipses();
    updateControls();
}

void OilRealism::releaseImageData()
{
    Layer::releaseImageData();
    paintedCache.markStale();
    canvasCache.markStale();
    bristleCache.markStale();
    bristleFacingCache.markStale();
    paintSteps->markStale();
    // The render frees the fields before it next reads them: this may run while one paints.
    if (! isPreviewCopy())
        portrait::releaseTensorCaches();
}

PortraitSettings OilRealism::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

namespace
{
    // Everything the painting before the reliefs reads.
    juce::String paintKey(const PortraitSettings& look, bool usesPalette, float scale, const juce::String& inputKey,
                          const juce::String& maskKey)
    {
        juce::String key = inputKey + "|" + maskKey;
        for (const float v : { look.mBrushSize, look.contrast, look.strokeLength, look.smoothing, look.saturation, scale })
            key << ":" << exactCacheKey(v);
        if (usesPalette)
            key << portrait::paletteKey(look.colorList);
        return key;
    }
}

void OilRealism::buildDetailMaskFor(const SxImageRgbaBytes& input, const std::vector<EllipseShape>& shapes,
                                    float detailStrength, const juce::String& maskKey, bool keep)
{
    const juce::String key = maskKey + ":" + juce::String(input.width) + "x" + juce::String(input.height);
    if (keep && detailMask != nullptr && key == detailMaskKey)
        return;
    detailMask.reset(new SxImageAlphaByte(input.width, input.height));
    portrait::buildDetailMask(shapes, *detailMask);
    portrait::scaleDetailMask(*detailMask, detailStrength);
    detailMaskKey = key;
}

portrait::PaintJob OilRealism::paintJobFor(const PortraitSettings& look, float scale, bool sharedFields) const
{
    portrait::PaintJob job;
    job.look = look;
    job.scale = scale;
    job.usesPalette = usesPalette();
    job.sharedFields = sharedFields;
    return job;
}

SxHeldImage<SxImageRgbaBytes> OilRealism::paintedImageFor(const SxImageRgbaBytes& input, const PortraitSettings& look,
                                                          const std::vector<EllipseShape>& shapes, float scale)
{
    const juce::String inputKey = pixelCacheKey(input);
    const juce::String maskKey = portrait::maskStepKey(shapes, look.detailStrength);
    const juce::String key = paintKey(look, usesPalette(), scale, inputKey, maskKey);
    return keptOrMade(paintedCache, input.width, input.height, key, true, [&] {
        buildDetailMaskFor(input, shapes, look.detailStrength, maskKey, true);
        // A preview copy's picture is not the document's: it makes fields of its own.
        portrait::PaintJob job = paintJobFor(look, scale, ! isPreviewCopy());
        job.steps = paintSteps.get();
        job.inputKey = inputKey;
        job.maskKey = maskKey;
        SxHeldImage<SxImageRgbaBytes> painted(input.clone());
        portrait::paintPortrait(*painted, input, *detailMask, job, getCpuCount());
        return painted;
    });
}

SxHeldImage<SxReliefFacing> OilRealism::canvasFacingFor(int width, int height, const PortraitSettings& look,
                                                        float scale)
{
    const juce::String key =
        juce::String(look.canvasStyle) + ":" + exactCacheKey(look.mCanvas) + ":" + exactCacheKey(scale);
    return keptOrMade(canvasCache, width, height, key, true, [&] {
        const SxHeldImage<SxImageAlphaByte> heightMap(portrait::makeCanvasHeightMap(width, height, look, scale));
        return SxHeldImage<SxReliefFacing>(heightMap != nullptr ? portrait::makeCanvasFacing(*heightMap, look)
                                                                : nullptr);
    });
}

SxHeldImage<SxReliefFacing> OilRealism::bristleFacingFor(int width, int height, const PortraitSettings& look)
{
    const juce::String textures = juce::String((int32_t) look.mVariation);
    return keptOrMade(bristleFacingCache, width, height, textures + ":" + exactCacheKey(look.bristleDepth), true, [&] {
        const SxHeldImage<SxImageAlphaByte> heightMap = keptOrMade(bristleCache, width, height, textures, true, [&] {
            return SxHeldImage<SxImageAlphaByte>(portrait::makeBristleHeightMap(width, height, look));
        });
        return SxHeldImage<SxReliefFacing>(heightMap != nullptr ? portrait::makeBristleFacing(*heightMap, look)
                                                                : nullptr);
    });
}

void OilRealism::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr)
        return;
    const PortraitSettings look = takeSnapshot();
    const spotlights::SpotlightList::Snapshot ellipses = getEllipses().snapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;

    // Held in the work image's frame; a full-size render reads copies stretched to its picture.
    const std::vector<EllipseShape> shapes = spotlights::scaledTo(*ellipses, (float) input.width, (float) input.height);
    if (renderRequest.fullSize != 0)
    {
        renderFullSize(input, look, shapes, renderRequest.scale);
        return;
    }
    // The reliefs read nothing of the painting: their maps are made while the photograph is painted.
    SxHeldImage<SxImageRgbaBytes> painted;
    SxHeldImage<SxReliefFacing> canvas, bristles;
    sx::forEachIndex(2, [&](int task) {
        if (task == 0)
            painted = paintedImageFor(input, look, shapes, renderRequest.scale);
        else
        {
            canvas = canvasFacingFor(input.width, input.height, look, renderRequest.scale);
            bristles = bristleFacingFor(input.width, input.height, look);
        }
    });
    result->copyPixelsFrom(*painted);
    if (canvas != nullptr)
        portrait::lightCanvas(*result, *canvas);
    if (bristles != nullptr)
        portrait::lightBristles(*result, *bristles);
}

void OilRealism::renderFullSize(const SxImageRgbaBytes& input, const PortraitSettings& look,
                                const std::vector<EllipseShape>& shapes, float scale)
{
    // The next preview needs other sizes; a save's images would only hold memory.
    paintedCache.release();
    canvasCache.release();
    bristleCache.release();
    bristleFacingCache.release();
    paintSteps->release();
    // Painted in the result itself, one full-size product after another, each freed once lit
    // or painted from: a large picture never holds them all at once.
    result->copyPixelsFrom(input);
    buildDetailMaskFor(input, shapes, look.detailStrength, {}, false);
    // It paints other rows than a preview's fields were made from: it makes its own, and frees
    // the mask once its bands have their rows. The reliefs' textures are decoded beside it, on a
    // core of their own, in about the memory the mask gives back. The reliefs' maps are made, and
    // the rows it has finished lit, beside its last strokes.
    portrait::ReliefMaps reliefs;
    bool reliefsMade = false;
    int litRows = 0;
    const auto makeReliefs = [&] {
        reliefs = portrait::ReliefMaps::of(result->width, result->height, look, scale);
        reliefsMade = true;
    };
    portrait::PaintJob job = paintJobFor(look, scale, false);
    job.besideLastWalk = [&](int finishedRows) {
        makeReliefs();
        reliefs.light(*result, look, 0, finishedRows);
        litRows = finishedRows;
    };
    sx::forEachIndex(2, [&](int task) {
        if (task == 0)
            portrait::paintPortrait(*result, input, std::move(detailMask), job, getCpuCount());
        else
            portrait::loadReliefTextures(look);
    });
    detailMaskKey = {};
    if (! reliefsMade)
        makeReliefs();
    reliefs.light(*result, look, litRows, result->height);
}
