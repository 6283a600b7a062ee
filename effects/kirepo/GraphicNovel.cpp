#include "GraphicNovel.h"

#include <atomic>

#include "colour/SxBlendModes.h"
#include "colour/SxPaletteReduction.h"
#include "colour/SxToneAdjust.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "effects/SharedOilStrokes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "foundation/SxUtilities.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxLocalContrast.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxMedianFilter.h"
#include "imaging/SxPaletteMapping.h"
#include "imaging/SxUnsharpMask.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelImageList.h"

const EffectParameterTable<WoodblockSettings>& WoodblockSettings::table()
{
    using S = WoodblockSettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "backgroundFileName", &S::backgroundFileName },
        { "edgeImagePath", &S::edgeImagePath },
        { "seed", &S::seed },
        { "saturation", &S::saturation, unit },
        { "imageStrength", &S::imageStrength, unit },
        { "numberColors", &S::numberColors, unit },
        { "outlineSmoothing", &S::outlineSmoothing, unit },
        { "outlineWidth", &S::outlineWidth, unit },
        { "outlineStrength", &S::outlineStrength, unit },
        { "blackStyle", &S::blackStyle, flag },
        { "paperTintColor", &S::paperTintColor },
        { "paperTintStrength", &S::paperTintStrength, unit },
    };
    return parameters;
}

namespace
{
    // The paper tints randomize chooses from.
    PackedColor paperTintAt(int k) noexcept
    {
        static const PackedColor tints[] = {
            packed::make(255, 174, 155, 25), packed::make(255, 215, 86, 86),  packed::make(255, 100, 215, 86),
            packed::make(255, 215, 215, 86), packed::make(255, 85, 215, 215), packed::make(255, 215, 125, 86),
            packed::make(255, 125, 215, 185), packed::make(255, 175, 36, 175), packed::make(255, 215, 155, 86),
            packed::make(255, 35, 215, 125),
        };
        return tints[juce::jlimit(0, 9, k)];
    }
}

//==============================================================================
void WoodblockSettings::randomizeLook(WoodblockSettings& s)
{
    s.seed = (int) (systemRandomFloat() * 2000.0f);
    s.numberColors = systemRandomFloat() * 0.5f;
    s.saturation = systemRandomFloat() * 0.5f + 0.25f;
    s.imageStrength = systemRandomFloat() * 0.5f + 0.35f;
    s.outlineSmoothing = systemRandomFloat() * 0.5f + 0.25f;
    s.outlineWidth = systemRandomFloat() * 0.5f + 0.25f;
    s.outlineStrength = systemRandomFloat() * 0.5f + 0.5f;
    s.blackStyle = systemRandomFloat() * 2.0f > 1.0f ? 1 : 0;
}

GraphicNovel::GraphicNovel() { resetToDefaults(); }

void GraphicNovel::releaseTextures()
{
    paperCache.markStale();
    edgeCache.markStale();
}

void GraphicNovel::resetToDefaults()
{
    releaseTextures();
    {
        const juce::ScopedLock lock(settingsLock);
        WoodblockSettings::table().reset(settings, WoodblockSettings());
    }
    randomize();
}

void GraphicNovel::randomize()
{
    releaseTextures();
    {
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        s.edgeImagePath = kirepo::randomEntry(kirepo::edgePack, s.edgeImagePath);
        s.backgroundFileName = kirepo::randomEntry(kirepo::backgroundPack, s.backgroundFileName);
        WoodblockSettings::randomizeLook(s);
        s.paperTintStrength = systemRandomFloat() * 0.4f;
        s.paperTintColor = paperTintAt((int) (systemRandomFloat() * 10.0f));
    }
    if (! controlComponents.empty())
        updateControls();
}

void GraphicNovel::installBuiltInPresets() { installPresetBundle(*this); }

void GraphicNovel::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    WoodblockSettings::table().save(settings, set);
}

void GraphicNovel::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    releaseTextures();
    {
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        WoodblockSettings::table().load(s, set);
        // "a-none" or no paper means the pack's first; no edge stays no edge.
        s.backgroundFileName = packEntries::storedEntryName(s.backgroundFileName, kirepo::backgroundPack);
        s.edgeImagePath = packEntries::bareEntryName(s.edgeImagePath);
    }
    updateControls();
    Layer::loadProperties(set, options);
}

void GraphicNovel::releasePrintSteps()
{
    preparedCache.markStale();
    colourBaseCache.markStale();
    outlineCache.markStale();
}

void GraphicNovel::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    releaseImageData();
    releaseTextures();
    // A new picture makes the oil paintings' strokes useless; the list's own empty never frees
    // strokes a running oil render holds, so any thread (a preview copy's too) may call it.
    SharedOilStrokes::instance().empty();
}

void GraphicNovel::releaseImageData()
{
    Layer::releaseImageData();
    releaseTextures();
    releasePrintSteps();
}

void GraphicNovel::imageListItemSelected(GenericImageList* list, int index)
{
    if (paperList != nullptr && list == &paperList->getList())
    {
        paperCache.markStale();
        const juce::String name = kirepo::entryAt(kirepo::backgroundPack, index);
        const juce::ScopedLock lock(settingsLock);
        settings.backgroundFileName = name;
    }
    else if (edgeList != nullptr && list == edgeList->list)
    {
        edgeCache.markStale();
        const juce::String name = kirepo::entryAt(kirepo::edgePack, index);
        const juce::ScopedLock lock(settingsLock);
        settings.edgeImagePath = name;
    }
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

// Every row of the panel: the same answer whatever the control.
void GraphicNovel::controlChanged(juce::Component*) { changeCommitted(); }

void GraphicNovel::changeCommitted()
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
WoodblockSettings GraphicNovel::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    copyStyleSettings();
    return settings;
}

bool GraphicNovel::beginRender(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    return result != nullptr && renderRequest.input != nullptr && ! renderRequest.input->isEmpty()
           && result->width == renderRequest.input->width && result->height == renderRequest.input->height;
}

void GraphicNovel::prepareWoodblockBase(SxImageRgbaBytes& image)
{
    const float k = (float) std::max(image.width, image.height) / 1024.0f;
    adjustBrightnessContrast(image, image, 0.125f, 0.0f);
    equalizeLocalHistogram(image, image, 1.0f, 0.5f, 1.0f, 0.2f, 0.0f);
    const SxImageRgbaBytes unsharpSource(image);
    unsharpMaskColor(image, unsharpSource, 100.0 * k, 1.0);
}

const SxImageRgbaBytes& GraphicNovel::tracedPicture(const WoodblockSettings& look,
                                                    const SxHeldImage<SxImageRgbaBytes>& prepared,
                                                    const SxImageRgbaBytes& input)
{
    return tracesPrepared(look) ? *prepared : input;
}

namespace
{
    // Runs a step once all the jobs it follows say they are done: the last of them runs it, so
    // no job waits for another.
    class AfterAll
    {
    public:
        AfterAll(int jobs, std::function<void()> then) : left(jobs), step(std::move(then)) {}
        void jobDone()
        {
            if (left.fetch_sub(1, std::memory_order_acq_rel) == 1)
                step();
        }

    private:
        std::atomic<int> left;
        std::function<void()> step;
    };

    // A step's reader, told once: where the step made its image, or at its end when a kept one
    // served.
    class OnceRead
    {
    public:
        explicit OnceRead(const std::function<void()>& read) noexcept : tell(read) {}
        ~OnceRead() { operator()(); }
        void operator()()
        {
            if (! told)
            {
                told = true;
                tell();
            }
        }

    private:
        const std::function<void()>& tell;
        bool told = false;
    };
}

void GraphicNovel::renderEffect(RenderRequest& renderRequest)
{
    if (! beginRender(renderRequest))
        return;
    const WoodblockSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    // Previews keep each step under the settings it was made from, so a slider move redoes only
    // the steps after the first one it changes; a full-size render keeps nothing of its size.
    const bool keep = renderRequest.fullSize == 0;
    const juce::String inputKey = keep ? pixelCacheKey(input) : juce::String();
    renderInputKey = inputKey;
    SxHeldImage<SxImageRgbaBytes> prepared, colourLayer;
    SxHeldImage<SxImageAlphaByte> outline;
    const SxImageAlphaByte* edge = nullptr;
    // This render's hold on the prepared image goes once the colour (and the outline tracing it)
    // have read it: at full size nothing else holds it, so the outline's smoothing, the longest
    // step, runs without it.
    AfterAll preparedReaders(tracesPrepared(look) ? 2 : 1, [&] { prepared.reset(); });
    const PictureRead preparedRead = [&] { preparedReaders.jobDone(); }, inputRead = [] {};
    // The colours are printed into the paper as soon as both are made, beside the outline's
    // smoothing: only the outline's darkening waits for it.
    AfterAll coloursPrinted(2, [&] { printColours(renderRequest, *colourLayer, edge); });
    const auto prepare = [&] {
        prepared = keptOrMade(preparedCache, input.width, input.height, inputKey, keep, [&] {
            SxHeldImage<SxImageRgbaBytes> made(new SxImageRgbaBytes(input));
            prepareWoodblockBase(*made);
            return made;
        });
    };
    const auto traceOutline = [&](const std::function<void()>& beside) {
        outline = smoothedOutline(renderRequest, look, tracedPicture(look, prepared, input), inputKey, keep,
                                  tracesPrepared(look) ? preparedRead : inputRead, beside);
    };
    const auto colour = [&] {
        colourLayer = colourLayerFor(renderRequest, look, *prepared, inputKey, keep, preparedRead);
        coloursPrinted.jobDone();
    };
    const auto layPaper = [&] {
        edge = layPaperAndEdge(*result, look, paperStretchQuality());
        // A full-size paper is laid once; the result holds it from here on.
        if (! keep)
            paperCache.release();
        coloursPrinted.jobDone();
    };
    const auto traceAndColour = [&] {
        if (tracesPrepared(look))
        {
            prepare();
            // The colours are made beside the smoothing's last step, whose start and end leave
            // cores idle; the median and photocopy steps before it have every core to themselves.
            traceOutline(colour);
        }
        else
            sx::runSideBySide({ [&] { traceOutline({}); }, [&] {
                                   prepare();
                                   colour();
                               } });
    };
    // Each step writes only its own image, so they run side by side: the serial parts of one (a
    // paper's decode, the palette search, the outline's field) hide behind the rows of another.
    sx::runSideBySide({ layPaper, traceAndColour });
    printOutline(renderRequest, look, *outline, edge);
}

SxHeldImage<SxImageRgbaBytes> GraphicNovel::colourLayerFor(const RenderRequest& renderRequest,
                                                           const WoodblockSettings& look,
                                                           const SxImageRgbaBytes& prepared,
                                                           const juce::String& inputKey, bool keep,
                                                           const PictureRead& preparedRead)
{
    std::vector<PackedColor> palette = choosePalette(look, prepared);
    renderHook();
    SxHeldImage<SxImageRgbaBytes> layer = colourBase(renderRequest, prepared, palette, inputKey, keep, preparedRead);
    if (keep) // the kept one stays as it is for the next preview
        layer.reset(new SxImageRgbaBytes(*layer));
    const float saturation = look.saturation * 1.25f - 0.25f;
    kirepo::saturateTwice(*layer, saturation);
    fadeImage(*layer, 1.0f - (look.imageStrength * 0.5f + 0.3f));
    return layer;
}

std::vector<PackedColor> GraphicNovel::choosePalette(const WoodblockSettings& look, const SxImageRgbaBytes& prepared)
{
    // The search of the picture's colours is most of a colour-only move and runs on one core,
    // so a preview keeps every count's answer for its picture: moving back to a count costs
    // nothing. At most 76 palettes of at most 80 colours.
    const int count = kirepo::photoPaletteSize(look.numberColors);
    if (renderInputKey.isEmpty())
        return extractPalette(prepared, count, false, 3);
    if (renderInputKey != keptPalettesKey)
    {
        keptPalettes.clear();
        keptPalettesKey = renderInputKey;
    }
    const auto kept = keptPalettes.find(count);
    if (kept != keptPalettes.end())
        return kept->second;
    return keptPalettes[count] = extractPalette(prepared, count, false, 3);
}

SxHeldImage<SxImageRgbaBytes> GraphicNovel::colourBase(const RenderRequest& renderRequest,
                                                       const SxImageRgbaBytes& prepared,
                                                       std::vector<PackedColor>& palette, const juce::String& inputKey,
                                                       bool keep, const PictureRead& preparedRead)
{
    const int radius = (int) (renderRequest.scale * 6.0f);
    juce::String key = inputKey + "|" + juce::String(radius);
    for (const PackedColor c : palette)
        key << "|" << juce::String::toHexString((int) c);
    const int width = prepared.width, height = prepared.height;
    OnceRead read(preparedRead);
    return keptOrMade(colourBaseCache, width, height, key, keep, [&] {
        SxHeldImage<SxImageRgbaBytes> made(new SxImageRgbaBytes(prepared));
        read();
        mapToNearestPaletteColorThreaded(*made, palette, true);
        medianFilterColorThreaded(*made, radius);
        return made;
    });
}

SxHeldImage<SxImageAlphaByte> GraphicNovel::smoothedOutline(const RenderRequest& renderRequest,
                                                            const WoodblockSettings& look,
                                                            const SxImageRgbaBytes& traced,
                                                            const juce::String& inputKey, bool keep,
                                                            const PictureRead& tracedRead,
                                                            const std::function<void()>& beside)
{
    const int processors = getCpuCount();
    const kirepo::OutlineSmoothing how = outlineSmoothingFor(renderRequest, look);
    const juce::String key = inputKey + "|" + juce::String(look.blackStyle) + "|" + exactCacheKey(how.smoothness) + "|"
                             + exactCacheKey(how.photocopyRadius) + "|" + exactCacheKey(how.scale) + "|"
                             + juce::String(processors);
    const int width = traced.width, height = traced.height;
    OnceRead read(tracedRead);
    bool besideRan = false;
    SxHeldImage<SxImageAlphaByte> outline = keptOrMade(outlineCache, width, height, key, keep, [&] {
        SxHeldImage<SxImageAlphaByte> made(new SxImageAlphaByte(traced));
        read();
        kirepo::smoothOutline(*made, how, processors, beside);
        besideRan = true;
        return made;
    });
    if (! besideRan && beside)
        beside();
    return outline;
}

void GraphicNovel::printColours(const RenderRequest& renderRequest, SxImageRgbaBytes& colourLayer,
                                const SxImageAlphaByte* edge)
{
    SxImageRgbaBytes& work = *result;
    if (edge != nullptr)
        colourLayer.multiplyAlphaByMask(*edge);
    blendMultiply(work, work, colourLayer);
    work.multiplyAlphaByImage(*renderRequest.input);
}

void GraphicNovel::printOutline(const RenderRequest& renderRequest, const WoodblockSettings& look,
                                const SxImageAlphaByte& outline, const SxImageAlphaByte* edge)
{
    // Even at strength 0 the outline darkens a little: it is part of the print.
    kirepo::applyOutline(*result, outline, edge, look.outlineStrength * 0.75f + 0.25f);

    // A full-size print's paper and edge are the size of the whole picture, and the next
    // preview needs its own size anyway.
    if (renderRequest.fullSize != 0)
    {
        paperCache.release();
        edgeCache.release();
    }
}

const SxImageAlphaByte* GraphicNovel::layPaperAndEdge(SxImageRgbaBytes& image, const WoodblockSettings& look,
                                                      int quality)
{
    layPaper(image, look, quality);
    return look.edgeImagePath.isEmpty() ? nullptr : edgeAt(look.edgeImagePath, image.width, image.height, quality);
}

void GraphicNovel::layPaper(SxImageRgbaBytes& image, const WoodblockSettings& look, int quality)
{
    const SxImageRgbaBytes* paper = look.backgroundFileName.isEmpty()
                                        ? nullptr
                                        : paperAt(look.backgroundFileName, image.width, image.height, quality);
    if (paper == nullptr)
    {
        image.fill(packed::make(255, 255, 255, 255));
        return;
    }
    image.copyPixelsFrom(*paper);
    tintColorByLuminance(image, look.paperTintColor, look.paperTintStrength);
}

void GraphicNovel::forgetName(juce::String WoodblockSettings::*field, const juce::String& failed)
{
    const juce::ScopedLock lock(settingsLock);
    if (settings.*field == failed)
        settings.*field = {};
}

const SxImageRgbaBytes* GraphicNovel::paperAt(const juce::String& name, int width, int height, int quality)
{
    if (const SxImageRgbaBytes* kept = paperCache.find(width, height, name))
        return kept;
    const SxHeldImage<SxImageRgbaBytes> decoded(loadResourceImage(kirepo::backgroundPack, name));
    if (decoded == nullptr || decoded->isEmpty())
    {
        forgetName(&WoodblockSettings::backgroundFileName, name);
        return paperCache.store(nullptr, {});
    }
    auto* stretched = new SxImageRgbaBytes(width, height);
    stretched->drawImage(*decoded, SxRectF::ofImage(decoded->width, decoded->height), SxRectF::ofImage(width, height),
                         quality);
    return paperCache.store(stretched, name);
}

const SxImageAlphaByte* GraphicNovel::edgeAt(const juce::String& name, int width, int height, int quality)
{
    if (const SxImageAlphaByte* kept = edgeCache.find(width, height, name))
        return kept;
    const SxHeldImage<SxImageAlphaByte> decoded(loadResourceAlphaImage(kirepo::edgePack, name));
    if (decoded == nullptr || decoded->isEmpty())
    {
        forgetName(&WoodblockSettings::edgeImagePath, name);
        return edgeCache.store(nullptr, {});
    }
    auto* stretched = new SxImageAlphaByte(width, height);
    SxRectF from = SxRectF::ofImage(decoded->width, decoded->height), to = SxRectF::ofImage(width, height);
    stretched->drawImage(*decoded, from, to, quality);
    return edgeCache.store(stretched, name);
}

kirepo::OutlineSmoothing GraphicNovel::outlineSmoothingFor(const RenderRequest& renderRequest,
                                                           const WoodblockSettings& look)
{
    const kirepo::OutlineRadius radius = kirepo::outlineRadius(look.blackStyle);
    kirepo::OutlineSmoothing how;
    how.smoothness = look.outlineSmoothing * 2.25f + 0.25f;
    how.photocopyRadius = radius.c * look.outlineWidth + radius.d;
    how.scale = renderRequest.scale;
    how.fullSize = renderRequest.fullSize != 0;
    return how;
}
