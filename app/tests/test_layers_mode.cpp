// The desktop main component: saving projects under their own extension, the question before
// unsaved work is replaced, dropping projects and photographs on the window, the popovers of
// the open and save buttons and the share menu. The binary's test environment
// (test_application.cpp) points HOME at a folder of its own.
#include "GenericAppComponentLayers.h"
#include "Layer.h"
#include "LayerManager.h"
#include "ProjectFileLayout.h"
#include "TestTintLayer.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/tests/ImageFileFixtures.h"
#include "foundation/tests/UniqueTempFolder.h"
#include "widgets/SxCallOutBox.h"

#include <gtest/gtest.h>

namespace
{
    // Serves both dialog interfaces from one object, so a single list keeps file choosers and
    // questions in the order they were asked. Each call returns a prepared answer at once, which
    // lets a test run straight through code that would otherwise wait for a user.
    struct ScriptedDialogs : SxFileDialogs, SxQuestionDialogs
    {
        juce::File chooseFileToOpen(const juce::String& title, const juce::String& patterns) override
        {
            asked.add(title + " " + patterns);
            return openAnswer;
        }
        // The warn flag is folded into the recorded text, so comparing that text checks the flag
        // as well. The proposal goes into a list of its own because its full path depends on the
        // machine's documents folder.
        juce::File chooseFileToSave(const juce::String& title, const juce::String& patterns, const juce::File& proposal,
                                    bool warn) override
        {
            asked.add(title + " " + patterns + (warn ? " (warns)" : ""));
            proposals.add(proposal.getFullPathName());
            return saveAnswer;
        }
        void showError(const juce::String& title, const juce::String& message) override { errors.add(title + ": " + message); }
        // Only the title is kept; the message is dropped, so the tests do not depend on its
        // wording.
        Answer askYesNoCancel(const juce::String& title, const juce::String&) override
        {
            asked.add(title);
            return answer;
        }
        bool askOkCancel(const juce::String& title, const juce::String&) override
        {
            asked.add(title);
            return false;
        }

        // A default juce::File is an empty path, which is how a cancelled chooser answers. A test
        // that sets nothing therefore cancels each file dialog.
        juce::File openAnswer, saveAnswer;
        Answer answer = cancel;
        // These lists only grow. A test that checks a later step on its own has to clear them
        // first.
        juce::StringArray asked, proposals, errors;
    };

    // The desktop component with one test style and its project commands and prompt switched
    // on as a test asks; links are recorded instead of opened.
    struct DesktopComponent : GenericAppComponentLayers
    {
        // The same tint object is registered as the layer prototype and then added as the one
        // effect of the "Test" category.
        void registerEffects(LayerManager*) override
        {
            addCategory("Test", {});
            auto* tint = new TestTintLayer();
            LayerManager::registerLayerPrototype(tint);
            addEffect(tint);
        }
        bool hasProjectCommands() override { return projects; }
        bool promptsBeforeImageOpen() override { return prompts; }
        bool isMultiLayerDocument() override { return multiLayer; }
        // The suffix records the state at the moment of the call. A bare URL in the list thus
        // proves two things: the link was requested, and the share menu's box was already gone by
        // then.
        void openLink(const juce::String& url) override
        {
            links.add(url + (getShareCallOutBox() == nullptr ? "" : " (menu still open)"));
        }
        void openMailLink(const juce::String& link) override { links.add(link); }
        void showSavePresetDialog() override { links.add("save preset dialog"); }
        // Gives null when the effect layer is missing or is not a tint. The tests use the result
        // unchecked, and only after an image or project has been opened.
        TestTintLayer* effect() const { return dynamic_cast<TestTintLayer*>(getLayerManager()->getEffectLayer()); }

        // The overrides read these flags on each call, so a test can switch a mode halfway through
        // without building a new component.
        bool projects = false, prompts = false, multiLayer = false;
        juce::StringArray links;
    };

    // The casts keep the low eight bits, so red would wrap from x = 37 on (259 becomes 3). The
    // largest photograph here is 30 wide, where red ends at 29 * 7 = 203.
    ImageFileFixtures::Rgb gradient(int x, int y) { return { (uint8_t) (x * 7), (uint8_t) (y * 5), 90 }; }

    class DesktopMode : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = makeUniqueTempFolder("corvella-desktop");
            // A fatal failure during set-up makes GoogleTest skip the test body, so no test runs
            // without its folder.
            ASSERT_TRUE(folder.createDirectory());
            component = std::make_unique<DesktopComponent>();
            component->startUp();
            component->setFileDialogs(&dialogs);
            component->setQuestionDialogs(&dialogs);
            component->setSize(1000, 700);
            // The waiting path and the unsaved flag live in the settings, not in the component.
            // Resetting both starts each test with no image waiting and no unsaved work, whatever
            // the settings held before.
            component->getSettings()->removeValue("NeedsToLoadImagePath");
            component->getSettings()->setValue("freshProject", true);
        }
        void TearDown() override
        {
            // The component goes first, so that any file it still holds in the folder is released
            // before the folder is deleted.
            component.reset();
            folder.deleteRecursively();
        }

        juce::File jpeg(const juce::String& name, int width, int height)
        {
            const auto file = folder.getChildFile(name);
            // EXPECT rather than ASSERT, because the fatal form needs a function that returns
            // void. On failure the path is still returned and the test carries on.
            EXPECT_TRUE(ImageFileFixtures::writeJpeg(file.getFullPathName().toStdString(), width, height, gradient));
            return file;
        }

        // A project of a 24 × 16 photograph with the tint at the given amount.
        juce::File project(const juce::String& name, float amount)
        {
            // Building a project has a side effect: its photograph and tint stay open in the
            // component. Tests that need another starting state open a different image afterwards.
            component->openImage(jpeg(name + ".jpg", 24, 16), false);
            component->effect()->setParams({ packed::make(255, 1, 2, 3), amount });
            const auto file = folder.getChildFile(name + ".qhp");
            // Writes directly, without the save dialog or the timer, so the file exists as soon as
            // the helper returns.
            EXPECT_TRUE(component->writeProject(file));
            return file;
        }

        // Values come back as text, so a stored bool reads as "1" or "0".
        juce::String setting(const char* key) const { return component->getSettings()->getValue(key); }
        // Call this after opening the image whose work should count as unsaved, as the tests do,
        // so that the open cannot change the flag afterwards.
        void markUnsaved() { component->getSettings()->setValue("freshProject", false); }

        // Runs the project save the dialog scheduled.
        void runScheduledSave()
        {
            // A failed ASSERT leaves only this helper; the calling test continues with its own
            // checks.
            ASSERT_TRUE(component->isTimerRunning(GenericAppComponentLayers::projectSaveTimer));
            // Calling the callback by hand replaces waiting for the timer and makes the moment of
            // writing exact. The callback has to stop its own timer, or the save would repeat.
            component->timerCallback(GenericAppComponentLayers::projectSaveTimer);
            EXPECT_FALSE(component->isTimerRunning(GenericAppComponentLayers::projectSaveTimer));
        }

        juce::File folder;
        ScriptedDialogs dialogs;
        // Declared after the dialogs, whose address it holds, so it is also destroyed before them.
        std::unique_ptr<DesktopComponent> component;
    };
}

//==============================================================================
TEST(ProjectNaming, TheChosenNameGetsTheProjectExtension)
{
    const juce::File dir("/tmp/chosen");
    // Only the part after the last dot is exchanged: "my.trip.jpg" keeps "my.trip". The upper-case
    // row shows the extension being normalised, which counts where juce::File compares names with
    // case, as on Linux.
    const struct
    {
        const char* chosen;
        const char* saved;
    } cases[] = {
        { "holiday.txt", "holiday.qhp" },   // another extension is replaced
        { "holiday", "holiday.qhp" },       // none is appended
        { "holiday.qhp", "holiday.qhp" },
        { "holiday.QHP", "holiday.qhp" },
        { "my.trip.jpg", "my.trip.qhp" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenericAppComponentLayers::withProjectExtension(dir.getChildFile(c.chosen), "qhp"), dir.getChildFile(c.saved))
            << c.chosen;
}

TEST_F(DesktopMode, SavingAsAsksInTheDocumentsFolderAndWritesUnderTheProjectExtension)
{
    component->openImage(jpeg("beach.jpg", 30, 20), false);
    component->effect()->setParams({ packed::make(255, 10, 20, 30), 0.75f });
    markUnsaved();
    // The wrong extension is deliberate: the checks below need to see it replaced before anything
    // is written.
    dialogs.saveAnswer = folder.getChildFile("trip.txt");

    EXPECT_TRUE(component->saveProjectAs(false));
    EXPECT_EQ(dialogs.asked, juce::StringArray { "Save Project Location *.qhp; (warns)" });
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    EXPECT_EQ(dialogs.proposals[0], documents.getChildFile("project.qhp").getFullPathName());
    // The corrected name is settled while the dialog call is still running; the timer step only
    // has to write to it.
    EXPECT_EQ(component->pendingProjectFile, folder.getChildFile("trip.qhp"));
    runScheduledSave();

    const auto saved = folder.getChildFile("trip.qhp");
    EXPECT_TRUE(saved.existsAsFile());
    EXPECT_FALSE(folder.getChildFile("trip.txt").exists());
    EXPECT_EQ(setting("ImagePath"), saved.getFullPathName());
    // The write itself clears the unsaved mark that markUnsaved() set, not the choice of a name.
    EXPECT_EQ(setting("freshProject"), "1");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString("\n");

    // Saved again, it goes back into the same file without a question.
    dialogs.asked.clear();
    // The amount differs from the 0.75 of the first save, so reading 0.25 back proves that the
    // file was written again.
    component->effect()->setParams({ packed::make(255, 10, 20, 30), 0.25f });
    // This save has no timer step. The file is read just below without runScheduledSave(), so it
    // must be complete when the call returns.
    EXPECT_TRUE(component->saveProjectAs(false));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    ASSERT_TRUE(component->readProject(saved));
    EXPECT_FLOAT_EQ(component->effect()->getParams().amount, 0.25f);
}

TEST_F(DesktopMode, ACancelledSaveAsKeepsTheWorkUnsavedAndOpensNothing)
{
    component->openImage(jpeg("beach.jpg", 30, 20), false);
    // Keeping the pointer gives a strict check: opening the waiting image would put another source
    // image in its place.
    const auto* before = component->sourceImage;
    const auto waiting = jpeg("next.jpg", 12, 12);
    component->getSettings()->setValue("NeedsToLoadImagePath", waiting.getFullPathName());
    markUnsaved();
    dialogs.saveAnswer = juce::File();

    // The argument true asks for the waiting image to be opened after the save. With the dialog
    // cancelled, neither the save nor the open may follow.
    EXPECT_FALSE(component->saveProjectAs(true));
    EXPECT_FALSE(component->isTimerRunning(GenericAppComponentLayers::projectSaveTimer));
    EXPECT_EQ(setting("freshProject"), "0");
    EXPECT_EQ(component->sourceImage, before);
    EXPECT_EQ(component->openedImageFile.getFileName(), "beach.jpg");
}

TEST_F(DesktopMode, TheWaitingImageOpensOnlyAfterTheProjectIsWritten)
{
    component->openImage(jpeg("beach.jpg", 30, 20), false);
    const auto waiting = jpeg("next.jpg", 12, 12);
    component->getSettings()->setValue("NeedsToLoadImagePath", waiting.getFullPathName());
    markUnsaved();
    dialogs.saveAnswer = folder.getChildFile("beach-work");

    // Returns true once a name is chosen, although nothing has been written yet. Opening the next
    // image here would replace the work before the timer had saved it.
    EXPECT_TRUE(component->saveProjectAs(true));
    EXPECT_EQ(component->openedImageFile.getFileName(), "beach.jpg");   // not before the save
    runScheduledSave();

    // The project holds the beach, and the waiting image is open now.
    EXPECT_EQ(component->openedImageFile, waiting);
    // Reading the project back replaces the open 12 pixel wide image. A width of 30 shows that the
    // beach was stored and not its successor.
    ASSERT_TRUE(component->readProject(folder.getChildFile("beach-work.qhp")));
    EXPECT_EQ(component->sourceImage->width, 30);
}

TEST_F(DesktopMode, AnImageReplacingUnsavedWorkIsAskedAboutWhenTheProductAsks)
{
    component->prompts = true;
    // The project still counts as fresh here, so this open asks nothing. The single entry expected
    // in the asked list below confirms it.
    component->openImage(jpeg("first.jpg", 20, 20), false);
    const auto second = jpeg("second.jpg", 10, 10);

    markUnsaved();
    dialogs.answer = SxQuestionDialogs::cancel;
    component->openImage(second, false);
    EXPECT_EQ(dialogs.asked, juce::StringArray { "Save Project?" });
    EXPECT_EQ(component->openedImageFile.getFileName(), "first.jpg");

    // "No" gives up the unsaved work and opens the image within the same call, with no timer step.
    dialogs.answer = SxQuestionDialogs::no;
    component->openImage(second, false);
    EXPECT_EQ(component->openedImageFile, second);

    // Yes: the image waits while the project is saved, then opens.
    markUnsaved();
    dialogs.answer = SxQuestionDialogs::yes;
    dialogs.saveAnswer = folder.getChildFile("kept.qhp");
    const auto third = jpeg("third.jpg", 6, 6);
    component->openImage(third, false);
    // The path is parked in the settings until the save has run, which is why the second image is
    // still the open one on the next line.
    EXPECT_EQ(setting("NeedsToLoadImagePath"), third.getFullPathName());
    EXPECT_EQ(component->openedImageFile, second);
    runScheduledSave();
    EXPECT_TRUE(folder.getChildFile("kept.qhp").existsAsFile());
    EXPECT_EQ(component->openedImageFile, third);
}

TEST_F(DesktopMode, TheProjectDialogOpensTheChosenProject)
{
    component->projects = true;
    const auto file = project("saved", 0.4f);
    // Moves the component off the project's own photograph, so the path and amount checked below
    // come from opening the file.
    component->openImage(jpeg("other.jpg", 8, 8), false);

    dialogs.openAnswer = file;
    component->chooseProjectFile();
    EXPECT_EQ(dialogs.asked, juce::StringArray { "Image Selection *qhp;" });
    EXPECT_EQ(setting("ImagePath"), file.getFullPathName());
    EXPECT_FLOAT_EQ(component->effect()->getParams().amount, 0.4f);
}

//==============================================================================
TEST_F(DesktopMode, ADroppedProjectOpensAsAProjectAndAPhotoAsAnImage)
{
    component->projects = true;
    const auto file = project("dropped", 0.3f);
    const auto photo = jpeg("photo.jpg", 14, 9);

    // Of a mixed drop only one file is opened, here the photograph that stands first in the list.
    // Its width of 14 tells it apart from the project's 24.
    component->filesDropped({ photo.getFullPathName(), file.getFullPathName() }, 5, 5);
    EXPECT_EQ(component->openedImageFile, photo);
    EXPECT_EQ(component->sourceImage->width, 14);

    component->filesDropped({ file.getFullPathName() }, 5, 5);
    EXPECT_EQ(setting("ImagePath"), file.getFullPathName());
    EXPECT_EQ(component->sourceImage->width, 24);
    EXPECT_FLOAT_EQ(component->effect()->getParams().amount, 0.3f);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString("\n");
}

TEST_F(DesktopMode, ADroppedProjectThatCannotBeReadLeavesTheDocumentAsItWas)
{
    juce::MemoryBlock whole;
    ASSERT_TRUE(project("whole", 0.6f).loadFileAsData(whole));
    const auto cut = folder.getChildFile("cut.qhp");
    // Half of a valid project starts like a real one and then breaks off, so the failure comes
    // from the content and not from a missing file.
    ASSERT_TRUE(cut.replaceWithData(whole.getData(), whole.getSize() / 2));
    component->openImage(jpeg("open.jpg", 11, 7), false);
    const auto* source = component->sourceImage;
    const auto path = setting("ImagePath");

    // With projects: read and refused. Without them (the shipped product): handed to the image
    // open, which cannot decode it.
    for (bool projects : { true, false })
    {
        component->projects = projects;
        // Cleared in each pass, so that the count below means exactly one error per drop, not a
        // running total.
        dialogs.errors.clear();
        component->filesDropped({ cut.getFullPathName() }, 0, 0);
        EXPECT_EQ(dialogs.errors.size(), 1) << projects;
        // The same pointer, path and layer count together show that a failed read did not replace
        // part of the document on its way.
        EXPECT_EQ(component->sourceImage, source);
        EXPECT_EQ(setting("ImagePath"), path);
        EXPECT_EQ(component->getLayerManager()->getNumLayers(), 2);
    }
}

TEST_F(DesktopMode, ProjectsAreOfferedToTheDropButNotInAHost)
{
    // One acceptable file is enough for the whole drag, and the extension is matched without
    // regard to case.
    EXPECT_TRUE(component->isInterestedInFileDrag({ "/a/notes.txt", "/a/work.QHP" }));
    EXPECT_TRUE(component->isInterestedInFileDrag({ "/a/photo.jpg" }));
    EXPECT_FALSE(component->isInterestedInFileDrag({ "/a/notes.txt" }));
    component->hostCode = 2;
    // The project extension was accepted a few lines above; only the host code has changed since.
    EXPECT_FALSE(component->isInterestedInFileDrag({ "/a/work.qhp" }));
}

//==============================================================================
namespace
{
    // Runs the message loop for 30 ms, so that work posted while a popover closes is carried out
    // before the test goes on.
    void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil(30); }
}

TEST_F(DesktopMode, TheOpenButtonOffersImageOrProjectWhenTheProductHasProjects)
{
    // The component knows this plain button only by its name. It is a local, and JUCE takes a
    // component out of its parent when it is destroyed, so the fixture is left with no dangling
    // child.
    juce::TextButton open("getRozevButton");
    component->addAndMakeVisible(open);
    open.setBounds(16, 1, 50, 30);
    component->projects = true;

    component->controlChanged(&open);
    auto* popover = component->getPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->getName(), "openProjectImageComboBox");
    EXPECT_EQ(popover->getItemText(0), "Open Image");
    EXPECT_EQ(popover->getItemText(1), "Open Project");
    EXPECT_NE(popover->getCallOutBox(), nullptr);

    // Calls the row's handler directly. The popover has to be gone when it returns, with the
    // project chooser already asked; the empty open answer then cancels the chooser.
    popover->buttonClicked(popover->getItemButton(1));
    EXPECT_EQ(component->getPopover(), nullptr);
    EXPECT_EQ(dialogs.asked, juce::StringArray { "Image Selection *qhp;" });
    settle();
    // A modal component left behind would block input to the window, so the check waits until the
    // posted messages have run.
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F(DesktopMode, TheSaveButtonOpensTheShareMenuWhoseChoicesCloseItFirst)
{
    juce::TextButton save("saveRozevButton");
    component->addAndMakeVisible(save);
    save.setBounds(82, 1, 50, 30);

    for (bool projects : { false, true })
    {
        // The rows are made once for the controller; a new one shows the other configuration.
        component->projects = projects;
        component->createShareController();
        component->controlChanged(&save);
        auto* box = component->getShareCallOutBox();
        ASSERT_NE(box, nullptr);
        auto* menu = component->getShareController();
        EXPECT_EQ(&box->getContent(), menu);
        EXPECT_EQ(menu->getSectionTitles(), (juce::StringArray { "Save", "Social" }));   // no "Send To..."
        for (int id : { 0, 2, 8 })
            EXPECT_NE(menu->getItemButton(id), nullptr) << id;
        // Row 1 depends on the project commands, whereas rows 0, 2 and 8 are expected in both
        // passes.
        EXPECT_EQ(menu->getItemButton(1) != nullptr, projects);
        EXPECT_EQ(menu->getWidth(), 280);
        // The menu is as tall as its content up to a limit of 450: content of 300 gives 300,
        // content of 600 gives 450.
        EXPECT_EQ(menu->getHeight(), juce::jmin(450, menu->getContentHeight()));

        // The link is recorded during this call. If the menu were still open then, the entry would
        // carry the "(menu still open)" suffix and the comparison after the loop would fail.
        menu->buttonClicked(menu->getItemButton(8));
        EXPECT_EQ(component->getShareCallOutBox(), nullptr);
        settle();
    }
    // "Follow Us" opened its page after the menu had closed.
    EXPECT_EQ(component->links, (juce::StringArray { "https://www.corvane.com/follow", "https://www.corvane.com/follow" }));

}

TEST_F(DesktopMode, ShareCommandsRunTheirOperations)
{
    // The controller is made but no box is shown, so the recorded links carry no suffix and can be
    // compared as they are.
    component->createShareController();
    const struct
    {
        int id;
        const char* link;
    } cases[] = {
        { GenericAppComponentLayers::shareSavePreset, "save preset dialog" },
        { GenericAppComponentLayers::shareInfoPage, "https://www.corvane.com/corvella" },
        { GenericAppComponentLayers::shareProducts, "https://www.corvane.com/products" },
        { GenericAppComponentLayers::shareNewsletterPage, "https://www.corvane.com/newsletter" },
        { 77, nullptr },
        { 150, nullptr },   // no program to send to
    };
    for (const auto& c : cases)
    {
        // Cleared for each case, so an unknown command must leave the list empty and a known one
        // must add exactly one entry.
        component->links.clear();
        component->shareCommandChosen(c.id);
        EXPECT_EQ(component->links, c.link != nullptr ? juce::StringArray { c.link } : juce::StringArray {}) << c.id;
    }

    component->links.clear();
    component->shareCommandChosen(GenericAppComponentLayers::shareSupportMail);
    ASSERT_EQ(component->links.size(), 1);
    // Only the fixed beginning is compared, since the product and platform names follow it.
    EXPECT_TRUE(component->links[0].startsWith("mailto:support@corvane.com?subject=Request%20For%20Service%20%3A%20"));
}

TEST(SupportMail, EveryPartOfTheLinkIsPercentEncoded)
{
    EXPECT_EQ(GenericAppComponentLayers::makeSupportMailLink("support@corvane.com", "Corvella", "Linux"),
              "mailto:support@corvane.com?subject=Request%20For%20Service%20%3A%20Corvella%20%20Platform%20%3A%20Linux%20&body=");
    // A name with the link's own separators stays inside the subject.
    const auto link = GenericAppComponentLayers::makeSupportMailLink("support@corvane.com", "A&B?=#", "Linux 6.1");
    // Each separator in the name is encoded by itself: & becomes %26, ? becomes %3F, = becomes %3D
    // and # becomes %23.
    EXPECT_TRUE(link.contains("A%26B%3F%3D%23%20%20Platform%20%3A%20Linux%206.1%20")) << link;
    // The first raw ampersand must be the one that starts the body. An unencoded one from the name
    // would come earlier and cut the subject short.
    EXPECT_EQ(link.indexOfChar('&'), link.indexOf("&body="));
}

TEST_F(DesktopMode, SelectAllSelectsEveryLayerInTheMultiLayerMode)
{
    component->openImage(jpeg("layers.jpg", 16, 16), false);
    auto& stack = *component->getLayerManager();
    auto* second = new TestTintLayer();
    // The layer is given its manager before it joins the stack, so it is already connected when it
    // is added and selected.
    second->setLayerManager(&stack);
    stack.addLayer(second);
    stack.selectLayer(second, true);

    // The count stays at 1 although the stack holds more layers, so the call has not widened the
    // selection.
    component->selectAll();   // single effect: the tool's select-all, the selection stays
    EXPECT_EQ(stack.getSelectedLayers().size(), 1u);

    component->multiLayer = true;
    component->selectAll();
    EXPECT_EQ(stack.getSelectedLayers().size(), 2u);
}

TEST_F(DesktopMode, TheToolbarGetsTheDesktopTooltips)
{
    const struct
    {
        const char* control;
        const char* tip;
    } tips[] = {
        { "getRozevButton", "Load a photo or project" },
        { "saveRozevButton", "Save your image or project" },
        { "panTool", "Move your image within the app (spacebar)" },
        { "leftArrowButton", "Click to hide/show layers and settings" },
    };
    // Owns the buttons and deletes them at the end of the test, while the component still exists.
    juce::OwnedArray<juce::TextButton> buttons;
    for (const auto& tip : tips)
        component->addChildComponent(buttons.add(new juce::TextButton(tip.control)));

    // Finds the buttons by name among the children. They were added without being made visible, so
    // the tooltips do not depend on visibility.
    component->setTooltips();
    // Buttons and table were filled in the same order, so one index serves both.
    for (int i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->getTooltip(), tips[i].tip) << tips[i].control;
}

TEST_F(DesktopMode, StartUpMakesTheShareMenuAndDefersTheLastStep)
{
    component->afterInitialise();
    ASSERT_NE(component->getShareController(), nullptr);
    EXPECT_EQ(component->getShareController()->getBounds(), juce::Rectangle<int>(0, 0, 280, 1640));
    // The controller has its size but no rows yet, so start-up does not pay for building a menu
    // that may never be opened.
    EXPECT_FALSE(component->getShareController()->isBuilt());
    EXPECT_TRUE(component->isTimerRunning(GenericAppComponentLayers::deferredStartUpTimer));
    // Stopped by hand, so that the deferred step cannot fire in a later run of the message loop.
    component->stopTimer(GenericAppComponentLayers::deferredStartUpTimer);
}
