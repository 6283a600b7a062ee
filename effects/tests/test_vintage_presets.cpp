// The vintage styles' built-in text presets: installed into an empty home, in the files and
// layouts the styles read, and each loads back to the look it stores.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/vintage/VintageStyles.h"
#include "foundation/SxAppDataFolder.h"

using VintagePresets = OndelleTest;

TEST_F(VintagePresets, InstallIntoAnEmptyHomeAndLoadBackToTheirLines)
{
    // The files are counted with their thumbnails, one .jpg for each .pre: 66 files are 33
    // presets. The last number is how many lines a preset of that style holds.
    struct Case { const char* className; const char* folder; int files; const char* first; int lines; };
    const Case cases[] = { { "Antique", "Antique Rozev", 66, "Antique 01", 26 },
                           { "Faded", "Faded Time", 30, "Faded Time 01", 25 },
                           { "Vintage", "Patinara", 58, "Vintage 01", 21 } };

    const EmptyHome home;
    // Presets name their overlay and border by pack entry, so the names they load are looked up in
    // these lists. A name that is not there would leave the look without its image.
    const juce::StringArray overlays = getResourcePackEntryNames(vintage::overlayPack, false);
    const juce::StringArray borders = getResourcePackEntryNames(vintage::borderPack, false);
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->getPresetFolderName(), c.folder);
        // The folder must not exist yet, or the counts below could include files from an earlier
        // installation.
        EXPECT_FALSE(prototype->presetFolderExists());
        prototype->installBuiltInPresets();

        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), c.files) << c.folder;
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), c.files / 2) << c.folder;
        EXPECT_TRUE(folder.getChildFile(juce::String(c.first) + ".jpg").existsAsFile()) << c.first;
        // The vintage folder's 58 files are 29 presets, so number 30 would be one too many.
        EXPECT_FALSE(folder.getChildFile("Vintage 30.pre").existsAsFile());

        juce::StringArray distinct;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            const PresetContent content = PresetFiles::readPresetFile(file);
            // The antique style's older presets hold no border line.
            const bool noBorderLine = juce::String(c.className) == "Antique"
                                      && ! file.getFileName().startsWith("Antique ");
            EXPECT_EQ(content.lines.size(), c.lines - (noBorderLine ? 1 : 0)) << file.getFileName();

            std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(c.className));
            auto* style = dynamic_cast<PatinaraStyle*>(layer.get());
            ASSERT_NE(style, nullptr);
            // A marker set before the preset is applied. A preset without a border line must leave
            // it standing, while the others replace it with their own border or with none.
            style->settings.borderFileName = "50-border-v3";
            ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));
            const VintageSettings& look = style->settings;
            EXPECT_TRUE(overlays.contains(look.backGroundFileName)) << file.getFileName() << " " << look.backGroundFileName;
            EXPECT_TRUE(look.borderFileName.isEmpty() || borders.contains(look.borderFileName)) << file.getFileName();
            // The lines have fixed places: the first is the strength and the sixth the fade. A
            // line added or dropped near the top would shift the values after it.
            EXPECT_FLOAT_EQ(look.strength, (float) content.lines[0].getDoubleValue()) << file.getFileName();
            EXPECT_FLOAT_EQ(look.imageFade, (float) content.lines[5].getDoubleValue()) << file.getFileName();
            if (noBorderLine)
            {
                EXPECT_EQ(look.borderFileName, "50-border-v3") << file.getFileName();
            }
            // The whole text is compared, so a preset installed twice under two names makes the
            // list shorter than the number of presets.
            distinct.addIfNotAlreadyThere(file.loadFileAsString());
        }
        EXPECT_EQ(distinct.size(), c.files / 2) << "every preset differs";
    }

    // "Vintage 01" exactly as it was first tuned.
    const juce::File vintage01 = SxAppDataFolder::getFolder().getChildFile("EffectPresets/Patinara/Vintage 01.pre");
    // There are 20 values here, each ended by a newline, yet the table above expects 21 lines for
    // this style: the empty piece after the last newline counts as a line too.
    EXPECT_EQ(vintage01.loadFileAsString(),
              "0.5\n1\n0.5\n0.5\n0.25\n0.9\ngrunge-02.png\n170\n130\n0\n255\n170\n130\n0\n255\n0\n0\n0\n255\n0\n");
}
