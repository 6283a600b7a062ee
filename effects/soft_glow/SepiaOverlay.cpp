/*
 * Renders a soft glow style as two pictures, one with the style's look and one without, and lets
 * the brush mask choose between them. Settings are edited under settingsLock and copied once per
 * render, so a render works from one consistent set of values. getResult renders again only when
 * the layer is marked, a size differs or a picture is missing; otherwise it just composites the
 * requested region. The brushing and the ellipses are shared by the family's layers, except that
 * preview copies use their own ellipses. The source size must be known before the default ellipse
 * is made from it.
 */
#include "SepiaOverlay.h"

#include <algorithm>
#include <cmath>
#include "effects/EffectPresetBundle.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxToneMaps.h"
#include "tools/SxDropShadows.h"

namespace
{
    // The second argument is the width of the range, not its upper end: draw(0.4, 0.55) with a
    // random value of 0.5 gives 0.675.
    float draw(float low, float span) { return low + span * systemRandomFloat(); }

    // Rejects zero, infinite and NaN radii; loading drops such ellipses and buildFocusMask skips
    // them.
    bool hasRadii(const EllipseShape& e) noexcept
    {
        return std::isfinite(e.radii.x) && std::isfinite(e.radii.y) && e.radii.x != 0.0f && e.radii.y != 0.0f;
    }

    // Kept outside the family table because only styles with storesGlowSpread write and read it.
    constexpr const char* glowSpreadKey = "glowSpread";
}

// Save and load both walk this one table, so a field added here is stored and restored together.
// It is built on the first call and shared by all layers.
const EffectParameterTable<SepiaOverlaySettings>& SepiaOverlaySettings::familyTable()
{
    using S = SepiaOverlaySettings;
    using namespace effectRanges;
    // The shadow offset sizes the inset and the shadow's offset: past a few image widths it
    // only leaves the background, so it is held where the control and presets use it.
    static const EffectParameterTable<S> parameters {
        { "strength", &S::strength, unit },
        { "saturation", &S::saturation, unit },
        { "borderStrength", &S::borderStrength, unit },
        { "borderColor", &S::borderColor },
        { "vignetteStrength", &S::vignetteStrength, unit },
        { "backColor", &S::backColor },
        { "paperColorFade", &S::paperColorFade, unit },
        { "paperColor", &S::paperColor },
        { "shadowStrength", &S::shadowStrength, unit },
        { "shadowDirection", &S::shadowDirection, { -100.0, 100.0 } },
        { "shadowOffset", &S::shadowOffset, { 0.0, 100.0 } },
        { "shadowColor", &S::shadowColor },
        { "focusStrength", &S::focusStrength, unit },
    };
    return parameters;
}

//==============================================================================
int softglow::borderWidth(float borderStrength, float scale, int width, int height) noexcept
{
    // Written as a negated comparison so that NaN also gives no border.
    if (! (borderStrength > 0.0f))
        return 0;
    const float bound = borderStrength * 30.0f * scale;
    // The cap at a million comes before the conversion, since a float too large for an int has no
    // defined result. Strength 0.15 at scale 1 gives 4.5, rounded up to 5 pixels.
    const int wide = (int) std::ceil(std::min(bound, 1.0e6f));
    // Wider than half the picture would draw rows outside it.
    return std::clamp(wide, 0, (std::min(width, height) + 1) / 2);
}

int softglow::shadowInset(float shadowOffset, float scale, int width, int height) noexcept
{
    // Adding 0.5 before the truncation below rounds to the nearest pixel: offset 1 at scale 1
    // gives 18.5, so an inset of 18.
    const double product = (double) shadowOffset * 1.2 * 15.0 * scale;
    const float inset = (float) product + 0.5f;
    // Leaves at least one pixel of photograph between the insets: a shorter side of 100 allows 49,
    // which keeps columns 49 and 50.
    const int most = std::max(0, (std::min(width, height) - 1) / 2);
    if (! std::isfinite(inset))
        return most;
    return (int) std::clamp(inset, 0.0f, (float) most);
}

// Collects the ellipses as a union in which 255 means covered, then inverts it at the end. The
// first usable ellipse is drawn straight into the mask; later ones go through a scratch mask and
// are joined to it.
void softglow::buildFocusMask(const std::vector<EllipseShape>& ellipses, SxImageAlphaByte& mask)
{
    const SxRectF whole = SxRectF::ofImage(mask.width, mask.height);
    // The caller's mask may hold anything, and with no usable ellipse this zero fill is what the
    // final inversion turns into 255 everywhere.
    mask.fillRect(whole, 0);
    SxImageAlphaByte single(mask.width, mask.height);
    bool first = true;
    uint32_t seed = 0;
    for (const auto& source : ellipses)
    {
        if (! hasRadii(source))
            continue;
        // Works on a copy, so the enlarged radii and the fixed hardness never reach the user's
        // ellipse. update() follows the field changes and comes before the drawing.
        EllipseShape grown = source;
        grown.hardness = 0.35;
        grown.radii = { grown.radii.x * 1.75f, grown.radii.y * 1.75f };
        grown.update();
        // Outside its box an ellipse adds nothing to the union: only the box is drawn.
        SxImageAlphaByte& target = first ? mask : single;
        if (! first)
            single.fillRect(whole, 0);
        // The seed counts drawn ellipses only, so the same list is given the same seeds on every
        // render.
        renderEllipseMask(grown, target, true, true, seed++);
        if (! first)
            sx::forEachRowBandOf(mask.height, mask.width, [&](int firstRow, int endRow) {
                for (int y = firstRow; y < endRow; ++y)
                {
                    // Each row reads and writes only its own pixels, so the bands do not depend on
                    // each other. The join adds a share of what is still uncovered and cannot pass
                    // 255: 128 joined with 128 gives 128 + 127 × 128 / 255 = 191.
                    uint8_t* united = mask.getLinePointer(y);
                    const uint8_t* next = single.getLinePointer(y);
                    for (int x = 0; x < mask.width; ++x)
                        united[x] = (uint8_t) (united[x] + (255 - united[x]) * next[x] / 255);
                }
            });
        first = false;
    }
    mask.invert();
}

//==============================================================================
BrushAwayState& Sepia_Overlay::family()
{
    // No tool is chosen until the user picks one on the first tool bar.
    static BrushAwayState state(false);
    return state;
}

namespace
{
    spotlights::SpotlightList& sharedEllipses()
    {
        static spotlights::SpotlightList shared;
        return shared;
    }
}

// A new layer leaves the family's brushing and ellipses alone: the thumbnail renderer's fresh
// copies must not wipe the user's.
Sepia_Overlay::Sepia_Overlay(const SoftGlowStyleInfo& style)
    : info(style), toolStrip(*this, *this, family(), softglow::toolBarLook(toolEllipses))
{
    // While the base is being constructed, virtual calls stay in this class, so the randomize step
    // inside the reset hands drawValues the empty palette from drawPalette here, not a derived
    // style's. drawValues must therefore cope with an empty palette.
    Sepia_Overlay::resetToDefaults();
}

Sepia_Overlay::~Sepia_Overlay() = default;

spotlights::SpotlightList& Sepia_Overlay::getEllipses()
{
    // Decided on every call, so a layer switches to its own list as soon as loadProperties sets
    // usesOwnEllipses.
    return usesOwnEllipses || isPreviewCopy() ? ownEllipses : sharedEllipses();
}

void Sepia_Overlay::deselectAllEllipses()
{
    getEllipses().edit([](spotlights::SpotlightSet& set) {
        for (auto& e : set.ellipses)
            spotlights::setSelected(e, false);
    });
}

const std::vector<PackedColor>& Sepia_Overlay::drawPalette() const
{
    // Static because the caller receives a reference that must outlive this call.
    static const std::vector<PackedColor> none;
    return none;
}

void Sepia_Overlay::resetToDefaults()
{
    {
        const juce::ScopedLock lock(settingsLock);
        // The spread is carried over the reset, so resetting a layer does not bring back the
        // field's default unless the style's fixedValues sets it.
        const float spread = settings.glowSpread;
        settings = SepiaOverlaySettings();
        settings.glowSpread = spread;
    }
    randomize();
    {
        const juce::ScopedLock lock(settingsLock);
        // Applied after randomize so that a style's fixed values win over the random ones.
        if (info.fixedValues != nullptr)
            info.fixedValues(settings);
    }
    setNeedsRender(true);
}

void Sepia_Overlay::randomize()
{
    {
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        // White for about a quarter of the draws, black otherwise: 0.249 becomes 24 and gives
        // white, 0.25 becomes 25 and gives black.
        s.paperColor = (int) (100.0f * systemRandomFloat()) < 25 ? packed::make(255, 255, 255, 255)
                                                                   : packed::make(255, 0, 0, 0);
        s.vignetteStrength = systemRandomFloat() <= 0.35f ? draw(0.15f, 0.65f) : 0.0f;
        s.strength = draw(0.4f, 0.55f);
        s.saturation = draw(0.0f, 0.25f);
        s.borderStrength = draw(0.125f, 0.35f);
        // The drawn width is kept only when this second draw is above 0.6, so most random looks
        // have no border. The shadow below is switched off the same way, about half the time.
        if (systemRandomFloat() <= 0.6f)
            s.borderStrength = 0.0f;
        s.paperColorFade = systemRandomFloat() <= 0.4f ? draw(0.15f, 0.75f) : 0.0f;
        s.shadowStrength = draw(0.35f, 0.55f);
        s.shadowDirection = draw(0.1f, 1.5f);
        if (systemRandomFloat() <= 0.5f)
            s.shadowStrength = 0.0f;
        s.focusStrength = draw(0.0f, 0.5f);
        s.shadowColor = packed::make(255, 0, 0, 0);
        s.shadowOffset = 1.0f;
        // Last under the lock, so a style can replace any family value drawn above.
        if (info.drawValues != nullptr)
            info.drawValues(s, drawPalette());
    }
    // Without a page there are no controls to refresh, as during construction.
    if (! controlComponents.empty())
        updateControls();
    setNeedsRender(true);
}

void Sepia_Overlay::installBuiltInPresets() { installPresetBundle(*this); }

PathPoint Sepia_Overlay::referenceSize() const
{
    return spotlights::referenceSize(layerCallback, sourceWidth, sourceHeight);
}

void Sepia_Overlay::resetEllipses(bool withDefault)
{
    const PathPoint size = referenceSize();
    // Integer halving drops fractions: a width of 1001 gives centre 500 and radius 250. A side
    // below 4 gives radius 0, and buildFocusMask skips that ellipse.
    const int width = (int) size.x, height = (int) size.y;
    // Centred on the picture; only the radii are halved, to a quarter of each side.
    EllipseShape ellipse;
    ellipse.centre = { (float) (width / 2), (float) (height / 2) };
    ellipse.radii = { (float) (width / 2 / 2), (float) (height / 2 / 2) };
    ellipse.hardness = 0.4;
    spotlights::setSelected(ellipse, true);
    ellipse.update();
    spotlights::resetTo(getEllipses(), withDefault ? &ellipse : nullptr, size);
}

void Sepia_Overlay::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    {
        // The lock is taken twice so that the base class's save between the two blocks runs
        // without it.
        const juce::ScopedLock lock(settingsLock);
        if (info.extraKeys != nullptr)
            info.extraKeys->save(settings, set);
    }
    Layer::saveProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        SepiaOverlaySettings::familyTable().save(settings, set);
        if (info.storesGlowSpread)
            set.setFloatValue(glowSpreadKey, settings.glowSpread);
    }
    // From a snapshot stretched to the frame: a render reading the live list never sees it rescaled.
    spotlights::save(*const_cast<Sepia_Overlay*>(this)->getEllipses().snapshot(), set);
    family().saveForUndo(*this, set);
}

void Sepia_Overlay::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    const bool forPreview = options != nullptr && options->forPreview != 0;
    if (forPreview)
        usesOwnEllipses = true; // renders read it unlocked: only a copy's load, before it renders, writes it
    markProductsStale();
    {
        const juce::ScopedLock lock(settingsLock);
        if (info.extraKeys != nullptr)
            info.extraKeys->load(settings, set);
        SepiaOverlaySettings::familyTable().load(settings, set);
        if (info.storesGlowSpread && set.containsKey(glowSpreadKey))
        {
            // NaN would pass through the clamp unchanged, so it is filtered first and the current
            // spread stays. A stored 1.4 becomes 1.0, and a missing key also keeps the current
            // value.
            const double spread = set.getDoubleValue(glowSpreadKey, settings.glowSpread);
            if (std::isfinite(spread))
                settings.glowSpread = (float) std::clamp(spread, 0.0, 1.0);
        }
    }
    const PathPoint size = referenceSize();
    spotlights::SpotlightSet loaded = spotlights::load(set, size.x, size.y);
    // A later ellipse with a zero radius would divide by zero in the mask, as the first would.
    auto& e = loaded.ellipses;
    e.erase(std::remove_if(e.begin(), e.end(), [](const EllipseShape& s) { return ! hasRadii(s); }), e.end());
    for (auto& s : e)
        spotlights::setSelected(s, true);
    // In a normal layer this replaces the list the whole family shares. A preview load has already
    // set usesOwnEllipses above, so here it writes only to the copy's own list; that order must
    // stay.
    getEllipses().edit([&](spotlights::SpotlightSet& list) { list = loaded; });
    family().loadFromUndo(*this, set);
    if (! forPreview)
        updateControls();
    Layer::loadProperties(set, options);
}

void Sepia_Overlay::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    markProductsStale();
    // The sizes are set before resetEllipses, which derives the default ellipse from them through
    // referenceSize. A null image sets them to 0 and resets the list without a default ellipse.
    sourceWidth = image != nullptr ? image->width : 0;
    sourceHeight = image != nullptr ? image->height : 0;
    if (image != nullptr)
        family().newSource(*this, image->width, image->height);
    resetEllipses(image != nullptr);
    setNeedsRender(true);
}

// No render runs now (the base frees the result too): the pictures go at once, not at a next
// render that may never come.
void Sepia_Overlay::releaseImageData()
{
    Layer::releaseImageData();
    lookImage.release();
    plainImage.release();
}

void Sepia_Overlay::markProductsStale() noexcept
{
    lookImage.markStale();
    plainImage.markStale();
}

// The ellipses carry their own frame and are stretched to each render's size, so only the
// brushing needs a full-size copy.
void Sepia_Overlay::beginFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes* fullImage)
{
    fullSizeBrushing.begin(family(), *this, fullImage);
}

void Sepia_Overlay::endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) { fullSizeBrushing.end(); }

//==============================================================================
SepiaOverlaySettings Sepia_Overlay::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

// Colour and soft focus come first and are common to both pictures. The plain picture is copied
// off before applyLook, and both then get the same vignette, border and shadow, so brushing takes
// away the look alone.
void Sepia_Overlay::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    const SxImageRgbaBytes* input = renderRequest.input;
    if (input == nullptr || input->isEmpty())
        return;
    // Every step below reads this copy, so edits made during the render cannot mix old and new
    // values.
    const SepiaOverlaySettings look = takeSnapshot();
    const auto ellipses = spotlights::scaledTo(*getEllipses().snapshot(), (float) input->width, (float) input->height);
    SxImageRgbaBytes& looked = keptOfSize(lookImage, input->width, input->height);
    // A save with nothing brushed never shows the plain picture, so it is not made.
    SxImageRgbaBytes* plain = nullptr;
    if (renderRequest.fullSize == 0 || fullSizeBrushing.hasMask(family(), *this))
        plain = &keptOfSize(plainImage, input->width, input->height);
    else
        plainImage.release();

    if (info.colorEnhance)
        adjustSaturationColor(*input, looked, look.saturation);
    else
        looked.copyPixelsFrom(*input);
    applySoftFocus(looked, renderRequest, look, ellipses);
    if (plain != nullptr)
        plain->copyPixelsFrom(looked);
    applyLook(looked, renderRequest, look);
    // One vignette mask and one shadow backdrop for both pictures; the last one drawn onto the
    // backdrop keeps it as its picture instead of a copy.
    const auto vignette = vignetteMask(input->width, input->height, look);
    auto backdrop = shadowBackdrop(input->width, input->height, renderRequest, look);
    // The plain picture comes last when there is one; the test for handing over the backdrop
    // relies on this order, since the backdrop is gone afterwards.
    for (SxImageRgbaBytes* picture : { &looked, plain })
    {
        if (picture == nullptr)
            continue;
        if (vignette != nullptr)
            compositeColorThroughMask(*picture, look.paperColor, *vignette);
        auto& kept = picture == &looked ? lookImage : plainImage;
        if (backdrop != nullptr && (picture == plain || plain == nullptr))
        {
            // The border is drawn before the picture is scaled into the inset, so it shrinks with
            // the photograph and stays at its edge.
            drawBorder(*picture, renderRequest, look);
            backdrop->drawImage(*picture, SxRectF::ofImage(picture->width, picture->height),
                                insetRect(renderRequest, look, picture->width, picture->height), 1);
            // The finished backdrop becomes the kept picture, so the pointer has to follow it or
            // the alpha step below would miss it.
            picture = kept.store(backdrop.release(), {});
        }
        else
            applyBorderAndShadow(*picture, renderRequest, look, backdrop.get());
        picture->multiplyAlphaByImage(*input); // both keep the input's transparency
    }
}

SxImageRgbaBytes* Sepia_Overlay::getResult(RenderRequest& renderRequest)
{
    const SxImageRgbaBytes* input = renderRequest.input;
    const bool sizeMatches = result != nullptr && input != nullptr && result->width == input->width
                             && result->height == input->height;
    // A save may have left no plain picture, which the brush needs from then on.
    const bool missing = lookImage.peek() == nullptr || (renderRequest.fullSize == 0 && plainImage.peek() == nullptr);
    if (needsRender() || ! sizeMatches || missing)
    {
        setNeedsRender(false); // cleared first: a change made meanwhile marks the layer again
        renderEffect(renderRequest);
    }
    // Fetched after the render, which may have replaced either kept picture.
    const SxImageRgbaBytes* looked = lookImage.peek();
    const SxImageRgbaBytes* plain = plainImage.peek();
    if (result == nullptr || looked == nullptr || looked->width != result->width || looked->height != result->height)
        return result;

    SxRectF rect = renderRequest.region;
    rect.clipTo(SxRectF::ofImage(result->width, result->height));
    // Starting from the full look overwrites what an earlier composite left in this region, so
    // strokes that were restored show the look again.
    result->copyRegion(*looked, rect, { rect.left, rect.top });
    // Preset thumbnails show the style without the user's brushing; a mask of another size is
    // never composited.
    const bool thumbnail = renderRequest.arg != 0 || renderRequest.presetThumbnail != 0;
    if (plain != nullptr && ! thumbnail)
        fullSizeBrushing.composite(family(), *this, *result, *plain, rect);
    return result;
}

//==============================================================================
void Sepia_Overlay::applySoftFocus(SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                                   const SepiaOverlaySettings& look, const std::vector<EllipseShape>& ellipses) const
{
    const float f = look.focusStrength;
    if (f == 0.0f)
        return;
    SxImageAlphaByte mask(image.width, image.height);
    softglow::buildFocusMask(ellipses, mask);
    // Strength 0.15 at scale 1 gives blur radii of 3.75, 1.875 and 0.9375.
    const float radius = f * 25.0f * renderRequest.scale;
    SxImageRgbaBytes strongest(image.width, image.height), middle(image.width, image.height),
        lightest(image.width, image.height);
    // All three blurs read the still sharp image, so the blend that writes into it must come last.
    blurColor(image, strongest, radius);
    blurColor(image, middle, radius * 0.5f);
    blurColor(image, lightest, radius * 0.25f);
    blendFourTonesByMask(image, strongest, middle, lightest, mask);
}

void Sepia_Overlay::renderVignette(SxImageRgbaBytes& image, const SepiaOverlaySettings& look) const
{
    // Builds a mask for this one picture, whereas renderEffect shares a single mask between its
    // two.
    if (auto mask = vignetteMask(image.width, image.height, look))
        compositeColorThroughMask(image, look.paperColor, *mask);
}

SxHeldImage<SxImageAlphaByte> Sepia_Overlay::vignetteMask(int width, int height, const SepiaOverlaySettings& look)
{
    const float v = look.vignetteStrength;
    // Zero needs its own exit: the formula below would still give an ellipse and so a faint
    // vignette.
    if (v == 0.0f)
        return {};
    // A stronger vignette means a smaller ellipse: strength 1 gives radii of 0.7 of each side, 0.5
    // gives 0.825, and values near 0 approach 0.95.
    const float k = (1.0f - v) * 0.25f + 0.7f;
    EllipseShape ellipse;
    ellipse.centre = { width * 0.5f, height * 0.5f };
    ellipse.radii = { width * k, height * k };
    ellipse.hardness = 0.65f;
    ellipse.update();
    SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(width, height));
    renderEllipseMask(ellipse, *mask, true, false);
    // The ellipse is drawn as the covered part, so it is inverted to put the paper colour's weight
    // outside it.
    mask->invert();
    return mask;
}

void Sepia_Overlay::applyBorderAndShadow(SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                                         const SepiaOverlaySettings& look) const
{
    const auto backdrop = shadowBackdrop(image.width, image.height, renderRequest, look);
    applyBorderAndShadow(image, renderRequest, look, backdrop.get());
}

void Sepia_Overlay::applyBorderAndShadow(SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                                         const SepiaOverlaySettings& look, const SxImageRgbaBytes* backdrop) const
{
    const int w = image.width, h = image.height;
    drawBorder(image, renderRequest, look);
    // With no backdrop, or one of another size, the picture keeps its border and gets no shadow.
    if (backdrop == nullptr || backdrop->width != w || backdrop->height != h)
        return;
    // The image is both source and target, so its pixels are saved before the backdrop overwrites
    // them.
    SxHeldImage<SxImageRgbaBytes> copy(image.clone());
    image.copyPixelsFrom(*backdrop);
    image.drawImage(*copy, SxRectF::ofImage(w, h), insetRect(renderRequest, look, w, h), 1);
}

void Sepia_Overlay::drawBorder(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const SepiaOverlaySettings& look)
{
    const int w = image.width, h = image.height;
    if (const int border = softglow::borderWidth(look.borderStrength, renderRequest.scale, w, h); border > 0)
    {
        // Rectangle ends are inclusive, hence the −1: a border of 5 on a width of 100 fills
        // columns 0 to 4 and 95 to 99.
        SxRectF band[] = { { 0.0f, 0.0f, (float) (w - 1), (float) (border - 1) },
                           { 0.0f, (float) (h - border), (float) (w - 1), (float) (h - 1) },
                           { 0.0f, 0.0f, (float) (border - 1), (float) (h - 1) },
                           { (float) (w - border), 0.0f, (float) (w - 1), (float) (h - 1) } };
        for (auto& rect : band)
            image.fillRect(rect, look.borderColor);
    }
}

// Used for both the shadow's shape and the photograph, which keeps the two aligned. An inset of 18
// on a width of 100 gives columns 18 to 81, 64 in all.
SxRectF Sepia_Overlay::insetRect(const RenderRequest& renderRequest, const SepiaOverlaySettings& look, int w, int h)
{
    const int m = softglow::shadowInset(look.shadowOffset, renderRequest.scale, w, h);
    return { (float) m, (float) m, (float) (w - m - 1), (float) (h - m - 1) };
}

SxHeldImage<SxImageRgbaBytes> Sepia_Overlay::shadowBackdrop(int w, int h, const RenderRequest& renderRequest,
                                                            const SepiaOverlaySettings& look)
{
    const float a = look.shadowStrength;
    if (! (a > 0.0f))
        return {};
    SxHeldImage<SxImageRgbaBytes> backdrop(new SxImageRgbaBytes(w, h));
    backdrop->fill(look.backColor);
    // The shape is cleared first and then filled only where the photograph will sit, so the shadow
    // is cast by the inset rectangle.
    SxImageAlphaByte shape(w, h);
    shape.fillRect(SxRectF::ofImage(w, h), 0);
    shape.fillRect(insetRect(renderRequest, look, w, h), 255);
    const float s = renderRequest.scale;
    const float offset = look.shadowOffset * 15.0f * s * 0.5f;
    // Opacity comes from the strength alone and the shadow colour's own alpha is ignored. Strength
    // 0.5 gives alpha 100, and full strength gives 200, so the shadow stays slightly translucent.
    const PackedColor colour = packed::make((uint8_t) std::clamp((int) (a * 200.0f), 0, 255), packed::red(look.shadowColor),
                                            packed::green(look.shadowColor), packed::blue(look.shadowColor));
    // The direction is an angle in radians: at offset 1, scale 1 and direction 0.15 the shadow
    // moves about 7.4 pixels in x and 1.1 in y.
    drawDropShadow(*backdrop, shape, colour, 14.0f * s, std::cos(look.shadowDirection) * offset,
                   std::sin(look.shadowDirection) * offset, nullptr);
    return backdrop;
}
