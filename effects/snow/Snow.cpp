#include "Snow.h"

#include "SnowBlends.h"
#include "colour/SxToneAdjust.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxUnsharpMask.h"

namespace
{
    float randomBetween(float low, float span) { return low + span * systemRandomFloat(); }

    // A pack without entries keeps the name.
    void drawEntryName(juce::String& name, const char* pack)
    {
        const juce::String drawn = packEntries::randomEntryName(pack);
        if (drawn.isNotEmpty())
            name = drawn;
    }

    // The named entry, else the pack's first; null when neither loads.
    SxImageAlphaByte* loadTexture(const char* pack, const juce::String& name)
    {
        if (SxImageAlphaByte* texture = loadResourceAlphaImage(pack, name))
            return texture;
        const juce::StringArray names = getResourcePackEntryNames(pack, false);
        return names.isEmpty() ? nullptr : loadResourceAlphaImage(pack, names[0]);
    }
}

//==============================================================================
const EffectParameterTable<SnowSettings>& SnowSettings::table()
{
    using S = SnowSettings;
    using namespace effectRanges;
    // In the stored key order; the colour as "vingetteColorRed" … "vingetteColorAlpha".
    static const EffectParameterTable<S> parameters {
        { "grungeFileName", &S::grungeFileName },
        { "snowFileName", &S::snowFileName },
        { "strength", &S::strength, unit },
        { "rainFade", &S::rainFade, unit },
        { "textureStrength", &S::textureStrength, unit },
        { "saturationStrength", &S::saturationStrength, unit },
        { "brightnessStrength", &S::brightnessStrength, unit },
        { "contrastStrength", &S::contrastStrength, unit },
        { "spotlightStrength", &S::spotlightStrength, unit },
        { "vingetteColor", &S::vingetteColor, {}, 0.0, false, ColourKeys::capitalised },
        { "vingetteColorStrength", &S::vingetteColorStrength, unit },
    };
    return parameters;
}

juce::String snow::loadedEntryName(const juce::String& stored, const char* pack)
{
    return packEntries::storedEntryName(stored, pack);
}

//==============================================================================
BrushAwayState& Snow::family()
{
    static BrushAwayState state;
    return state;
}

// The brush size and opacity are the family's and survive a new layer.
Snow::Snow() : toolStrip(*this, *this, family())
{
    Snow::resetToDefaults();
}

Snow::~Snow() = default;

void Snow::dropTextures() noexcept
{
    cloudImage.markStale();
    snowFlakeImage.markStale();
    fittedSnowFlakes.markStale();
    stretchedCloudImage.markStale();
}

void Snow::markProductsStale() noexcept
{
    noSnowImage.markStale();
    snowImage.markStale();
}

void Snow::resetToDefaults()
{
    cloudImage.markStale();
    stretchedCloudImage.markStale();
    {
        const juce::ScopedLock lock(settingsLock);
        SnowSettings::table().reset(settings, SnowSettings());
    }
    randomize(); // a reset always ends random
}

void Snow::randomize()
{
    dropTextures();
    {
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        drawEntryName(s.grungeFileName, snow::cloudPack);
        drawEntryName(s.snowFileName, snow::snowPack);
        s.strength = randomBetween(0.55f, 0.45f);
        s.rainFade = randomBetween(0.45f, 0.45f);
        s.textureStrength = randomBetween(0.2f, 0.4f);
        s.saturationStrength = randomBetween(0.4f, 0.6f);
        s.brightnessStrength = randomBetween(0.5f, 0.4f);
        s.contrastStrength = randomBetween(0.2f, 0.5f);
        s.spotlightStrength = randomBetween(0.2f, 0.8f);
        s.vingetteColorStrength = randomBetween(0.25f, 0.5f);
    }
    if (! controlComponents.empty())
        updateControls();
    setNeedsRender(true);
}

void Snow::installBuiltInPresets() { installPresetBundle(*this); }

void Snow::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    family().saveForUndo(*this, set);
    const juce::ScopedLock lock(settingsLock);
    SnowSettings::table().save(settings, set);
}

void Snow::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    dropTextures();
    {
        const juce::ScopedLock lock(settingsLock);
        SnowSettings::table().load(settings, set);
        settings.grungeFileName = snow::loadedEntryName(settings.grungeFileName, snow::cloudPack);
        settings.snowFileName = snow::loadedEntryName(settings.snowFileName, snow::snowPack);
    }
    family().loadFromUndo(*this, set);
    updateControls();
    Layer::loadProperties(set, options);
}

// Neither calls Layer's: the result stays until the next render replaces it.
void Snow::setSourceImage(SxImageRgbaBytes* image, bool)
{
    markProductsStale();
    dropTextures();
    if (image != nullptr)
        family().newSource(*this, image->width, image->height); // every new picture starts unbrushed
    setNeedsRender(true);
}

// No render runs now: the pictures go at once, not at a next render that may never come.
void Snow::releaseImageData()
{
    noSnowImage.release();
    snowImage.release();
    dropTextures();
    setNeedsRender(true);
}

SxImageAlphaByte* Snow::getBrushMask() { return family().maskForTools(*this); }

void Snow::stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) { family().paint(*this, dab); }

//==============================================================================
SnowSettings Snow::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

void Snow::loadTextures(const SnowSettings& look)
{
    if (look.grungeFileName.isNotEmpty() && cloudImage.findByKey(look.grungeFileName) == nullptr)
        cloudImage.store(loadTexture(snow::cloudPack, look.grungeFileName), look.grungeFileName);
    if (look.snowFileName.isNotEmpty() && snowFlakeImage.findByKey(look.snowFileName) == nullptr)
        snowFlakeImage.store(loadTexture(snow::snowPack, look.snowFileName), look.snowFileName);
}

// Grey mix, white tint and local contrast: the winter look both pictures share.
void Snow::toneInto(SxImageRgbaBytes& picture, const SxImageRgbaBytes& input, const RenderRequest& renderRequest,
                    const SnowSettings& look) const
{
    picture.copyPixelsFrom(input);
    channelMixToGray(picture, picture, 0.33f, 0.34f, 0.33f, 1.0f - look.saturationStrength);
    tintColorByLuminance(picture, packed::make(255, 255, 255, 255), 0.65f * look.brightnessStrength);
    unsharpMaskColor(picture, picture, 80.0 * renderRequest.scale, look.contrastStrength);
}

void Snow::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    const SxImageRgbaBytes* input = renderRequest.input;
    if (input == nullptr || input->isEmpty())
        return;
    // The controls may change the settings while this runs: render one consistent look.
    const SnowSettings look = takeSnapshot();
    SxImageRgbaBytes& noSnow = keptOfSize(noSnowImage, input->width, input->height);
    SxImageRgbaBytes& snowy = keptOfSize(snowImage, input->width, input->height);
    loadTextures(look);

    toneInto(snowy, *input, renderRequest, look);
    noSnow.copyPixelsFrom(snowy);
    noSnow.mixWithColor(packed::make(255, 0, 0, 0), 0.1f);
    renderClouds(noSnow, look);
    renderSnow(snowy, renderRequest, look);
    renderClouds(snowy, look);

    if (renderRequest.fullSize != 0)
    {
        // Full-size copies of the textures would stay until the next render otherwise; the
        // textures as loaded stay for the next preview.
        fittedSnowFlakes.release();
        stretchedCloudImage.release();
    }
}

// The snowfall is fitted from the texture as loaded at every new size, so a full-size render
// after a preview, or a picture of other proportions, gets the texture's own detail.
void Snow::renderSnow(SxImageRgbaBytes& picture, const RenderRequest&, const SnowSettings& look)
{
    const int width = picture.width, height = picture.height;
    const SxImageAlphaByte* fitted = fittedSnowFlakes.find(width, height, look.snowFileName);
    if (fitted == nullptr)
    {
        const SxImageAlphaByte* texture = snowFlakeImage.findByKey(look.snowFileName);
        if (texture == nullptr)
            return; // no snowfall texture loads
        fitted = fittedSnowFlakes.store(snow::fitSnowfall(*texture, width, height).release(), look.snowFileName);
    }
    if (fitted != nullptr)
        snow::blendSnowTexture(picture, *fitted, look.strength, snow::fadeReach(look.rainFade));
}

const SxImageAlphaByte* Snow::stretchedClouds(int width, int height, const SnowSettings& look)
{
    if (const SxImageAlphaByte* stretched = stretchedCloudImage.find(width, height, look.grungeFileName))
        return stretched;
    const SxImageAlphaByte* texture = cloudImage.findByKey(look.grungeFileName);
    if (texture == nullptr)
        return nullptr;
    return stretchedCloudImage.store(snow::stretchTexture(*texture, width, height).release(), look.grungeFileName);
}

// Both pictures take the same stretched clouds, made once for the size.
void Snow::renderClouds(SxImageRgbaBytes& picture, const SnowSettings& look)
{
    if (const SxImageAlphaByte* clouds = stretchedClouds(picture.width, picture.height, look))
        snow::blendCloudTexture(picture, *clouds, look.textureStrength, snow::fadeReach(look.rainFade));
}

SxImageRgbaBytes* Snow::getResult(RenderRequest& renderRequest)
{
    const SxImageRgbaBytes* input = renderRequest.input;
    const bool sizeMatches = result != nullptr && input != nullptr && result->width == input->width
                             && result->height == input->height;
    if (needsRender() || ! sizeMatches || snowImage.peek() == nullptr)
    {
        // Cleared before rendering: a change made while this render runs marks the layer again.
        setNeedsRender(false);
        renderEffect(renderRequest);
    }
    const SxImageRgbaBytes* snowy = snowImage.peek();
    const SxImageRgbaBytes* noSnow = noSnowImage.peek();
    if (result == nullptr || snowy == nullptr || snowy->width != result->width || snowy->height != result->height)
        return result;

    SxRectF rect = renderRequest.region;
    rect.clipTo(SxRectF::ofImage(result->width, result->height)); // an empty region is the whole image
    result->copyRegion(*snowy, rect, { rect.left, rect.top });
    if (noSnow != nullptr)
        composeThroughMask(renderRequest, *noSnow, rect);
    return result;
}

// Brushed places show the picture without snow. Preset thumbnails show the style without the
// user's brushing, and a mask of another size than the picture is never composited.
void Snow::composeThroughMask(const RenderRequest& renderRequest, const SxImageRgbaBytes& noSnow, const SxRectF& rect)
{
    const bool thumbnail = renderRequest.arg != 0 || renderRequest.presetThumbnail != 0;
    if (! thumbnail)
        fullSizeBrushing.composite(family(), *this, *result, noSnow, rect);
}
