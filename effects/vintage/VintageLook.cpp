/*
 * Supplies the data side of the vintage look: the tables that tie stored keys to fields of
 * VintageSettings, the tint colours, the random looks and the reader of text presets. Nothing here
 * takes a lock, so PatinaraStyle holds its settingsLock while these functions write to its
 * settings. Text presets are read by line position, so the order of their fields is part of the
 * format.
 */
#include "VintageLook.h"

#include <algorithm>
#include <vector>
#include "effects/EffectPackEntries.h"
#include "effects/LegacyPresetLines.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"

namespace
{
    using S = VintageSettings;

    struct Rgb
    {
        uint8_t red, green, blue;
    };

    // Eleven rows, 0 to 10; tintAt clamps to that range with fixed numbers, so a table of another
    // length needs the clamp changed too.
    constexpr Rgb imageAgeTints[11] = {
        { 139, 180, 146 }, { 163, 180, 142 }, { 176, 180, 142 }, { 180, 164, 142 }, { 180, 177, 158 }, { 162, 162, 180 },
        { 152, 172, 162 }, { 129, 172, 139 }, { 170, 172, 110 }, { 162, 172, 129 }, { 133, 130, 55 },
    };
    constexpr Rgb paperAgeTints[11] = {
        { 70, 109, 55 },  { 108, 109, 55 }, { 109, 92, 55 },  { 171, 133, 46 }, { 171, 91, 36 }, { 110, 69, 46 },
        { 49, 94, 76 },   { 167, 172, 125 }, { 79, 82, 104 }, { 104, 80, 102 }, { 133, 130, 55 },
    };

    // The keys both tables share before and after the paper age pair.
    std::vector<EffectParameter<S>> keysBeforePaperAge()
    {
        return { { "backGroundFileName", &S::backGroundFileName },
                 { "borderFileName", &S::borderFileName },
                 { "ageColor", &S::ageColor } };
    }

    std::vector<EffectParameter<S>> keysAfterPaperAge()
    {
        using namespace effectRanges;
        return {
            { "paperColor", &S::paperColor },         { "paperStrength", &S::paperStrength, unit },
            { "textureStrength", &S::textureStrength, unit }, { "strength", &S::strength, unit },
            { "imageFadeOut", &S::imageFadeOut, unit }, { "outlineStrength", &S::outlineStrength, unit },
            { "imageFade", &S::imageFade, unit },     { "mergeStyle", &S::mergeStyle, { 0, 1 } },
            { "contrast", &S::contrast, unit },
        };
    }

    // The paper age pair goes in the middle, so the two tables list their shared keys in the same
    // order.
    EffectParameterTable<S> makeTable(bool withPaperAge)
    {
        std::vector<EffectParameter<S>> keys = keysBeforePaperAge();
        if (withPaperAge)
        {
            keys.push_back({ "paperAgeColor", &S::paperAgeColor });
            keys.push_back({ "paperAge", &S::paperAge, effectRanges::unit });
        }
        const auto after = keysAfterPaperAge();
        keys.insert(keys.end(), after.begin(), after.end());
        return EffectParameterTable<S>(std::move(keys));
    }

    float draw() { return systemRandomFloat(); }
}

const EffectParameterTable<VintageSettings>& VintageSettings::tableWithPaperAge()
{
    // Built at the first call, once even if threads race, and alive until the program ends, so
    // callers may keep the reference.
    static const EffectParameterTable<S> table = makeTable(true);
    return table;
}

const EffectParameterTable<VintageSettings>& VintageSettings::tableWithoutPaperAge()
{
    static const EffectParameterTable<S> table = makeTable(false);
    return table;
}

//==============================================================================
PackedColor vintage::tintAt(TintTable table, int row) noexcept
{
    // The clamped row is held as a value: the sanitizer build read a stray index when the
    // subscript took std::clamp's reference to its literal bounds directly.
    const int index = std::clamp(row, 0, 10);
    const Rgb* tints = table == TintTable::imageAge ? imageAgeTints : paperAgeTints;
    const Rgb& c = tints[index];
    return packed::make(255, c.red, c.green, c.blue);
}

// A draw of 0.37 gives 3.7, cut to row 3.
PackedColor vintage::randomTint(TintTable table) { return tintAt(table, (int) (10.0f * draw())); }

juce::String vintage::randomEntryOf(const char* pack)
{
    // One draw even for an empty pack, so the draws after it stay in step.
    const juce::StringArray names = getResourcePackEntryNames(pack, false);
    const int index = packEntries::randomIndex(std::max(names.size(), 1));
    return names.isEmpty() ? juce::String() : names[index];
}

// Leaves paperStrength, outlineStrength and paperAge untouched. The number of draws varies: a
// border costs one more, and so does the paper age colour.
void vintage::randomizeLook(VintageSettings& look, TintTable ageTints, bool withPaperAge)
{
    look.borderFileName = draw() > 0.65f ? randomEntryOf(borderPack) : juce::String();
    look.backGroundFileName = randomEntryOf(overlayPack);
    // The factor is the spread and the constant the minimum: a draw of 0.5 gives a strength of
    // 0.675, and a texture strength of 0.875 below.
    look.strength = 0.45f * draw() + 0.45f;
    look.imageFadeOut = 0.45f * draw() + 0.45f;
    look.imageFade = 0.55f * draw() + 0.4f;
    look.textureStrength = 0.25f * draw() + 0.75f;
    look.mergeStyle = draw() <= 0.5f ? 1 : 0;
    look.contrast = 0.75f * draw();
    // White for draws up to 0.75, black above; opaque either way.
    const uint8_t paper = draw() <= 0.75f ? 255 : 0;
    look.paperColor = packed::make(255, paper, paper, paper);
    look.ageColor = randomTint(ageTints);
    if (withPaperAge)
        look.paperAgeColor = randomTint(TintTable::paperAge);
}

// Mixes from opaque mid grey at paper age 0 to the full colour at 1. A red of 70 at age 0.5 gives
// 35 + 63.5 = 98.5, cut to 98.
PackedColor vintage::vintagePaperColor(PackedColor paperAgeColor, float paperAge) noexcept
{
    const float a = paperAge;
    const auto towards = [a](uint8_t channel, float neutral) {
        // The clamp comes before the cast to a byte, so an age outside 0 to 1 cannot wrap a
        // channel round.
        return (uint8_t) std::clamp((int) ((float) channel * a + neutral * (1.0f - a)), 0, 255);
    };
    return packed::make(towards(packed::alpha(paperAgeColor), 255.0f), towards(packed::red(paperAgeColor), 127.0f),
                        towards(packed::green(paperAgeColor), 127.0f), towards(packed::blue(paperAgeColor), 127.0f));
}

//==============================================================================
namespace
{
    using legacyPresetLines::read;

    int readMergeStyle(const juce::StringArray& lines, int index)
    {
        // Cut, not rounded: a stored 0.6 counts as 0.
        return (int) legacyPresetLines::number(lines, index, { 0.0, 1.0 });
    }

    // The border and, when the line after it exists too, the contrast; nothing when the list
    // ends before the border line.
    void readBorderAndContrast(const juce::StringArray& lines, VintageSettings& look, int borderLine)
    {
        if (borderLine >= lines.size())
            return;
        read(lines, look.borderFileName, borderLine, {});
        if (borderLine + 1 < lines.size())
            read(lines, look.contrast, borderLine + 1, effectRanges::unit);
    }
}

// Line numbers count from 0, and a colour takes four lines: the age colour has 7 to 10.
void vintage::readPresetLines(const juce::StringArray& lines, VintageSettings& look, PresetTail tail)
{
    using effectRanges::unit;
    float ignored = 0.0f;
    read(lines, look.strength, 0, unit);
    read(lines, look.paperStrength, 1, unit);
    read(lines, look.textureStrength, 2, unit);
    read(lines, look.imageFadeOut, 3, unit);
    read(lines, look.outlineStrength, 4, unit);
    read(lines, look.imageFade, 5, unit);
    read(lines, look.backGroundFileName, 6, {});
    read(lines, look.ageColor, 7, {});
    for (int line = 11; line < 15; ++line)
        read(lines, ignored, line, unit);
    // The paper colour came with the longer lists only.
    const bool longList = lines.size() >= 16;
    if (longList)
        read(lines, look.paperColor, 15, {});
    // The first line of the style's own part. For a long antique list it is 19: merge style 19,
    // paper age colour from 20, paper age 24, border 25, contrast 26.
    const int b = longList ? 19 : 15;

    switch (tail)
    {
        case PresetTail::antique:
            look.mergeStyle = readMergeStyle(lines, b);
            read(lines, look.paperAgeColor, b + 1, {});
            read(lines, look.paperAge, b + 5, unit);
            readBorderAndContrast(lines, look, b + 6);
            break;
        case PresetTail::faded:
            read(lines, look.paperAgeColor, b, {});
            read(lines, look.paperAge, b + 4, unit);
            readBorderAndContrast(lines, look, b + 5);
            break;
        case PresetTail::plain:
        {
            // Cleared first, since readBorderAndContrast changes nothing when the list ends early
            // and the former border would stay.
            look.borderFileName = {};
            // With 20 lines or more the merge style is at 19, and the border and contrast, if
            // present, at 20 and 21; a shorter list sets merge style 0 and leaves the border
            // empty.
            const bool withMergeStyle = lines.size() >= 20;
            look.mergeStyle = withMergeStyle ? readMergeStyle(lines, 19) : 0;
            readBorderAndContrast(lines, look, withMergeStyle ? 20 : b);
            break;
        }
    }
}
