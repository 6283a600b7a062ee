#pragma once
// The stored look of the three vintage styles, and what they share in storing, drawing and
// reading it. The reset values are the members' initial values (the paper colour's alpha
// differs per style); each style saves the keys of its own table.
#include <juce_core/juce_core.h>
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageTypes.h"

struct VintageSettings
{
    juce::String backGroundFileName = "grunge-02";
    juce::String borderFileName;
    PackedColor ageColor = packed::make(255, 125, 125, 125);
    PackedColor paperAgeColor = packed::make(255, 170, 130, 0);
    float paperAge = 0.5f;
    PackedColor paperColor = packed::make(255, 255, 255, 255);
    float paperStrength = 1.0f; // stored only: nothing reads it
    float textureStrength = 0.5f;
    float strength = 0.5f;
    float imageFadeOut = 0.5f;
    float outlineStrength = 0.25f; // stored only: nothing reads it
    float imageFade = 0.75f;
    int mergeStyle = 1; // 0 "Normal", 1 "Strong"
    float contrast = 0.0f;

    // In stored key order; the plain style has no paper age.
    static const EffectParameterTable<VintageSettings>& tableWithPaperAge();
    static const EffectParameterTable<VintageSettings>& tableWithoutPaperAge();
};

namespace vintage
{
    constexpr const char* overlayPack = "Vintage_Overlays";
    constexpr const char* borderPack = "Vintage_OldBorders";
    constexpr const char* overlayThumbnailPack = "Vintage_Thumbnail_Overlays";
    constexpr const char* borderThumbnailPack = "Vintage_Thumbnail_OldBorders";
    constexpr const char* supportPack = "PatinaraSupport";
    constexpr const char* grainEntry = "VintageGrain";

    // The tint tables randomize draws a row of by int(10 · r); row 10 only for r = 1.
    enum class TintTable { imageAge, paperAge };
    PackedColor tintAt(TintTable table, int row) noexcept;
    PackedColor randomTint(TintTable table);

    // The draws of randomize from the border on, in their order; the paper age pair only
    // when asked for (the plain style has none).
    void randomizeLook(VintageSettings& look, TintTable ageTints, bool withPaperAge);

    // The entry name at int(n · r) of a pack, empty for a pack without entries.
    juce::String randomEntryOf(const char* pack);

    // The flat paper of the styles with a paper age: paperAgeColor moved towards
    // (127, 127, 127, 255) as the age falls, each channel truncated.
    PackedColor vintagePaperColor(PackedColor paperAgeColor, float paperAge) noexcept;

    // What differs between the styles in reading the lines of a text preset.
    enum class PresetTail
    {
        antique, // merge style, paper age colour and amount, then border and contrast if present
        faded,   // paper age colour and amount, then border and contrast if present
        plain,   // merge style only in a list of 20 lines or more; the border emptied first
    };

    // Applies the lines (one value a line, at fixed positions) to the look. A missing line
    // reads empty, numbers that are not numbers 0; colours and numbers are clamped to their
    // ranges, names lose a ".jpg" or ".png" ending.
    void readPresetLines(const juce::StringArray& lines, VintageSettings& look, PresetTail tail);
}
