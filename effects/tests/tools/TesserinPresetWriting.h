#pragma once
// What the cubist styles' preset tools share: the seeded strokes of clicks a preset carries and
// the bundle of presets rendered as a user's load gives them.
#include "app/LayerCallback.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <random>

namespace tesserinPresets
{
    // Strokes of about thirty points, each a walk from a random start, in the 1000 × 1000
    // frame, the erasing ones first; the walk follows the seed.
    inline void addClicks(SxPropertySet& preset, int seed, int clicks, int erasing)
    {
        std::mt19937 random((uint32_t) seed * 7919u + 17u);
        std::uniform_real_distribution<float> anywhere(80.0f, 920.0f), step(-18.0f, 18.0f);
        float x = anywhere(random), y = anywhere(random);
        preset.setIntValue("userClickCount", clicks);
        for (int i = 0; i < clicks; ++i)
        {
            if (i % 30 == 0 || i == erasing)
            {
                x = anywhere(random);
                y = anywhere(random);
            }
            x = juce::jlimit(0.0f, 1000.0f, x + step(random) + 10.0f);
            y = juce::jlimit(0.0f, 1000.0f, y + step(random));
            preset.setBoolValue(juce::String::formatted("userClickErase%d", i), i < erasing);
            preset.setFloatValue(juce::String::formatted("userClickX%d", i), x);
            preset.setFloatValue(juce::String::formatted("userClickY%d", i), y);
        }
    }

    // The row's main values over the style's randomize, then what only this style stores
    // (own); the paper under its file name, as the older presets name it.
    template <typename Style, typename Row, typename Own>
    SxPropertySet presetFrom(const Row& row, const Own& own)
    {
        Style style;
        {
            const juce::ScopedLock lock(style.settingsLock);
            auto& s = style.settings;
            s.seed = row.seed;
            s.tileStyle = row.tileStyle;
            s.tileSize = row.tileSize;
            s.gutterSize = row.gutterSize;
            s.paperStyle = 0;
            s.paperTintStrength = juce::String(row.paper).startsWith("2_Gray") ? 1.0f : s.paperTintStrength;
            own(style);
        }
        SxPropertySet saved;
        style.saveProperties(saved, nullptr);
        saved.setStringValue("backgroundFileName", row.paper);
        return saved;
    }

    // Each row's preset (presetOf), its thumbnail the style rendering the landscape with the
    // preset loaded, clicks included; the system random drawn from `seed` on.
    template <typename Style, typename Rows, typename PresetOf>
    void writeBundle(const juce::File& folder, SxImageRgbaBytes& landscape, const Rows& rows, uint32_t seed,
                     const PresetOf& presetOf)
    {
        setSystemRandomSeed(seed);
        BundleWriter out;
        PresetRenderingLayerCallback frame(&landscape, (float) landscape.width / 1024.0f);
        for (const auto& row : rows)
        {
            const SxPropertySet preset = presetOf(row);
            Style shown; // the preset as a user's load gives it, on the thumbnail picture
            shown.setLayerCallback(&frame);
            shown.loadProperties(preset, nullptr);
            out.addPreset(row.name, presetThumbnails::render(shown, landscape), presetThumbnails::plistBytes(preset));
            shown.setLayerCallback(nullptr);
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}
