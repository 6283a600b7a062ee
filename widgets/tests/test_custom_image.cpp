/*
 * Exercises a row that lets the user pick a picture by file, by drop, by path or through a
 * chooser, and that shows a square preview of it. A picture that loads replaces the placeholder
 * and brings up the close button; the registered callbacks then hear of it, if notification was
 * asked for. Recording callbacks note what they were told and in which order. Each scene serves
 * its own button pictures and writes its files to a temporary folder, both of which it clears away
 * at the end.
 */
#include "SxAlerts.h"
#include "SxCustomImageComponent.h"
#include "SxImageButtons.h"
#include "WidgetTestSupport.h"

#include "foundation/SxImageLoader.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

namespace
{
    // What one callback was told, copied out during the call so that no pointer to the picture is
    // kept. A null picture is recorded as 0 x 0.
    struct Chosen
    {
        bool hadPicture;
        int width, height;
        juce::File file;
    };

    // Keeps the order of all three notifications in one list and the details of each choice in
    // another. The flag given at construction answers whether this callback wants the decoded
    // picture or just the file.
    class RecordingCallback : public SxCustomImageComponentCallback
    {
    public:
        explicit RecordingCallback(bool wantsPicture = true) : wants(wantsPicture) {}

        bool wantsImage() override { return wants; }

        void customImageChosen(SxImageRgbaBytes* image, juce::File file) override
        {
            chosen.push_back({ image != nullptr, image != nullptr ? image->width : 0,
                               image != nullptr ? image->height : 0, file });
            events.push_back("chosen");

            // Marks the picture it was given; a later callback sees the mark on a shared decode.
            if (image != nullptr && markPicture)
                image->setPixel(packed::make(255, 1, 2, 3), 0, 0);

            // Read after the marking, so a callback that marks sees its own mark. Only the value
            // read by a callback further down the list tells whether the picture is shared.
            if (image != nullptr)
                firstPixel = image->getPixel(0, 0);
        }

        void customImageCancelled() override { events.push_back("cancelled"); }
        void customImageRemoved() override { events.push_back("removed"); }

        bool wants;
        bool markPicture = false;
        PackedColor firstPixel = 0;
        std::vector<Chosen> chosen;
        std::vector<juce::String> events;
    };

    // None of the pictures written by the tests has this colour, so one pixel is enough to
    // recognise the placeholder.
    const juce::Colour placeholderColour(200, 0, 200);

    // A window with the row, the placeholder picture served, and files in a folder of its own.
    struct CustomImageScene
    {
        CustomImageScene()
        {
            widgettest::installGalleryPictures();
            widgettest::setPicture("box_big_drag_here", widgettest::solidPicture(100, 100, placeholderColour));
            widgettest::setPicture("butn_close", widgettest::solidPicture(46, 46, juce::Colours::white));
            main.showOnDesktop(900, 600);
            // Made once its pictures are served.
            row = new SxCustomImageComponent("customPaper", "Custom Paper");
            main.addAndMakeVisible(row);
            row->setBounds(0, 0, 256, 60);
            folder.createDirectory();
        }

        // The chooser is set for the whole program and may refer to a test's local variables, so
        // it is reset before another test could open it. The window is a member and goes after
        // this body.
        ~CustomImageScene()
        {
            setImageFileChooser({});
            folder.deleteRecursively();
            widgettest::forgetPictures();
        }

        // Red left of x 1500, green up to x 2500, blue beyond: the preview's square shows green.
        juce::File writeWidePicture(const juce::String& name)
        {
            juce::Image picture(juce::Image::RGB, 4000, 1000, false);
            picture.clear({ 0, 0, 1500, 1000 }, juce::Colours::red);
            // The middle square of a 4000 x 1000 picture spans x 1500 to 2500, exactly this band.
            // A crop that is off centre would bring red or blue in at one side.
            picture.clear({ 1500, 0, 1000, 1000 }, juce::Colours::lime);
            picture.clear({ 2500, 0, 1500, 1000 }, juce::Colours::blue);
            return write(name, picture);
        }

        // Writes JPEG data whatever the name says. The stream is local, so the file is flushed and
        // closed by the time a caller loads it. A FileOutputStream continues at the end of an
        // existing file, so use each name once per scene.
        juce::File write(const juce::String& name, const juce::Image& picture)
        {
            const auto file = folder.getChildFile(name);
            juce::FileOutputStream out(file);
            juce::JPEGImageFormat().writeImageToStream(picture, out);
            return file;
        }

        // Looks at direct children of the window only, which is where the alerts are put.
        int alertCount() const
        {
            int count = 0;

            for (auto* child : main.getChildren())
                count += dynamic_cast<SxAlertComponent*>(child) != nullptr ? 1 : 0;

            return count;
        }

        widgettest::FakeMainComponent main;
        SxCustomImageComponent* row = nullptr;
        // A fresh identifier per scene keeps test runs going on side by side out of each other's
        // files.
        juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getChildFile("corvella-custom-image-" + juce::Uuid().toString());
    };
}

TEST(SxCustomImageComponent, TheIntermediatePictureHasALongerSideOf300PlusOne)
{
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };

    // The longer side is scaled to 300, up or down, and 1 is added to both: 4000 x 1000 becomes
    // 300 x 75, then 301 x 76, and 100 x 50 grows to 301 x 151. At 1 x 4000 the width scales to 0,
    // and the added 1 keeps the picture from vanishing.
    for (const auto& c : { Case { 4000, 1000, 301, 76 }, Case { 1000, 4000, 76, 301 }, Case { 300, 300, 301, 301 },
                           Case { 100, 50, 301, 151 }, Case { 1, 4000, 1, 301 } })
    {
        SxHeldImage<SxImageRgbaBytes> picture(new SxImageRgbaBytes(c.width, c.height));
        SxHeldImage<SxImageRgbaBytes> intermediate(makeIntermediatePreview(*picture));
        ASSERT_NE(intermediate, nullptr);
        EXPECT_EQ(intermediate->width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(intermediate->height, c.expectedHeight) << c.width << " x " << c.height;
    }

    // A picture without pixels has no sides to scale, so null comes back and callers have to check
    // for it.
    SxImageRgbaBytes empty;
    EXPECT_EQ(makeIntermediatePreview(empty), nullptr);
}

TEST(SxCustomImageComponent, AWidePictureShowsItsCentreOnA200PixelSquare)
{
    CustomImageScene scene;
    RecordingCallback callback;
    scene.row->callbacks.push_back(&callback);

    const auto file = scene.writeWidePicture("wide.jpg");
    scene.row->loadImageFile(file, true);

    EXPECT_TRUE(scene.row->hasPicture());
    EXPECT_TRUE(scene.row->getCloseButton().isVisible());
    const auto preview = scene.row->getImageButton().getNormalImage();
    ASSERT_EQ(preview.getBounds(), juce::Rectangle<int>(0, 0, 200, 200));

    // One preview pixel stands for five source columns, so the outer points lie only some ten
    // columns inside the green band and a small shift would show. The limits are loose because
    // JPEG and scaling alter the colours a little.
    for (const auto& at : { juce::Point<int>(2, 2), juce::Point<int>(100, 100), juce::Point<int>(197, 197) })
    {
        const auto colour = preview.getPixelAt(at.x, at.y);
        EXPECT_GT(colour.getGreen(), 200) << at.toString();
        EXPECT_LT(colour.getRed(), 60) << at.toString();
        EXPECT_LT(colour.getBlue(), 60) << at.toString();
    }

    // The callback gets the whole picture, not the preview.
    ASSERT_EQ(callback.chosen.size(), 1u);
    EXPECT_TRUE(callback.chosen[0].hadPicture);
    EXPECT_EQ(callback.chosen[0].width, 4000);
    EXPECT_EQ(callback.chosen[0].height, 1000);
    EXPECT_EQ(callback.chosen[0].file, file);
}

TEST(SxCustomImageComponent, OnlyPictureFileNamesAreTakenFromADrag)
{
    CustomImageScene scene;

    // None of these paths needs to exist: the name alone decides. The last extension counts, in
    // any mix of case, so "a.jpg.txt" is refused; one picture among several files is enough, and
    // an empty list is refused.
    for (const auto& [names, interested] :
         std::vector<std::pair<juce::StringArray, bool>> { { { "/p/notes.txt" }, false },
                                                           { { "/p/photo.JPEG" }, true },
                                                           { { "/p/photo.jpeg" }, true },
                                                           { { "/p/a.jpg" }, true },
                                                           { { "/p/a.Png" }, true },
                                                           { { "/p/scan.TIF" }, true },
                                                           { { "/p/scan.tiff" }, true },
                                                           { { "/p/a.jpg.txt" }, false },
                                                           { { "/p/a.txt", "/p/b.png" }, true },
                                                           { {}, false } })
        EXPECT_EQ(scene.row->isInterestedInFileDrag(names), interested) << names.joinIntoString(", ");
}

TEST(SxCustomImageComponent, ADroppedFileNamedInCapitalsIsLoaded)
{
    CustomImageScene scene;
    RecordingCallback callback;
    scene.row->callbacks.push_back(&callback);

    juce::Image picture(juce::Image::RGB, 60, 40, false);
    picture.clear(picture.getBounds(), juce::Colours::orange);
    const auto file = scene.write("PHOTO.JPEG", picture);

    // Dragged along with a file that is not a picture.
    const auto notes = scene.folder.getChildFile("notes.txt");
    notes.replaceWithText("notes");
    // The text file comes first, so the row has to look past it instead of taking the first name.
    scene.row->filesDropped({ notes.getFullPathName(), file.getFullPathName() }, 10, 10);

    EXPECT_TRUE(scene.row->hasPicture());
    ASSERT_EQ(callback.chosen.size(), 1u);
    EXPECT_EQ(callback.chosen[0].width, 60);
}

TEST(SxCustomImageComponent, ACallbackThatWantsNoPictureHearsOfTheFileOnlyWhenNotified)
{
    CustomImageScene scene;
    RecordingCallback wantsPicture, fileOnly(false);
    // The callback without a picture stands first, so the null it receives must not keep the
    // decoded picture from the next one.
    scene.row->callbacks = { &fileOnly, &wantsPicture };
    const auto file = scene.writeWidePicture("wide.jpg");

    // With false the row shows the picture but tells nobody, not even the callback that wants
    // pictures.
    scene.row->loadImageFile(file, false);
    EXPECT_TRUE(scene.row->hasPicture());
    EXPECT_TRUE(fileOnly.chosen.empty());
    EXPECT_TRUE(wantsPicture.chosen.empty());

    scene.row->loadImageFile(file, true);
    ASSERT_EQ(fileOnly.chosen.size(), 1u);
    EXPECT_FALSE(fileOnly.chosen[0].hadPicture);
    EXPECT_EQ(fileOnly.chosen[0].file, file);
    ASSERT_EQ(wantsPicture.chosen.size(), 1u);
    EXPECT_TRUE(wantsPicture.chosen[0].hadPicture);
}

TEST(SxCustomImageComponent, EveryCallbackIsHandedTheOneDecodedPicture)
{
    CustomImageScene scene;
    RecordingCallback first, second;
    first.markPicture = true;
    // The callbacks are called in list order, so the mark is made before the second one looks.
    // With a decode or copy for each of them, the second would read the original pixel.
    scene.row->callbacks = { &first, &second };

    scene.row->loadImageFile(scene.writeWidePicture("wide.jpg"), true);

    ASSERT_EQ(second.chosen.size(), 1u);
    EXPECT_EQ(second.firstPixel, packed::make(255, 1, 2, 3));
}

TEST(SxCustomImageComponent, AFileThatDoesNotLoadLeavesTheRowAsItWasAndTellsTheUser)
{
    CustomImageScene scene;
    RecordingCallback callback;
    scene.row->callbacks.push_back(&callback);

    // The name passes as a picture; it is the decoding that fails.
    const auto corrupt = scene.folder.getChildFile("broken.jpg");
    corrupt.replaceWithText("this is not a picture");

    scene.row->loadImageFile(corrupt, true);
    EXPECT_FALSE(scene.row->hasPicture());
    EXPECT_FALSE(scene.row->getCloseButton().isVisible());
    // The placeholder is 100 wide and a preview 200, so the width tells which of them is showing.
    EXPECT_EQ(scene.row->getImageButton().getNormalImage().getWidth(), 100);
    EXPECT_TRUE(callback.chosen.empty());
    EXPECT_EQ(scene.alertCount(), 1);

    // A picture shown before stays when the next file fails.
    scene.row->loadImageFile(scene.writeWidePicture("wide.jpg"), false);
    scene.row->loadImageFile(corrupt, true);
    EXPECT_TRUE(scene.row->hasPicture());
    EXPECT_EQ(scene.row->getImageButton().getNormalImage().getWidth(), 200);
    EXPECT_TRUE(callback.chosen.empty());
    // Each failure raises an alert of its own; the first one is still there.
    EXPECT_EQ(scene.alertCount(), 2);
}

TEST(SxCustomImageComponent, TheCloseButtonReportsTheRemovalThenAnEmptyChoiceAndShowsThePlaceholder)
{
    CustomImageScene scene;
    RecordingCallback first, second(false);
    scene.row->callbacks = { &first, &second };
    // Loaded silently, so the events recorded below come from the click alone.
    scene.row->loadImageFile(scene.writeWidePicture("wide.jpg"), false);
    ASSERT_TRUE(scene.row->getCloseButton().isVisible());

    widgettest::clickOn(scene.main, scene.row->getCloseButton(), { 5.0f, 5.0f });

    for (auto* callback : { &first, &second })
    {
        // Both callbacks hear the removal first and then a choice without picture or file,
        // including the one that wants no pictures.
        EXPECT_EQ(callback->events, (std::vector<juce::String> { "removed", "chosen" }));
        ASSERT_EQ(callback->chosen.size(), 1u);
        EXPECT_FALSE(callback->chosen[0].hadPicture);
        EXPECT_EQ(callback->chosen[0].file, juce::File());
    }

    EXPECT_FALSE(scene.row->hasPicture());
    EXPECT_FALSE(scene.row->getCloseButton().isVisible());
    EXPECT_EQ(scene.row->getImageButton().getNormalImage().getPixelAt(50, 50), placeholderColour);
}

TEST(SxCustomImageComponent, TheImageButtonOpensTheChooserAndACancelIsReported)
{
    CustomImageScene scene;
    RecordingCallback callback;
    scene.row->callbacks.push_back(&callback);
    const auto file = scene.writeWidePicture("chosen.png.jpg");
    // A default juce::File stands for a cancelled chooser. The lambda holds this variable by
    // reference, so assigning to it later changes what the next opening returns.
    juce::File answer;
    setImageFileChooser([&answer] { return answer; });

    widgettest::clickOn(scene.main, scene.row->getImageButton(), { 25.0f, 25.0f });
    EXPECT_EQ(callback.events, std::vector<juce::String> { "cancelled" });
    EXPECT_FALSE(scene.row->hasPicture());

    answer = file;
    scene.row->chooseImage();
    EXPECT_TRUE(scene.row->hasPicture());
    ASSERT_EQ(callback.chosen.size(), 1u);
    EXPECT_EQ(callback.chosen[0].file, file);
}

TEST(SxCustomImageComponent, APathNamingNoFileClearsThePicture)
{
    CustomImageScene scene;
    RecordingCallback callback;
    scene.row->callbacks.push_back(&callback);
    scene.row->setImagePath(scene.writeWidePicture("wide.jpg").getFullPathName(), true);
    ASSERT_TRUE(scene.row->hasPicture());

    // Unlike a corrupt file, which leaves the old picture standing, a path that names no file
    // clears it and reports an empty choice. The second round gives an empty path to a row that is
    // already empty.
    for (const auto& path : { scene.folder.getChildFile("missing.jpg").getFullPathName(), juce::String() })
    {
        scene.row->setImagePath(path, true);
        EXPECT_FALSE(scene.row->hasPicture()) << path;
        EXPECT_FALSE(callback.chosen.back().hadPicture);
    }
}
