// Writes the built-in presets of the seven grunge styles as bundle folders for the bundle
// compiler, at build time:
//
//   corvella_scuffora_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/Grunge, /Bleach, /GrungeDistressed, /GrungeGritty, /PopArtGrunge,
// /GrungeWorn and /GrungeWornPop, twenty presets each
// ("Grunge 01" …). Each preset is a plist of the style's keys as its randomize draws them from a
// fixed seed, a few set to the looks the styles are known by, and a JPEG thumbnail of the style
// rendering a generated street. Same bytes on every run; unchanged files are left alone.
#include "app/RenderRequest.h"
#include "effects/scuffora/ScufforaStyles.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "ImageEncoding.h"
#include "PresetThumbnails.h"

#include <functional>
#include <random>

namespace
{
    // Presets are numbered from 1 to this count, and the numbers tested in applyKnownLook,
    // withoutEnhance and withoutBorderName are those same numbers. The highest tested is 18, so a
    // smaller count would silently drop some of those special cases.
    constexpr int presetCount = 20;
    using presetThumbnails::thumbnailWidth;
    using presetThumbnails::thumbnailHeight;

    // The stored keys of a parameter table, colours as their four channel keys.
    template <typename Settings>
    juce::StringArray keysOf(const EffectParameterTable<Settings>& table)
    {
        juce::StringArray keys;
        for (const auto& entry : table.getEntries())
        {
            // A colour field has no single stored key: it is replaced here by its channel keys,
            // which is why the field's type is tested and not its name. Keys come out in table
            // order, and that order carries through to the preset.
            if (std::holds_alternative<PackedColor Settings::*>(entry.field))
                keys.addArray(EffectParameterTable<Settings>::channelKeys(entry));
            else
                keys.add(entry.key);
        }
        return keys;
    }

    // The grunge keys are common to all seven styles. Bleach and GrungeGritty ask for them without
    // "enhance", the pop, worn and distressed styles always with it, and Grunge decides preset by
    // preset.
    juce::StringArray baseKeys(bool withEnhance)
    {
        juce::StringArray keys = keysOf(GrungeSettings::table());
        if (! withEnhance)
            keys.removeString("enhance");
        return keys;
    }

    // The worn paper's keys; only the worn pop style stores the paper strength.
    juce::StringArray wornPaperKeys(bool withStrength)
    {
        juce::StringArray keys = keysOf(AgedPaperSettings::table());
        if (! withStrength)
            keys.removeString("agedPaperStrength");
        return keys;
    }

    // The keys each style's presets hold, in their order.
    juce::StringArray presetKeys(const juce::String& className, bool withEnhance)
    {
        // withEnhance is read only in the last branch, which Grunge reaches; the styles named in
        // the earlier branches fix the choice themselves. So preset 7 of Grunge lacks "enhance"
        // while preset 7 of GrungeWorn keeps it. A new style without a branch of its own gets just
        // the grunge keys, and any settings of its own would be left out of its presets.
        juce::StringArray keys;
        if (className == "PopArtGrunge" || className == "GrungeWornPop")
        {
            keys.addArray(keysOf(PopSettings::Stored::table()));
            keys.addArray(baseKeys(true));
            if (className == "GrungeWornPop")
                keys.addArray(wornPaperKeys(true));
        }
        else if (className == "GrungeWorn")
        {
            keys.addArray(baseKeys(true));
            keys.addArray(wornPaperKeys(false));
        }
        else if (className == "Bleach")
        {
            keys.add("bleach");
            keys.addArray(baseKeys(false));
        }
        else if (className == "GrungeDistressed")
        {
            keys.addArray(baseKeys(true));
            // The whole paper table is taken here, without the removal of "agedPaperStrength" that
            // wornPaperKeys(false) makes for GrungeWorn.
            keys.addArray(keysOf(AgedPaperSettings::table()));
        }
        else if (className == "GrungeGritty")
        {
            keys.addArray(keysOf(GrittySettings::table()));
            keys.addArray(keysOf(AgedPaperSettings::table()));
            keys.addArray(baseKeys(false));
        }
        else
            keys.addArray(baseKeys(withEnhance));
        return keys;
    }

    // The saved values of the keys; names as strings, colour channels as integers.
    SxPropertySet presetOf(const SxPropertySet& saved, const juce::StringArray& keys)
    {
        SxPropertySet preset;
        for (const auto& key : keys)
        {
            // A listed key that the style did not save is left out of the preset, so it is never
            // stored with an empty value. A misspelt key name therefore vanishes without an error.
            if (! saved.containsKey(key))
                continue;
            // Channels are recognised by the end of the key's name alone, so any setting whose
            // name ends in one of these words is stored as an integer. The endings have to agree
            // with those setColour writes.
            const bool channel = key.endsWith("Red") || key.endsWith("Green") || key.endsWith("Blue") || key.endsWith("Alpha");
            if (key.endsWith("FileName"))
                preset.setStringValue(key, saved.getValue(key, {}));
            else if (channel)
                preset.setIntValue(key, (int) saved.getDoubleValue(key, 0.0));
            else
                preset.setStringValue(key, saved.getValue(key, {}));
        }
        return preset;
    }

    // Writes one colour as four integer keys. "toneColor" with 105, 89, 71 sets toneColorRed to
    // 105, toneColorGreen to 89, toneColorBlue to 71 and, by default, toneColorAlpha to 255.
    void setColour(SxPropertySet& set, const char* key, int r, int g, int b, int a = 255)
    {
        const int channels[] = { r, g, b, a };
        const char* suffixes[] = { "Red", "Green", "Blue", "Alpha" };
        for (int i = 0; i < 4; ++i)
            set.setIntValue(juce::String(key) + suffixes[i], channels[i]);
    }

    // The looks the styles are known by, over the drawn ones.
    void applyKnownLook(const juce::String& className, int number, Layer& style)
    {
        // The look starts as everything the style holds now, so settings not named below keep
        // their drawn values when the set is loaded back at the end.
        SxPropertySet look;
        style.saveProperties(look, nullptr);
        if (className == "Grunge" && number == 3)
        {
            look.setFloatValue("imageFadeOut", 0.4f);
            look.setFloatValue("enhance", 0.3f);
            setColour(look, "toneColor", 105, 89, 71);
            look.setFloatValue("toneColorStrength", 0.85f);
            setColour(look, "agedColor", 116, 133, 147);
            look.setFloatValue("strength", 0.6f);
            setColour(look, "grunge2Color", 185, 178, 167);
            look.setFloatValue("grunge2Strength", 0.15f);
            setColour(look, "paperColor", 215, 211, 204);
            look.setFloatValue("borderStrength", 1.0f);
            look.setStringValue("grungeFileName", "Overlay_56");
            look.setStringValue("grunge2FileName", "blotch_06");
            look.setStringValue("borderFileName", "Border_00");
        }
        else if (className == "GrungeGritty" && number == 2)
        {
            look.setFloatValue("aceStrength", 0.5f);
            look.setFloatValue("softenSharpen", 0.5f);
            look.setFloatValue("agedPaperStrength", 0.4831388f);
            look.setFloatValue("agedTintPaperStrength", 0.252352953f);
            look.setStringValue("papersFileName", "Aged-Paper25");
            setColour(look, "agedPaperColor", 11, 21, 120);
        }
        else if (className == "GrungeDistressed" && (number == 5 || number == 12))
            look.setStringValue("papersFileName", number == 5 ? "Aged-Paper08" : "Aged-Paper25");
        else if (className == "PopArtGrunge" && number == 3)
        {
            look.setFloatValue("posterizeColors", 0.862645924f);
            look.setFloatValue("textureStrength", 0.136816591f);
            setColour(look, "toneLightColor", 80, 114, 174);
            look.setFloatValue("imageFadeOut", 0.259922951f);
            setColour(look, "toneColor", 58, 70, 71);
            look.setFloatValue("toneColorStrength", 0.610000014f);
            look.setStringValue("grungeFileName", "Overlay_06");
            look.setStringValue("grunge2FileName", "Overlay_46");
            look.setStringValue("borderFileName", "Border_12");
        }
        else if (className == "GrungeWorn" && number == 4)
        {
            look.setFloatValue("imageFadeOut", 0.172838941f);
            look.setFloatValue("enhance", 0.0f);
            setColour(look, "toneColor", 86, 79, 81);
            look.setFloatValue("toneColorStrength", 0.956145585f);
            look.setFloatValue("strength", 0.821162701f);
            look.setFloatValue("grunge2Strength", 0.66838789f);
            setColour(look, "paperColor", 0, 0, 0);
            look.setFloatValue("borderStrength", 1.0f);
            look.setStringValue("grungeFileName", "h-texture_09");
            look.setStringValue("grunge2FileName", "Overlay_30");
            look.setStringValue("borderFileName", "Border_42");
            look.setFloatValue("agedTintPaperStrength", 1.0f);
            look.setStringValue("papersFileName", "Wash05");
            setColour(look, "agedPaperColor", 72, 94, 98);
        }
        else if (className == "GrungeWornPop")
        {
            // The worn pop paper colour is drawn without alpha: most presets set it opaque,
            // two keep it clear (the tint ignores it).
            const bool clear = number == 6 || number == 13;
            // The three colour channels are read from the look and written back as they were; only
            // alpha changes. Preset 6 gets alpha 0 and preset 7 gets 255. Unlike the other
            // branches, this one applies to every number of its style.
            setColour(look, "agedPaperColor", look.getIntValue("agedPaperColorRed"), look.getIntValue("agedPaperColorGreen"),
                      look.getIntValue("agedPaperColorBlue"), clear ? 0 : 255);
        }
        else
            return;
        // Loading puts the changes into the style itself, so both the thumbnail and the later
        // saveProperties see them. Presets with no known look have already returned and keep their
        // draw untouched.
        style.loadProperties(look, nullptr);
    }

    // A street a grunge look suits: a dusk sky, a row of houses with windows, a road, with grain.
    SxHeldImage<SxImageRgbaBytes> makeStreet()
    {
        // Drawn at 300 by 200, because grainedThumbnailPicture expects twice the thumbnail size
        // and scales it down.
        juce::Image image(juce::Image::ARGB, thumbnailWidth * 2, thumbnailHeight * 2, true);
        {
            // The block ends the drawing context before the picture is handed on to be read.
            juce::Graphics g(image);
            const float w = (float) image.getWidth(), h = (float) image.getHeight();
            g.setGradientFill(juce::ColourGradient(juce::Colour(90, 130, 190), 0, 0, juce::Colour(240, 190, 140), 0, h * 0.6f, false));
            g.fillAll();
            // The houses have a generator of their own, so drawing them takes nothing from the
            // system generator that the styles draw from.
            std::mt19937 random(0x53747265u);
            for (float x = 0.0f; x < w; )
            {
                // A house is 30 to 69 pixels wide, and its roof lies between 50 and 99.5 on the
                // 200 pixel height. The last house may run past the right edge, where it is
                // clipped.
                const float width = 30.0f + (float) (random() % 40), top = h * (0.25f + 0.25f * (float) (random() % 100) / 100.0f);
                g.setColour(juce::Colour::fromHSV((float) (random() % 100) / 100.0f, 0.35f, 0.45f + 0.3f * (float) (random() % 100) / 100.0f, 1.0f));
                // Each house ends at 0.8 of the height, 160 here, exactly where the road begins.
                g.fillRect(x, top, width, h * 0.8f - top);
                g.setColour(juce::Colour(250, 230, 160));
                // Rows start 8 below the roof and stop before 150, so a window 7 high ends above
                // the road. The column limit keeps a window 5 wide at least 3 from the right wall:
                // a house 30 wide gets columns at 5 and 17, since 29 is past the limit of 22.
                for (float wy = top + 8.0f; wy < h * 0.75f; wy += 16.0f)
                    for (float wx = x + 5.0f; wx < x + width - 8.0f; wx += 12.0f)
                        g.fillRect(wx, wy, 5.0f, 7.0f);
                // The 2 pixel gap lets the sky show between houses. Each step is at least 32, so
                // the loop ends after ten houses at most.
                x += width + 2.0f;
            }
            g.setColour(juce::Colour(60, 60, 65));
            g.fillRect(0.0f, h * 0.8f, w, h * 0.2f);
        }
        return presetThumbnails::grainedThumbnailPicture(image, 0x47726e00u, 8);
    }



    // Presets of the classic style without "enhance" (older ones).
    bool withoutEnhance(int number)
    {
        for (int n : { 1, 2, 4, 7, 9, 17 })
            if (n == number)
                return true;
        return false;
    }

    // Worn pop presets that hold no edge name (they load with the pack's first edge).
    bool withoutBorderName(const juce::String& className, int number)
    {
        if (className != "GrungeWornPop")
            return false;
        for (int n : { 2, 5, 9, 14, 18 })
            if (n == number)
                return true;
        return false;
    }

    // className has to name the same style as the template argument: it picks the keys, the known
    // looks and the output folder, and the compiler does not check that the two agree.
    template <typename Style>
    void writeBundle(const juce::File& output, const juce::String& className, const char* prefix, uint32_t seed,
                     SxImageRgbaBytes& street)
    {
        // Seeded once for the bundle, not for each preset: every preset continues the sequence
        // where the one before stopped. An extra draw in one preset changes those after it, but
        // not the other bundles, which seed again.
        setSystemRandomSeed(seed);
        BundleWriter out;
        for (int i = 1; i <= presetCount; ++i)
        {
            Style style;
            style.randomize();
            // This has to follow randomize, which would otherwise draw over the known look, and
            // come before the save that the preset is taken from.
            applyKnownLook(className, i, style);
            SxPropertySet saved;
            style.saveProperties(saved, nullptr);
            juce::StringArray keys = presetKeys(className, ! withoutEnhance(i));
            // The name is taken out of the key list only; the style keeps the edge it drew.
            if (withoutBorderName(className, i))
                keys.removeString("borderFileName");
            const SxPropertySet preset = presetOf(saved, keys);
            // The prefix carries no trailing space, as the format adds it: "Bleached" and 3 give
            // "Bleached 03". The prefix may differ from the folder, which is named after the
            // class.
            const juce::String name = juce::String(prefix) + juce::String::formatted(" %02d", i);
            // The thumbnail is rendered from the style as it stands, not from the filtered preset
            // loaded back.
            out.addPreset(name.toStdString(), presetThumbnails::render(style, street), presetThumbnails::plistBytes(preset));
        }
        out.writeTo(output.getChildFile(className).getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_scuffora_presets", { scuffora::overlayPack, scuffora::backgroundPack },
                                           [](const juce::File& output) {
        // One street is made up front and lent to all seven bundles, so their thumbnails show the
        // same scene.
        auto street = makeStreet();
        writeBundle<Grunge>(output, "Grunge", "Grunge", 0x47726e31u, *street);
        writeBundle<Bleach>(output, "Bleach", "Bleached", 0x426c6331u, *street);
        writeBundle<GrungeDistressed>(output, "GrungeDistressed", "Distressed", 0x44737431u, *street);
        writeBundle<GrungeGritty>(output, "GrungeGritty", "Gritty", 0x47727431u, *street);
        writeBundle<PopArtGrunge>(output, "PopArtGrunge", "Pop Grunge", 0x506f7031u, *street);
        writeBundle<GrungeWorn>(output, "GrungeWorn", "Worn", 0x576f7231u, *street);
        writeBundle<GrungeWornPop>(output, "GrungeWornPop", "Worn Pop", 0x57507031u, *street);
    });
}
