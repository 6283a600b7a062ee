/*
 * Draws the picture as a pencil sketch on tinted paper. renderEffect works from one snapshot of
 * the settings: it lays the paper, shades two blurred tone bands, draws a traced outline and
 * finishes with a soft light pass of the grey picture. Costly intermediate images go through
 * keptOrMade, which gets a cache, a size and a key naming what the image depends on. Preview
 * renders keep them, full-size renders do not. Property sets and old text presets both load
 * through applyLoadedSet, and settingsLock guards the settings throughout.
 */
#include "PintoraSketch.h"

#include <algorithm>
#include "SketchRealism.h"
#include "colour/SxToneAdjust.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxToneTint.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelImageList.h"

namespace
{
    // The papers and patterns randomize picks from, by 1-based position in their packs.
    constexpr int randomPapers[] = { 7, 9, 13, 14, 16, 18, 19, 20, 22, 23, 24, 26, 27, 28, 29, 30, 31 };
    constexpr int randomPatterns[] = { 3, 5, 6, 14, 15, 16 };
    // What randomize moves the paper tint towards.
    constexpr PackedColor tintTarget = packed::make(255, 140, 140, 140);
    // A real name rather than an empty one: edgeFor returns early only for an empty name, so this
    // one is looked up in the edge pack like any other.
    constexpr const char* noEdge = "0a-none";

    // The second argument is the width of the range, not its upper end: randomBetween(0.25f,
    // 0.65f) gives 0.25 to 0.9.
    float randomBetween(float low, float span) { return low + span * systemRandomFloat(); }

    template <size_t count>
    int drawFrom(const int (&list)[count])
    {
        // The min covers a draw of exactly 1, which would index one past the end. With the six
        // patterns a draw of 0.5 gives index 3, which is position 14.
        return list[std::min(count - 1, (size_t) ((float) count * systemRandomFloat()))];
    }

    // The list's choice, or the name as it was when the pack has no entries.
    juce::String entryOrKept(const char* pack, int position, const juce::String& kept)
    {
        const juce::String name = sketch::packEntryAt(pack, position);
        return name.isEmpty() ? kept : name;
    }

    // Replaces the colour's own alpha. The product is cut, not rounded, so 0.5 becomes 127, and
    // values outside 0 to 1 are clamped.
    PackedColor withAlpha(PackedColor colour, float alpha)
    {
        return packed::make((uint8_t) std::clamp((int) (alpha * 255.0f), 0, 255), packed::red(colour),
                            packed::green(colour), packed::blue(colour));
    }

    // A channel moved towards the target's by t, clamped.
    uint8_t movedTowards(uint8_t channel, uint8_t target, float t)
    {
        return (uint8_t) std::clamp((int) ((float) channel * (1.0f - t) + (float) target * t), 0, 255);
    }

    // Takes ownership of the raw image and passes null through, so a failed load stays null. The
    // image is stretched to the exact size without keeping its proportions.
    template <typename Image>
    SxHeldImage<Image> sizedTo(Image* image, int width, int height)
    {
        SxHeldImage<Image> held(image);
        if (held != nullptr && (held->width != width || held->height != height))
            held->resize(width, height, ResampleQuality::bilinear);
        return held;
    }
}

//==============================================================================
const EffectParameterTable<SketchSettings>& SketchSettings::table()
{
    using S = SketchSettings;
    using namespace effectRanges;
    // In the stored key order; the sliders' range.
    static const EffectParameterTable<S> parameters {
        { "edgeFileName", &S::edgeFileName },
        { "paperFileName", &S::paperFileName },
        { "strokeFileName", &S::strokeFileName },
        { "mOutline", &S::mOutline, unit },
        { "mOutlineDetail", &S::mOutlineDetail, unit },
        { "mOutlineStrength", &S::mOutlineStrength, unit },
        { "contrast", &S::contrast, unit },
        { "mShadeVariation", &S::mShadeVariation, unit },
        { "mShadows", &S::mShadows, unit },
        { "brushStyle", &S::brushStyle, { 0, sketch::looseStyle } },
        { "sepiaColor", &S::sepiaColor },
        { "sepiaStrength", &S::sepiaStrength, unit },
        { "canvasColor", &S::canvasColor },
        { "canvasColorStrength", &S::canvasColorStrength, unit },
    };
    // Built once, on the first call. Reset, save and load all work from this table, so a setting
    // without a row here would be left out of all three.
    return parameters;
}

//==============================================================================
PintoraSketch::PintoraSketch() { randomize(); }

// Covers only the images chosen by file name for paper and edge. The outline and the tone bands do
// not depend on either and stay.
void PintoraSketch::markImageCachesStale() noexcept
{
    edgeCache.markStale();
    paperCache.markStale();
}

// Every value in the table is drawn again by randomize, so little of the reset survives: the
// pencil colour's alpha, the starting point for the paper tint's alpha, and the file names where a
// pack has no entry to offer.
void PintoraSketch::resetToDefaults()
{
    markImageCachesStale();
    {
        const juce::ScopedLock lock(settingsLock);
        SketchSettings::table().reset(settings, SketchSettings());
    }
    randomize();
}

// Also run by the constructor, so a new layer starts with a random look. The settings change under
// one lock, and the controls are updated after it is released.
void PintoraSketch::randomize()
{
    markImageCachesStale();
    releaseImageData();
    {
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        s.paperFileName = entryOrKept(sketch::paperPack, drawFrom(randomPapers), s.paperFileName);
        // About half of the looks get an edge from the pack; the others get the no-edge name.
        if (systemRandomFloat() > 0.5f)
        {
            const int count = getResourcePackEntryCount(sketch::edgePack);
            // The index is 0-based and packEntryAt counts from 1, hence the + 1 below. With 12
            // edges a draw of 1 is held at index 11, position 12. With an empty pack the index is
            // 0, no name is found and the old one stays.
            const int index = std::min(std::max(count - 1, 0), (int) ((float) count * systemRandomFloat()));
            s.edgeFileName = entryOrKept(sketch::edgePack, index + 1, s.edgeFileName);
        }
        else
            s.edgeFileName = noEdge;
        s.strokeFileName = entryOrKept(sketch::strokePack, drawFrom(randomPatterns), s.strokeFileName);
        s.mOutline = randomBetween(0.25f, 0.65f);
        s.mOutlineDetail = randomBetween(0.25f, 0.5f);
        s.mOutlineStrength = randomBetween(0.5f, 0.35f);
        s.contrast = randomBetween(0.25f, 0.75f);
        s.mShadeVariation = randomBetween(0.25f, 0.5f);
        s.mShadows = randomBetween(0.125f, 0.55f);
        // Only the two ends of the style range are ever drawn.
        s.brushStyle = systemRandomFloat() <= 0.5f ? sketch::looseStyle : 0;
        systemRandomFloat(); // drawn and not used, as the looks were tuned with it
        s.canvasColorStrength = randomBetween(0.35f, 0.55f);
        systemRandomFloat();
        const auto canvasChannel = [] { return (uint8_t) (int) randomBetween(155.0f, 100.0f); };
        // Drawn as separate variables because declarators run from left to right, while the order
        // of function arguments is unspecified and could swap the channels.
        const uint8_t red = canvasChannel(), green = canvasChannel(), blue = canvasChannel();
        // The share of the way to the grey target, 0.45 to 0.9. A channel of 255 at 0.45 becomes
        // 203 and one of 155 at 0.9 becomes 141, so the tint stays a muted mid to light tone.
        const float t = randomBetween(0.45f, 0.45f);
        s.canvasColor = packed::make(movedTowards(packed::alpha(s.canvasColor), packed::alpha(tintTarget), t),
                                     movedTowards(red, packed::red(tintTarget), t),
                                     movedTowards(green, packed::green(tintTarget), t),
                                     movedTowards(blue, packed::blue(tintTarget), t));
        s.sepiaStrength = randomBetween(0.4f, 0.6f);
        // Channels of 0 to 75 keep the pencil dark against the paper.
        const auto pencilChannel = [] { return (uint8_t) (int) randomBetween(0.0f, 75.0f); };
        const uint8_t sepiaRed = pencilChannel(), sepiaGreen = pencilChannel(), sepiaBlue = pencilChannel();
        // The alpha is carried over unchanged; drawing replaces it with a strength through
        // withAlpha.
        s.sepiaColor = packed::make(packed::alpha(s.sepiaColor), sepiaRed, sepiaGreen, sepiaBlue);
    }
    updateControls();
}

void PintoraSketch::installBuiltInPresets() { installPresetBundle(*this); }

void PintoraSketch::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    // Held over the whole table, so the stored set cannot mix values from before and after an
    // edit.
    const juce::ScopedLock lock(settingsLock);
    SketchSettings::table().save(settings, set);
}

// Takes no lock itself: the caller must hold settingsLock, as applyLoadedSet does.
void PintoraSketch::normaliseFileNames()
{
    auto& s = settings;
    s.edgeFileName = packEntries::storedEntryName(s.edgeFileName, sketch::edgePack);
    s.paperFileName = packEntries::storedEntryName(s.paperFileName, sketch::paperPack);
    s.strokeFileName = packEntries::storedEntryName(s.strokeFileName, sketch::strokePack);
}

// Compares the three values that make up the outline's key in outlineFor. A setting added to that
// key belongs here too. The snapshot must have been taken before the settings were changed.
void PintoraSketch::dropOutlineWhenChanged(const SketchSettings& before)
{
    const juce::ScopedLock lock(settingsLock);
    if (settings.mOutline != before.mOutline || settings.mOutlineDetail != before.mOutlineDetail
        || settings.brushStyle != before.brushStyle)
        outlineCache.markStale();
}

// The order matters: names are normalised after the load, and the lists and controls follow once
// the settings are final and the lock is free. before is the look ahead of the load and decides
// whether the outline can stay.
void PintoraSketch::applyLoadedSet(const SxPropertySet& set, const SketchSettings& before)
{
    markImageCachesStale();
    {
        const juce::ScopedLock lock(settingsLock);
        // A value that is not a number takes its reset value; the others are clamped.
        SketchSettings::table().load(settings, set, SketchSettings());
        // Inside the same lock as the load, so a render's snapshot cannot catch the names half
        // converted.
        normaliseFileNames();
    }
    selectEntriesInLists();
    dropOutlineWhenChanged(before);
    updateControls();
}

void PintoraSketch::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    // The snapshot is taken while the arguments are evaluated, so it still holds the old settings.
    applyLoadedSet(set, takeSnapshot());
    Layer::loadProperties(set, options);
}

void PintoraSketch::invalidate(const juce::StringArray& lines)
{
    // The lines become the keys they stand for over the current settings, so a text preset is
    // clamped and defaulted as a property set is and keeps what it does not hold.
    static const char* const lineKeys[] = {
        "mOutline", "mOutlineDetail", "mOutlineStrength", "contrast", "mShadeVariation", "mShadows", "brushStyle",
        "sepiaColor.red", "sepiaColor.green", "sepiaColor.blue", "sepiaColor.alpha", "sepiaStrength", nullptr,
        "canvasColor.red", "canvasColor.green", "canvasColor.blue", "canvasColor.alpha", "canvasColorStrength",
        "paperFileName", "edgeFileName", "strokeFileName",
    };
    // The set is first filled from the current settings, then overwritten line by line. A preset
    // of seven lines therefore changes mOutline to brushStyle and leaves colours, strengths and
    // file names as they were.
    const SketchSettings before = takeSnapshot();
    SxPropertySet set;
    SketchSettings::table().save(before, set);
    // Stops at the shorter of the two: missing lines keep their current value and surplus lines
    // are ignored. The null key skips the 13th line while keeping the later ones aligned with
    // their keys.
    for (int i = 0; i < (int) std::size(lineKeys) && i < lines.size(); ++i)
        if (lineKeys[i] != nullptr)
            set.setValue(lineKeys[i], lines[i].trim());
    applyLoadedSet(set, before);
    setNeedsRender(true);
}

void PintoraSketch::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    // These four are computed from the picture itself. The keys do not identify the picture, so
    // without these marks a new one of the same size could be drawn with the old one's outline and
    // shading. Paper, edge and pattern images do not depend on it.
    outlineCache.markStale();
    realismCache.markStale();
    shadeBandCache.markStale();
    darkBandCache.markStale();
    // Preview copies leave the tensors alone, here and in the methods below; sourceFor tells
    // buildRealismImage the same distinction.
    if (! isPreviewCopy())
        sketch::releaseRealismTensors();
}

void PintoraSketch::releaseImageData()
{
    Layer::releaseImageData();
    // randomize comes through here too, so a new random look traces its outline again, while the
    // "Loose" picture and the tone bands are not marked.
    outlineCache.markStale();
    if (! isPreviewCopy())
        sketch::releaseRealismTensors();
}

// A full-size render builds its outline and "Loose" picture at its own size and keeps neither:
// the preview's stay for the next slider move.
void PintoraSketch::beginFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
    if (! isPreviewCopy())
        sketch::releaseRealismTensors();
}

// Released a second time because a "Loose" render in between calls buildRealismImage again.
void PintoraSketch::endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
    if (! isPreviewCopy())
        sketch::releaseRealismTensors();
}

//==============================================================================
void PintoraSketch::imageListItemSelected(GenericImageList* list, int index)
{
    if (list == nullptr)
        return;
    // The sender is recognised by its address, and the rows are tested first because they may not
    // exist. A list that is none of the three leaves pack null and is ignored.
    const bool isPaper = paperRow != nullptr && list == &paperRow->getList();
    const bool isPattern = patternAndEdgeRow != nullptr && list == patternAndEdgeRow->list1;
    const bool isEdge = patternAndEdgeRow != nullptr && list == patternAndEdgeRow->list2;
    const char* pack = isPaper ? sketch::paperPack : isPattern ? sketch::strokePack : isEdge ? sketch::edgePack : nullptr;
    if (pack == nullptr)
        return;
    const juce::StringArray names = getResourcePackEntryNames(pack, false);
    // Guards against an index without an entry, such as a negative one, before the name is read.
    if (index < 0 || index >= names.size())
        return;
    {
        // The conditional below yields the field itself, not a copy, so the assignment writes
        // straight into the settings.
        const juce::ScopedLock lock(settingsLock);
        (isPaper ? settings.paperFileName : isPattern ? settings.strokeFileName : settings.edgeFileName) = names[index];
    }
    // A new pattern needs no mark, since its cache is keyed by the entry name.
    if (isPaper)
        paperCache.markStale();
    if (isEdge)
        edgeCache.markStale();
    // Saved after the new name is in the settings, so the undo step holds the choice just made.
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

void PintoraSketch::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    const juce::String name = control->getName();
    // Only these controls drop the outline; a colour or paper change keeps the traced one. The
    // match is by component name, so renaming a control means changing it here as well.
    if (name == "brushSizeSlider" || name == "depthSlider" || name == "brushStyleSegmentControl")
        outlineCache.markStale();
    changeCommitted();
}

void PintoraSketch::changeCommitted()
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
SketchSettings PintoraSketch::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    // The copy is made before the lock is released, so the caller gets one consistent set and can
    // work on it without holding the lock.
    return settings;
}

void PintoraSketch::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    // Tested after the base call, which comes first. Without a result image or any input there is
    // nothing to draw, and the result stays as the base left it.
    if (result == nullptr || renderRequest.input == nullptr || renderRequest.input->isEmpty())
        return;

    // The controls may change the settings while this runs: render one consistent look.
    const SketchSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& work = *result;
    const int width = work.width, height = work.height;
    const float scale = renderRequest.scale;
    // A full-size render keeps none of its images: they are the size of the whole picture.
    const bool keep = renderRequest.fullSize == 0;

    // Declared ahead of source because source may refer to the image it holds, which has to live
    // until the end of the render.
    SxHeldImage<SxImageRgbaBytes> ownSource;
    const SxImageRgbaBytes& source = sourceFor(input, renderRequest, look.brushStyle, ownSource);

    if (const SxHeldImage<SxImageRgbaBytes> paper = paperFor(width, height, look, keep))
    {
        // Copied because the paper may be the cached one; the tint is then applied to the copy
        // only.
        work.copyPixelsFrom(*paper);
        tintColorByLuminance(work, look.canvasColor, look.canvasColorStrength);
    }
    else
        work.copyPixelsFrom(source); // no paper to draw on: the picture itself

    // Edge, pattern and hatch may each be null, and every later step tests for that.
    const SxHeldImage<SxImageAlphaByte> edge = edgeFor(width, height, look, keep);
    SxHeldImage<SxImageAlphaByte> pattern;
    if (look.strokeFileName.isNotEmpty())
        pattern = packMaskFor(patternCache, sketch::strokePack, look.strokeFileName, width, height, keep);
    const SxHeldImage<SxImageAlphaByte> hatch = packMaskFor(hatchCache, sketch::generalPack, "cross-hatch", width, height, keep);

    shadeBands(work, source, look, scale, edge.get(), pattern.get(), hatch.get(), keep);
    if (const SxHeldImage<SxImageAlphaByte> outline = outlineFor(source, width, height, look, keep))
        drawOutline(work, *outline, look, scale, edge.get(), keep);

    // A clone, because source can be the caller's input or the kept "Loose" picture, and neither
    // may be changed.
    const SxHeldImage<SxImageRgbaBytes> structure(source.clone());
    // The weights add up to 1, so a grey pixel keeps its brightness.
    channelMixToGray(*structure, *structure, 0.33f, 0.34f, 0.33f, 1.0f);
    // Pattern and edge thin out the grey picture's alpha, so the soft light pass below follows the
    // same texture and border as the shading.
    if (pattern != nullptr)
        structure->multiplyAlphaByMask(*pattern);
    if (edge != nullptr)
        structure->multiplyAlphaByMask(*edge);
    sketch::softLightComposite(work, work, *structure, nullptr, 1.0f);

    // The paper fills the whole frame, so the input's alpha is applied last; otherwise paper would
    // show where the photograph is transparent.
    work.multiplyAlphaByImage(input);
}

// Returns either the input or the image placed in own, so own must outlive the returned reference.
// Only the "Loose" style needs a picture of its own; if that cannot be built, the input serves
// instead.
const SxImageRgbaBytes& PintoraSketch::sourceFor(const SxImageRgbaBytes& input, const RenderRequest& renderRequest,
                                                 int style, SxHeldImage<SxImageRgbaBytes>& own)
{
    if (style != sketch::looseStyle)
        return input;
    const bool keep = renderRequest.fullSize == 0;
    // The key is empty because no setting affects this picture: only its size is matched, and
    // setSourceImage marks it stale for a new photograph.
    own = keptOrMade(realismCache, input.width, input.height, {}, keep, [&] {
        ++realismBuilds;
        return SxHeldImage<SxImageRgbaBytes>(sketch::buildRealismImage(input, renderRequest.scale, ! isPreviewCopy()));
    });
    return own != nullptr ? *own : input;
}

// An empty name means no paper, and renderEffect then draws on the picture. A name the pack does
// not know falls back to the first entry, kept under the name asked for. If that fails too, the
// result is null.
SxHeldImage<SxImageRgbaBytes> PintoraSketch::paperFor(int width, int height, const SketchSettings& look, bool keep)
{
    if (look.paperFileName.isEmpty())
        return nullptr;
    return keptOrMade(paperCache, width, height, look.paperFileName, keep, [&] {
        SxImageRgbaBytes* paper = loadResourceImage(sketch::paperPack, look.paperFileName);
        if (paper == nullptr)
            paper = loadResourceImage(sketch::paperPack, sketch::packEntryAt(sketch::paperPack, 1));
        return sizedTo(paper, width, height);
    });
}

// Falls back like paperFor: an unknown name gives the pack's first edge, an empty one gives none.
SxHeldImage<SxImageAlphaByte> PintoraSketch::edgeFor(int width, int height, const SketchSettings& look, bool keep)
{
    if (look.edgeFileName.isEmpty())
        return nullptr;
    return keptOrMade(edgeCache, width, height, look.edgeFileName, keep, [&] {
        SxImageAlphaByte* edge = loadResourceAlphaImage(sketch::edgePack, look.edgeFileName);
        if (edge == nullptr)
            edge = loadResourceAlphaImage(sketch::edgePack, sketch::packEntryAt(sketch::edgePack, 1));
        return sizedTo(edge, width, height);
    });
}

// The key holds the entry but not the pack, so each cache must serve one pack only. Unlike
// paperFor there is no fallback: a missing entry gives null.
SxHeldImage<SxImageAlphaByte> PintoraSketch::packMaskFor(EffectImageCache<SxImageAlphaByte>& cache, const char* pack,
                                                         const juce::String& entry, int width, int height, bool keep)
{
    return keptOrMade(cache, width, height, entry, keep,
                      [&] { return sizedTo(loadResourceAlphaImage(pack, entry), width, height); });
}

// Tiled rather than stretched, so the grain does not widen with the picture but follows the render
// scale: a scale of 2 tiles the texture at 1. The scale is therefore part of the key. Without the
// texture the result is null and the outline is drawn without grain.
SxHeldImage<SxImageAlphaByte> PintoraSketch::paperGrainFor(int width, int height, float scale, bool keep)
{
    return keptOrMade(grainCache, width, height, exactCacheKey(scale), keep, [&] {
        SxHeldImage<SxImageAlphaByte> grain;
        if (const SxHeldImage<SxImageAlphaByte> texture { loadResourceAlphaImage(sketch::generalPack, "SketchPaper") })
        {
            grain.reset(new SxImageAlphaByte(width, height));
            tileTextureIntoAlphaImage(*grain, *texture, scale * 0.5f, SxRectF(0.0f, 0.0f, 0.0f, 0.0f));
        }
        return grain;
    });
}

// The outline is traced on a grey copy at the size outlineWorkSize gives and then resized to the
// drawing. The key holds exactly the settings used inside, so colour, paper or strength changes
// reuse it.
SxHeldImage<SxImageAlphaByte> PintoraSketch::outlineFor(const SxImageRgbaBytes& source, int width, int height,
                                                        const SketchSettings& look, bool keep)
{
    const juce::String key = juce::String(look.brushStyle) + "|" + exactCacheKey(look.mOutline) + "|"
                             + exactCacheKey(look.mOutlineDetail);
    return keptOrMade(outlineCache, width, height, key, keep, [&] {
        // Counts real builds; an outline taken from the cache does not pass here.
        ++outlineBuilds;
        SxHeldImage<SxImageAlphaByte> grey(new SxImageAlphaByte(source));
        const sketch::OutlineSize traced = sketch::outlineWorkSize(width, height);
        grey->resize(traced.width, traced.height, ResampleQuality::bilinear);
        SxHeldImage<SxImageAlphaByte> outline(grey->clone());
        // "Loose" gets the weaker range, 0.1 to 0.5 against 0.3 to 1. At mOutline 0.5 that is 0.3
        // against 0.65. Detail is passed inverted, so 0.7 arrives as 0.3.
        const float gain = look.brushStyle == sketch::looseStyle ? look.mOutline * 0.4f + 0.1f
                                                                 : look.mOutline * 0.7f + 0.3f;
        sketch::traceSketchOutline(*grey, *outline, gain, 1.0f - look.mOutlineDetail);
        // Frees the grey copy before the outline grows to full size, which keeps the peak memory
        // lower.
        grey.reset();
        outline->resize(width, height, ResampleQuality::bilinear);
        return outline;
    });
}

// The table itself is not compared, so key must name everything it was built from, as well as the
// style and scale.
SxHeldImage<SxImageAlphaByte> PintoraSketch::toneBandFor(EffectImageCache<SxImageAlphaByte>& cache,
                                                         const SxImageRgbaBytes& source, const sketch::ToneTable& table,
                                                         const juce::String& key, float scale, bool keep)
{
    return keptOrMade(cache, source.width, source.height, key, keep, [&] {
        SxHeldImage<SxImageAlphaByte> band(new SxImageAlphaByte(source));
        // The table picks out the tones first and the blur then softens the band's borders. The
        // blur grows with the render scale, for example 10 at a scale of 0.5, so preview and full
        // size look alike.
        sketch::applyToneTable(*band, table);
        gaussianBlurAlphaInPlace(*band, scale * 20.0f);
        return band;
    });
}

// Draws the shade band and then the hatched dark band in the pencil colour. The common part of the
// key holds the style, which decides the source picture, and the scale, which sets the blur.
void PintoraSketch::shadeBands(SxImageRgbaBytes& drawing, const SxImageRgbaBytes& source, const SketchSettings& look,
                               float scale, const SxImageAlphaByte* edge, const SxImageAlphaByte* pattern,
                               const SxImageAlphaByte* hatch, bool keep)
{
    // The blurred bands are kept under their slider's value: a colour, paper, pattern or edge
    // change, or a move of the other band's slider, blurs nothing again.
    const juce::String keyed = juce::String(look.brushStyle) + "|" + exactCacheKey(scale) + "|";
    const auto band = [&](const SxHeldImage<SxImageAlphaByte>& blurred, const SxImageAlphaByte* texture,
                          float strength) {
        // A copy, because the blurred band may be the cached one and has to stay free of the
        // textures multiplied in below.
        SxImageAlphaByte mask(*blurred);
        for (const SxImageAlphaByte* by : { texture, edge, pattern })
            if (by != nullptr)
                multiplyAlphaImage(mask, *by);
        tintMultiplyThroughMask(drawing, mask, withAlpha(look.sepiaColor, strength));
    };
    // The shade band is a little lighter than the dark one: at a sepiaStrength of 0.6 it gets
    // 0.51, the dark band the full 0.6. It has no texture of its own, only edge and pattern.
    band(toneBandFor(shadeBandCache, source, sketch::shadeBandTable(look.mShadeVariation),
                     keyed + exactCacheKey(look.mShadeVariation), scale, keep),
         nullptr, look.sepiaStrength * 0.85f);
    // Without the cross-hatch texture the dark band is not drawn at all rather than as a flat
    // blot (the texture is what makes it hatching).
    if (hatch != nullptr)
        band(toneBandFor(darkBandCache, source, sketch::darkBandTable(look.mShadows),
                         keyed + exactCacheKey(look.mShadows), scale, keep),
             hatch, look.sepiaStrength);
}

// Breaks the traced line up with a broad stroke texture, the paper grain and the edge, then
// multiplies it into the drawing. The chosen pattern is not applied to the line.
void PintoraSketch::drawOutline(SxImageRgbaBytes& drawing, const SxImageAlphaByte& outline, const SketchSettings& look,
                                float scale, const SxImageAlphaByte* edge, bool keep)
{
    const int width = drawing.width, height = drawing.height;
    // A copy, so the kept outline stays clean for the next render.
    SxImageAlphaByte mask(outline);
    const SxHeldImage<SxImageAlphaByte> broad = packMaskFor(broadCache, sketch::strokePack, "Shade_broad5", width, height, keep);
    const SxHeldImage<SxImageAlphaByte> grain = paperGrainFor(width, height, scale, keep);
    // The casts give the braced list a single element type, which the loop needs to deduce it. A
    // texture that did not load is skipped.
    for (const SxImageAlphaByte* by : { (const SxImageAlphaByte*) broad.get(), (const SxImageAlphaByte*) grain.get(), edge })
        if (by != nullptr)
            multiplyAlphaImage(mask, *by);
    // The strength maps 0 to 1 onto 0.25 to 0.75, so the line never vanishes at the slider's low
    // end and never covers fully; 0.5 gives 0.5, an alpha of 127.
    tintMultiplyThroughMask(drawing, mask, withAlpha(look.sepiaColor, look.mOutlineStrength * 0.5f + 0.25f));
}
