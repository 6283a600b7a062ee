// The watercolour styles' built-in presets: installed into an empty home, each loads back to
// the values it stores.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/ondelle/OndelleStyles.h"
#include "foundation/SxAppDataFolder.h"

namespace
{
    // Installs the built-in presets of both watercolour layer classes into an empty home and
    // proves that what lands on disk is complete, distinct and loadable. The test makes a
    // prototype layer by class name, has it install its presets, counts the files, then hands each
    // .pre file to this helper. The helper applies the file to a newly made layer and compares
    // that layer's settings with the values read from the same file. The home object is made
    // before the first install and lives until the test ends.
    void expectLoadsItsStoredValues(const juce::File& presetFile, const char* className)
    {
        const PresetContent content = PresetFiles::readPresetFile(presetFile);
        // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the next
        // preset file.
        ASSERT_TRUE(content.hasSettings()) << presetFile.getFileName();
        std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(className));
        auto* style = dynamic_cast<Watercolor*>(layer.get());
        ASSERT_NE(style, nullptr);
        ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));

        const SxPropertySet& stored = content.settings;
        const auto& s = style->settings;
        const juce::String name = presetFile.getFileName();
        // The file stores the name with its extension and the layer holds it without, so ".jpg" is
        // put back before comparing.
        EXPECT_EQ(s.washFile + ".jpg", stored.getValue("washFile")) << name;
        EXPECT_EQ(s.bloomFile + ".jpg", stored.getValue("bloomFile")) << name;
        EXPECT_EQ(s.textureStyle, stored.getIntValue("textureStyle")) << name;
        EXPECT_EQ(s.bloomStyle, stored.getIntValue("bloomStyle")) << name;
        const std::pair<const char*, float> numbers[] = {
            { "paintAreaSize", s.paintAreaSize }, { "saturation", s.saturation },
            { "wetEdgeStrength", s.wetEdgeStrength }, { "wetEdgeDetail", s.wetEdgeDetail },
            { "washHueShift", s.washHueShift }, { "washStrength", s.washStrength },
            { "bloomStrength", s.bloomStrength },
        };
        for (const auto& [key, value] : numbers)
            EXPECT_NEAR(value, stored.getDoubleValue(key), 1.0e-5) << name << " " << key;
        EXPECT_GE(s.textureStyle, 0);
        EXPECT_LT(s.textureStyle, ondelle::plainPaperStyle);

        // Both classes pass the cast to Watercolor above, so this second cast is what picks out
        // the layers that also store colours.
        if (auto* twoTone = dynamic_cast<TwoTone*>(style))
        {
            EXPECT_EQ(packed::red(twoTone->colors.color1), stored.getIntValue("color1.red")) << name;
            EXPECT_EQ(packed::blue(twoTone->colors.color2), stored.getIntValue("color2.blue")) << name;
            EXPECT_EQ(packed::alpha(twoTone->colors.color2), 255) << name;
        }
    }
}

using OndellePresets = OndelleTest;

TEST_F(OndellePresets, InstallIntoAnEmptyHomeAndLoadBackToTheirStoredValues)
{
    // The count covers presets and pictures together: 64 files must be 32 .jpg files and 32
    // different .pre files.
    struct Case { const char* className; const char* folder; int files; };
    const Case cases[] = { { "Watercolor", "Ondelle", 64 }, { "TwoTone", "Two Tone", 56 } };

    const EmptyHome home("corvella-ondelle-home");
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        // Checked before the install, so that files already present can't make up the counts
        // below.
        EXPECT_FALSE(prototype->presetFolderExists());
        prototype->installBuiltInPresets();

        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), c.files) << c.folder;
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), c.files / 2) << c.folder;
        EXPECT_TRUE(folder.getChildFile("Style 01.jpg").existsAsFile());

        juce::StringArray distinct;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            expectLoadsItsStoredValues(file, c.className);
            // The whole text is the key, so two identical presets would leave 31 entries where 32
            // are expected.
            distinct.addIfNotAlreadyThere(file.loadFileAsString());
        }
        EXPECT_EQ(distinct.size(), c.files / 2) << "every preset differs";
    }
}
