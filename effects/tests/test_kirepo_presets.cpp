// The woodblock styles' built-in presets: installed into an empty home, in their folders, each
// loading back to the values it stores.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/kirepo/KirepoStyles.h"
#include "foundation/SxAppDataFolder.h"

namespace
{
    using KirepoPresets = OndelleTest;

    // getAllProperties is called here through a const set, so the const is cast away for that one
    // call. The keys go out by value and nothing is written to the set.
    juce::StringArray keysOf(const SxPropertySet& set) { return const_cast<SxPropertySet&>(set).getAllProperties().getAllKeys(); }

    // Every stored key the style reads comes back as it was stored (names without ".jpg").
    void expectLoadsItsStoredValues(const SxPropertySet& stored, Layer& style, const juce::String& name)
    {
        // The style is read back through its own saveProperties, so a value lost in loading and
        // one lost in saving both show up here.
        SxPropertySet saved;
        style.saveProperties(saved, nullptr);
        // The walk goes over the preset's keys and not the saved ones. What the style writes
        // beyond them is not compared here, which is why blackStyle gets its own line after the
        // loop.
        for (const auto& key : keysOf(stored))
        {
            // A preset may store these two, but saveProperties does not write them. Compared like
            // the others, they would read as -1 and fail.
            if (key == "paperStyle" || key == "sepiaStrength")
            {
                EXPECT_FALSE(saved.containsKey(key)) << name << " " << key;
                continue;
            }
            // The style keeps image names without their ending, so "Texture_28" has to gain ".jpg"
            // before it equals the stored "Texture_28.jpg". For numbers the two fallbacks differ,
            // so a key missing from the saved set reads as -1 and does not pass as equal to a
            // stored 0.
            if (key == "backgroundFileName" || key == "edgeImagePath")
                EXPECT_EQ(saved.getValue(key, {}) + ".jpg", stored.getValue(key, {})) << name << " " << key;
            else
                EXPECT_NEAR(saved.getDoubleValue(key, -1.0), stored.getDoubleValue(key, -2.0), 1.0e-5) << name << " " << key;
        }
        // A preset without this key loads as 0. The fallback -1 tells a saved 0 from a key that
        // was not written.
        EXPECT_EQ(saved.getIntValue("blackStyle", -1), 0) << name;
        EXPECT_EQ(saved.containsKey("edgeImagePath"), stored.containsKey("edgeImagePath")) << name;
    }

    SxPropertySet presetSettings(const juce::File& folder, const char* name)
    {
        return PresetFiles::readPresetFile(folder.getChildFile(juce::String(name) + ".pre")).settings;
    }
}

TEST_F(KirepoPresets, InstallIntoAnEmptyHomeAndLoadBackToTheirStoredValues)
{
    struct Case { const char* className; const char* folder; const char* first; const char* last; };
    const Case cases[] = {
        { "GraphicNovel", "Multi-Color", "Fluid Detail", "Thin Outline Low Color" },
        { "PaletteColors", "Multi-Block", "Blue Pink Green", "Yellow & Purple" },
    };
    // Has to be in place before the first install and stay until the last read, because the
    // presets are written to and found under the application data folder.
    const EmptyHome home("corvella-kirepo-home");
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        prototype->installBuiltInPresets();
        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        // Of the 32 files 16 are pictures, which leaves 16 for the presets. Exact totals catch a
        // surplus file as well as a missing one.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 32) << c.folder;
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), 16) << c.folder;
        for (const char* name : { c.first, c.last })
            EXPECT_TRUE(folder.getChildFile(juce::String(name) + ".jpg").existsAsFile()) << name;
        // An empty folder would pass this loop without a single comparison; the counts above are
        // what shows there is something to load.
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            const PresetContent content = PresetFiles::readPresetFile(file);
            ASSERT_TRUE(content.hasSettings()) << file.getFileName();
            // A new style for each preset, so a value left over from the preset before cannot hide
            // one that failed to load.
            std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(c.className));
            ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));
            expectLoadsItsStoredValues(content.settings, *style, file.getFileName());
        }
    }
}

TEST_F(KirepoPresets, TheyHoldTheLooksTheStylesShipWith)
{
    const EmptyHome home("corvella-kirepo-looks-home");
    GraphicNovel().installBuiltInPresets();
    PaletteColors().installBuiltInPresets();
    const juce::File presets = SxAppDataFolder::getFolder().getChildFile("EffectPresets");

    // These settings come straight from the file and do not pass through a style, so image names
    // still carry ".jpg" and keys that saveProperties leaves out, such as paperStyle, are still
    // there.
    const SxPropertySet landscape2 = presetSettings(presets.getChildFile("Multi-Color"), "Landscape 2");
    EXPECT_EQ(landscape2.getValue("backgroundFileName", {}), juce::String("Texture_28.jpg"));
    EXPECT_EQ(landscape2.getValue("edgeImagePath", {}), juce::String("Pintora-08a.jpg"));
    EXPECT_NEAR(landscape2.getDoubleValue("numberColors", 0.0), 0.539, 1.0e-6);
    EXPECT_EQ(landscape2.getIntValue("seed"), 1809);
    EXPECT_EQ(landscape2.getIntValue("paperTintColor.green"), 155);
    EXPECT_TRUE(landscape2.containsKey("paperStyle"));
    EXPECT_FALSE(landscape2.containsKey("blackStyle"));

    const SxPropertySet strong = presetSettings(presets.getChildFile("Multi-Color"), "Strong Color");
    EXPECT_FALSE(strong.containsKey("edgeImagePath"));
    EXPECT_EQ(strong.getValue("backgroundFileName", {}), juce::String("01-Wood1.jpg"));

    const juce::File block = presets.getChildFile("Multi-Block");
    const SxPropertySet grey = presetSettings(block, "Grey");
    EXPECT_EQ(grey.getIntValue("color1.blue"), 255);
    EXPECT_EQ(grey.getIntValue("color5.red"), 0);
    EXPECT_EQ(grey.getIntValue("color3.alpha"), 255);
    EXPECT_EQ(grey.getIntValue("seed"), 1192);
    EXPECT_NEAR(grey.getDoubleValue("sepiaStrength", 0.0), 0.283, 1.0e-6);
    // Optional keys differ from preset to preset: one holds paperStyle and another does not. Code
    // that reads a preset must therefore cope with either being absent.
    EXPECT_TRUE(presetSettings(block, "Cold Colors").containsKey("paperStyle"));
    EXPECT_FALSE(presetSettings(block, "Grey").containsKey("paperStyle"));
    EXPECT_FALSE(presetSettings(block, "Tan & Brown").containsKey("edgeImagePath"));
}
