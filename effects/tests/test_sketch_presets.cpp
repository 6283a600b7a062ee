// The sketch's built-in presets: installed into an empty home, each loads back to the settings
// it stores, its names those of the packs.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/sketch/SketchStyles.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxResourcePack.h"

using SketchPresets = OndelleTest;

TEST_F(SketchPresets, InstallIntoAnEmptyHomeAndLoadBack)
{
    // Declared before the layer and the folder lookup, so the empty home is in place when presets
    // are written and stays until the test ends.
    const EmptyHome home;
    // Made by class name through the registration, so this also checks that the name is known
    // there.
    std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass("PintoraSketch"));
    ASSERT_NE(prototype, nullptr);
    prototype->installBuiltInPresets();

    const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile("Sketch");
    // The 48 files are 24 pictures and 24 others; the loop below finds the 24 presets among them.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 48);
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), 24);
    for (const char* name : { "01", "17", "19", "24", "Portrait" })
        EXPECT_TRUE(folder.getChildFile(juce::String(name) + ".pre").existsAsFile()) << name;
    // The numbering has a gap: 17 and 19 are installed, 18 is not.
    EXPECT_FALSE(folder.getChildFile("18.pre").exists());

    const juce::StringArray papers = getResourcePackEntryNames(sketch::paperPack, false);
    const juce::StringArray edges = getResourcePackEntryNames(sketch::edgePack, false);
    const juce::StringArray patterns = getResourcePackEntryNames(sketch::strokePack, false);
    // Collects whole file texts without repeats, so two presets with the same content would leave
    // it short of 24.
    juce::StringArray distinct;
    int loose = 0;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
    {
        const PresetContent content = PresetFiles::readPresetFile(file);
        ASSERT_TRUE(content.hasSettings()) << file.getFileName();
        EXPECT_TRUE(content.settings.containsKey("contrast")) << file.getFileName();

        // A new style for each preset starts from a random look, so values cannot be carried over
        // from the preset before.
        PintoraSketch style;
        ASSERT_TRUE(PresetFiles::applyToLayer(content, style));
        const auto& s = style.settings;
        EXPECT_TRUE(papers.contains(s.paperFileName)) << file.getFileName();
        EXPECT_TRUE(edges.contains(s.edgeFileName)) << file.getFileName();
        EXPECT_TRUE(patterns.contains(s.strokeFileName)) << file.getFileName();
        // The setting is a float and the stored number is read as a double, hence the small
        // tolerance.
        EXPECT_NEAR(s.mShadows, content.settings.getDoubleValue("mShadows"), 1.0e-6) << file.getFileName();
        EXPECT_EQ(s.brushStyle, content.settings.getIntValue("brushStyle")) << file.getFileName();
        EXPECT_EQ(packed::red(s.canvasColor), content.settings.getIntValue("canvasColor.red")) << file.getFileName();
        // Style 1 is "Loose" and 0 is "Accurate", so the sum counts the loose presets; a total
        // strictly between 0 and 24 shows that both kinds occur.
        loose += s.brushStyle;
        distinct.addIfNotAlreadyThere(file.loadFileAsString());
    }
    EXPECT_EQ(distinct.size(), 24) << "every preset differs";
    EXPECT_GT(loose, 0) << "some presets draw \"Loose\"";
    EXPECT_LT(loose, 24) << "and some \"Accurate\"";
}
