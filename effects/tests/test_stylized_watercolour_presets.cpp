// The stylized watercolour styles' built-in text presets: installed into an empty home, each
// loads back to the lines it stores.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/stylized_watercolour/StylizedWatercolourStyles.h"
#include "foundation/SxAppDataFolder.h"

using SumivoPresets = OndelleTest;

TEST_F(SumivoPresets, InstallIntoAnEmptyHomeAndLoadBackToTheirLines)
{
    struct Case { const char* className; const char* folder; const char* word; };
    const Case cases[] = { { "StylizedWatercolor", "Stylized Watercolor", "Stylized" },
                           { "AbstractWaterColor", "Abstract Watercolor", "Abstract" } };

    // Declared outside the loop because the check after it still reads a preset that the loop
    // installed.
    const EmptyHome home;
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        EXPECT_FALSE(prototype->presetFolderExists());
        prototype->installBuiltInPresets();

        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        // Eight presets and eight .jpg files. The loop below then checks the preset names one by
        // one, from "Stylized 01.pre" to "Stylized 08.pre" for the first row.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 16) << c.folder;
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), 8) << c.folder;
        for (int i = 1; i <= 8; ++i)
            EXPECT_TRUE(folder.getChildFile(juce::String::formatted("%s %02d.pre", c.word, i)).existsAsFile()) << i;

        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            const PresetContent content = PresetFiles::readPresetFile(file);
            // Lines are addressed by position, 0 to 20, so the count must be exactly 21 before any
            // of them is read.
            ASSERT_EQ(content.lines.size(), 21) << file.getFileName();
            std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(c.className));
            // Both rows go through this cast, so the abstract style has to derive from
            // StylizedWatercolor as well.
            auto* style = dynamic_cast<StylizedWatercolor*>(layer.get());
            ASSERT_NE(style, nullptr);
            ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));
            EXPECT_TRUE(style->settings.borderFileName.isEmpty()) << file.getFileName();
            const juce::StringArray loaded = style->presetLines();
            // The first 20 lines are compared as numbers, because the same value may be written
            // back with different digits. The last line is compared as text below.
            for (int i = 0; i < 20; ++i)
                EXPECT_NEAR(loaded[i].getDoubleValue(), content.lines[i].getDoubleValue(), 1.0e-6)
                    << file.getFileName() << " line " << i;
            EXPECT_EQ(loaded[20], content.lines[20]) << file.getFileName();
        }
    }

    // "Stylized 05" as the style ships it.
    const juce::File five = SxAppDataFolder::getFolder().getChildFile("EffectPresets/Stylized Watercolor/Stylized 05.pre");
    // Built directly instead of through the registry, and checked against literal values. The loop
    // above only compares a file with itself, so it would not notice a change in the shipped
    // numbers.
    StylizedWatercolor style;
    ASSERT_TRUE(PresetFiles::applyToLayer(PresetFiles::readPresetFile(five), style));
    EXPECT_EQ(style.settings.sepiaColor, packed::make(255, 59, 23, 11));
    EXPECT_NEAR(style.settings.sepiaStrength, 0.8862069f, 1.0e-6);
    EXPECT_EQ(style.settings.edgeFileName, "Aged-Paper33");
}
