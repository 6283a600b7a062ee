// Opening a photograph into the main component, saving the full-size result, the batch
// render and undo, with the file questions answered from a script. The binary's test
// environment (test_application.cpp) points HOME at a folder of its own.
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "Layer.h"
#include "LayerManager.h"
#include "TestTintLayer.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageCodec.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxImageWriter.h"
#include "foundation/tests/ImageFileFixtures.h"
#include "foundation/tests/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace
{
    // Answers the file questions from a script and keeps the messages it was shown.
    struct ScriptedDialogs : SxFileDialogs
    {
        juce::File chooseFileToOpen(const juce::String& title, const juce::String&) override
        {
            openTitles.add(title);
            return openAnswer;
        }
        juce::File chooseFileToSave(const juce::String& title, const juce::String&, const juce::File& proposal, bool) override
        {
            saveTitles.add(title);
            proposals.add(proposal.getFullPathName());
            return saveAnswer;
        }
        void showError(const juce::String& title, const juce::String& message) override { errors.add(title + ": " + message); }

        // A default-constructed File is the script's way of cancelling a dialog, so a test that
        // sets no answer behaves like a user who backs out.
        juce::File openAnswer, saveAnswer;
        juce::StringArray openTitles, saveTitles, proposals, errors;
    };

    struct OtherTint : TestTintLayer
    {
        // Without this override, an instance made from this style would not report "Other", and
        // the undo test that tells the two styles apart by name would fail.
        Layer* createInstance() const override { return new OtherTint(); }
        juce::String getDisplayName() const override { return "Other"; }
    };

    // The main component with one category of two test styles.
    struct DocumentComponent : GenericAppComponent
    {
        // The order fixes the indices the tests rely on: the category comes first, then Tint at
        // index 0 and Other at index 1, which selectEffect(1, false) picks later.
        void registerEffects(LayerManager*) override
        {
            addCategory("Test", {});
            addEffect(new TestTintLayer());
            addEffect(new OtherTint());
        }
        // Yields null when no effect layer is set or it is of another type, so tests assert on it
        // before using it. OtherTint passes the cast too, being derived from TestTintLayer.
        TestTintLayer* effect() const { return dynamic_cast<TestTintLayer*>(getLayerManager()->getEffectLayer()); }
        void onRenderFinished() override { ++previewsFinished; }
        int previewsFinished = 0;
    };

    // The casts wrap at 256, so the colours repeat across larger pictures: x = 37 gives 259,
    // stored as 3. Neighbouring pixels still differ, unlike in the flat pictures from png().
    ImageFileFixtures::Rgb gradient(int x, int y) { return { (uint8_t) (x * 7), (uint8_t) (y * 5), 90 }; }

    class MainComponentDocument : public ::testing::Test
    {
    protected:
        // A failed ASSERT here ends SetUp early, and the test body is then skipped while TearDown
        // still runs, possibly with a null component.
        void SetUp() override
        {
            folder = makeUniqueTempFolder("corvella-doc");
            ASSERT_TRUE(folder.createDirectory());
            component = std::make_unique<DocumentComponent>();
            component->startUp();
            // The component gets a pointer to a member of the fixture, so it must not use the
            // dialogs after the fixture is gone.
            component->setFileDialogs(&dialogs);
            component->setSize(800, 600);
        }
        // The component goes first, so the files it was given still exist while it shuts down.
        void TearDown() override
        {
            component.reset();
            folder.deleteRecursively();
        }

        // Writes the gradient picture into the test's folder. A helper that returns a value cannot
        // use ASSERT, hence the EXPECT: a failed write is recorded, but the caller carries on with
        // the path. The same holds for the three helpers below.
        juce::File jpeg(const juce::String& name, int width, int height, ImageFileFixtures::JpegOptions options = {})
        {
            const auto file = folder.getChildFile(name);
            EXPECT_TRUE(ImageFileFixtures::writeJpeg(file.getFullPathName().toStdString(), width, height, gradient, options));
            return file;
        }

        // Every pixel has the same opaque colour, so a test can predict the result at any
        // position. PNG is lossless, which allows exact comparison after a save.
        juce::File png(const juce::String& name, int width, int height, double dpi)
        {
            SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
            image->fill(packed::make(255, 30, 160, 200));
            const auto file = folder.getChildFile(name);
            EXPECT_TRUE(SxImageWriter::saveImageFile(*image, file, { dpi, dpi }).ok);
            return file;
        }

        juce::File empty(const juce::String& name)
        {
            const auto file = folder.getChildFile(name);
            EXPECT_TRUE(file.create());
            return file;
        }

        // The size is passed explicitly so that a string literal goes in without its terminator:
        // "not an image" is 12 bytes. With a size of 0, replaceWithData deletes the file instead,
        // so a zero-length file has to come from empty().
        juce::File bytes(const juce::String& name, const void* data, size_t size)
        {
            const auto file = folder.getChildFile(name);
            EXPECT_TRUE(file.replaceWithData(data, size));
            return file;
        }

        // What the document is, to see that a failure changed none of it.
        struct DocumentState
        {
            // Both images are compared by address, not by pixels, so a document rebuilt with
            // identical content still counts as changed.
            SxImageRgbaBytes* source;
            SxImageRgbaBytes* work;
            juce::String file;
            double resolution;
            bool operator==(const DocumentState& o) const
            {
                // Comparing the doubles exactly is right here: an untouched resolution is the very
                // same value, not a recomputed one.
                return source == o.source && work == o.work && file == o.file && resolution == o.resolution;
            }
        };
        DocumentState state() const
        {
            return { component->sourceImage, component->workImage, component->openedImageFile.getFullPathName(),
                     component->resolutionX };
        }

        juce::File folder;
        // Declared before the component, so it is also destroyed after it, whatever TearDown does.
        ScriptedDialogs dialogs;
        std::unique_ptr<DocumentComponent> component;
    };
}

//==============================================================================
TEST_F(MainComponentDocument, TheWorkImageTakesTheLongerSideOf1425Pixels)
{
    // The expected sizes pin the exact arithmetic. For 4000 x 3000 the scale is 1425 / 4000, and
    // 3000 * 0.35625 = 1068.75 becomes 1068. Small pictures are enlarged: 300 x 200 grows to 1425
    // wide, with a height of 948 rather than the 950 of an exact 4.75 scale. The 1 x 50 strip
    // keeps its size.
    struct Case { int width, height, workWidth, workHeight; };
    const Case cases[] = {
        { 4000, 3000, 1425, 1068 }, { 3000, 4000, 1068, 1425 }, { 300, 200, 1425, 948 },
        { 2000, 2000, 1425, 1425 }, { 1, 50, 1, 50 },
    };
    for (const auto& c : cases)
    {
        // Each round overwrites the same file and opens it over the previous document, so
        // replacing a document is exercised as well.
        component->openImage(jpeg("photo.jpg", c.width, c.height), false);
        ASSERT_NE(component->workImage, nullptr);
        EXPECT_EQ(component->sourceImage->width, c.width);
        EXPECT_EQ(component->workImage->width, c.workWidth) << c.width << " x " << c.height;
        EXPECT_EQ(component->workImage->height, c.workHeight) << c.width << " x " << c.height;
    }
}

TEST_F(MainComponentDocument, OpeningMakesTheDocument)
{
    ImageFileFixtures::JpegOptions options;
    // Orientation 6 calls for a quarter turn, so the stored 60 x 40 becomes 40 x 60. The sides
    // differ on purpose, as a square would hide a missing turn.
    options.orientation = 6;
    options.xDensity = options.yDensity = 240;
    const auto file = jpeg("portrait.jpeg", 60, 40, options);
    component->openImage(file, false);

    ASSERT_NE(component->sourceImage, nullptr);
    EXPECT_EQ(component->sourceImage->width, 40);   // turned upright by its EXIF orientation
    EXPECT_EQ(component->sourceImage->height, 60);
    EXPECT_EQ(component->resolutionX, 240.0);
    EXPECT_EQ(component->openedImageFile, file);
    EXPECT_EQ(component->getSettings()->getValue("ImagePath"), file.getFullPathName());
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // Layer 0 shows the work image; the first style of the category is the edited effect.
    auto* source = dynamic_cast<StaticImageLayer*>(component->getLayerManager()->getLayer(0));
    ASSERT_NE(source, nullptr);
    // The same object, not an equal copy: the layer and the component share one work image.
    EXPECT_EQ(source->image, component->workImage);
    ASSERT_NE(component->effect(), nullptr);
    EXPECT_EQ(component->effect()->getDisplayName(), "Tint");

    // The canvas shows the work image.
    EXPECT_EQ(component->getDocument()->getImageSize().x, (float) component->workImage->width);

    // The unedited copy keeps the upright picture's size.
    const auto copy = SxImageCodec::readRawImageFile(SxAppDataFolder::getFile("origBeforeEdit.tmp"), 4);
    ASSERT_TRUE(copy.isOk());
    // The work image of this picture is enlarged to 1425 on its longer side, so 40 x 60 shows that
    // the copy was taken from the source image.
    EXPECT_EQ(copy.width, 40);
    EXPECT_EQ(copy.height, 60);

    // The history starts with the freshly opened document.
    EXPECT_EQ(component->undoStore.getIndex(), 0);
}

TEST_F(MainComponentDocument, AFileThatCannotBeOpenedIsReportedAndChangesNothing)
{
    // A good document is opened first, so there is something a failed opening could damage.
    component->openImage(png("first.png", 30, 20, 300), false);
    const DocumentState before = state();

    juce::MemoryBlock good;
    jpeg("good.jpg", 64, 48).loadFileAsData(good);
    juce::MemoryBlock corrupt(good);
    // The first third and the last two bytes stay as they were, so the file keeps its length and
    // still begins and ends like a JPEG. That makes it a different case from half.jpg, which
    // simply stops.
    for (size_t i = good.getSize() / 3; i < good.getSize() - 2; ++i)
        corrupt[i] = (char) 0xFF;

    const juce::File files[] = {
        empty("empty.jpg"),
        bytes("half.jpg", good.getData(), good.getSize() / 2),
        bytes("corrupt.jpg", corrupt.getData(), corrupt.getSize()),
        bytes("notes.txt", "not an image", 12),
        folder.getChildFile("missing.png"),
    };
    for (const auto& file : files)
    {
        // Clearing per file makes the count below mean one message for this file, neither silence
        // nor a second report of the same failure.
        dialogs.errors.clear();
        component->openImage(file, false);
        EXPECT_EQ(dialogs.errors.size(), 1) << file.getFileName();
        EXPECT_TRUE(state() == before) << file.getFileName();
    }
}

TEST_F(MainComponentDocument, DropsOfferImagesAndProjectsAndOpenOnlyTheFirst)
{
    // One usable file in the list is enough, and the extension is matched without regard to case.
    // None of these paths needs to exist, since the answer depends on the names.
    EXPECT_TRUE(component->isInterestedInFileDrag({ "/a/notes.txt", "/a/photo.JPEG" }));
    EXPECT_TRUE(component->isInterestedInFileDrag({ "/a/work.qhp" }));
    EXPECT_FALSE(component->isInterestedInFileDrag({ "/a/notes.txt", "/a/pic.bmp" }));

    const auto first = png("first.png", 10, 10, 72), second = jpeg("second.jpg", 12, 12);
    component->filesDropped({ first.getFullPathName(), second.getFullPathName() }, 0, 0);
    EXPECT_EQ(component->openedImageFile, first);

    // With this value even a plain JPEG is refused. It is set last because nothing in the test
    // sets it back.
    component->hostCode = 4;
    EXPECT_FALSE(component->isInterestedInFileDrag({ "/a/photo.jpg" }));
}

TEST_F(MainComponentDocument, TheOpenDialogOpensTheChosenImage)
{
    dialogs.openAnswer = png("chosen.png", 20, 10, 72);
    component->chooseImage();
    EXPECT_EQ(dialogs.openTitles, juce::StringArray { "Image Selection" });
    EXPECT_EQ(component->openedImageFile, dialogs.openAnswer);

    // Cancelling keeps the opened document but empties the remembered path, so afterwards the
    // setting and openedImageFile no longer agree.
    dialogs.openAnswer = juce::File();
    component->chooseImage();
    EXPECT_EQ(component->openedImageFile.getFileName(), "chosen.png");
    EXPECT_EQ(component->getSettings()->getValue("ImagePath"), "");
}

//==============================================================================
TEST_F(MainComponentDocument, SavingWritesTheFullSizeResultWithTheDocumentsResolution)
{
    // 2100 is wider than the 1425 of the work image, so a save that wrote the work image by
    // mistake would fail the size checks below.
    component->openImage(png("photo.png", 2100, 700, 300), false);
    dialogs.saveAnswer = folder.getChildFile("result");   // no extension: the opened PNG's
    component->saveImage();

    EXPECT_EQ(dialogs.saveTitles, juce::StringArray { "Save Image Location" });
    EXPECT_EQ(dialogs.proposals, juce::StringArray { folder.getChildFile("photo.png").getFullPathName() });
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString("\n");

    const auto saved = openImageFileForDocument(folder.getChildFile("result.png"));
    ASSERT_TRUE(saved.isOk()) << saved.message;
    EXPECT_EQ(saved.image->width, 2100);
    EXPECT_EQ(saved.image->height, 700);
    // PNG stores whole pixels per metre: 300 dpi is 11811.02, written as 11811 and read back as
    // about 299.9994, hence the tolerance.
    EXPECT_NEAR(saved.resolutionX, 300.0, 0.01);
    // The effect tinted the picture toward red.
    const PackedColor tinted = TestTintLayer::tinted(packed::make(255, 30, 160, 200), TestTintLayer::Params {});
    EXPECT_EQ(saved.image->getPixel(1000, 350), tinted);
    // The full-size render is let go once it has been saved, so it does not stay in memory beside
    // the document.
    EXPECT_EQ(component->hiResResult, nullptr);
}

TEST_F(MainComponentDocument, FailedSavesAreReportedAndLeaveDocumentAndTargetAlone)
{
    component->openImage(png("photo.png", 40, 30, 72), false);
    const DocumentState before = state();
    const auto keep = bytes("keep.bmp", "old", 3);
    const auto occupied = folder.getChildFile("taken.jpg");
    ASSERT_TRUE(occupied.createDirectory());
    // The file inside would reveal a save that cleared the directory away to make room for its
    // output.
    ASSERT_TRUE(occupied.getChildFile("inside.txt").replaceWithText("inside"));

    // Three ways to fail: an existing file with an unsupported extension, a folder that does not
    // exist, and a directory standing where the file should go.
    const juce::File targets[] = { keep, folder.getChildFile("missing").getChildFile("out.png"), occupied };
    for (const auto& target : targets)
    {
        dialogs.errors.clear();
        dialogs.saveAnswer = target;
        component->saveImage();
        EXPECT_EQ(dialogs.errors.size(), 1) << target.getFullPathName();
        EXPECT_TRUE(state() == before) << target.getFullPathName();
    }
    EXPECT_EQ(keep.loadFileAsString(), "old");
    EXPECT_EQ(occupied.getChildFile("inside.txt").loadFileAsString(), "inside");
    // A missing target folder is an error and is not created along the way.
    EXPECT_FALSE(folder.getChildFile("missing").exists());
}

TEST_F(MainComponentDocument, ACancelledSaveWritesAndSaysNothing)
{
    component->openImage(png("photo.png", 40, 30, 72), false);
    dialogs.saveAnswer = juce::File();
    component->saveImage();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // The one file is the photo.png that was opened.
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false).size(), 1);
}

TEST_F(MainComponentDocument, BatchRunsNumberRepeatedOutputs)
{
    component->batchMode = true;
    // All three runs share one input and one output path. An existing output is never overwritten:
    // the second run finds out.png and writes "out (1).png", the third writes "out (2).png".
    component->batchInputPath = jpeg("in.jpg", 64, 48).getFullPathName();
    component->batchOutputPath = folder.getChildFile("out.png").getFullPathName();
    for (int run = 0; run < 3; ++run)
        component->runBatchRender();

    EXPECT_EQ(component->getPendingExitCode(), 0);
    EXPECT_EQ(component->previewsFinished, 0) << "a batch run renders no preview";
    for (const char* name : { "out.png", "out (1).png", "out (2).png" })
        EXPECT_TRUE(openImageFileForDocument(folder.getChildFile(name)).isOk()) << name;
}

TEST_F(MainComponentDocument, BatchFailuresEndWithANonZeroCode)
{
    component.reset();   // one main component at a time
    struct Case { const char* what; juce::String input, output; };
    const Case cases[] = {
        { "input is no image", bytes("in.jpg", "jpeg", 4).getFullPathName(), folder.getChildFile("a.png").getFullPathName() },
        { "unsupported output", jpeg("ok.jpg", 8, 8).getFullPathName(), folder.getChildFile("a.bmp").getFullPathName() },
        { "no output", jpeg("ok2.jpg", 8, 8).getFullPathName(), "" },
        { "output folder missing", jpeg("ok3.jpg", 8, 8).getFullPathName(), folder.getChildFile("gone").getChildFile("a.png").getFullPathName() },
    };
    for (const auto& c : cases)
    {
        // A new component per case, so neither the exit code nor a work image carries over from
        // the case before.
        DocumentComponent batch;
        batch.startUp();
        batch.setFileDialogs(&dialogs);
        batch.batchMode = true;
        batch.batchInputPath = c.input;
        batch.batchOutputPath = c.output;
        std::ostringstream told;
        // Swaps the buffer behind std::cerr to catch the message. The old one must go back before
        // told is destroyed, or later error output would write into a dead buffer.
        auto* const errorStream = std::cerr.rdbuf(told.rdbuf());
        batch.runBatchRender();
        std::cerr.rdbuf(errorStream);
        EXPECT_EQ(batch.getPendingExitCode(), 1) << c.what;
        const std::string message = told.str();
        // One newline means one line of output: the failure is told, and told once.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << c.what << ": " << message;
        // That case is left out because its input has to be opened before it can be found bad.
        // Wrapping the name in juce::String compares the text, where two char pointers would
        // compare addresses.
        if (juce::String(c.what) != "input is no image")
        {
            EXPECT_EQ(batch.getWorkImage(), nullptr) << c.what << ": refused before the input was opened";
        }
        EXPECT_FALSE(folder.getChildFile("a.png").exists() || folder.getChildFile("a.bmp").exists()) << c.what;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());   // a batch run tells the error stream, not a dialog
}

//==============================================================================
TEST_F(MainComponentDocument, UndoAndRedoRestoreTheEditedEffectsSettings)
{
    component->openImage(png("photo.png", 40, 30, 72), false);
    // Asks for the effect anew on each call instead of keeping a pointer, since an undo can bring
    // back a different effect, as the next test shows.
    auto amountNow = [this] { return component->effect()->getParams().amount; };
    ASSERT_NE(component->effect(), nullptr);
    const float opened = amountNow();

    for (int n = 1; n <= 5; ++n)   // s1 … s5 after the opening's s0
    {
        // setParams only changes the values; the history grows by the explicit saveUndoState that
        // follows. After the loop the index is 5, with amounts 0.1 to 0.5 at positions 1 to 5.
        component->effect()->setParams({ packed::make(255, 255, 0, 0), n / 10.0f });
        component->saveUndoState();
    }
    // The current state is 0.5, so the first undo already lands on 0.4 and the fifth on the state
    // saved by the opening.
    for (float expected : { 0.4f, 0.3f, 0.2f, 0.1f, opened })
    {
        component->undo();
        EXPECT_FLOAT_EQ(amountNow(), expected);
    }
    component->undo();                              // back at the opened image: nothing further
    EXPECT_FLOAT_EQ(amountNow(), opened);
    EXPECT_EQ(component->undoStore.getIndex(), 0);
    component->redo();
    // This also shows that the extra undo did not move the index: had it gone below 0, one redo
    // would only have reached the opened state again.
    EXPECT_FLOAT_EQ(amountNow(), 0.1f);

    component->redo();
    EXPECT_FLOAT_EQ(amountNow(), 0.2f);
    component->effect()->setParams({ packed::make(255, 255, 0, 0), 0.9f });
    component->saveUndoState();                     // a new change cuts the redo tail
    component->redo();
    // The new state took position 3. If the old tail were still there, this redo would have gone
    // on to position 4 and shown 0.4.
    EXPECT_FLOAT_EQ(amountNow(), 0.9f);
}

TEST_F(MainComponentDocument, UndoBringsBackTheEffectTheSnapshotNames)
{
    component->openImage(png("photo.png", 40, 30, 72), false);
    // The settings alone could not tell these two states apart; the snapshot has to record which
    // effect was selected.
    component->selectEffect(1, false);
    component->saveUndoState();
    ASSERT_EQ(component->effect()->getDisplayName(), "Other");

    component->undo();
    EXPECT_EQ(component->effect()->getDisplayName(), "Tint");
    component->redo();
    EXPECT_EQ(component->effect()->getDisplayName(), "Other");
}

TEST_F(MainComponentDocument, OpeningAnotherImageClearsTheHistory)
{
    component->openImage(png("photo.png", 40, 30, 72), false);
    component->saveUndoState();
    component->saveUndoState();
    component->openImage(png("next.png", 20, 20, 72), false);
    // With both index and top at 0, neither undo nor redo can reach a state that belonged to the
    // earlier picture.
    EXPECT_EQ(component->undoStore.getIndex(), 0);
    EXPECT_EQ(component->undoStore.getTop(), 0);
}

namespace
{
    // Runs the message loop until the preview render has reported back (or a generous limit).
    bool waitForPreview(GenericAppComponent& component)
    {
        // At most 1000 rounds of 5 ms, about five seconds. The loop is dispatched before the first
        // check, so messages already queued are handled before the renderer is asked whether it is
        // idle.
        for (int i = 0; i < 1000; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
            auto* renderer = component.getPreviewRenderer();
            if (renderer != nullptr && ! renderer->isRendering())
                return true;
        }
        return false;
    }
}

TEST_F(MainComponentDocument, AChangedStyleRendersItsPreviewOntoTheCanvas)
{
    component->openImage(jpeg("photo.jpg", 64, 48), false);
    ASSERT_NE(component->effect(), nullptr);
    ASSERT_TRUE(waitForPreview(*component));

    // Fetches the working image on every call, so the second comparison reads what the canvas
    // holds after the second render.
    const auto shownPixel = [this] { return component->getDocument()->getWorkingImage()->getPixel(10, 10); };
    // JPEG is lossy, so the expected colour starts from the decoded pixel and not from the
    // gradient function.
    const PackedColor input = component->workImage->getPixel(10, 10);
    EXPECT_EQ(shownPixel(), TestTintLayer::tinted(input, component->effect()->getParams()));

    // A control change renders again, on the preview thread, and the canvas follows.
    TestTintLayer::Params blue;
    blue.colour = packed::make(255, 0, 0, 255);
    blue.amount = 1.0f;
    // Nothing else in the test asks for a render, so this call must start one by itself.
    component->effect()->changeParams(blue);
    ASSERT_TRUE(waitForPreview(*component));
    EXPECT_EQ(shownPixel(), TestTintLayer::tinted(input, blue));
    EXPECT_EQ(component->workImage->getPixel(10, 10), input) << "the work image itself stays as opened";
}

TEST_F(MainComponentDocument, OpeningAnotherPhotoWhileAPreviewRendersWaitsForIt)
{
    component->openImage(jpeg("first.jpg", 64, 48), false);
    // Opened again at once: the first preview may still be reading the images being replaced.
    component->openImage(jpeg("second.jpg", 80, 60), false);
    ASSERT_TRUE(waitForPreview(*component));
    EXPECT_EQ(component->getDocument()->getWorkingImage()->width, component->workImage->width);
}

namespace
{
    // Keeps what is written to the toolkit's log while it is installed.
    struct KeptLog : juce::Logger
    {
        // The toolkit keeps a plain pointer to the logger and does not own it, so the destructor
        // has to clear it before this object goes away.
        KeptLog() { juce::Logger::setCurrentLogger(this); }
        ~KeptLog() override { juce::Logger::setCurrentLogger(nullptr); }
        void logMessage(const juce::String& message) override { lines.add(message); }
        // Matches the start of each line, so anything logged after the reason does not affect the
        // count.
        int count(const juce::String& start) const
        {
            int n = 0;
            for (const auto& line : lines)
                n += line.startsWith(start) ? 1 : 0;
            return n;
        }
        juce::StringArray lines;
    };

    // Draws the canvas as a user would see it into an image of its own, so later repaints do not
    // alter a picture kept for comparison.
    juce::Image shownOnCanvas(GenericAppComponent& component)
    {
        auto* canvas = component.getDocument();
        return canvas->createComponentSnapshot(canvas->getLocalBounds(), true, 1.0f);
    }

    bool sameImages(const juce::Image& a, const juce::Image& b)
    {
        // Equal bounds are settled first, so the loops read valid positions in both images. Two
        // empty images count as the same.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    }
}

// A render whose pass cannot run (here a test style that says so, as a refused GPU pass
// does): the preview keeps the last good picture and logs once for as long as it fails, the
// save tells why and writes nothing, and a batch run ends with a non-zero code.
TEST_F(MainComponentDocument, AFailedRenderIsToldAndShowsNoHalfPicture)
{
    component->openImage(jpeg("photo.jpg", 64, 48), false);
    ASSERT_NE(component->effect(), nullptr);
    ASSERT_TRUE(waitForPreview(*component));
    const juce::Image good = shownOnCanvas(*component);

    // Installed after the good render, so it holds only what is logged from here on.
    KeptLog log;
    component->effect()->failRendersWith("the test pass could not run");
    // Two different amounts make each round a real change with its own failed render, which is
    // what the single log line is checked against.
    for (float amount : { 0.9f, 0.7f })
    {
        TestTintLayer::Params changed;
        changed.amount = amount;
        component->effect()->changeParams(changed);
        ASSERT_TRUE(waitForPreview(*component));
        EXPECT_TRUE(sameImages(shownOnCanvas(*component), good)) << "amount " << amount;
    }
    EXPECT_EQ(log.count("Render failed: the test pass could not run"), 1) << log.lines.joinIntoString("\n");

    dialogs.saveAnswer = folder.getChildFile("result.png");
    component->saveImage();
    // The save renders at full size through the same failing effect, and that must not disturb the
    // canvas either.
    EXPECT_TRUE(sameImages(shownOnCanvas(*component), good)) << "after the save";
    EXPECT_EQ(dialogs.errors,
              juce::StringArray { "Cannot Save Image: The image could not be rendered: the test pass could not run." });
    EXPECT_FALSE(folder.getChildFile("result.png").exists());
    EXPECT_EQ(component->hiResResult, nullptr);

    // Once the pass runs again, so does the preview.
    component->effect()->failRendersWith({});
    TestTintLayer::Params again;
    again.amount = 0.2f;
    component->effect()->changeParams(again);
    ASSERT_TRUE(waitForPreview(*component));
    // A visible change here also proves that sameImages can notice one, which gives the earlier
    // unchanged checks their weight.
    EXPECT_FALSE(sameImages(shownOnCanvas(*component), good));
}

TEST_F(MainComponentDocument, ABatchWhoseRenderFailsEndsWithANonZeroCodeAndOneMessage)
{
    component.reset(); // one main component at a time
    DocumentComponent batch;
    batch.startUp();
    batch.setFileDialogs(&dialogs);
    // Both styles are made to fail, so the outcome does not depend on which one the batch run
    // uses. This has to happen after startUp, when the category exists.
    for (Layer* style : batch.getCurrentCategory()->effects)
        if (auto* tint = dynamic_cast<TestTintLayer*>(style))
            tint->failRendersWith("the test pass could not run");
    batch.batchMode = true;
    batch.batchInputPath = jpeg("in.jpg", 32, 24).getFullPathName();
    batch.batchOutputPath = folder.getChildFile("out.png").getFullPathName();
    std::ostringstream told;
    auto* const errorStream = std::cerr.rdbuf(told.rdbuf());
    batch.runBatchRender();
    std::cerr.rdbuf(errorStream);
    EXPECT_EQ(batch.getPendingExitCode(), 1);
    // The same title and reason as in the save dialog, but as one line on the error stream, ending
    // in a newline.
    EXPECT_EQ(told.str(), "Cannot Save Image: The image could not be rendered: the test pass could not run.\n");
    EXPECT_FALSE(folder.getChildFile("out.png").exists());
}
