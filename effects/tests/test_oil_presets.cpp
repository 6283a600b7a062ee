// The oil styles' built-in text presets: installed into an empty home, each loads back to the
// lines it stores.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/oil/OilStyles.h"
#include "foundation/SxAppDataFolder.h"

using OilPresets = OndelleTest;

// Each style's presets are installed through a prototype layer, the files are counted, and each
// .pre file is then read and applied to a fresh layer whose own preset lines must match the
// file's. Every preset is a pair of files, so 40 files mean 20 .jpg pictures and 20 .pre texts.
// Both styles install into the same temporary home but into different folders, so neither count
// disturbs the other.
TEST_F(OilPresets, InstallIntoAnEmptyHomeAndLoadBackToTheirLines)
{
    struct Case { const char* className; const char* folder; int files; const char* first; };
    const Case cases[] = { { "RozevPintoraOil", "Oil", 40, "Landscape 01" },
                           { "TexturedOil", "Impressionism", 36, "Expressionism 01" } };

    const EmptyHome home;
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        // Checked before the install, so that the files counted below are known to come from it.
        EXPECT_FALSE(prototype->presetFolderExists());
        prototype->installBuiltInPresets();

        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), c.files) << c.folder;
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), c.files / 2) << c.folder;
        EXPECT_TRUE(folder.getChildFile(juce::String(c.first) + ".jpg").existsAsFile()) << c.first;

        juce::StringArray distinct;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            const PresetContent content = PresetFiles::readPresetFile(file);
            ASSERT_EQ(content.lines.size(), 18) << file.getFileName();
            std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(c.className));
            auto* style = dynamic_cast<RozevPintoraOil*>(layer.get());
            ASSERT_NE(style, nullptr);
            ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));
            // Numbers round-trip to within float rounding (the hue shift passes its offset twice).
            const juce::StringArray loaded = style->presetLines();
            for (int i = 0; i < 17; ++i)
                EXPECT_NEAR(loaded[i].getDoubleValue(), content.lines[i].getDoubleValue(), 1.0e-6)
                    << file.getFileName() << " line " << i;
            EXPECT_EQ(loaded[17], content.lines[17]) << file.getFileName();
            distinct.addIfNotAlreadyThere(file.loadFileAsString());
        }
        // The whole text of each file is compared, so for 40 files there must be 20 different
        // texts. A missing .pre file lowers the number just as a duplicate does.
        EXPECT_EQ(distinct.size(), c.files / 2) << "every preset differs";
    }
}
