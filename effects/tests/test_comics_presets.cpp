// The comic styles' built-in presets: installed into an empty home, each loads back to the
// settings it stores, its paper named as the pack names it.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/comics/ComicsStyles.h"
#include "foundation/SxAppDataFolder.h"

using ComicPresets = OndelleTest;

// Each style class goes through the same path: a prototype installs its files, then each .pre file
// is read as raw settings and also applied to a fresh layer. The raw values and the loaded fields
// are compared, so a key that is stored but not loaded shows.
TEST_F(ComicPresets, InstallIntoAnEmptyHomeAndLoadBack)
{
    // The files field counts presets and pictures together: 24 stands for 12 .jpg files and 12
    // .pre files, which is why both checks below halve it.
    struct Case { const char* className; const char* folder; int files; const char* first; };
    const Case cases[] = { { "Comic", "Sunday Comics", 24, "Crop Rozev Square" },
                           { "Halftone", "Halftone", 16, "Halftone 01" },
                           { "NoirComics", "Noir Comics", 24, "Noir 12" },
                           { "PopComics", "Pop Comics", 24, "Pop 01" },
                           { "PulpComics", "Pulp Comics", 24, "Pulp 01" } };
    const juce::StringArray papers = getResourcePackEntryNames(comic::texturePack, false);

    // Declared outside the loop, so the one home stays in place while all five styles install and
    // read.
    const EmptyHome home;
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        prototype->installBuiltInPresets();

        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), c.files) << c.folder;
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), c.files / 2) << c.folder;
        EXPECT_TRUE(folder.getChildFile(juce::String(c.first) + ".pre").existsAsFile()) << c.first;

        juce::StringArray distinct;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            const PresetContent content = PresetFiles::readPresetFile(file);
            ASSERT_TRUE(content.hasSettings()) << file.getFileName();
            // With no angle stored, a loaded preset takes the one a missing key gives, 0.25.
            EXPECT_FALSE(content.settings.containsKey("lineAngle")) << file.getFileName();
            EXPECT_EQ(content.settings.getIntValue("ColorListSize"), 6) << file.getFileName();
            // The stored name carries the extension and the loaded one does not: "04.jpg" would
            // load as "04", which is the form the pack's name list holds.
            EXPECT_TRUE(content.settings.getValue("textureFileName").endsWith(".jpg")) << file.getFileName();

            std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(c.className));
            auto* style = dynamic_cast<Comic*>(layer.get());
            ASSERT_NE(style, nullptr);
            ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));
            EXPECT_TRUE(papers.contains(style->settings.textureFileName)) << file.getFileName();
            EXPECT_NEAR(style->settings.numColors, content.settings.getDoubleValue("numColors"), 1.0e-6);
            EXPECT_EQ(style->settings.dotSize, content.settings.getIntValue("dotSize"));
            if (auto* noir = dynamic_cast<NoirComics*>(style))
            {
                EXPECT_NEAR(noir->noir.sepiaStrength, content.settings.getDoubleValue("sepiaStrength"), 1.0e-6);
            }
            // PulpComics derives from PopComics, so this check runs for the pulp presets as well.
            if (auto* pop = dynamic_cast<PopComics*>(style))
            {
                EXPECT_EQ(pop->colorList.size(), 6u);
            }
            // Whole file texts are collected, so two presets with the same content count once and
            // the total falls short.
            distinct.addIfNotAlreadyThere(file.loadFileAsString());
        }
        EXPECT_EQ(distinct.size(), c.files / 2) << "every preset differs";
    }
}
