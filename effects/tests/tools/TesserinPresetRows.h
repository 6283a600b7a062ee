#pragma once
// The cubist styles' built-in presets, made the same way for every style: the style's randomize
// from a fixed seed with the paper, seed, shape and colour styles, sizes and click counts of the
// preset's row; the clicks are strokes of a seeded walk in the 1000 × 1000 frame, the erasing
// ones first. Its thumbnail is the style rendering the generated landscape with the preset
// loaded, clicks included. Same bytes on every run.
#include "app/LayerCallback.h"
#include "effects/tesserin/TesserinStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <functional>
#include <random>
#include <vector>

namespace tesserinPresets
{
    struct PresetRow
    {
        const char* name;
        const char* paper;
        int seed, tileStyle, colorStyle;
        float tileSize, gutterSize;
        int clicks, erasing;
        float imageShift = -1.0f; // below 0: randomize's
    };

    // Strokes of about thirty points, each a walk from a random start, in the 1000 × 1000 frame.
    inline void addClicks(SxPropertySet& preset, const PresetRow& row)
    {
        std::mt19937 random((uint32_t) row.seed * 7919u + 17u);
        std::uniform_real_distribution<float> anywhere(80.0f, 920.0f), step(-18.0f, 18.0f);
        float x = anywhere(random), y = anywhere(random);
        preset.setIntValue("userClickCount", row.clicks);
        for (int i = 0; i < row.clicks; ++i)
        {
            if (i % 30 == 0 || i == row.erasing)
            {
                x = anywhere(random);
                y = anywhere(random);
            }
            x = juce::jlimit(0.0f, 1000.0f, x + step(random) + 10.0f);
            y = juce::jlimit(0.0f, 1000.0f, y + step(random));
            preset.setBoolValue(juce::String::formatted("userClickErase%d", i), i < row.erasing);
            preset.setFloatValue(juce::String::formatted("userClickX%d", i), x);
            preset.setFloatValue(juce::String::formatted("userClickY%d", i), y);
        }
    }

    template <typename Style>
    SxPropertySet presetOf(const PresetRow& row)
    {
        Style style;
        {
            const juce::ScopedLock lock(style.settingsLock);
            auto& s = style.settings;
            s.seed = row.seed;
            s.tileStyle = row.tileStyle;
            s.colorStyle = row.colorStyle;
            s.tileSize = row.tileSize;
            s.gutterSize = row.gutterSize;
            if (row.imageShift >= 0.0f)
                s.imageShift = row.imageShift;
            s.paperStyle = 0;
            s.dropShadowStrength = 0.5f;
            s.paperTintStrength = juce::String(row.paper).startsWith("2_Gray") ? 1.0f : s.paperTintStrength;
        }
        SxPropertySet saved;
        style.saveProperties(saved, nullptr);
        saved.setStringValue("backgroundFileName", row.paper); // as older presets name it, a file
        addClicks(saved, row);
        return saved;
    }

    // The bundle of the style's presets; extraKeys adds keys the style itself does not write.
    template <typename Style>
    void writeBundle(const juce::File& folder, SxImageRgbaBytes& landscape, const std::vector<PresetRow>& rows,
                     const std::function<void(SxPropertySet&)>& extraKeys = {})
    {
        setSystemRandomSeed(0x54657373);
        BundleWriter out;
        PresetRenderingLayerCallback frame(&landscape, (float) landscape.width / 1024.0f);
        for (const auto& row : rows)
        {
            SxPropertySet preset = presetOf<Style>(row);
            if (extraKeys)
                extraKeys(preset);
            Style shown; // the preset as a user's load gives it, on the thumbnail picture
            shown.setLayerCallback(&frame);
            shown.loadProperties(preset, nullptr);
            out.addPreset(row.name, presetThumbnails::render(shown, landscape), presetThumbnails::plistBytes(preset));
            shown.setLayerCallback(nullptr);
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}
