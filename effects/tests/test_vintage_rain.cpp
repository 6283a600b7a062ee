// The vintage rain: the look of its private vintage layer, chosen from the vintage style's
// folder, stored with the rain's keys, driven by the tone row and laid over both pictures; and
// its built-in presets beside the vintage looks it installs.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/rain/RainStyles.h"
#include "effects/vintage/Vintage.h"
#include "effects/vintage/VintageStyles.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"

namespace
{
    // The path is worked out anew on each call, so it follows the home that the running test has
    // set up.
    juce::File lookFolder()
    {
        return SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(VintageRain::lookFolderName);
    }

    // A vintage text preset: strength, paper strength, texture, fade out, outline, fade, the
    // overlay's name and the age colour's four lines.
    juce::File writeLook(const juce::String& name, float strength, int red, int green, int blue)
    {
        const juce::File file = lookFolder().getChildFile(name + ".pre");
        // A name may hold a sub-folder, as in "sub/a", so the parent is created from the file's
        // path and not from the look folder.
        file.getParentDirectory().createDirectory();
        // These 11 lines are fewer than a built-in look has; the border colours and the rest are
        // left out. The age colour's fourth line, its alpha, is 255 throughout.
        const juce::String text = juce::String(strength) + "\n0.5\n0.3\n0.2\n0\n0.4\noverlay-01\n" + juce::String(red) + "\n"
                                  + juce::String(green) + "\n" + juce::String(blue) + "\n255\n";
        EXPECT_TRUE(file.replaceWithText(text));
        return file;
    }

    // Takes a copy under the inner layer's own lock, which is released after the copy is made.
    // Tests can then compare looks from before and after a change without holding on to the
    // layer's state.
    VintageSettings innerLook(VintageRain& layer)
    {
        auto& inner = layer.getInnerVintageLayer();
        const juce::ScopedLock lock(inner.settingsLock);
        return inner.settings;
    }

    class VintageRainTest : public OndelleTest
    {
    protected:
        // Marks the layer as needing a render first, so that settings changed directly by a test
        // are taken up. The result is cloned because the original belongs to the layer and may be
        // replaced by its next render.
        static SxHeldImage<SxImageRgbaBytes> render(Layer& layer, SxImageRgbaBytes& input)
        {
            auto request = requestFor(input);
            layer.setNeedsRender(true);
            return SxHeldImage<SxImageRgbaBytes>(layer.getResult(request)->clone());
        }
        // GoogleTest builds a new fixture for each test, so each one starts with an empty home and
        // no looks from the test before it.
        const EmptyHome home { "corvella-vintage-rain-home" };
    };

    // The rain without its vintage finish, for comparison.
    struct RainOnly : VintageRain
    {
        // Leaves out the finishing step alone; the rain itself is drawn by the same code as in the
        // base class.
        void applyVintageLayer(SxImageRgbaBytes&, const RenderRequest&) override {}
    };
}

TEST_F(VintageRainTest, ChoosingALookCopiesItsAgeIntoTheToneWhichThenDrivesTheLook)
{
    const juce::File look = writeLook("Vintage 05", 0.6f, 200, 120, 40);
    VintageRain layer;
    layer.presetImageChosen(look);
    // The colour comes from the look's age lines, 200, 120 and 40, and the strength from its first
    // line, 0.6.
    EXPECT_EQ(layer.settings.toneColor, packed::make(255, 200, 120, 40));
    EXPECT_FLOAT_EQ(layer.settings.toneColorStrength, 0.6f);
    const VintageSettings chosen = innerLook(layer);
    EXPECT_EQ(chosen.backGroundFileName, "overlay-01");
    // The file holds 0.2, 0.4 and 0.3 for these three values, yet the inner look gets 1 for them
    // all. Inside the rain the look is applied in full, and the tone row sets its strength.
    for (float full : { chosen.imageFadeOut, chosen.imageFade, chosen.textureStrength })
        EXPECT_FLOAT_EQ(full, 1.0f);
    EXPECT_TRUE(layer.needsRender());

    // The tone row moved afterwards is the look's age at the next render.
    auto picture = makePicture(48, 36);
    layer.setSourceImage(picture.get(), false);
    const auto before = render(layer, *picture);
    // The settings are written without the lock here because no render is running at this point.
    layer.settings.toneColor = packed::make(255, 20, 90, 200);
    layer.settings.toneColorStrength = 0.9f;
    const auto after = render(layer, *picture);
    // The tone is handed to the inner layer during the render, not when it is set, so the inner
    // look is read after the render.
    EXPECT_EQ(innerLook(layer).ageColor, packed::make(255, 20, 90, 200));
    EXPECT_FLOAT_EQ(innerLook(layer).strength, 0.9f);
    EXPECT_FALSE(samePixels(*before, *after));
}

TEST_F(VintageRainTest, TheLookLiesOverBothPictures)
{
    auto picture = makePicture(64, 48);
    // The seed is set before the layers are made, so that whatever they draw at random is the same
    // from run to run.
    setSystemRandomSeed(3);
    VintageRain vintage;
    RainOnly plain;
    {
        const juce::ScopedLock lock(plain.settingsLock);
        // Both layers get the same rain settings, so the vintage finish is the intended difference
        // between their pictures.
        plain.settings = vintage.settings;
    }
    vintage.setSourceImage(picture.get(), false);
    plain.setSourceImage(picture.get(), false);
    render(vintage, *picture);
    render(plain, *picture);
    // The layer keeps one picture with rain and one without, and brushing shows the second through
    // the first. If just one carried the look, brushed areas would stand out in another tone.
    EXPECT_FALSE(samePixels(*vintage.getRainImage(), *plain.getRainImage()));
    EXPECT_FALSE(samePixels(*vintage.getNoRainImage(), *plain.getNoRainImage())) << "brushing reveals a vintage picture";
}

TEST_F(VintageRainTest, AProjectRestoresItsExactLookWhateverTheFolderHoldsNow)
{
    writeLook("Vintage 01", 0.7f, 90, 60, 30);
    VintageRain saved;
    SxPropertySet project;
    saved.saveProperties(project, nullptr);
    EXPECT_TRUE(project.getValue("vintagePreset", {}).contains("<plist")) << "the look as plist text";

    // The original look is deleted and replaced by a different one. A restore that read the folder
    // again, by name or at random, would come back with the wrong look.
    lookFolder().deleteRecursively();
    writeLook("Other", 0.1f, 1, 2, 3);
    VintageRain restored;
    restored.loadProperties(project, nullptr);
    // The look as stored, with the tone row's tint and strength the render hands it.
    SxPropertySet again;
    restored.saveProperties(again, nullptr);
    // Compares the stored looks as text, keys and values together, so a value that is lost, added
    // or changed on the way fails the test.
    EXPECT_EQ(project.getPropertySetValue("vintagePreset").getAllProperties().getDescription(),
              again.getPropertySetValue("vintagePreset").getAllProperties().getDescription());
}

TEST_F(VintageRainTest, APresetWithoutItsLookPicksARandomOne)
{
    // Six looks with strengths 0.2, 0.3 and so on up to 0.7, so the strength alone tells which one
    // was picked.
    for (int i = 0; i < 6; ++i)
        writeLook("Vintage 0" + juce::String(i + 1), 0.2f + 0.1f * (float) i, 10 * i, 20, 30);
    struct Case
    {
        const char* what;
        const char* value; // null: no key
    };
    // A stored look can be unusable in three ways: no key, text that is no XML, and XML that is no
    // plist. All three must lead to a random look instead of an empty one.
    const Case cases[] = { { "missing", nullptr }, { "not a plist", "0.5" }, { "other XML", "<list/>" } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SxPropertySet preset;
        preset.setFloatValue("strength", 0.5f);
        if (c.value != nullptr)
            preset.setStringValue("vintagePreset", c.value);
        juce::StringArray strengths;
        for (uint32_t seed : { 1u, 2u, 3u, 4u, 5u, 6u })
        {
            setSystemRandomSeed(seed);
            VintageRain layer;
            layer.loadProperties(preset, nullptr);
            // The chosen look's strength arrives in the tone setting, and it is rounded to three
            // decimals so that equal looks give equal text.
            strengths.addIfNotAlreadyThere(juce::String(layer.settings.toneColorStrength, 3));
        }
        // A fixed fallback, such as the first file, would give the same strength for all six
        // seeds. Two different ones are enough to show that the choice is random.
        EXPECT_GT(strengths.size(), 1) << "the looks of the folder, drawn at random: " << strengths.joinIntoString(" ");
    }
}

TEST_F(VintageRainTest, AnEmptyFolderGivesTheInnerLayerNoLines)
{
    EXPECT_TRUE(VintageRain::listVintagePresetFiles(VintageRain::lookFolderName).isEmpty());
    VintageRain layer;
    const VintageSettings before = innerLook(layer);
    // An empty file stands for no choice. The inner look must keep its values, and the tone is
    // still taken from it.
    layer.presetImageChosen(juce::File());
    const VintageSettings after = innerLook(layer);
    // The tone is the look's colour made opaque, and the look takes it back at each render.
    const auto opaque = [](PackedColor c) {
        return packed::make(255, packed::red(c), packed::green(c), packed::blue(c));
    };
    EXPECT_EQ(after.backGroundFileName, before.backGroundFileName);
    EXPECT_EQ(opaque(after.ageColor), opaque(before.ageColor));
    EXPECT_EQ(layer.settings.toneColor, opaque(after.ageColor)) << "the tone follows the look";

    // An XML preset is no list of lines either.
    const juce::File xml = lookFolder().getChildFile("xml.pre");
    xml.getParentDirectory().createDirectory();
    // The file exists and can be read but holds XML, so there are no lines to take a look from and
    // the inner look stays as it was.
    xml.replaceWithText("<?xml version=\"1.0\"?><plist><dict/></plist>");
    layer.presetImageChosen(xml);
    EXPECT_EQ(innerLook(layer).backGroundFileName, before.backGroundFileName);
}

TEST_F(VintageRainTest, LooksAreListedFromSubFoldersSortedByName)
{
    writeLook("b", 0.5f, 1, 1, 1);
    // The name decides the order, not the path: "sub/a.pre" would come after "b.pre" if whole
    // paths were compared. The .jpg written next is there to be left out.
    writeLook("sub/a", 0.5f, 1, 1, 1);
    lookFolder().getChildFile("c.jpg").replaceWithText("not a preset");
    const auto files = VintageRain::listVintagePresetFiles(VintageRain::lookFolderName);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].getFileName(), "a.pre");
    EXPECT_EQ(files[1].getFileName(), "b.pre");
}

TEST_F(VintageRainTest, ANewPictureFreesTheInnerLayersImages)
{
    auto picture = makePicture(40, 30);
    VintageRain layer;
    layer.setSourceImage(picture.get(), false);
    render(layer, *picture);
    // Makes sure there is an image to free; otherwise the null check after the new picture would
    // prove nothing.
    ASSERT_NE(layer.getInnerVintageLayer().getResultImage(), nullptr);
    auto another = makePicture(30, 40);
    layer.setSourceImage(another.get(), false);
    // The new picture has another size, so an image kept from the old one would not fit it.
    EXPECT_EQ(layer.getInnerVintageLayer().getResultImage(), nullptr);
    EXPECT_NE(render(layer, *another), nullptr) << "rebuilt at the next render";
}

TEST_F(VintageRainTest, PresetsInstallIntoAnEmptyHomeAndLoadBack)
{
    std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass("VintageRain"));
    ASSERT_NE(prototype, nullptr);
    prototype->installBuiltInPresets();
    const juce::File own = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile("Vintage Rain");
    // 21 presets with a thumbnail each make 42 files. Installing the rain's presets also fills the
    // vintage folder with its 58, because the rain chooses its looks from there.
    EXPECT_EQ(own.getNumberOfChildFiles(juce::File::findFiles, "*"), 42);
    EXPECT_EQ(lookFolder().getNumberOfChildFiles(juce::File::findFiles, "*"), 58);
    for (const char* name : { "Vintage Rain 01", "Vintage Rain 21" })
        EXPECT_GT(own.getChildFile(juce::String(name) + ".jpg").getSize(), 0) << name;
    EXPECT_TRUE(lookFolder().getChildFile("Vintage 29.pre").existsAsFile());

    for (const auto& file : own.findChildFiles(juce::File::findFiles, false, "*.pre"))
    {
        SCOPED_TRACE(file.getFileName());
        const PresetContent content = PresetFiles::readPresetFile(file);
        ASSERT_TRUE(content.hasSettings());
        EXPECT_TRUE(content.settings.getValue("vintagePreset", {}).contains("<plist"));
        std::unique_ptr<Layer> layer(prototype->createInstance());
        ASSERT_TRUE(PresetFiles::applyToLayer(content, *layer));
        // The cast to a reference throws std::bad_cast if the prototype made a layer of another
        // class, so no null check is needed.
        auto& rain = dynamic_cast<VintageRain&>(*layer);
        EXPECT_EQ(innerLook(rain).imageFade, 1.0f) << "the stored look, fades full";
        // A preset without the key would be compared with −9, which makes a missing angle show up
        // unless the layer happens to hold that very value.
        EXPECT_NEAR(rain.settings.rainAngle, content.settings.getDoubleValue("rainAngle", -9.0), 1.0e-6);
    }
    // The vintage looks are text presets the grid's choice reads.
    const auto looks = VintageRain::listVintagePresetFiles(VintageRain::lookFolderName);
    // The 58 files hold 29 looks; the thumbnails beside them are not listed.
    ASSERT_EQ(looks.size(), 29);
    EXPECT_FALSE(PresetFiles::readPresetLines(looks.getFirst()).isEmpty());
}

TEST_F(VintageRainTest, ReinstallingKeepsTheUsersVintageLooks)
{
    std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass("VintageRain"));
    ASSERT_NE(prototype, nullptr);
    prototype->installBuiltInPresets();
    // The user changed a look and deleted the rain's own presets.
    const juce::File changed = writeLook("Vintage 01", 0.123f, 1, 2, 3);
    const juce::String mine = changed.loadFileAsString();
    SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile("Vintage Rain").deleteRecursively();
    // With the rain's own folder gone, this installs its presets again while the vintage folder
    // still exists, which is the case in which the user's look could be overwritten.
    prototype->installBuiltInPresets();
    EXPECT_EQ(changed.loadFileAsString(), mine);
    // The full count shows that the second installation did run, so the look above was kept by
    // choice and not because nothing was installed.
    EXPECT_EQ(SxAppDataFolder::getFolder()
                  .getChildFile("EffectPresets")
                  .getChildFile("Vintage Rain")
                  .getNumberOfChildFiles(juce::File::findFiles, "*"),
              42);
}
