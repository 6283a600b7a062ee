#include "TwoTone.h"

#include <algorithm>
#include "foundation/SxImageRgbaBytes.h"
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
    for (int y = 0; y < image.height; ++y)
    {
        uint8_t* pixel = image.getLinePointer(y);
        for (int x = 0; x < image.width; ++x, pixel += 4)
        {
            const float r = pixel[1], g = pixel[2], b = pixel[3];
            const float brightness = (r + g + b) / 765.0f;
            const float weight = (r * 0.125f + g * 0.125f + b * 0.75f) / 255.0f;
            float s1[3], s2[3];
            shadeAt(first, brightness, s1);
            shadeAt(second, brightness, s2);
            for (int i = 0; i < 3; ++i)
            {
                const float mixed = weight > 0.0f ? (float) (int) (s2[i] * weight + s1[i] * (1.0f - weight)) : s1[i];
                pixel[i + 1] = (uint8_t) std::clamp(mixed, 0.0f, 255.0f);
            }
        }
    }
}

PackedColor ondelle::randomTone(PackedColor colour)
{
    int h = (int) (systemRandomFloat() * 360.0f), s = 84, l = 150;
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
    auto* tab = static_cast<SxMainTabComponent*>(controlComponents.front());

    auto* main = new SxLabelColorPicker("mainColorChip", "Main Color", &colors.color1, false, false);
    auto* secondary = new SxLabelColorPicker("mainColorChip", "Secondary Color", &colors.color2, false, false);
    for (auto* picker : { main, secondary })
    {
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
    randomButton = nullptr;
}

void TwoTone::controlChanged(juce::Component* control)
{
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
    updateControls();
}

void TwoTone::adjustColors(SxImageRgbaBytes& image, const WatercolorSettings& look)
{
    adjustSaturationColor(image, image, 1.0f);
    ondelle::twoToneMap(image, renderColors.color1, renderColors.color2);
    adjustSaturationColor(image, image, look.saturation - 0.5f);
}
