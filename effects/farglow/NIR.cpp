#include "NIR.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include "colour/SxToneAdjust.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxGrain.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxLocalContrast.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxUnsharpMask.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxImageButtons.h"

const EffectParameterTable<NIRSettings>& NIRSettings::table()
{
    using S = NIRSettings;
    using namespace effectRanges;
    // In the stored order. The weights keep any finite value (a value that is not one reads
    // 0); the rest is held to what the controls offer.
    static const EffectParameterTable<S> parameters {
        { "grainFileName", &S::grainFileName },
        { "grainStrength", &S::grainStrength, unit },
        { "preSaturateStrength", &S::preSaturateStrength, unit },
        { "redColorOutsideStrength", &S::redColorOutsideStrength },
        { "greenColorOutsideStrength", &S::greenColorOutsideStrength },
        { "blueColorOutsideStrength", &S::blueColorOutsideStrength },
        { "red2", &S::red2 },
        { "green2", &S::green2 },
        { "blue2", &S::blue2 },
        { "contrastOutsideStrength", &S::contrastOutsideStrength, unit },
        { "brightnessStrength", &S::brightnessStrength, unit },
        { "details", &S::details, unit },
        { "dreamy", &S::dreamy, unit },
        { "toneColorStrength", &S::toneColorStrength, unit },
        { "tone2ColorStrength", &S::tone2ColorStrength, unit },
        { "toneColor", &S::toneColor, channel, 0.0, false, ColourKeys::capitalised },
        { "toneColor2", &S::toneColor2, channel, 0.0, false, ColourKeys::capitalised },
        { "infraredStyle", &S::infraredStyle, flag },
        { "vignetteStrength", &S::vignetteStrength, unit },
    };
    return parameters;
}

//==============================================================================
farglow::ColourPair farglow::colourPair(int index) noexcept
{
    const auto rgb = [](uint8_t r, uint8_t g, uint8_t b) { return packed::make(255, r, g, b); };
    const ColourPair pairs[colourPairCount] = {
        { rgb(255, 5, 5), rgb(5, 155, 5) },      { rgb(250, 125, 0), rgb(5, 5, 255) },
        { rgb(250, 250, 5), rgb(160, 0, 160) },  { rgb(255, 5, 5), rgb(0, 255, 215) },
        { rgb(255, 125, 5), rgb(0, 220, 255) },  { rgb(250, 250, 0), rgb(170, 150, 255) },
        { rgb(0, 255, 5), rgb(255, 155, 230) },  { rgb(0, 0, 255), rgb(255, 255, 125) },
        { rgb(255, 5, 5), rgb(5, 155, 5) },      { rgb(240, 165, 20), rgb(155, 155, 155) },
        { rgb(225, 210, 115), rgb(155, 155, 155) },
    };
    return pairs[std::clamp(index, 0, colourPairCount - 1)];
}

namespace
{
    uint8_t toByte(float v) noexcept { return (uint8_t) std::clamp(v, 0.0f, 255.0f); }

    // The screen blend of one channel, truncated as the blend stores it.
    int screen(int bottom, int top) noexcept { return 255 - (255 - bottom) * (255 - top) / 255; }

    // The blend of a pixel with itself: each colour channel and the alpha depend only on their
    // own value and the alpha, so the amounts in turn fold into one table per alpha.
    struct SelfScreenTables
    {
        std::vector<std::array<uint8_t, 256>> colour = std::vector<std::array<uint8_t, 256>>(256);
        std::array<uint8_t, 256> alpha {};

        explicit SelfScreenTables(std::initializer_list<float> amounts)
        {
            for (int a = 0; a < 256; ++a)
            {
                std::array<uint8_t, 256>& table = colour[(size_t) a];
                for (int v = 0; v < 256; ++v)
                    table[(size_t) v] = (uint8_t) v;
                int currentAlpha = a;
                for (const float amount : amounts)
                {
                    const float d = (float) currentAlpha / 255.0f * amount;
                    for (auto& v : table)
                        v = toByte((float) screen(v, v) * d + (float) v * (1.0f - d));
                    currentAlpha = toByte((float) currentAlpha * d + (float) currentAlpha * (1.0f - d));
                }
                alpha[(size_t) a] = (uint8_t) currentAlpha;
            }
        }
    };
}

void farglow::blendWithAlpha(SxImageRgbaBytes& destination, const SxImageRgbaBytes& bottom, const SxImageRgbaBytes& top,
                             float amount)
{
    const int width = std::min({ destination.width, bottom.width, top.width });
    const int height = std::min({ destination.height, bottom.height, top.height });
    sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* d = destination.getLinePointer(y);
            const uint8_t* b = bottom.getLinePointer(y);
            const uint8_t* t = top.getLinePointer(y);
            for (int x = 0; x < width; ++x, d += 4, b += 4, t += 4)
            {
                const float weight = (float) t[0] / 255.0f * amount;
                for (int c = 1; c < 4; ++c)
                    d[c] = toByte((float) screen(b[c], t[c]) * weight + (float) d[c] * (1.0f - weight));
                d[0] = toByte((float) t[0] * weight + (float) d[0] * (1.0f - weight));
            }
        }
    });
}

namespace
{
    uint8_t darknessOf(const uint8_t* p) noexcept { return (uint8_t) (255 - (p[1] + p[2] + p[3]) / 3); }

    // The screen of one row over itself; with a mask row, its darkness too, and with a copy
    // row, the screened pixels a second time.
    void screenRow(const SelfScreenTables& tables, uint8_t* p, int width, uint8_t* darkness, uint8_t* copy) noexcept
    {
        uint8_t* const row = p;
        for (int x = 0; x < width; ++x, p += 4)
        {
            const auto& table = tables.colour[p[0]];
            p[1] = table[p[1]];
            p[2] = table[p[2]];
            p[3] = table[p[3]];
            p[0] = tables.alpha[p[0]];
            if (darkness != nullptr)
                darkness[x] = darknessOf(p);
        }
        if (copy != nullptr)
            std::memcpy(copy, row, (size_t) width * 4);
    }
}

void farglow::screenOverItself(SxImageRgbaBytes& image, std::initializer_list<float> amounts)
{
    const SelfScreenTables tables(amounts);
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            screenRow(tables, image.getLinePointer(y), image.width, nullptr, nullptr);
    });
}

void farglow::screenOverItself(SxImageRgbaBytes& image, std::initializer_list<float> amounts, SxImageAlphaByte& mask,
                               SxImageRgbaBytes& copy)
{
    const SelfScreenTables tables(amounts);
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            screenRow(tables, image.getLinePointer(y), image.width, mask.getLinePointer(y), copy.getLinePointer(y));
    });
}

void farglow::darknessMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask)
{
    const int width = std::min(image.width, mask.width);
    sx::forEachRowBandOf(std::min(image.height, mask.height), width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const uint8_t* p = image.getLinePointer(y);
            uint8_t* m = mask.getLinePointer(y);
            for (int x = 0; x < width; ++x, p += 4)
                m[x] = darknessOf(p);
        }
    });
}

//==============================================================================
NIR::NIR()
{
    setDefaults();
    randomize();
}

void NIR::setDefaults()
{
    grain.markStale();
    const juce::ScopedLock lock(settingsLock);
    NIRSettings::table().reset(settings, NIRSettings());
}

void NIR::resetToDefaults()
{
    setDefaults();
    randomize();
}

namespace
{
    // One weight triple of "Randomize Filter": the dominant channel takes w, the two others
    // share the rest as e and 1 − e, the earlier one first.
    void drawTriple(float& red, float& green, float& blue, bool positive, float strongest, bool halveNegative,
                    bool spreadFromRange)
    {
        float* weights[3] = { &red, &green, &blue };
        const int dominant = std::clamp((int) (systemRandomFloat() * 2.99999f), 0, 2);
        const float sign = systemRandomFloat() > 0.5f ? 1.0f : -1.0f;
        float w, e;
        if (! positive)
        {
            w = (systemRandomFloat() * (1.0f - strongest) + strongest) * sign;
            if (w < 0.0f && halveNegative)
                w *= 0.5f;
            e = spreadFromRange ? systemRandomFloat() * 0.55f + 0.25f : systemRandomFloat();
        }
        else
        {
            w = systemRandomFloat() * 0.25f + 0.75f;
            e = systemRandomFloat();
        }
        *weights[dominant] = w;
        const int earlier = dominant == 0 ? 1 : 0, later = dominant == 2 ? 1 : 2;
        *weights[earlier] = (1.0f - w) * e;
        *weights[later] = (1.0f - e) * (1.0f - w);
    }
}

void NIR::randomizeFilter()
{
    const juce::ScopedLock lock(settingsLock);
    auto& s = settings;
    const bool positive = s.infraredStyle != 0;
    drawTriple(s.redColorOutsideStrength, s.greenColorOutsideStrength, s.blueColorOutsideStrength, positive, 0.75f,
               true, true);
    drawTriple(s.red2, s.green2, s.blue2, positive, 0.875f, false, false);
    s.preSaturateStrength = systemRandomFloat() * 0.6f + 0.2f;
    s.details = systemRandomFloat() * 0.6f + 0.2f;
}

void NIR::randomizeColors()
{
    const juce::ScopedLock lock(settingsLock);
    auto& s = settings;
    const farglow::ColourPair pair = farglow::colourPair((int) (systemRandomFloat() * 10.999999f));
    const bool swapped = systemRandomFloat() > 0.5f;
    s.toneColor = swapped ? pair.secondary : pair.main;
    s.toneColor2 = swapped ? pair.main : pair.secondary;
    s.toneColorStrength = systemRandomFloat() * 0.35f + 0.5f;
    s.tone2ColorStrength = systemRandomFloat() * 0.35f + 0.5f;
}

void NIR::randomize()
{
    grain.markStale();
    {
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        s.grainFileName = packEntries::randomEntryName(farglow::grainPack); // empty pack: no grain
        // Most of these are drawn again below; the draws stay, so a seed gives the look it always gave.
        s.preSaturateStrength = systemRandomFloat() * 0.6f + 0.2f;
        s.details = systemRandomFloat() * 0.6f + 0.2f;
        s.toneColorStrength = systemRandomFloat() * 0.35f + 0.5f;
        s.tone2ColorStrength = systemRandomFloat() * 0.35f + 0.5f;
        s.redColorOutsideStrength = systemRandomFloat() * 0.6f;
        s.greenColorOutsideStrength = systemRandomFloat() * (1.0f - s.redColorOutsideStrength);
        s.blueColorOutsideStrength = 1.0f - (s.redColorOutsideStrength + s.greenColorOutsideStrength);
        s.brightnessStrength = 0.0f;
        s.contrastOutsideStrength = systemRandomFloat() * 0.35f;
        s.details = systemRandomFloat() * 0.5f + 0.25f;
        s.grainStrength = systemRandomFloat() * 0.35f;
        s.vignetteStrength = systemRandomFloat() * 0.35f;
        s.dreamy = systemRandomFloat() * 0.75f;
    }
    randomizeFilter();
    randomizeColors();
    if (! controlComponents.empty())
        updateControls();
}

//==============================================================================
void NIR::installBuiltInPresets() { installPresetBundle(*this); }

void NIR::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    NIRSettings::table().save(settings, set);
}

void NIR::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    grain.markStale();
    {
        const juce::ScopedLock lock(settingsLock);
        NIRSettings::table().load(settings, set);
        const juce::String stored = packEntries::bareEntryName(settings.grainFileName);
        settings.grainFileName = stored;
        if (stored.isEmpty() || stored == "a-none")
        {
            // No grain stored: the first one chosen, at no strength (none at all in an empty pack).
            settings.grainFileName = packEntries::storedEntryName(stored, farglow::grainPack);
            settings.grainStrength = 0.0f;
        }
    }
    updateControls();
    Layer::loadProperties(set, options);
}

void NIR::releaseImageData()
{
    Layer::releaseImageData();
    grain.markStale();
}

void NIR::imageListItemSelected(GenericImageList* list, int index)
{
    if (grainRow == nullptr || list != grainRow->getList())
        return;
    const juce::StringArray names = getResourcePackEntryNames(farglow::grainPack, false);
    if (index < 0 || index >= names.size())
        return;
    grain.markStale();
    {
        const juce::ScopedLock lock(settingsLock);
        settings.grainFileName = names[index];
    }
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

void NIR::controlChanged(juce::Component* control)
{
    // The two buttons share their name: told apart by identity.
    if (control != nullptr && control == filterButton)
        randomizeFilter();
    else if (control != nullptr && control == colorsButton)
        randomizeColors();
    changeCommitted();
}

void NIR::changeCommitted()
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
NIRSettings NIR::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

namespace
{
    void equalize(SxImageRgbaBytes& image, const NIRSettings& look, const SxPixelRunStep& then = {})
    {
        equalizeLocalHistogram(image, image, 0.3875f, 0.8f, 0.84f, 0.65f * (1.0f - look.details) + 0.25f, 0.0f, then);
    }
}

namespace
{
    // A copy between images of one size, in row bands on all cores.
    void copyInBands(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source)
    {
        const size_t rowBytes = (size_t) source.width * 4;
        sx::forEachRowBandOf(source.height, source.width, [&](int firstRow, int endRow) {
            std::memcpy(destination.getLinePointer(firstRow), source.getLinePointer(firstRow),
                        rowBytes * (size_t) (endRow - firstRow));
        });
    }
}

namespace
{
    // destination = from mixed toward `toward` by amount, byte by byte as lerpPixel mixes them:
    // at one amount each byte pair has one answer, looked up in a table rather than computed in
    // float. With a grain, the colour bytes then take it as addGrainColor adds it, in the same
    // walk. All of one size; the destination may be either of the others.
    void mixTowards(SxImageRgbaBytes& destination, const SxImageRgbaBytes& from, const SxImageRgbaBytes& toward,
                    float amount, const SxImageAlphaByte* grain = nullptr, float grainStrength = 0.0f)
    {
        std::vector<uint8_t> table(256 * 256);
        for (uint32_t p = 0; p < 256; ++p)
            for (uint32_t q = 0; q < 256; ++q)
            {
                PackedColor mixed = p;
                lerpPixel(mixed, q, amount);
                table[p * 256 + q] = (uint8_t) mixed;
            }
        const std::vector<uint8_t> levels = grain != nullptr ? grainColorLevels(grainStrength) : std::vector<uint8_t>();
        const size_t rowBytes = (size_t) destination.width * 4;
        sx::forEachRowBandOf(destination.height, destination.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* d = destination.getLinePointer(y);
                const uint8_t* f = from.getLinePointer(y);
                const uint8_t* t = toward.getLinePointer(y);
                if (grain == nullptr)
                {
                    for (size_t i = 0; i < rowBytes; ++i)
                        d[i] = table[(size_t) f[i] * 256 + t[i]];
                    continue;
                }
                const uint8_t* g = grain->getLinePointer(y);
                for (size_t i = 0; i < rowBytes; i += 4)
                {
                    const uint8_t* grained = levels.data() + (size_t) g[i / 4] * 256;
                    d[i] = table[(size_t) f[i] * 256 + t[i]];
                    for (size_t c = 1; c < 4; ++c)
                        d[i + c] = grained[table[(size_t) f[i + c] * 256 + t[i + c]]];
                }
            }
        });
    }
}

void NIR::Scratch::fit(int width, int height)
{
    const auto fits = [&](const auto& image) { return image != nullptr && image->width == width && image->height == height; };
    if (! fits(secondary))
        secondary.reset(new SxImageRgbaBytes(width, height));
    if (! fits(spare))
        spare.reset(new SxImageRgbaBytes(width, height));
    if (! fits(darkness))
        darkness = std::make_unique<SxImageAlphaByte>(width, height);
}

void NIR::Scratch::release()
{
    secondary = nullptr;
    spare = nullptr;
    darkness.reset();
}

void NIR::renderMainBranch(const SxImageRgbaBytes& input, SxImageRgbaBytes& image, SxImageRgbaBytes& spare,
                           SxImageAlphaByte& darkness, const NIRSettings& look, float scale) const
{
    const Chain differences = chain();
    // The grey conversion and the toning run on each run of pixels their pass has just written.
    const SxPixelRunStep grey = channelMixToGrayStep(look.redColorOutsideStrength, look.greenColorOutsideStrength,
                                                     look.blueColorOutsideStrength);
    if (differences.saturatesTwice)
        adjustSaturationTwice(input, image, 1.0f, 0.5f, grey);
    else
    {
        // The weights also drive a saturation boost: master, reds and yellows.
        HueSaturationParams boost;
        boost.reset();
        boost.saturation[0] = std::max(68.0 * look.redColorOutsideStrength, 0.0);
        boost.saturation[1] = std::max(68.0 * look.greenColorOutsideStrength, 0.0);
        boost.saturation[2] = std::max(68.0 * look.blueColorOutsideStrength, 0.0);
        boost.apply(input, image, grey);
    }
    equalize(image, look);
    const float blowout = look.preSaturateStrength;
    // The darkness and the sharpening's source are taken in the same pass.
    farglow::screenOverItself(image, { blowout, differences.fullBlowoutTwice ? blowout : 0.5f * blowout }, darkness,
                              spare);
    unsharpMaskColor(image, spare, 80.0 * scale, 0.75,
                     luminanceTintStep(look.toneColor, 0.875f * look.toneColorStrength));
}

void NIR::renderSecondaryBranch(const SxImageRgbaBytes& input, SxImageRgbaBytes& image, const NIRSettings& look)
{
    channelMixToGray(image, input, look.red2, look.green2, look.blue2, 1.0f);
    equalize(image, look, luminanceTintStep(look.toneColor2, 0.875f * look.tone2ColorStrength));
}

bool NIR::finishRender(SxImageRgbaBytes& image, SxImageRgbaBytes& spare, SxImageRgbaBytes& through,
                       const NIRSettings& look, float scale, const SxImageAlphaByte* grainMask, float grainStrength) const
{
    const float contrast = look.contrastOutsideStrength;
    const bool softens = look.dreamy > 0.0f;
    if (contrast > 0.0f || chain().contrastWhateverItIs)
    {
        // The sharpened picture goes to spare, so the image itself is the unsharp mask's source
        // and is not copied first; the softening then blurs it back into the image.
        unsharpMaskColor(spare, image, 80.0 * scale, 0.995 * contrast);
        if (! softens)
        {
            copyInBands(image, spare);
            return false;
        }
        blurColor(spare, image, 12.0f * scale, through);
        mixTowards(image, spare, image, 0.45f * look.dreamy, grainMask, grainStrength);
        return grainMask != nullptr;
    }
    if (! softens)
        return false;
    blurColor(image, spare, 12.0f * scale, through);
    mixTowards(image, image, spare, 0.45f * look.dreamy, grainMask, grainStrength);
    return grainMask != nullptr;
}

void NIR::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr)
        return;

    // The controls may change the settings while this runs: render one consistent look.
    const NIRSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& image = *result;
    scratch.fit(input.width, input.height);
    SxImageRgbaBytes &secondary = *scratch.secondary, &spare = *scratch.spare;
    SxImageAlphaByte& darkness = *scratch.darkness;

    // The two conversions read only the input and write their own images: they run at once,
    // each over its rows in bands. Each first step reads the input itself, so neither copies it.
    // The grain needs only the size: its entry is decoded and stretched beside them.
    const bool fullSize = renderRequest.fullSize != 0;
    const float grainStrength = 0.75f * look.grainStrength;
    EffectGrain::Result prepared = EffectGrain::Result::nothing;
    sx::runSideBySide({ [&] { renderMainBranch(input, image, spare, darkness, look, renderRequest.scale); },
                        [&] { renderSecondaryBranch(input, secondary, look); },
                        [&] {
                            prepared = grain.prepare(image.width, image.height, farglow::grainPack,
                                                     look.grainFileName, grainStrength, fullSize);
                        } });
    compositeImageOverThroughMask(image, secondary, darkness);
    // The main branch is done with spare. The softening's last walk adds the grain too.
    const bool grainedInFinish = finishRender(image, secondary, spare, look, renderRequest.scale,
                                              prepared == EffectGrain::Result::added ? grain.prepared() : nullptr,
                                              grainStrength);

    // The next preview has another size anyway: the scratch goes back to the system beside the
    // grain pass, which reads none of it.
    EffectGrain::Result grained = EffectGrain::Result::nothing;
    sx::runSideBySide({ [&] {
                           if (fullSize)
                               scratch.release();
                       },
                       [&] {
                           if (! grainedInFinish)
                               grained = grain.apply(image, farglow::grainPack, look.grainFileName, grainStrength,
                                                     fullSize);
                           else
                               grain.finish(fullSize);
                       } });
    if (grained == EffectGrain::Result::entryMissing)
    {
        // Later renders skip the grain until another one is chosen.
        const juce::ScopedLock lock(settingsLock);
        if (settings.grainFileName == look.grainFileName)
            settings.grainFileName = {};
    }
}

void NIR::applyVignette(SxImageRgbaBytes& image)
{
    float strength;
    {
        const juce::ScopedLock lock(settingsLock);
        strength = settings.vignetteStrength;
    }
    if (strength == 0.0f || image.data == nullptr)
        return;
    EllipseShape ellipse;
    ellipse.centre = { (float) image.width * 0.5f, (float) image.height * 0.5f };
    ellipse.radii = { (float) image.width * 0.95f, (float) image.height * 0.95f };
    ellipse.hardness = 0.2875;
    // Dark inside, bright outside, the rim pushed out further.
    SxImageAlphaByte mask(image.width, image.height);
    renderEllipseMask(ellipse, mask, false, false);
    for (size_t p = 0, bytes = (size_t) mask.width * (size_t) mask.height; p < bytes; ++p)
        if (mask.data[p] != 0)
            mask.data[p] = (uint8_t) std::min(255.0f, (float) mask.data[p] * 1.75f);
    gaussianBlurAlphaInPlace(mask, 2.5f);
    compositeColorThroughMask(image, packed::make((uint8_t) (strength * 255.0f), 0, 0, 0), mask);
}
