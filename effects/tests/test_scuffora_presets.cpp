// The grunge styles' built-in presets: installed into an empty home, each loads back to the
// values it stores, with the keys each style's presets hold.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/scuffora/ScufforaStyles.h"
#include "foundation/SxAppDataFolder.h"

namespace
{
    using ScufforaPresets = OndelleTest;

    // Every stored key reads back as the layer saves it after loading the preset.
    void expectLoadsItsStoredValues(const juce::File& presetFile, const char* className)
    {
        // The preset is loaded into a fresh layer and saved again, and the two sets are compared
        // key by key. The loop runs over the file's keys, so a key that the layer saves but the
        // file lacks is not compared.
        const PresetContent content = PresetFiles::readPresetFile(presetFile);
        // A failed ASSERT in this helper returns from the helper only; the calling loop goes on
        // with the next preset file.
        ASSERT_TRUE(content.hasSettings()) << presetFile.getFileName();
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
        ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));
        SxPropertySet saved;
        style->saveProperties(saved, nullptr);
        const auto& stored = content.settings;
        // The key list is only read through the cast; the stored set stays as it was loaded.
        for (const auto& key : const_cast<SxPropertySet&>(stored).getAllProperties().getAllKeys())
        {
            // Names must match as text, while numbers may differ by 1.0e-5 to allow for rounding
            // on the way through the layer. The two number defaults differ on purpose: a key
            // missing from the saved set reads as -1 and fails against a stored strength or
            // channel of 0 or more.
            if (key.endsWith("FileName"))
                EXPECT_EQ(saved.getValue(key, {}), stored.getValue(key, {})) << presetFile.getFileName() << " " << key;
            else
                EXPECT_NEAR(saved.getDoubleValue(key, -1.0), stored.getDoubleValue(key, -2.0), 1.0e-5)
                    << presetFile.getFileName() << " " << key;
        }
    }

    SxPropertySet presetSettings(const juce::File& folder, const char* name)
    {
        // The name comes without its extension. The set is returned by value, so it outlives the
        // temporary content it is taken from.
        return PresetFiles::readPresetFile(folder.getChildFile(juce::String(name) + ".pre")).settings;
    }
}

TEST_F(ScufforaPresets, InstallIntoAnEmptyHomeAndLoadBackToTheirStoredValues)
{
    // Class, folder and file prefix are spelled differently for several styles, so each has its
    // own column: Bleach installs into Bleached, and PopArtGrunge into Pop with files named Pop
    // Grunge. The first key is the one expected at index 0 of every preset in that folder.
    struct Case { const char* className; const char* folder; const char* prefix; const char* firstKey; };
    const Case cases[] = {
        { "Grunge", "Classic", "Grunge", "imageFadeOut" },
        { "Bleach", "Bleached", "Bleached", "bleach" },
        { "GrungeDistressed", "Distressed", "Distressed", "imageFadeOut" },
        { "GrungeGritty", "Gritty", "Gritty", "aceStrength" },
        { "PopArtGrunge", "Pop", "Pop Grunge", "posterizeColors" },
        { "GrungeWorn", "Worn", "Worn", "imageFadeOut" },
        { "GrungeWornPop", "Worn Pop", "Worn Pop", "posterizeColors" },
    };
    // Made before any style and kept in scope to the end, because the check that a preset folder
    // does not exist yet needs a home without presets.
    const EmptyHome home("corvella-scuffora-home");
    juce::StringArray papers;
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        // This has to come before the install, which creates the folder. It holds on each pass
        // because every style has a folder of its own, so the styles installed earlier do not
        // affect it.
        EXPECT_FALSE(prototype->presetFolderExists());
        prototype->installBuiltInPresets();

        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        // Of the 40 files 20 are pictures, which leaves 20 for the presets that go with them.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 40) << c.folder;
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), 20) << c.folder;
        EXPECT_TRUE(folder.getChildFile(juce::String(c.prefix) + " 20.jpg").existsAsFile()) << c.folder;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            expectLoadsItsStoredValues(file, c.className);
            const SxPropertySet stored = PresetFiles::readPresetFile(file).settings;
            // The property set keeps its keys in the order they were added, so index 0 is the
            // first key of the file. For an empty set the index gives an empty string, which fails
            // the comparison instead of reading out of bounds.
            EXPECT_EQ(const_cast<SxPropertySet&>(stored).getAllProperties().getAllKeys()[0], juce::String(c.firstKey))
                << file.getFileName();
            // Only the classic style's presets may carry the sharpening they do not use.
            const bool hasEnhance = stored.containsKey("enhance");
            // For these two classes the key must be absent. For the other five it may be there or
            // not, and nothing is asserted here.
            if (juce::String(c.className) == "Bleach" || juce::String(c.className) == "GrungeGritty")
            {
                EXPECT_FALSE(hasEnhance) << file.getFileName();
            }
            // Collected over all seven styles and checked once after the loop, since no single
            // style has to use both papers.
            papers.addIfNotAlreadyThere(stored.getValue("papersFileName", {}));
        }
    }
    EXPECT_TRUE(papers.contains("Aged-Paper08") && papers.contains("Aged-Paper25"));

    const juce::File classic = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile("Classic");
    // The key varies inside one folder: these six presets lack it, while Grunge 05 has it.
    for (const char* withoutEnhance : { "Grunge 01", "Grunge 02", "Grunge 04", "Grunge 07", "Grunge 09", "Grunge 17" })
        EXPECT_FALSE(presetSettings(classic, withoutEnhance).containsKey("enhance")) << withoutEnhance;
    EXPECT_TRUE(presetSettings(classic, "Grunge 05").containsKey("enhance"));

    const SxPropertySet grunge03 = presetSettings(classic, "Grunge 03");
    // One name, one colour channel and one strength are sampled. The defaults, an empty string and
    // 0, differ from the expected values, so a missing key fails too.
    EXPECT_EQ(grunge03.getValue("grunge2FileName", {}), juce::String("blotch_06"));
    EXPECT_EQ(grunge03.getIntValue("paperColorRed"), 215);
    EXPECT_NEAR(grunge03.getDoubleValue("toneColorStrength", 0.0), 0.85, 1.0e-6);

    const SxPropertySet gritty02 = presetSettings(
        SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile("Gritty"), "Gritty 02");
    EXPECT_EQ(gritty02.getValue("papersFileName", {}), juce::String("Aged-Paper25"));
    EXPECT_NEAR(gritty02.getDoubleValue("agedPaperStrength", 0.0), 0.4831388, 1.0e-6);
    EXPECT_EQ(gritty02.getIntValue("agedPaperColorBlue"), 120);
}

TEST_F(ScufforaPresets, ThePopAndWornPresetsHoldTheirKnownLooks)
{
    // This test has its own home, so it installs again the three styles whose folders it reads.
    const EmptyHome home("corvella-scuffora-pop-home");
    // Each layer lives only until the end of its statement; the installed files are what the rest
    // of the test works on.
    for (const char* className : { "PopArtGrunge", "GrungeWorn", "GrungeWornPop" })
        std::unique_ptr<Layer>(EffectRegistration::createLayerOfClass(className))->installBuiltInPresets();
    const juce::File presets = SxAppDataFolder::getFolder().getChildFile("EffectPresets");

    const SxPropertySet pop03 = presetSettings(presets.getChildFile("Pop"), "Pop Grunge 03");
    EXPECT_NEAR(pop03.getDoubleValue("posterizeColors", 0.0), 0.862645924, 1.0e-6);
    EXPECT_NEAR(pop03.getDoubleValue("textureStrength", 0.0), 0.136816591, 1.0e-6);
    EXPECT_EQ(pop03.getIntValue("toneLightColorBlue"), 174);
    EXPECT_EQ(pop03.getValue("grunge2FileName", {}), juce::String("Overlay_46"));
    EXPECT_EQ(pop03.getValue("borderFileName", {}), juce::String("Border_12"));

    const SxPropertySet worn04 = presetSettings(presets.getChildFile("Worn"), "Worn 04");
    EXPECT_EQ(worn04.getValue("grungeFileName", {}), juce::String("h-texture_09"));
    EXPECT_EQ(worn04.getValue("papersFileName", {}), juce::String("Wash05"));
    EXPECT_NEAR(worn04.getDoubleValue("agedTintPaperStrength", 0.0), 1.0, 1.0e-6);
    EXPECT_EQ(worn04.getIntValue("agedPaperColorGreen"), 94);
    // The Worn preset stores a tint strength but no plain paper strength, whereas every Worn Pop
    // preset below must have the latter.
    EXPECT_FALSE(worn04.containsKey("agedPaperStrength"));

    // The worn pop presets: two with a clear paper colour, five without an edge name; a few
    // of them render, the edge falling back to the pack's first.
    int clear = 0, withoutEdge = 0;
    const juce::File wornPop = presets.getChildFile("Worn Pop");
    auto input = makePicture(48, 32);
    for (const auto& file : wornPop.findChildFiles(juce::File::findFiles, false, "*.pre"))
    {
        const SxPropertySet stored = PresetFiles::readPresetFile(file).settings;
        EXPECT_TRUE(stored.containsKey("agedPaperStrength")) << file.getFileName();
        // The default of -1 keeps a preset without an alpha key from being counted as clear; only
        // a stored 0 counts.
        clear += stored.getIntValue("agedPaperColorAlpha", -1) == 0 ? 1 : 0;
        if (! stored.containsKey("borderFileName"))
        {
            ++withoutEdge;
            // A new style for each preset, so no edge name from an earlier one can hide the
            // fallback.
            GrungeWornPop style;
            ASSERT_TRUE(PresetFiles::applyToLayer(PresetFiles::readPresetFile(file), style));
            RenderRequest request = requestFor(*input);
            ASSERT_NE(style.getResult(request), nullptr);
        }
    }
    // Exact totals also catch an empty folder, for which the loop would have checked nothing.
    EXPECT_EQ(clear, 2);
    EXPECT_EQ(withoutEdge, 5);
}
