/*
 * Turns a photograph into a rain scene and keeps one version with the streaks and, where brushing
 * needs it, one without. getResult reruns renderEffect when something has changed, then copies the
 * rainy picture into the result and lays the dry one over it through the shared brush mask. A
 * render works from renderLook, a copy of the settings taken under settingsLock, so edits made
 * meanwhile wait for the next one. Stored clouds and streaks pass through caches keyed by name,
 * and the images made from them are reused while their keys, which include the picture size, still
 * match.
 */
#include "RainScreen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include "colour/SxBlendModes.h"
#include "colour/SxToneAdjust.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxUnsharpMask.h"

namespace
{
    // The second argument is the width of the range, not its upper end: low 0.4 with span 0.45
    // reaches up to 0.85.
    float randomBetween(float low, float span) { return low + span * systemRandomFloat(); }

    // low + span has to stay within 255, because the conversion to a byte would wrap a larger
    // value.
    uint8_t randomChannel(float low, float span) { return (uint8_t) (int) randomBetween(low, span); }

    PackedColor withAlpha(PackedColor colour, uint8_t alpha)
    {
        return packed::make(alpha, packed::red(colour), packed::green(colour), packed::blue(colour));
    }

    // The image the cache holds for the key, whatever its size (stored images come in the
    // size they were made); null when it holds none, another key's, or was marked stale.
    template <typename Image>
    Image* findByKey(EffectImageCache<Image>& cache, const juce::String& key)
    {
        const Image* held = cache.peek();
        return cache.find(held != nullptr ? held->width : 0, held != nullptr ? held->height : 0, key);
    }

    // What an image kept between renders was made from, with the picture's size.
    juce::String sizedKey(const juce::String& what, const SxImageRgbaBytes& picture)
    {
        // For example "0.450000 800x600" for a vignette mask. The size is part of the key, so a
        // picture of another size gets a new image.
        return what + " " + juce::String(picture.width) + "x" + juce::String(picture.height);
    }

    void resizePicture(SxHeldImage<SxImageRgbaBytes>& image, int width, int height)
    {
        // An image of the right size is kept with its old pixels, so the caller has to overwrite
        // all of them.
        if (image == nullptr || image->width != width || image->height != height)
            image.reset(new SxImageRgbaBytes(width, height));
    }

    // t = y / (height × reach), clamped to 0 … 1: how far the fade has come at the row.
    float fadeAt(int y, int height, float reach)
    {
        const float depth = (float) height * reach;
        // With height 1000 and reach 0.775, row 310 gives 0.4 and rows from 775 down give 1. A
        // depth of 0 counts as fully faded, which also avoids the division by zero.
        return depth > 0.0f ? std::clamp((float) y / depth, 0.0f, 1.0f) : 1.0f;
    }

    // q = ((255 − alpha) × under + 128), q = (q + (q >> 8)) >> 8: the share the lower colour keeps.
    int underShare(int alpha, int underAlpha)
    {
        // The added 128 and the second shift give a rounded division by 255 in whole numbers:
        // alpha 128 over 200 gives 25528, then 25627 >> 8 = 100.
        const int q = (255 - alpha) * underAlpha + 128;
        return (q + (q >> 8)) >> 8;
    }

    // Channel value v times m / 255, to the nearest.
    int multiplied(int v, int m)
    {
        // Uses the same rounded division: 200 times 128 gives 100, and m = 255 returns v
        // unchanged.
        const int p = v * m + 128;
        return (p + (p >> 8)) >> 8;
    }

    // One pixel of the rain layer (alpha, red, green, blue) tinted and laid over the target.
    void layRainPixel(uint8_t* target, const uint8_t* p, const uint8_t* colour, float rowWeight)
    {
        const int pa = p[0];
        // The layer's alpha counts five times, so streaks are solid from alpha 51 up. With
        // rowWeight 0.5, a layer alpha of 20 becomes 100 and then 50.
        const int alpha = (int) (rowWeight * (float) std::min(5 * pa, 255));
        // Leaving here also covers pa = 0, so pa + q below is at least 1 when it is used as a
        // divisor.
        if (alpha <= 0)
            return;
        // The layer holds only white, black and their mixtures, so red alone tells how light a
        // pixel is. White shifts the tint up by 155 and black shifts it down by 100, which keeps
        // the two kinds of streak apart whatever the colour.
        const int shift = p[1] - 100;
        int channel[3];
        // The rain colour is laid under the layer pixel, so it shows only where the streak is
        // partly transparent; a pixel with pa = 255 keeps its own white or black before the shift.
        const int q = underShare(pa, colour[0]);
        for (int c = 0; c < 3; ++c)
        {
            int base;
            if (pa == 255)
                base = p[c + 1];
            else
                base = (int) (((float) p[c + 1] * (float) pa + (float) colour[c + 1] * (float) q) / (float) (pa + q));
            channel[c] = std::clamp(base + shift, 0, 255);
        }
        if (alpha >= 255)
        {
            target[0] = 255;
            for (int c = 0; c < 3; ++c)
                target[c + 1] = (uint8_t) channel[c];
            return;
        }
        // Colours are not premultiplied, so the mix is divided by the combined alpha. Alpha 100
        // over an opaque pixel leaves it a share of 155, and a channel of 50 under 200 becomes
        // 27750 / 255 = 108.
        const int under = underShare(alpha, target[0]);
        const float sum = (float) (alpha + under);
        for (int c = 0; c < 3; ++c)
            target[c + 1] = (uint8_t) (((float) target[c + 1] * (float) under + (float) channel[c] * (float) alpha) / sum);
        target[0] = (uint8_t) std::min(255, alpha + under);
    }
}

//==============================================================================
const EffectParameterTable<RainSettings>& RainSettings::table()
{
    using S = RainSettings;
    using namespace effectRanges;
    constexpr EffectParameterRange angle { -0.5, 0.5 };
    const auto colour = [](const char* key, PackedColor S::*field) {
        EffectParameter<S> entry { key, field };
        entry.colourKeys = ColourKeys::capitalised;
        return entry;
    };
    // In the stored key order.
    static const EffectParameterTable<S> parameters {
        { "grungeFileName", &S::grungeFileName },
        { "strength", &S::strength, unit },
        { "rainThickness", &S::rainThickness, unit },
        { "rainLength", &S::rainLength, unit },
        { "rainAngle", &S::rainAngle, angle },
        { "rainFade", &S::rainFade, unit },
        { "textureStrength", &S::textureStrength, unit },
        { "saturationStrength", &S::saturationStrength, unit },
        { "brightnessStrength", &S::brightnessStrength, unit },
        { "contrastStrength", &S::contrastStrength, unit },
        { "spotlightStrength", &S::spotlightStrength, unit },
        colour("toneColor", &S::toneColor),
        { "toneColorStrength", &S::toneColorStrength, unit },
        colour("rainColor", &S::rainColor),
        colour("vingetteColor", &S::vingetteColor),
        { "vingetteColorStrength", &S::vingetteColorStrength, unit },
    };
    // The table is built on the first call and shared from then on by reset, save and load, so the
    // keys and ranges of the three agree.
    return parameters;
}

rain::Indices rain::indicesOf(const RainSettings& look) noexcept
{
    Indices indices;
    // The clamp matters at the top end: a thickness of 1.0 gives 5, which is held at 4. The
    // default look, with 0.5, 0.5 and angle 0.0, gives 2, 2 and 2.
    indices.density = std::clamp((int) (5.0f * look.rainThickness), 0, 4);
    indices.length = std::clamp((int) (4.0f * look.rainLength), 0, 3);
    indices.angle = std::clamp((int) (5.0f * (0.5f - look.rainAngle)), 0, 4);
    return indices;
}

juce::String rain::entryName(int density, int length, int angle)
{
    char name[48];
    // Indices 2, 2, 2 give "2-2-2-RainImage". The text is both the entry looked up in the pack and
    // the key of the cached layer, so its form must match the stored names.
    std::snprintf(name, sizeof(name), "%d-%d-%d-RainImage", density, length, angle);
    return name;
}

float rain::opacityOf(const RainSettings& look) noexcept { return 0.875f * look.strength + 0.125f; }
// A fade of 0 gives 0.15 of the height and a fade of 1 gives 1.4. Beyond 1.0 the fade ends below
// the picture, so some rain is left even in the last row.
float rain::reachOf(const RainSettings& look) noexcept { return 1.25f * look.rainFade + 0.15f; }

SxRectF rain::storedCut(int storedWidth, int storedHeight, int width, int height) noexcept
{
    // From a stored 1000 x 1000 field, a 600 x 800 picture takes right 749 and bottom 999, and an
    // 800 x 600 one takes 999 and 749. Both picture sizes must be above 0, which renderEffect
    // checks before it renders.
    if (width < height)
        return { 0.0f, 0.0f, (float) width / (float) height * (float) storedHeight - 1.0f, (float) storedHeight - 1.0f };
    return { 0.0f, 0.0f, (float) storedWidth - 1.0f, (float) height / (float) width * (float) storedWidth - 1.0f };
}

SxHeldImage<SxImageRgbaBytes> rain::buildRainLayerImage(const SxImageAlphaByte& light, const SxImageAlphaByte& dark)
{
    SxHeldImage<SxImageRgbaBytes> layer(new SxImageRgbaBytes(light.width, light.height)); // transparent black
    compositeColorThroughMask(*layer, packed::make(255, 255, 255, 255), light);
    // Laid second, so a dark streak covers a light one where they cross.
    compositeColorThroughMask(*layer, packed::make(255, 0, 0, 0), dark);
    return layer;
}

void rain::compositeRainLayer(SxImageRgbaBytes& target, const SxImageRgbaBytes& layer, PackedColor colour,
                              float opacity, float reach)
{
    const int width = std::min(target.width, layer.width), height = std::min(target.height, layer.height);
    const uint8_t colourBytes[4] = { packed::alpha(colour), packed::red(colour), packed::green(colour),
                                     packed::blue(colour) };
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            // The fade is measured on the target's full height, even if a smaller layer limits the
            // rows that are drawn. Rows from reach × height down have weight 0 and are skipped.
            const float rowWeight = (1.0f - fadeAt(y, target.height, reach)) * opacity;
            if (rowWeight <= 0.0f)
                continue;
            uint8_t* out = target.getLinePointer(y);
            const uint8_t* in = layer.getLinePointer(y);
            for (int x = 0; x < width; ++x, out += 4, in += 4)
                layRainPixel(out, in, colourBytes, rowWeight);
        }
    });
}

SxHeldImage<SxImageAlphaByte> rain::makeCloudMask(int width, int height, const SxImageAlphaByte& cloud, float strength)
{
    SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(width, height));
    SxRectF from = SxRectF::ofImage(cloud.width, cloud.height), to = SxRectF::ofImage(width, height);
    mask->drawImage(cloud, from, to, 1);
    // The fading depends on the byte value alone, so it is worked out once for the 256 values. At
    // strength 0.5 a black texel becomes 127 and white stays 255; at strength 0 the whole mask is
    // white and darkens nothing.
    std::array<uint8_t, 256> faded {};
    for (int v = 0; v < 256; ++v)
        faded[(size_t) v] = (uint8_t) std::clamp((int) (strength * (float) v + (1.0f - strength) * 255.0f), 0, 255);
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            uint8_t* v = mask->getLinePointer(y);
            for (int x = 0; x < width; ++x)
                v[x] = faded[v[x]];
        }
    });
    return mask;
}

void rain::darkenUnderClouds(SxImageRgbaBytes& target, const SxImageAlphaByte& mask, float reach)
{
    const int width = std::min(target.width, mask.width), height = std::min(target.height, mask.height);
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const float t = fadeAt(y, target.height, reach);
            if (t >= 1.0f)
                continue;
            uint8_t* out = target.getLinePointer(y);
            const uint8_t* m = mask.getLinePointer(y);
            // The channel loop starts at 1, so the alpha in byte 0 is left alone.
            for (int x = 0; x < width; ++x, out += 4)
                for (int c = 1; c < 4; ++c)
                {
                    // v + (m(v) − v)(1 − t): a white mask leaves v exactly, where the sum of the
                    // two weighted terms can round just below it.
                    const int v = out[c];
                    // For v = 200, a mask of 128 and t = 0.5, the product is 100, the difference
                    // of -100 is halved, and the pixel ends at 150.
                    const float under = (float) (multiplied(v, m[x]) - v) * (1.0f - t);
                    out[c] = (uint8_t) std::clamp((int) ((float) v + under), 0, 255);
                }
        }
    });
}

SxHeldImage<SxImageAlphaByte> rain::makeSpotlightMask(int width, int height, double hardness)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    EllipseShape ellipse;
    ellipse.centre = { (float) width * 0.5f, (float) height * 0.5f };
    // The radii are 1.35 times the half sizes: 540 and 405 for an 800 x 600 picture. The ellipse
    // thus passes the middle of each side, where the vignette is still partial, while the corners
    // lie just outside it and get it in full. With hardness 0.45 the shading begins 243 pixels to
    // the side of the centre.
    ellipse.radii = { (float) (0.675 * width), (float) (0.675 * height) };
    ellipse.angle = 0.0;
    ellipse.hardness = hardness;
    ellipse.update();
    SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(width, height));
    renderEllipseMask(ellipse, *mask, false, false);
    return mask;
}

//==============================================================================
BrushAwayState& RainScreen::family()
{
    static BrushAwayState state;
    return state;
}

namespace
{
    BrushToolStrip::Look rainStripLook()
    {
        BrushToolStrip::Look look;
        look.sizeSliderName = "brushSizeSlider";
        return look;
    }
}

RainScreen::RainScreen() : toolStrip(*this, *this, family(), rainStripLook())
{
    // The family's brush values are the document's: a preview copy leaves them.
    if (! isPreviewCopy())
        family().resetBrush();
    // During construction the virtual calls inside resolve to this class, so a derived style's own
    // fields keep their initial values until a later reset.
    RainScreen::resetToDefaults();
}

RainSettings RainScreen::snapshot() const
{
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

void RainScreen::resetToDefaults()
{
    {
        const juce::ScopedLock lock(settingsLock);
        // randomize below draws new values for nearly everything set here. What lasts from this
        // reset is the alpha of the tone and rain colours, besides whatever a style's own fields
        // keep.
        RainSettings::table().reset(settings, RainSettings());
        resetOwnFields();
    }
    cloudCache.markStale();
    randomize(); // a reset always ends random
}

void RainScreen::randomize()
{
    {
        const juce::ScopedLock lock(settingsLock);
        RainSettings& s = settings;
        // An empty pack gives an empty name: no clouds.
        s.grungeFileName = packEntries::randomEntryName(rain::cloudPack);
        s.strength = randomBetween(0.4f, 0.45f);
        s.rainThickness = randomBetween(0.0f, 1.0f);
        s.rainLength = randomBetween(0.0f, 1.0f);
        // Covers -0.25 to 0.25, which maps to the angle indices 1 to 3, so a random look leaves
        // out the two steepest slants that the slider can reach.
        s.rainAngle = randomBetween(-0.25f, 0.5f);
        s.rainFade = randomBetween(0.35f, 0.45f);
        s.textureStrength = randomBetween(0.2f, 0.45f);
        s.saturationStrength = randomBetween(0.4f, 0.6f);
        s.brightnessStrength = randomBetween(0.25f, 0.5f);
        s.contrastStrength = randomBetween(0.2f, 0.8f);
        s.spotlightStrength = randomBetween(0.55f, 0.45f);
        s.toneColorStrength = randomBetween(0.25f, 0.5f);
        const uint8_t toneRed = randomChannel(30.0f, 85.0f), toneGreen = randomChannel(30.0f, 85.0f),
                      toneBlue = randomChannel(30.0f, 85.0f);
        // Only red, green and blue are drawn; the alpha the colour already has is carried over.
        s.toneColor = packed::make(packed::alpha(s.toneColor), toneRed, toneGreen, toneBlue);
        const uint8_t rainRed = randomChannel(120.0f, 15.0f), rainGreen = randomChannel(120.0f, 15.0f),
                      rainBlue = randomChannel(120.0f, 15.0f);
        s.rainColor = packed::make(packed::alpha(s.rainColor), rainRed, rainGreen, rainBlue);
        s.vingetteColor = packed::make(255, 0, 0, 0);
        s.vingetteColorStrength = randomBetween(0.25f, 0.5f);
        drawOwnFields();
    }
    cloudCache.markStale();
    updateControls();
    // Marked once all values are in place and the lock is released, so the render it leads to
    // reads the complete new look.
    setNeedsRender(true);
}

void RainScreen::installBuiltInPresets() { installPresetBundle(*this); }

void RainScreen::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    family().saveForUndo(*this, set);
    const juce::ScopedLock lock(settingsLock);
    // Style fields and shared fields are written under one hold of the lock, so the saved set
    // cannot mix values from before and after an edit.
    saveOwnFields(set);
    RainSettings::table().save(settings, set);
}

void RainScreen::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    picturesStale = true;
    cloudCache.markStale();
    {
        const juce::ScopedLock lock(settingsLock);
        loadOwnFields(set);
        RainSettings::table().load(settings, set);
        // "RainBackground/cloud-01.jpg" and "cloud-01.PNG" name "cloud-01"; "a-none" or no
        // name the pack's first cloud.
        settings.grungeFileName = packEntries::storedEntryName(settings.grungeFileName, rain::cloudPack);
    }
    family().loadFromUndo(*this, set);
    updateControls();
    Layer::loadProperties(set, options);
}

void RainScreen::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag); // sub-layers and add-ons learn of the new picture too
    picturesStale = true;
    // Passing no image leaves the brushing as it is.
    if (image != nullptr)
        family().newSource(*this, image->width, image->height); // a new picture starts unbrushed
    setNeedsRender(true);
}

void RainScreen::releaseImageData()
{
    Layer::releaseImageData();
    picturesStale = true;
    cloudCache.markStale();
    // This is the one place that marks the stored streaks stale. Their key holds all three
    // indices, so a change of look finds the right entry without it.
    storedRainCache.markStale();
    setNeedsRender(true);
}

//==============================================================================
void RainScreen::startPicture(const SxImageRgbaBytes& input, SxImageRgbaBytes& picture, float /*scale*/)
{
    picture.copyPixelsFrom(input);
}

void RainScreen::toneInto(const SxImageRgbaBytes& input, SxImageRgbaBytes& picture, float scale)
{
    const RainSettings& look = renderLook;
    // Fills the whole picture first; the steps after it work in place, each on the result of the
    // one before.
    startPicture(input, picture, scale);
    // Even at full saturation an eighth of the grey is mixed in.
    channelMixToGray(picture, picture, 0.33f, 0.34f, 0.33f, (1.0f - look.saturationStrength) * 0.875f + 0.125f);
    if (tintsPicture())
        tintColorByLuminance(picture, look.toneColor, look.toneColorStrength * 0.85f);
    // Only ever darker, more so with more contrast.
    const float b = look.brightnessStrength, c = look.contrastStrength;
    // With both values at 0.5 the change is -0.06875 - 0.059375 = -0.128125. At brightness 0 it is
    // 0 whatever the contrast.
    adjustBrightnessContrast(picture, picture, -(b * 0.25f * 0.55f) - b * 0.25f * 0.95f * c, 0.0f);
    // The radius follows the render's scale: 40 at scale 0.5 becomes 20. The amount runs from 0.35
    // at no contrast to 1.0 at full contrast.
    unsharpMaskColor(picture, picture, sharpenRadius() * scale, 0.65f * c + 0.35f);
}

const SxImageAlphaByte* RainScreen::loadClouds()
{
    const juce::String& name = renderLook.grungeFileName;
    if (name.isEmpty())
        return nullptr;
    if (const SxImageAlphaByte* held = findByKey(cloudCache, name))
        return held;
    SxImageAlphaByte* cloud = loadResourceAlphaImage(rain::cloudPack, name);
    if (cloud == nullptr) // not in the pack: its first cloud
        cloud = loadResourceAlphaImage(rain::cloudPack, packEntries::storedEntryName({}, rain::cloudPack));
    // Stored under the name that was asked for, even when the pack's first cloud took its place,
    // so the next lookup of that name finds it without loading again.
    return cloudCache.store(cloud, name);
}

const SxImageRgbaBytes* RainScreen::loadRainLayer()
{
    const rain::Indices i = rain::indicesOf(renderLook);
    const juce::String key = rain::entryName(i.density, i.length, i.angle);
    if (const SxImageRgbaBytes* held = findByKey(storedRainCache, key))
        return held;
    // The dark streaks are two length steps longer than the light ones.
    const SxHeldImage<SxImageAlphaByte> light(loadResourceAlphaImage(rain::rainPack, key));
    const SxHeldImage<SxImageAlphaByte> dark(
        loadResourceAlphaImage(rain::rainPack, rain::entryName(i.density, i.length + 2, i.angle)));
    // The layer takes the size of the light field and the dark one is laid on it pixel for pixel,
    // so both must load and match. A failure is not remembered, and the next render tries again.
    if (light == nullptr || dark == nullptr || light->width != dark->width || light->height != dark->height)
        return nullptr;
    // release() hands the layer over to the cache, and the caller gets a pointer it does not own.
    return storedRainCache.store(rain::buildRainLayerImage(*light, *dark).release(), key);
}

void RainScreen::renderRain(SxImageRgbaBytes& picture, const RenderRequest& /*renderRequest*/)
{
    const rain::Indices i = rain::indicesOf(renderLook);
    const juce::String key = sizedKey(rain::entryName(i.density, i.length, i.angle), picture);
    if (rainLayerCache == nullptr || rainLayerKey != key)
    {
        // Dropped before loading: if that fails, the null pointer keeps old streaks from being
        // drawn and makes the next render try again.
        rainLayerCache.reset();
        const SxImageRgbaBytes* stored = loadRainLayer();
        if (stored == nullptr) // a stored field that cannot be loaded: no rain, the rest as usual
            return;
        rainLayerCache.reset(new SxImageRgbaBytes(picture.width, picture.height));
        rainLayerCache->drawImage(*stored, rain::storedCut(stored->width, stored->height, picture.width, picture.height),
                                  SxRectF::ofImage(picture.width, picture.height), 1);
        rainLayerKey = key;
    }
    // Colour, opacity and reach are applied here and are not part of the key, so changing them
    // reuses the scaled streaks.
    rain::compositeRainLayer(picture, *rainLayerCache, renderLook.rainColor, rain::opacityOf(renderLook),
                             rain::reachOf(renderLook));
}

void RainScreen::renderClouds(SxImageRgbaBytes& picture, const RenderRequest& /*renderRequest*/)
{
    // The strength belongs in the key because it is baked into the mask by makeCloudMask. The
    // reach does not, as darkenUnderClouds applies it row by row.
    const juce::String key = sizedKey(renderLook.grungeFileName + " " + juce::String(renderLook.textureStrength, 6), picture);
    if (cloudMask == nullptr || cloudMaskKey != key)
    {
        cloudMask.reset();
        const SxImageAlphaByte* cloud = loadClouds();
        if (cloud == nullptr) // no texture loads: no clouds
            return;
        cloudMask = rain::makeCloudMask(picture.width, picture.height, *cloud, renderLook.textureStrength);
        cloudMaskKey = key;
    }
    rain::darkenUnderClouds(picture, *cloudMask, rain::reachOf(renderLook));
}

void RainScreen::applySpotlight(SxImageRgbaBytes& picture, const RenderRequest& /*renderRequest*/)
{
    laySpotlight(picture, 0.45, renderLook.spotlightStrength);
}

void RainScreen::laySpotlight(SxImageRgbaBytes& picture, double hardness, float strength)
{
    // Only hardness and size shape the mask. Colour and strength come in when it is composited, so
    // moving the strength slider keeps the mask.
    const juce::String key = sizedKey(juce::String(hardness, 6), picture);
    if (spotlightMask == nullptr || spotlightMaskKey != key)
    {
        spotlightMask = rain::makeSpotlightMask(picture.width, picture.height, hardness);
        spotlightMaskKey = key;
    }
    if (spotlightMask == nullptr)
        return;
    // The strength replaces the alpha stored with the colour: 0.7 gives 178.
    const auto alpha = (uint8_t) std::clamp((int) (255.0f * strength), 0, 255);
    compositeColorThroughMask(picture, withAlpha(renderLook.vingetteColor, alpha), *spotlightMask);
}

void RainScreen::dropRenderImages()
{
    // The key strings stay behind, which does no harm, since each user tests its image for null
    // before it relies on the key.
    cloudMask.reset();
    spotlightMask.reset();
    rainLayerCache.reset();
}

void RainScreen::ensurePictures(int width, int height, bool withoutRain)
{
    // exchange reads and clears the flag in one step, so a mark set by the message thread after
    // this point stays for the next render.
    if (picturesStale.exchange(false))
    {
        noRainImage.reset();
        rainImage.reset();
        dropRenderImages();
    }
    if (withoutRain)
        resizePicture(noRainImage, width, height);
    else
        noRainImage.reset();
    resizePicture(rainImage, width, height);
}

void RainScreen::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    const SxImageRgbaBytes* input = renderRequest.input;
    // result is tested after the base has run, and an empty or missing input ends the render
    // before any size is used as a divisor.
    if (result == nullptr || input == nullptr || input->width <= 0 || input->height <= 0)
        return;
    renderLook = snapshot();
    // A save that composites no brushing shows the rain everywhere: the picture without the
    // rain is not made for it.
    const bool withoutRain = renderRequest.fullSize == 0 || fullSizeBrushing.hasMask(family(), *this);
    ensurePictures(input->width, input->height, withoutRain);

    toneInto(*input, *rainImage, renderRequest.scale);
    // Run once on each picture, so that the two differ only by the rain and brushing reveals
    // matching clouds and vignette.
    const auto finish = [&](SxImageRgbaBytes& picture) {
        renderClouds(picture, renderRequest);
        applySpotlight(picture, renderRequest);
        finishPicture(picture, renderRequest);
        // Comes last because laying rain over transparent parts raises their alpha; multiplying by
        // the input's alpha brings its transparency back.
        picture.multiplyAlphaByImage(*input);
    };
    if (withoutRain)
    {
        // The copy has to be made before renderRain draws on rainImage. It also saves toning and
        // sharpening the photograph twice.
        noRainImage->copyPixelsFrom(*rainImage);
        finish(*noRainImage);
    }
    renderRain(*rainImage, renderRequest); // the clouds and the vignette lie over the rain
    finish(*rainImage);
    if (renderRequest.fullSize != 0)
        dropRenderImages();
}

SxImageRgbaBytes* RainScreen::getResult(RenderRequest& renderRequest)
{
    const SxImageRgbaBytes* input = renderRequest.input;
    const bool sizeMatches = result != nullptr && input != nullptr && result->width == input->width
                             && result->height == input->height;
    // Decided before renderEffect runs, since that clears the stale flag and the answer is needed
    // again below to choose the region.
    const bool rendering = needsRender() || ! sizeMatches || picturesStale;
    if (rendering)
    {
        // Cleared before rendering: a change made while this render runs marks the layer again.
        setNeedsRender(false);
        renderEffect(renderRequest);
    }
    // Without a rainy picture of the same size there is nothing to copy, and the caller gets the
    // result as it stands.
    if (result == nullptr || rainImage == nullptr || rainImage->width != result->width
        || rainImage->height != result->height)
        return result;

    // A fresh render changed every pixel, whatever region was asked for.
    SxRectF rect = rendering ? SxRectF() : renderRequest.region;
    rect.clipTo(SxRectF::ofImage(result->width, result->height)); // an empty region is the whole image
    // The rain is put back over the whole rectangle first, so places where brushing was undone
    // show it again; the dry picture is then laid over the same rectangle.
    result->copyRegion(*rainImage, rect, { rect.left, rect.top });
    // Preset thumbnails show the style without the user's brushing.
    if (renderRequest.arg != 0 || renderRequest.presetThumbnail != 0)
        return result;
    if (noRainImage != nullptr)
        fullSizeBrushing.composite(family(), *this, *result, *noRainImage, rect);
    return result;
}
