/*
 * Renders a toned black-and-white look and holds the settings and spotlights that steer it. A
 * render copies the settings once, then takes its result image through the grey conversion, the
 * spotlight, the soften or sharpen step and the grain, so later edits do not alter a look halfway.
 * The settings are guarded by a lock, while the spotlights sit in separate lists that a render
 * reads through snapshots. Edits mark the grain stale where its input may change, then save an
 * undo state and ask for a new render.
 */
#include "BlackWhite.h"

#include <algorithm>
#include <cmath>
#include "colour/SxToneAdjust.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxGrain.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxUnsharpMask.h"
#include "pickers/SxImageListSliders.h"

// Save, load and reset all go through this one table, so a field added to the struct without a row
// here is neither stored nor reset. The table is built on the first call and shared by every
// layer.
const EffectParameterTable<BlackWhiteSettings>& BlackWhiteSettings::table()
{
    using S = BlackWhiteSettings;
    using namespace effectRanges;
    // For the two settings with a neutral middle: 0 does nothing, and the sign picks between
    // opposite effects such as soften and sharpen.
    constexpr EffectParameterRange signedUnit { -1.0, 1.0 };
    // In the stored order. The grain strength and the brightness are left to randomize by a
    // reset; the tone colour's channels are clamped to bytes like every colour's.
    static const EffectParameterTable<S> parameters {
        { "grainFileName", &S::grainFileName },
        { "grainStrength", &S::grainStrength, unit, 0.0, true },
        { "redColorOutsideStrength", &S::redColorOutsideStrength, unit },
        { "greenColorOutsideStrength", &S::greenColorOutsideStrength, unit },
        { "blueColorOutsideStrength", &S::blueColorOutsideStrength, unit },
        { "saturationOutsideStrength", &S::saturationOutsideStrength, unit },
        { "contrastOutsideStrength", &S::contrastOutsideStrength, unit },
        { "brightnessOutsideStrength", &S::brightnessOutsideStrength, unit },
        { "blurOutsideStrength", &S::blurOutsideStrength, signedUnit },
        { "brightnessStrength", &S::brightnessStrength, signedUnit, 0.0, true },
        { "toneColorStrength", &S::toneColorStrength, unit },
        { "toneColor", &S::toneColor, channel, 0.0, false, ColourKeys::capitalised },
    };
    return parameters;
}

//==============================================================================
bool BlackWhite::ellipseToolWasSelected = true;

// Built on first use, so it does not depend on the order in which other static objects are set up.
spotlights::SpotlightList& BlackWhite::sharedEllipses()
{
    static spotlights::SpotlightList shared;
    return shared;
}

// The derived part of a style does not exist yet at this point, so this runs the plain style's
// randomize even for a derived class. A derived style has to make its own draws in its own
// constructor.
BlackWhite::BlackWhite() { randomize(); }

// The tool holds pointers back into this layer, so it must go before the layer does.
BlackWhite::~BlackWhite() { deleteEllipseTool(); }

spotlights::SpotlightList& BlackWhite::getEllipses()
{
    // A preview copy is marked before it gets an image or a preset: from then on it only ever
    // touches its own list, whatever a load says.
    return usesOwnEllipses || isPreviewCopy() ? ownEllipses : sharedEllipses();
}

juce::String BlackWhite::getTabName(int index) const
{
    static const char* const names[] = { "Adjust", "Filter", "Grain" };
    return index >= 0 && index < 3 ? names[index] : "";
}

void BlackWhite::resetSettings(const BlackWhiteSettings& defaults)
{
    // Grain strength and brightness keep their current values through the reset, as their table
    // rows ask, so a caller that wants new ones must draw them afterwards.
    markGrainStale();
    const juce::ScopedLock lock(settingsLock);
    BlackWhiteSettings::table().reset(settings, defaults);
}

void BlackWhite::resetToDefaults()
{
    // The reset still matters although the draws follow: drawBaseLook leaves the spotlight opacity
    // alone and keeps the tone colour's alpha, so both get their defaults from here.
    resetSettings(BlackWhiteSettings());
    randomize();
}

namespace
{
    // The draws both randomizes share, in their order: tone strength and colour (its alpha
    // kept), the weights summing to 1, strength and contrast.
    void drawToneWeightsAndContrast(BlackWhiteSettings& s)
    {
        s.toneColorStrength = systemRandomFloat() * 0.35f;
        // Keeps the tone dark: a draw of 0.5 gives 47.5, cut to 47.
        const auto toneChannel = [] { return (uint8_t) (systemRandomFloat() * 45.0f + 25.0f); };
        // The three initialisers run from left to right, which fixes the draw order. Calls placed
        // directly among the arguments of packed::make would run in an unspecified order.
        const uint8_t red = toneChannel(), green = toneChannel(), blue = toneChannel();
        s.toneColor = packed::make(packed::alpha(s.toneColor), red, green, blue);
        s.redColorOutsideStrength = systemRandomFloat() * 0.6f;
        // Green takes a share of what red left and blue gets the rest without a draw. With two
        // draws of 0.5, red is 0.3, green 0.5 * 0.7 = 0.35 and blue 0.35.
        s.greenColorOutsideStrength = systemRandomFloat() * (1.0f - s.redColorOutsideStrength);
        s.blueColorOutsideStrength = 1.0f - (s.redColorOutsideStrength + s.greenColorOutsideStrength);
        s.saturationOutsideStrength = systemRandomFloat() * 0.25f + 0.75f;
        s.contrastOutsideStrength = systemRandomFloat() * 0.75f + 0.25f;
    }
}

void BlackWhite::drawBaseLook()
{
    // The lock is held over all the draws, so a render starting meanwhile copies the old look or
    // the new one, not a mix.
    markGrainStale();
    const juce::ScopedLock lock(settingsLock);
    auto& s = settings;
    s.grainFileName = packEntries::randomEntryName(starkmono::grainPack);
    s.grainStrength = systemRandomFloat() * 0.65f;
    drawToneWeightsAndContrast(s);
    // Shifted to centre on neutral: a draw of 0.3 gives -0.2, a slight softening.
    s.blurOutsideStrength = systemRandomFloat() - 0.5f;
    s.brightnessStrength = systemRandomFloat() - 0.5f;
}

void BlackWhite::drawDerivedLook(bool drawsBrightness)
{
    // The grain's file name is not drawn here, so the entry picked by the base style's draws stays
    // in place.
    markGrainStale();
    const juce::ScopedLock lock(settingsLock);
    auto& s = settings;
    drawToneWeightsAndContrast(s);
    s.brightnessOutsideStrength = systemRandomFloat() * 0.5f + 0.5f;
    s.blurOutsideStrength = systemRandomFloat() - 0.5f;
    if (drawsBrightness)
        s.brightnessStrength = systemRandomFloat() - 0.5f;
    s.grainStrength = systemRandomFloat() * 0.65f;
}

void BlackWhite::randomize()
{
    // Saves no undo state and requests no render itself; a caller that needs them must do both.
    drawBaseLook();
    if (! controlComponents.empty())
        updateControls();
}

//==============================================================================
PathPoint BlackWhite::referenceSize() const
{
    return spotlights::referenceSize(layerCallback, sourceWidth, sourceHeight);
}

bool BlackWhite::makeDefaultEllipse(EllipseShape& ellipse) const
{
    return spotlights::makeCentredEllipse(layerCallback, sourceWidth, sourceHeight, 2, ellipse);
}

void BlackWhite::resetSpotlights()
{
    EllipseShape ellipse;
    const bool made = makeDefaultEllipse(ellipse);
    // Without a picture there is no default ellipse, so null is passed rather than the unfilled
    // shape.
    spotlights::resetTo(getEllipses(), made ? &ellipse : nullptr, referenceSize());
}

void BlackWhite::resetFamilySettings()
{
    resetSpotlights();
    updateSpotlightButtons();
    changeCommitted(); // as the tool reports a change of the spotlights
}

void BlackWhite::ellipsesChanged()
{
    // The tool edits the shared list in place, so the edit must be published before the commit
    // requests a render, or that render could still read the old spotlights.
    sharedEllipses().publish();
    changeCommitted();
}

void BlackWhite::deselectAllEllipses()
{
    getEllipses().edit([](spotlights::SpotlightSet& set) {
        for (auto& e : set.ellipses)
            spotlights::setSelected(e, false);
    });
}

void BlackWhite::addSpotlight()
{
    EllipseShape ellipse;
    // Tested before the selection is touched: a refused add leaves the list and its selection as
    // they were.
    if (getEllipses().snapshot()->ellipses.size() >= (size_t) spotlights::maxEllipses || ! makeDefaultEllipse(ellipse))
        return;
    // Leaves the new spotlight as the only selected one.
    deselectAllEllipses();
    // The tool appends to the list it edits and reports the change; without the tool (no panel)
    // the layer does the same itself.
    if (auto* tool = ellipseTool.getComponent())
        tool->addEllipse(ellipse);
    else
    {
        getEllipses().edit([&](spotlights::SpotlightSet& set) { set.ellipses.push_back(ellipse); });
        changeCommitted();
    }
}

void BlackWhite::removeSelectedSpotlights()
{
    if (auto* tool = ellipseTool.getComponent())
    {
        tool->removeSelectedEllipses(true);
        updateControls();
        return;
    }
    auto& list = getEllipses();
    // Returns before the commit, so an empty list adds no undo step.
    if (list.snapshot()->ellipses.empty())
        return;
    list.edit([](spotlights::SpotlightSet& set) {
        auto& e = set.ellipses;
        // remove_if moves the kept ellipses forward in their order and erase drops the tail. From
        // A, B and C with B selected, A and C stay and A becomes the selected one.
        e.erase(std::remove_if(e.begin(), e.end(), [](const EllipseShape& s) { return spotlights::isSelected(s); }),
                e.end());
        if (! e.empty())
            spotlights::setSelected(e.front(), true);
    });
    changeCommitted();
}

//==============================================================================
void BlackWhite::installBuiltInPresets() { installPresetBundle(*this); }

void BlackWhite::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        BlackWhiteSettings::table().save(settings, set);
    }
    // From a snapshot: the live list is never stretched to the saved frame and back.
    spotlights::save(*getEllipses().snapshot(), set);
}

void BlackWhite::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    const bool forPreview = options != nullptr && options->forPreview != 0;
    // Must come before getEllipses() is called below, which chooses the list by this flag. Set
    // later, a preview load could overwrite the user's shared spotlights.
    usesOwnEllipses = forPreview;
    markGrainStale();
    {
        const juce::ScopedLock lock(settingsLock);
        BlackWhiteSettings::table().load(settings, set);
        // Done under the same lock as the load, so a render cannot copy the name before it is
        // reduced to the bare entry name.
        settings.grainFileName = packEntries::bareEntryName(settings.grainFileName);
    }
    const PathPoint size = referenceSize();
    // Read completely before the edit, which then replaces the whole list in one step.
    const spotlights::SpotlightSet loaded = spotlights::load(set, size.x, size.y);
    getEllipses().edit([&](spotlights::SpotlightSet& list) { list = loaded; });
    if (! forPreview)
        updateControls();
    Layer::loadProperties(set, options);
}

void BlackWhite::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    // Both sizes must be set before resetSpotlights, which places the default ellipse by them. A
    // null image gives 0 by 0.
    sourceWidth = image != nullptr ? image->width : 0;
    sourceHeight = image != nullptr ? image->height : 0;
    markGrainStale();
    // A new picture drops the placed spotlights. Outside a preview copy that is the shared list,
    // so the other styles' layers see the reset too.
    resetSpotlights();
    updateControls();
}

void BlackWhite::releaseImageData()
{
    Layer::releaseImageData();
    markGrainStale();
}

void BlackWhite::imageListItemSelected(GenericImageList* list, int index)
{
    // The row pointer is null while no panel is up, and reports from any other list are ignored.
    if (grainRow == nullptr || list != grainRow->getList())
        return;
    // The index counts thumbnails but the name is taken from the grain pack, so both packs must
    // list their entries in the same order.
    const juce::StringArray names = getResourcePackEntryNames(starkmono::grainPack, false);
    if (index < 0 || index >= names.size())
        return;
    markGrainStale();
    {
        const juce::ScopedLock lock(settingsLock);
        settings.grainFileName = names[index];
    }
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

void BlackWhite::changeCommitted()
{
    // The common end of an edit. Call it once the new values are in place, because the controls
    // and the render read them from here on.
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
BlackWhiteSettings BlackWhite::takeSnapshot()
{
    // Held just for the copy, so the controls need not wait for a whole render.
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

void BlackWhite::renderMonochrome(SxImageRgbaBytes& image, const SxImageRgbaBytes&, const BlackWhiteSettings& look,
                                  float scale)
{
    const float c = look.contrastOutsideStrength;
    // The last argument runs from 0.85 with the setting at 0 to 1.0 at full, so the slider covers
    // a narrow part of the range.
    channelMixToGray(image, image, look.redColorOutsideStrength, look.greenColorOutsideStrength,
                     look.blueColorOutsideStrength, 0.85f + 0.15f * look.saturationOutsideStrength);
    tintColorByLuminance(image, look.toneColor, 0.875f * look.toneColorStrength);
    // Contrast also scales the brightness shift. With brightness 0.5 and contrast 0.25 the shift
    // is 0.35 * 0.5 * 0.475, about 0.083.
    adjustBrightnessContrast(image, image, 0.35f * look.brightnessStrength * (0.7f * c + 0.3f), 0.15f * c);

    // A strong wide unsharp mask, then a gentler one over its result: local contrast that
    // builds on itself.
    SxHeldImage<SxImageRgbaBytes> sharpened(image.clone());
    // The width follows the render scale, 40 instead of 80 at scale 0.5, so a reduced preview
    // resembles the full-size result.
    unsharpMaskColor(*sharpened, image, 80.0 * scale, c);
    unsharpMaskColor(image, *sharpened, 80.0 * scale, 0.3 * c);
}

void BlackWhite::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr)
        return;

    // The controls may change the settings while this runs: render one consistent look.
    const BlackWhiteSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& image = *result;
    // The steps below work in place on this copy; the input stays unchanged because finishRender
    // still needs its alpha.
    image.copyPixelsFrom(input);
    renderMonochrome(image, input, look, renderRequest.scale);
    finishRender(image, input, look, renderRequest);
}

void BlackWhite::finishRender(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const BlackWhiteSettings& look,
                              const RenderRequest& renderRequest)
{
    // The order shapes the result: softening or sharpening also acts on the spotlight's darkening,
    // while the grain comes after it and keeps its own texture.
    darkenOutsideSpotlights(image, look);

    const float b = look.blurOutsideStrength;
    if (b < 0.0f)
    {
        SxHeldImage<SxImageRgbaBytes> blurred(image.clone());
        blurColor(image, *blurred, 18.0f * renderRequest.scale);
        // The minus makes the weight positive: b = -0.4 mixes at 0.2, and full soften stops at
        // 0.5. At exactly 0 neither branch runs and no copy is made.
        image.mixWith(*blurred, -0.5f * b);
    }
    else if (b > 0.0f)
    {
        SxHeldImage<SxImageRgbaBytes> unblurred(image.clone());
        gaussianUnsharpMaskColor(image, *unblurred, 4.0 * renderRequest.scale, 0.95 * b);
    }

    applyGrain(image, look, renderRequest);
    image.multiplyAlphaByImage(input);
}

void BlackWhite::darkenOutsideSpotlights(SxImageRgbaBytes& image, const BlackWhiteSettings& look)
{
    // The spotlights are placed on the reference picture; this render may be of another size
    // (a full-size save, a thumbnail), so it stretches its own copy.
    const auto list = getEllipses().snapshot();
    if (list->ellipses.empty())
        return;
    const auto ellipses = spotlights::scaledTo(*list, (float) image.width, (float) image.height);
    SxImageAlphaByte mask(image.width, image.height);
    if (! spotlights::buildSpotlightMask(ellipses, mask))
        return;
    // The opacity of the black never drops to 0: a setting of 0 gives 51, 0.5 gives about 153 and
    // 1 gives 255.
    const auto darkness = (uint8_t) ((0.8f * look.brightnessOutsideStrength + 0.2f) * 255.0f);
    compositeColorThroughMask(image, packed::make(darkness, 0, 0, 0), mask);
}

void BlackWhite::applyGrain(SxImageRgbaBytes& image, const BlackWhiteSettings& look, const RenderRequest& renderRequest)
{
    if (grain.apply(image, starkmono::grainPack, look.grainFileName, 0.75f * look.grainStrength,
                    renderRequest.fullSize != 0)
        == EffectGrain::Result::entryMissing)
    {
        // Later renders skip the grain until the user picks another one.
        const juce::ScopedLock lock(settingsLock);
        // The user may have picked another grain while this render ran; the name is cleared only
        // if it is still the one that was missing.
        if (settings.grainFileName == look.grainFileName)
            settings.grainFileName = {};
    }
}
