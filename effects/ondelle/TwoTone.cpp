/*
 * Recolours a picture in two tones: a pixel's brightness picks one shade of either colour, and a
 * weight that leans on blue mixes the two shades. Resetting, randomizing, saving and loading run
 * the Watercolor version first and then treat the two colours the same way under settingsLock. The
 * controls edit colors in place, while the mapping reads renderColors.
 */
#include "TwoTone.h"

#include <algorithm>
#include <memory>
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxColorConversionsInt.h"
#include "imaging/SxHueSaturation.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"

namespace
{
    // The colour darkened towards black below mid brightness and lightened towards white above.
    void shadeAt(PackedColor colour, float brightness, float shade[3]) noexcept
    {
        // Both branches give the colour itself at brightness 0.5, so the ramp has no jump there. A
        // channel of 200 becomes 100 at 0.25; at 0.75, t is 0.5 and 127.5 + 100 truncates to 227.
        const float c[3] = { (float) packed::red(colour), (float) packed::green(colour), (float) packed::blue(colour) };
        for (int i = 0; i < 3; ++i)
        {
            float value;
            if (brightness <= 0.5f)
                value = (float) (int) (c[i] * 2.0f * brightness);
            else
            {
                const float t = 1.0f - 2.0f * (brightness - 0.5f);
                value = (float) (int) ((1.0f - t) * 255.0f + c[i] * t);
            }
            shade[i] = std::clamp(value, 0.0f, 255.0f);
        }
    }

    // A pixel's brightness is r + g + b over 765, so a colour has only 766 shades: they are
    // worked out once a render rather than twice a pixel.
    struct ShadeTable
    {
        static constexpr int brightnessSteps = 3 * 255 + 1;
        float shades[brightnessSteps][3];

        // The index is the plain sum r + g + b, from 0 for black to 765 for white, so the row loop
        // looks shades up without dividing.
        explicit ShadeTable(PackedColor colour) noexcept
        {
            for (int sum = 0; sum < brightnessSteps; ++sum)
                shadeAt(colour, (float) sum / 765.0f, shades[sum]);
        }
    };

    void twoToneRow(uint8_t* pixel, int width, const ShadeTable& first, const ShadeTable& second) noexcept
    {
        for (int x = 0; x < width; ++x, pixel += 4)
        {
            // The channels are copied first because the loop below overwrites them. Byte 0 of the
            // pixel is left as it is.
            const int r = pixel[1], g = pixel[2], b = pixel[3];
            // Blue counts six times as much as red or green: pure blue weighs 0.75 and takes three
            // quarters of the second colour's shade, pure red weighs 0.125 and stays mostly with
            // the first.
            const float weight = ((float) r * 0.125f + (float) g * 0.125f + (float) b * 0.75f) / 255.0f;
            const float* s1 = first.shades[r + g + b];
            const float* s2 = second.shades[r + g + b];
            for (int i = 0; i < 3; ++i)
            {
                const float mixed = weight > 0.0f ? (float) (int) (s2[i] * weight + s1[i] * (1.0f - weight)) : s1[i];
                pixel[i + 1] = (uint8_t) std::clamp(mixed, 0.0f, 255.0f);
            }
        }
    }
}

const EffectParameterTable<TwoToneColors>& TwoToneColors::table()
{
    using S = TwoToneColors;
    static const EffectParameterTable<S> parameters {
        { "color1", &S::color1 },
        { "color2", &S::color2 },
    };
    return parameters;
}

void ondelle::twoToneMap(SxImageRgbaBytes& image, PackedColor first, PackedColor second) noexcept
{
    // Both tables are complete before the bands start and are only read afterwards, so the bands
    // can share them.
    const auto firstShades = std::make_unique<ShadeTable>(first);
    const auto secondShades = std::make_unique<ShadeTable>(second);
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            twoToneRow(image.getLinePointer(y), image.width, *firstShades, *secondShades);
    });
}

PackedColor ondelle::randomTone(PackedColor colour)
{
    // Only the hue is drawn; saturation and lightness are fixed, so random tones differ in hue
    // alone.
    int h = (int) (systemRandomFloat() * 360.0f), s = 84, l = 150;
    // The conversion works in place: afterwards h, s and l hold red, green and blue. Of the colour
    // passed in, only alpha survives.
    hslToRgbInt(h, s, l);
    return packed::make(packed::alpha(colour), (uint8_t) h, (uint8_t) s, (uint8_t) l);
}

//==============================================================================
TwoTone::TwoTone()
{
    // The watercolour's own reset, not ours: the random colours of randomize give way to the
    // defaults below.
    colors.color1 = colors.color2 = 0;
    Watercolor::resetToDefaults();
    setDefaultColors();
}

void TwoTone::setDefaultColors()
{
    const juce::ScopedLock lock(settingsLock);
    // Assigned in place, so the pickers' pointers to the two fields stay valid.
    colors = TwoToneColors();
}

void TwoTone::resetToDefaults()
{
    Watercolor::resetToDefaults();
    setDefaultColors();
}

void TwoTone::randomize()
{
    Watercolor::randomize();
    randomizeColors();
    updateControls();
}

void TwoTone::randomizeColors()
{
    const juce::ScopedLock lock(settingsLock);
    colors.color1 = ondelle::randomTone(colors.color1);
    colors.color2 = ondelle::randomTone(colors.color2);
}

void TwoTone::createControls()
{
    Watercolor::createControls();
    // Relies on Watercolor::createControls having put the tab component first in the list; the
    // cast checks nothing.
    auto* tab = static_cast<SxMainTabComponent*>(controlComponents.front());

    // The pickers get the addresses of the stored colours, so this object must outlive them.
    auto* main = new SxLabelColorPicker("mainColorChip", "Main Color", &colors.color1, false, false);
    auto* secondary = new SxLabelColorPicker("mainColorChip", "Secondary Color", &colors.color2, false, false);
    for (auto* picker : { main, secondary })
    {
        // A picker without a width of its own gets 120; the height is 35 either way.
        picker->setSize(picker->getWidth() > 0 ? picker->getWidth() : 120, 35);
        picker->listener = this;
    }
    tab->addControlPair(main, secondary, false);

    auto* row = new SxLayoutComponent(false, false);
    row->setSize(tab->getWidth(), 31);
    randomButton = new SxThreeImageButton("TwoToneRandomButton", "Randomize Colors");
    randomButton->setBounds(5, 0, tab->getWidth() - 5, 31);
    randomButton->addListener(this);
    row->addAndMakeVisible(randomButton);
    tab->addFullWidthControl(row, true);

    tab->relayout();
    updateControls();
}

void TwoTone::deactivate()
{
    Watercolor::deactivate(); // the panel goes, and the button with it
    // Cleared so that controlChanged never compares against a deleted button.
    randomButton = nullptr;
}

void TwoTone::controlChanged(juce::Component* control)
{
    // The null test matters while randomButton is null: without it a null control would match and
    // redraw the colours.
    if (control == nullptr || control != randomButton)
    {
        Watercolor::controlChanged(control);
        return;
    }
    randomizeColors();
    changeCommitted();
}

void TwoTone::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Watercolor::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    TwoToneColors::table().save(colors, set);
}

void TwoTone::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    Watercolor::loadProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        TwoToneColors::table().load(colors, set);
    }
    // Runs after the inner block has released the lock.
    updateControls();
}

void TwoTone::adjustColors(SxImageRgbaBytes& image, const WatercolorSettings& look)
{
    // This step comes before the mapping because it changes the channels from which brightness and
    // weight are taken.
    adjustSaturationColor(image, image, 1.0f);
    ondelle::twoToneMap(image, renderColors.color1, renderColors.color2);
    // The stored saturation is centred on 0.5: 0.75 passes 0.25, and 0.25 passes -0.25.
    adjustSaturationColor(image, image, look.saturation - 0.5f);
}
