// The watercolour style driven through the main window's own parts: open a photograph, choose
// Ondelle "Watercolor", move "Global Strength" in the effect panel, see the canvas follow and
// save the full-size result. A screenshot of the window with the panel is kept.
#include "EffectClasses.h"
#include "EffectPanel.h"
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "LaunchTestSupport.h"
#include "LayerManager.h"
#include "PresetFiles.h"
#include "RenderPresetImagePreviewsThread.h"
#include "UnihostComponent.h"

#include "app/EffectRegistration.h"
#include "SxFileDialogs.h"
#include "effects/ondelle/Watercolor.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/tests/ImageFileFixtures.h"
#include "foundation/tests/UniqueTempFolder.h"
#include "widgets/SxSlider.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    struct SaveTo : SxFileDialogs
    {
        juce::File chooseFileToOpen(const juce::String&, const juce::String&) override { return {}; }
        juce::File chooseFileToSave(const juce::String&, const juce::String&, const juce::File&, bool) override { return target; }
        void showError(const juce::String& title, const juce::String& message) override { errors.add(title + ": " + message); }

        juce::File target;
        juce::StringArray errors;
    };

    bool waitForPreview(GenericAppComponent& component)
    {
        for (int i = 0; i < 2000; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
            auto* renderer = component.getPreviewRenderer();
            if (renderer != nullptr && ! renderer->isRendering())
                return true;
        }
        return false;
    }

    juce::Component* findByName(juce::Component& root, const juce::String& name)
    {
        if (root.getName() == name)
            return &root;
        for (auto* child : root.getChildren())
            if (auto* found = findByName(*child, name))
                return found;
        return nullptr;
    }

    // The mean difference of the colour channels, and whether every alpha matches.
    struct Difference
    {
        double meanColour = 0.0;
        bool sameAlpha = true;
    };

    Difference compare(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        Difference d;
        double sum = 0.0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
            {
                const PackedColor p = a.getPixel(x, y), q = b.getPixel(x, y);
                sum += std::abs(packed::red(p) - packed::red(q)) + std::abs(packed::green(p) - packed::green(q))
                       + std::abs(packed::blue(p) - packed::blue(q));
                d.sameAlpha = d.sameAlpha && packed::alpha(p) == packed::alpha(q);
            }
        d.meanColour = sum / (3.0 * a.width * a.height);
        return d;
    }

    // The style render harness on the photograph with the layer's settings, at full size.
    SxHeldImage<SxImageRgbaBytes> renderWithHarness(const Layer& layer, const juce::File& photo,
                                                    const juce::File& folder)
    {
        SxPropertySet settings;
        layer.saveProperties(settings, nullptr);
        const auto preset = folder.getChildFile("settings.pre"), out = folder.getChildFile("harness.png");
        if (! settings.createPlistXml()->writeTo(preset))
            return nullptr;
        juce::ChildProcess harness;
        if (! harness.start(juce::StringArray { CORVELLA_RENDER_STYLE_PATH, "--style", layer.getClassName(), "--preset",
                                                preset.getFullPathName(), "--full", "--in", photo.getFullPathName(),
                                                "--out", out.getFullPathName() }))
            return nullptr;
        const juce::String output = harness.readAllProcessOutput();
        if (harness.getExitCode() != 0)
        {
            ADD_FAILURE() << output;
            return nullptr;
        }
        auto opened = openImageFileForDocument(out);
        return opened.isOk() ? std::move(opened.image) : nullptr;
    }

    int watercolorIndex(GenericAppComponent& component)
    {
        const auto& effects = component.getCategories().front().effects;
        for (size_t i = 0; i < effects.size(); ++i)
            if (effects[i]->getClassName() == "Watercolor")
                return (int) i;
        return -1;
    }
}

TEST(WatercolorInApp, GlobalStrengthChangesTheCanvasAndTheFullSizeSave)
{
    if (! EffectRegistration::hasLayerClass("Watercolor"))
        registerEffectClasses();
    const juce::File folder = makeUniqueTempFolder("corvella-watercolor");
    ASSERT_TRUE(folder.createDirectory());
    const auto photo = folder.getChildFile("photo.jpg");
    ASSERT_TRUE(ImageFileFixtures::writeJpeg(photo.getFullPathName().toStdString(), 1800, 1200, [](int x, int y) {
        const bool disc = (x - 900) * (x - 900) + (y - 600) * (y - 600) < 300 * 300;
        return ImageFileFixtures::Rgb { (uint8_t) (x * 255 / 1800), (uint8_t) (y * 255 / 1200), (uint8_t) (disc ? 40 : 190) };
    }));

    SaveTo dialogs;
    auto component = std::make_unique<UnihostComponent>();
    component->startUp();
    component->setFileDialogs(&dialogs);
    component->buildUi();
    component->setSize(1400, 900);
    component->openImage(photo, false);

    ASSERT_EQ(component->getCategories().front().title, juce::String("Ondelle"));
    const int index = watercolorIndex(*component);
    ASSERT_GE(index, 0);
    // The category the last run left in the settings may be another app's.
    component->categorySelected(0, index, true);
    ASSERT_TRUE(waitForPreview(*component));
    ASSERT_EQ(component->getLayerManager()->getEffectLayer()->getClassName(), juce::String("Watercolor"));

    component->showEffectPanel();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(EffectPanelSlide::slideMilliseconds * 3);
    EXPECT_TRUE(component->isEffectPanelOpen());
    auto* panel = component->findChildWithID("effectControlComponent");
    ASSERT_NE(panel, nullptr);
    auto* strength = dynamic_cast<SxSlider*>(findByName(*panel, "overallStrengthSlider"));
    ASSERT_NE(strength, nullptr);

    const SxImageRgbaBytes* canvas = component->getDocument()->getWorkingImage();
    ASSERT_NE(canvas, nullptr);
    const SxHeldImage<SxImageRgbaBytes> before(canvas->clone());
    // The slider's own setter with a notification: the road a drag takes.
    // Randomised settings may already sit where the slider goes, which would change nothing.
    strength->getSlider().setValue(0.0, juce::dontSendNotification);
    strength->getSlider().setValue(0.2, juce::sendNotificationSync);
    ASSERT_TRUE(waitForPreview(*component));
    auto* layer = dynamic_cast<Watercolor*>(component->getLayerManager()->getEffectLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->settings.overallStrength, 0.2f);
    canvas = component->getDocument()->getWorkingImage();
    EXPECT_FALSE(canvas->isEqualTo(*before)) << "the canvas shows the new render";
    launchtest::keepScreenshot(*component, "watercolor_in_app");

    dialogs.target = folder.getChildFile("painted.png");
    component->saveImage();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString("\n");
    const auto saved = openImageFileForDocument(dialogs.target);
    ASSERT_TRUE(saved.isOk()) << saved.message;
    ASSERT_EQ(saved.image->width, 1800);
    ASSERT_EQ(saved.image->height, 1200);

    // The painting, not the photograph: a watercolour at strength 0.2 moves the colours far
    // (the white mix alone is 0.6 of the way to white), and the photograph's alpha stays.
    const auto original = openImageFileForDocument(photo);
    ASSERT_TRUE(original.isOk());
    const Difference fromPhoto = compare(*saved.image, *original.image);
    EXPECT_GT(fromPhoto.meanColour, 40.0);
    EXPECT_TRUE(fromPhoto.sameAlpha);

    // The same settings through the harness give the same picture.
    const auto harness = renderWithHarness(*layer, photo, folder);
    ASSERT_NE(harness, nullptr);
    const Difference fromHarness = compare(*saved.image, *harness);
    EXPECT_EQ(fromHarness.meanColour, 0.0);
    EXPECT_TRUE(fromHarness.sameAlpha);

    component.reset();
    folder.deleteRecursively();
}

TEST(WatercolorInApp, ThePresetBarsThumbnailsArePaintedAtTheirOwnSize)
{
    if (! EffectRegistration::hasLayerClass("Watercolor"))
        registerEffectClasses();
    const juce::String previousName = SxAppDataFolder::getApplicationName();
    SxAppDataFolder::setApplicationName("CorvellaThumbnailTest-" + juce::Uuid().toString());
    Watercolor prototype;
    prototype.installBuiltInPresets();
    const juce::Array<juce::File> presets =
        prototype.getPresetFolder({}).findChildFiles(juce::File::findFiles, false, "*.pre");
    ASSERT_EQ(presets.size(), 32);

    SxHeldImage<SxImageRgbaBytes> photo(new SxImageRgbaBytes(600, 400));
    for (int y = 0; y < photo->height; ++y)
        for (int x = 0; x < photo->width; ++x)
            photo->setPixel(packed::make(255, (uint8_t) (x * 255 / 600), (uint8_t) (y * 255 / 400), (uint8_t) ((x ^ y) & 0xff)), x, y);

    UnihostComponent owner; // only told that thumbnails are ready
    RenderPresetImagePreviewsThread thread(owner, *photo, prototype, presets, {});
    thread.run(); // here, on this thread: the renders are what is tested, not the hand-over
    const auto previews = thread.takeFinishedPreviews();
    ASSERT_EQ(previews.size(), 32u);

    // The thumbnail as the style paints it when told it is one: at the preview's own size, not
    // at the capped working size of the canvas.
    SxHeldImage<SxImageRgbaBytes> picture(photo->clone());
    picture->resizeToFill(SxRectF::ofImage(RenderPresetImagePreviewsThread::previewSize,
                                           RenderPresetImagePreviewsThread::previewSize), ResampleQuality::bilinear);
    for (const auto& preview : previews)
    {
        Watercolor expected;
        ASSERT_TRUE(PresetFiles::applyToLayer(PresetFiles::readPresetFile(preview.file), expected));
        RenderRequest request;
        request.input = request.base = picture.get();
        request.scale = RenderPresetImagePreviewsThread::previewRenderScale;
        request.presetThumbnail = 1;
        const SxImageRgbaBytes* painted = expected.getResult(request);
        ASSERT_NE(painted, nullptr);
        EXPECT_TRUE(preview.image->isEqualTo(*painted)) << preview.file.getFileName();
    }
    SxAppDataFolder::getFolder().deleteRecursively();
    SxAppDataFolder::setApplicationName(previousName);
}
