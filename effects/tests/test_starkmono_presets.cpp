// The black-and-white styles' built-in presets: installed into an empty home, each loads back
// to the values and spotlights it stores.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/starkmono/StarkmonoStyles.h"
#include "foundation/SxAppDataFolder.h"

namespace
{
    // The preset's spotlights as it stores them, in the 1000 × 1000 frame.
    int storedSpotlights(const SxPropertySet& stored)
    {
        return stored.getIntValue("numberEllipses", 0);
    }

    // Runs once per preset file. A failed ASSERT here returns from this helper only, so the
    // calling loop still goes on to the next file, while the test as a whole is marked as failed.
    void expectLoadsItsStoredValues(const juce::File& presetFile, const char* className)
    {
        const PresetContent content = PresetFiles::readPresetFile(presetFile);
        const juce::String name = presetFile.getFileName();
        ASSERT_TRUE(content.hasSettings()) << name;
        // Each file gets a fresh layer, so no value can be left over from the preset checked
        // before it. The cast also requires that whatever the registry makes for this class name
        // derives from BlackWhite, because the settings and spotlights are read through that type.
        std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(className));
        auto* style = dynamic_cast<BlackWhite*>(layer.get());
        ASSERT_NE(style, nullptr);
        ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));

        const SxPropertySet& stored = content.settings;
        EXPECT_FALSE(stored.containsKey("compositeMode")) << name << " holds no layer keys";
        const auto& s = style->settings;
        EXPECT_EQ(s.grainFileName, stored.getValue("grainFileName")) << name;
        EXPECT_TRUE(s.grainFileName.startsWith("Grain-0")) << name;
        // Pairs each stored key with the field it should have reached. A new strength setting
        // needs a row here, or its loading goes unchecked. The fields are floats and the stored
        // values are read as doubles, so they are compared within 1e-5 rather than exactly.
        const std::pair<const char*, float> numbers[] = {
            { "grainStrength", s.grainStrength },
            { "redColorOutsideStrength", s.redColorOutsideStrength },
            { "greenColorOutsideStrength", s.greenColorOutsideStrength },
            { "blueColorOutsideStrength", s.blueColorOutsideStrength },
            { "saturationOutsideStrength", s.saturationOutsideStrength },
            { "contrastOutsideStrength", s.contrastOutsideStrength },
            { "brightnessOutsideStrength", s.brightnessOutsideStrength },
            { "blurOutsideStrength", s.blurOutsideStrength },
            { "brightnessStrength", s.brightnessStrength },
            { "toneColorStrength", s.toneColorStrength },
        };
        for (const auto& [key, value] : numbers)
            EXPECT_NEAR(value, stored.getDoubleValue(key), 1.0e-5) << name << " " << key;
        // Of the tone colour, only red is compared with the file. Alpha has to come out as 255
        // whatever the file holds.
        EXPECT_EQ(packed::red(s.toneColor), stored.getIntValue("toneColorRed")) << name;
        EXPECT_EQ(packed::alpha(s.toneColor), 255) << name;

        const auto spots = style->getEllipses().snapshot();
        EXPECT_EQ((int) spots->ellipses.size(), storedSpotlights(stored)) << name;
        // Must stop here when the list is empty, since the next check reads element 0.
        ASSERT_FALSE(spots->ellipses.empty()) << name;
        // No picture yet: the spotlights stay in the saved frame.
        EXPECT_NEAR(spots->ellipses[0].centre.x, stored.getDoubleValue("ellipseXValue"), 1.0e-3) << name;
    }
}

using StarkmonoPresets = OndelleTest;

TEST_F(StarkmonoPresets, InstallIntoAnEmptyHomeAndLoadBackToTheirStoredValues)
{
    struct Case
    {
        const char* className;
        const char* folder;
        const char* prefix;
        // Numbers of the presets that hold two spotlights. Slots left out of an initialiser become
        // 0, so { 17 } is 17, 0, 0, 0; a 0 never matches because preset numbers start at 1.
        int twoSpotlights[4];
    };
    const Case cases[] = {
        { "BlackWhite", "Black & White", "B W ", { 17 } },
        { "StarkmonoBlackWhite", "Starkmono", "Starkmono ", { 17, 18, 19, 20 } },
        { "StarkmonoInfrared", "Infrared Rozev", "Infrared ", {} },
    };

    const EmptyHome home;
    int installed = 0;
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        // Has to come before the install: it shows that the folder was absent, so the files
        // counted below come from installBuiltInPresets alone.
        EXPECT_FALSE(prototype->presetFolderExists());
        prototype->installBuiltInPresets();

        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        const int files = folder.getNumberOfChildFiles(juce::File::findFiles, "*");
        installed += files;
        // 20 presets with one .jpg each make 40 files, so a stray extra file fails the count too.
        EXPECT_EQ(files, 40) << c.folder;
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), 20) << c.folder;
        EXPECT_TRUE(folder.getChildFile(juce::String(c.prefix) + "01.jpg").existsAsFile()) << c.folder;

        // Collects the whole text of each preset. Two identical files would add only one entry and
        // leave 19 instead of 20.
        juce::StringArray distinct;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            expectLoadsItsStoredValues(file, c.className);
            distinct.addIfNotAlreadyThere(file.loadFileAsString());
        }
        EXPECT_EQ(distinct.size(), 20) << "every preset differs";

        for (int number = 1; number <= 20; ++number)
        {
            const juce::File file = folder.getChildFile(juce::String::formatted("%s%02d.pre", c.prefix, number));
            // A number found in the table expects 2 spotlights, any other expects 1. Starkmono 18
            // is listed and gives 2, Starkmono 16 gives 1, and the Infrared row is all zeros, so
            // it gives 1 throughout.
            int expected = std::find(std::begin(c.twoSpotlights), std::end(c.twoSpotlights), number)
                               != std::end(c.twoSpotlights) ? 2 : 1;
            // The table can only say "two", so the one preset with three spotlights is set apart
            // here.
            if (juce::String(c.className) == "BlackWhite" && number == 18)
                expected = 3;
            EXPECT_EQ(storedSpotlights(PresetFiles::readPresetFile(file).settings), expected) << file.getFileName();
        }
    }
    EXPECT_EQ(installed, 120);
}

// Compares against literal numbers. The test above checks loaded values against the same file they
// came from, so it would still pass if the shipped numbers changed; this one would not.
TEST_F(StarkmonoPresets, TheSecondPlainPresetHoldsItsKnownLook)
{
    const EmptyHome home;
    BlackWhite prototype;
    prototype.installBuiltInPresets();
    const juce::File file = prototype.getPresetFolder({}).getChildFile("B W 02.pre");
    const SxPropertySet stored = PresetFiles::readPresetFile(file).settings;
    EXPECT_EQ(stored.getValue("grainFileName"), "Grain-01");
    EXPECT_NEAR(stored.getDoubleValue("redColorOutsideStrength"), 0.113124996, 1.0e-7);
    EXPECT_NEAR(stored.getDoubleValue("brightnessOutsideStrength"), 0.75, 1.0e-7);
    EXPECT_EQ(stored.getIntValue("toneColorRed"), 70);
    // The tolerance is wider than for the strengths because the number is larger: neighbouring
    // floats near 499 are about 0.00003 apart.
    EXPECT_NEAR(stored.getDoubleValue("ellipseRadiusYValue"), 499.310425, 1.0e-4);
    EXPECT_EQ(stored.getIntValue("numberEllipses"), 1);
}
