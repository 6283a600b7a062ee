// The main component's layout: the toolbar and its host variants, the preset bar, the effect
// panel slide, the one click dispatcher, the control group, the comparison button, the crop
// flow, the about box, the pan tool and the randomize hint. Screenshots of the main component
// go to the test artefacts; the checks are on component bounds and pixel probes.
#include "AboutBox.h"
#include "CropController.h"
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "LaunchTestSupport.h"
#include "LayerManager.h"
#include "PresetBarArea.h"
#include "SxGlobalRandomizeHintGlow.h"
#include "SxPanTool.h"
#include "TestTintLayer.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxImageWriter.h"
#include "foundation/tests/UniqueTempFolder.h"
#include "widgets/SxAlerts.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxMenuButtons.h"

#include <gtest/gtest.h>

namespace
{
    // Expected positions below are derived from these two values, with the right-hand buttons
    // counted back from the width.
    constexpr int layoutWidth = 1200, layoutHeight = 800;

    void pumpMessages(int milliseconds)
    {
        // Runs the message loop for real time, so posted clicks, timers and slides make progress.
        // Nothing asynchronous happens in these tests unless messages are pumped, and a wait has
        // to outlast the slide whose end position is checked.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    // The main component with a number of one-style categories and its toolbar operations
    // recorded by name.
    struct LayoutComponent : GenericAppComponent
    {
        explicit LayoutComponent(int count) : categoryCount(count) {}

        void registerEffects(LayerManager*) override
        {
            // Names count from 1, so two categories are "Category 1" and "Category 2", each with a
            // single tint layer.
            for (int i = 0; i < categoryCount; ++i)
            {
                addCategory("Category " + juce::String(i + 1), {});
                addEffect(new TestTintLayer());
            }
        }
        // The overrides from here to showProducts only note their names, in call order. A test can
        // therefore press a button without starting a file chooser, a save or a web page, and then
        // compare the whole list, which also catches a second, unwanted call.
        void chooseImage() override { calls.add("chooseImage"); }
        void saveImage() override { calls.add("saveImage"); }
        void undo() override { calls.add("undo"); }
        void redo() override { calls.add("redo"); }
        void randomizeEffect() override { calls.add("randomizeEffect"); }
        void randomizeSpecial() override { calls.add("randomizeSpecial"); }
        void makeNewRecipe() override { calls.add("makeNewRecipe"); }
        void showInfoPage() override { calls.add("showInfoPage"); }
        void showCustomInfo() override { calls.add("showCustomInfo"); }
        void showProducts() override { calls.add("showProducts"); }
        // The following answers come from plain fields that a test sets. The button texts and
        // newRecipe have to be set before the interface is built, since they decide which buttons
        // exist; hint may be changed later.
        juce::String getRandomizeButtonText() override { return randomizeText; }
        juce::String getRandomizeSpecialButtonText() override { return specialText; }
        bool hasNewRecipeButton() override { return newRecipe; }
        bool showsRandomizeHint() override { return hint; }

        juce::Component& child(const juce::String& id)
        {
            auto* found = findChildWithID(id);
            EXPECT_NE(found, nullptr) << id;
            static juce::Component none;
            return found != nullptr ? *found : none;
        }

        const int categoryCount;
        juce::String randomizeText, specialText;
        bool newRecipe = false;
        bool hint = false;
        juce::StringArray calls;
    };

    // A started and laid-out main component at 1200 × 800.
    std::unique_ptr<LayoutComponent> buildLayout(int hostCode = 0, int categoryCount = 1,
                                                 const juce::String& randomizeText = {})
    {
        auto component = std::make_unique<LayoutComponent>(categoryCount);
        // The order matters: the text and the host code are in place before buildUi chooses the
        // toolbar variant, and the size is set last, when the children to be laid out exist.
        component->randomizeText = randomizeText;
        component->startUp();
        component->hostCode = hostCode;
        component->buildUi();
        component->setSize(layoutWidth, layoutHeight);
        return component;
    }

    // The component as painted, kept under the test artefacts.
    juce::Image screenshot(juce::Component& component, const juce::String& name)
    {
        // At scale 1 a pixel of the picture has the same coordinates as the point in the
        // component, so the tests can probe it with layout positions.
        const auto picture = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
        auto folder = launchtest::artefactFolder();
        folder.createDirectory();
        const auto file = folder.getChildFile("layout_" + name + ".png");
        // A juce::FileOutputStream appends to an existing file, so the picture of an earlier run
        // has to go first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk()) << file.getFullPathName();
        EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
        return picture;
    }

    // A photograph of the size opened as the document (the unedited copy is written too).
    juce::File openPhoto(GenericAppComponent& component, const juce::File& folder, int width, int height)
    {
        const auto file = folder.getChildFile("photo.png");
        // One solid colour makes later probes exact: the crop test expects this same 90, 120, 150
        // in the undimmed part of the panel.
        SxHeldImage<SxImageRgbaBytes> image(makeSolidImage(width, height, packed::make(255, 90, 120, 150)));
        EXPECT_TRUE(SxImageWriter::saveImageFile(*image, file, { 72.0, 72.0 }).ok);
        component.openImage(file, false);
        // As the user sees it: the first render has ended and the controls are back.
        component.finishPreviewRender();
        EXPECT_NE(component.getWorkImage(), nullptr);
        return file;
    }

    class PhotoFolder
    {
    public:
        // Each instance makes its own folder and deletes it with its contents when it goes out of
        // scope, so photographs of different tests do not meet.
        PhotoFolder() : folder(makeUniqueTempFolder("corvella-layout")) { folder.createDirectory(); }
        ~PhotoFolder() { folder.deleteRecursively(); }
        const juce::File folder;
    };

    juce::MouseEvent dragEvent(juce::Component& target, juce::Point<float> down, juce::Point<float> now)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto time = juce::Time::getCurrentTime();
        // Both positions are relative to the target, which is also the originating component. The
        // event counts as dragged only when the two points differ, so equal points describe a
        // plain press or release. No modifier or button flags are set.
        return { source, now, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, time, down, time, 1, down != now };
    }
}

//==============================================================================
TEST(MainLayout, TheStandaloneToolbarHoldsItsButtonsWhereTheirExpressionsSay)
{
    auto component = buildLayout();
    const auto picture = screenshot(*component, "toolbar_standalone");

    struct Case { const char* id; int x; };
    // The width left of the 256-pixel effect panel, less 130, is halved: (1200 - 256 - 130) / 2 =
    // 407. The crop button then starts at 407 - 188 + 165 = 384 and the undo button at 446. Each
    // further button of the group is another 62 to the right, which is 50 of width and a gap of
    // 12.
    const int middle = (layoutWidth - 256 - 130) / 2;
    const Case cases[] = {
        { "getRozevButton", 16 },
        { "saveRozevButton", 82 },
        { "cropButton", middle - 188 + 165 },
        { "undoButton", middle - 146 + 165 + 20 },
        { "panTool", middle - 62 + 165 + 60 },
        { "zoomInButton", middle - 104 + 165 + 40 },
        { "zoomOutButton", middle - 20 + 165 + 80 },
        { "redoButton", middle + 22 + 165 + 100 },
        { "originalButton", middle + 64 + 165 + 120 },
        { "newsButton", layoutWidth - 234 },
        { "infoButton", layoutWidth - 180 },
        { "productsButton", layoutWidth - 126 },
        { "randomizeButton", layoutWidth - 68 },
    };
    for (auto& c : cases)
        EXPECT_EQ(component->child(c.id).getBounds(), juce::Rectangle<int>(c.x, 1, 50, 30)) << c.id;

    EXPECT_TRUE(component->child("cropButton").isVisible());
    EXPECT_FALSE(component->child("newsButton").isVisible()) << "hidden until news arrive";
    EXPECT_EQ(component->child("topBar").getBounds(), juce::Rectangle<int>(0, 0, layoutWidth, 33));
    EXPECT_EQ(component->child("topBarShadow").getBounds(), juce::Rectangle<int>(0, 33, layoutWidth, 8));
    // The pan tool is already the active one after building, before a picture is opened.
    EXPECT_EQ(component->getDocument()->activeTool, component->panTool);
    EXPECT_NE(dynamic_cast<SxPanTool*>(component->panTool), nullptr);

    // The top bar's grey between the left buttons and the middle group.
    EXPECT_EQ(picture.getPixelAt(300, 16), juce::Colour(65, 65, 65));
    EXPECT_EQ(dynamic_cast<juce::Button&>(component->child("undoButton")).getTooltip(), "Undo the last edit");
    EXPECT_EQ(dynamic_cast<juce::Button&>(component->child("randomizeButton")).getTooltip(),
              "Randomizes the Styles. This feature creates thousands of variations by switching 'Styles' and "
              "adjusting their settings.");
}

TEST(MainLayout, PlugInHostsGetTheApplyButtonAndNoPhotoButtons)
{
    struct Case { int hostCode; const char* tooltip; int cornerRadius; };
    // The host code selects the tooltip and the corner shape, while label and bounds stay the
    // same. Only zero or non-zero matters in the last column: zero means square corners.
    const Case cases[] = {
        { 2, "Apply your image back to Host.", 0 },
        { 9, "Apply your image back to Host.", 0 },
        { 4, "Apply your image back to Lightroom.", 1 },
        { 3, "Apply your image back to Aperture.", 1 },
        { 8, "Apply your image back to Photos.", 1 },
    };

    for (auto& c : cases)
    {
        auto component = buildLayout(c.hostCode);
        if (c.hostCode == 2)
            screenshot(*component, "toolbar_host");

        auto* apply = dynamic_cast<SxRoundRectangleButton*>(component->findChildWithID("saveRozevButton"));
        ASSERT_NE(apply, nullptr) << c.hostCode;
        ASSERT_NE(apply->getLabel(), nullptr);
        EXPECT_EQ(apply->getLabel()->getText(), "Apply to Rozev");
        EXPECT_EQ(apply->getTooltip(), c.tooltip) << c.hostCode;
        EXPECT_EQ(apply->getBounds(), juce::Rectangle<int>(15, 5, 130, 24));
        EXPECT_EQ(component->findChildWithID("getRozevButton"), nullptr) << c.hostCode;
        EXPECT_FALSE(component->child("cropButton").isVisible()) << c.hostCode;

        // The square corners leave the button's top-left pixel filled.
        juce::Image face(juce::Image::ARGB, apply->getWidth(), apply->getHeight(), true);
        {
            juce::Graphics g(face);
            // Paints the button alone into a transparent image, so the corner pixel depends on its
            // shape and not on the toolbar behind it.
            apply->paintEntireComponent(g, true);
        }
        EXPECT_EQ(face.getPixelAt(0, 0).getAlpha() == 255, c.cornerRadius == 0) << c.hostCode;
    }
}

TEST(MainLayout, APluginHostsQuitAlertCancelLeavesTheProgramRunning)
{
    auto component = buildLayout(2);
    component->quitRequested = true;
    auto* alert = new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?",
                                             "Plugin is active, would you like to Quit or Apply?", component.get());
    // Passing the alert itself is how its cancelling is reported. It withdraws the quit request
    // and starts no operation.
    component->controlChanged(alert);
    EXPECT_FALSE(component->quitRequested);
    EXPECT_TRUE(component->calls.isEmpty());
    // The test still owns the alert at this point, so controlChanged must not delete it.
    delete alert;

    // A juce::TextButton takes its name from this argument, so the dispatcher has to recognise the
    // apply button by name even though it belongs to no alert here.
    juce::TextButton apply("pluginQuitAlertApplyButton");
    component->controlChanged(&apply);
    EXPECT_EQ(component->calls, juce::StringArray("saveImage"));
}

TEST(MainLayout, ThePresetBarIsTallerWithACategoryRowExceptInHandOverHosts)
{
    struct Case { int hostCode, categories, height; const char* name; };
    // Two categories add 30 pixels for the category row in the standalone program. Hosts 2 and 11
    // keep the height of 155 even with two or three categories.
    const Case cases[] = {
        { 0, 1, 155, "preset_bar_155" },
        { 0, 2, 185, "preset_bar_185" },
        { 2, 2, 155, nullptr },
        { 11, 3, 155, nullptr },
    };

    for (auto& c : cases)
    {
        auto component = buildLayout(c.hostCode, c.categories);
        auto& bar = component->child("presetControlComponent");
        // Before the reveal the bar lies directly below the window, with its top at y 800.
        EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(0, layoutHeight, layoutWidth, c.height)) << c.categories;

        component->revealPanels();
        pumpMessages(400);
        // After the slide the bar ends one pixel above the window's bottom: a height of 155 puts
        // its top at 800 - 155 - 1 = 644, and 185 puts it at 614.
        EXPECT_EQ(bar.getBounds(), juce::Rectangle<int>(0, layoutHeight - c.height - 1, layoutWidth, c.height));
        // The canvas ends on the bar's top and the effect panel with it.
        EXPECT_EQ(component->getDocument()->getBottom(), bar.getY() + 1);
        EXPECT_EQ(component->child("effectControlComponent").getBottom(), bar.getY());
        if (c.name != nullptr)
        {
            const auto picture = screenshot(*component, c.name);
            EXPECT_EQ(picture.getPixelAt(20, layoutHeight - 10), juce::Colour(77, 77, 77));
            // With two categories the title names the second one, and with a single category it
            // stays empty.
            EXPECT_EQ(dynamic_cast<PresetBarArea&>(bar).getPanelTitle(), c.categories >= 2 ? "Category 2" : "");
        }
    }
}

TEST(MainLayout, TextButtonVariantsMoveTheNewsButtonLeftOfThem)
{
    struct Case { const char* special; bool newRecipe; int newsX; };
    // The news button keeps a gap of 6 to its right neighbour. It starts at 834 when only the
    // randomize text button is there. The special button moves it left by 170 + 6 to 658, and the
    // recipe button by another 70 + 6 to 582.
    const Case cases[] = { { "", false, layoutWidth - 366 },
                           { "Mix", false, layoutWidth - 542 },
                           { "Mix", true, layoutWidth - 618 } };

    for (auto& c : cases)
    {
        // Built by hand instead of with buildLayout, because the special text and the recipe flag
        // also have to be set before the toolbar is made.
        auto component = std::make_unique<LayoutComponent>(1);
        component->randomizeText = "Randomize";
        component->specialText = c.special;
        component->newRecipe = c.newRecipe;
        component->startUp();
        component->buildUi();
        component->setSize(layoutWidth, layoutHeight);

        EXPECT_EQ(component->child("newsButton").getX(), c.newsX) << c.special << c.newRecipe;
        EXPECT_EQ(component->child("productsButton").getX(), layoutWidth - 68);
        // An empty special text means that the button is not created at all, rather than created
        // and hidden.
        EXPECT_EQ(component->findChildWithID("randomizeSpecialButton") != nullptr, juce::String(c.special).isNotEmpty());
        if (c.newRecipe)
        {
            EXPECT_EQ(component->child("newRecipeButton").getBounds(), juce::Rectangle<int>(layoutWidth - 562, 5, 70, 24));
            EXPECT_EQ(component->child("randomizeSpecialButton").getBounds(),
                      juce::Rectangle<int>(layoutWidth - 486, 5, 170, 24));
            component->controlChanged(&component->child("newRecipeButton"));
            component->controlChanged(&component->child("randomizeSpecialButton"));
            EXPECT_EQ(component->calls, juce::StringArray({ "makeNewRecipe", "randomizeSpecial" }));
        }
    }
}

//==============================================================================
TEST(EffectPanel, ItsArrowSlidesItInAndTheOtherArrowOut)
{
    auto component = buildLayout();
    auto& panel = component->child("effectControlComponent");
    auto& showArrow = dynamic_cast<juce::Button&>(component->child("leftArrowButton"));
    auto& hideArrow = dynamic_cast<juce::Button&>(component->child("arrowRightButton"));

    const auto closed = screenshot(*component, "effect_panel_closed");
    EXPECT_EQ(panel.getX(), layoutWidth) << "built closed, just outside the right edge";
    EXPECT_EQ(panel.getY(), 33);
    // The canvas runs one pixel past the panel's left edge, closed (1201) as well as open (945).
    EXPECT_EQ(component->getDocument()->getRight(), layoutWidth + 1);

    // triggerClick only posts the click, so the pumping that follows delivers it and then lets the
    // slide run to its end.
    showArrow.triggerClick();
    pumpMessages(400);
    const auto open = screenshot(*component, "effect_panel_open");
    // The height is zeroed on both sides because it depends on the preset bar. Only x, y and width
    // are compared: 1200 - 256 = 944, 33 and 256.
    EXPECT_EQ(panel.getBounds().withHeight(0), juce::Rectangle<int>(layoutWidth - 256, 33, 256, 0));
    EXPECT_TRUE(component->isEffectPanelOpen());
    EXPECT_EQ(component->getDocument()->getRight(), layoutWidth - 256 + 1);
    EXPECT_TRUE(hideArrow.isEnabled());
    EXPECT_TRUE(hideArrow.isVisible()) << "the way to close the panel again";
    // The closing arrow starts 33 pixels left of the panel, at 911, and is 41 wide, so it overlaps
    // the panel by 8.
    EXPECT_EQ(hideArrow.getBounds(), juce::Rectangle<int>(layoutWidth - 256 - 33, 33, 41, 30));
    EXPECT_FALSE(showArrow.isEnabled());
    // The open state is written to the settings as "1" and the closed state, checked at the end,
    // as an empty string.
    EXPECT_EQ(component->getSettings()->getValue("effectControlComponentOpened"), "1");
    // x 1100 lies inside the open panel, which begins at 944. The closed picture must show
    // something else there, or the probe would prove nothing.
    EXPECT_EQ(open.getPixelAt(layoutWidth - 100, 300), juce::Colour(52, 52, 52));
    EXPECT_NE(closed.getPixelAt(layoutWidth - 100, 300), juce::Colour(52, 52, 52));

    // The panel follows the window while it is open.
    component->setSize(layoutWidth + 100, layoutHeight);
    EXPECT_EQ(panel.getX(), layoutWidth + 100 - 256);
    component->setSize(layoutWidth, layoutHeight);

    hideArrow.triggerClick();
    pumpMessages(400);
    EXPECT_EQ(panel.getX(), layoutWidth);
    EXPECT_FALSE(component->isEffectPanelOpen());
    EXPECT_TRUE(showArrow.isEnabled());
    EXPECT_TRUE(showArrow.isVisible());
    EXPECT_EQ(component->getSettings()->getValue("effectControlComponentOpened"), "");
}

TEST(EffectPanel, ASecondClickDuringTheSlideIsIgnored)
{
    auto component = buildLayout();
    component->showEffectPanel();
    component->showEffectPanel();
    // No messages run between these three calls, so the first slide is still under way. The second
    // show and the hide are both dropped, not queued: the panel ends open at 944.
    component->hideEffectPanel();
    pumpMessages(400);
    EXPECT_EQ(component->child("effectControlComponent").getX(), layoutWidth - 256);
    EXPECT_TRUE(component->isEffectPanelOpen());
}

TEST(EffectPanel, TheStylesControlTabsAreBuiltIntoThePanel)
{
    auto component = buildLayout();
    auto& panel = component->child("effectControlComponent");
    SxMainTabController* pages = nullptr;
    // The tab controller has no id to search for, so it is found by its type among the panel's
    // direct children.
    for (auto* child : panel.getChildren())
        if (auto* controller = dynamic_cast<SxMainTabController*>(child))
            pages = controller;
    ASSERT_NE(pages, nullptr);
    EXPECT_NE(pages->tabBar, nullptr);
    EXPECT_EQ(pages->tabBar->tabController, pages);
    // The pages fill the panel below a strip of 30 pixels.
    EXPECT_EQ(pages->getBounds(), juce::Rectangle<int>(0, 30, 256, panel.getHeight() - 30));
}

//==============================================================================
class MainControls : public ::testing::Test
{
protected:
    // Every test of this fixture starts with a newly built component without a picture; those that
    // need one call open().
    void SetUp() override { component = buildLayout(); }
    void TearDown() override { component.reset(); }

    void open(int width = 400, int height = 300) { openPhoto(*component, photos.folder, width, height); }
    bool isEnabled(const juce::String& id) { return component->child(id).isEnabled(); }

    // Members are destroyed in reverse order, so the folder outlives the component that opened a
    // photograph from it.
    PhotoFolder photos;
    std::unique_ptr<LayoutComponent> component;
};

TEST_F(MainControls, TheGroupSwitchesTogetherAndLeavesLoadingAndTheWebButtonsOn)
{
    const juce::StringArray group { "saveRozevButton", "zoomInButton", "undoButton", "cropButton",
                                    "zoomOutButton", "redoButton", "originalButton", "randomizeButton",
                                    "presetControlComponent" };
    const juce::StringArray alwaysOn { "getRozevButton", "infoButton", "productsButton", "newsButton", "panTool" };

    for (auto& id : group)
        EXPECT_FALSE(isEnabled(id)) << id << ": off after buildUi";
    // Asking for the controls is refused while there is no picture, so callers need not check for
    // one first.
    component->enableControls();
    EXPECT_FALSE(component->controlsEnabled) << "nothing to enable without a picture";

    open();
    EXPECT_TRUE(component->controlsEnabled);
    for (auto& id : group)
        EXPECT_TRUE(isEnabled(id)) << id;

    component->disableControls();
    for (auto& id : group)
        EXPECT_FALSE(isEnabled(id)) << id;
    // These stay on throughout, so another picture can still be loaded while the group is off. The
    // news button is enabled even though it is hidden.
    for (auto& id : alwaysOn)
        EXPECT_TRUE(isEnabled(id)) << id;
}

TEST_F(MainControls, TheCategoryBrowserHoldsTheControlsOffUntilItCloses)
{
    open();
    // The browser lives on the test's stack, so the component may only refer to it and must not
    // delete it on closing.
    juce::Component browser;
    component->openCategoryBrowser(&browser);
    EXPECT_FALSE(component->controlsEnabled);
    // An explicit request to enable is refused as long as the browser is open; only closing it
    // brings the controls back.
    component->enableControls();
    EXPECT_FALSE(isEnabled("undoButton"));
    EXPECT_FALSE(dynamic_cast<PresetBarArea&>(component->child("presetControlComponent")).isListEnabled());

    component->closeCategoryBrowser();
    EXPECT_TRUE(component->controlsEnabled);
    EXPECT_TRUE(isEnabled("undoButton"));
    EXPECT_EQ(component->getCategoryBrowser(), nullptr);
    EXPECT_TRUE(dynamic_cast<PresetBarArea&>(component->child("presetControlComponent")).isListEnabled());
}

TEST_F(MainControls, ModalPanelsNestAndTheLastOneBringsTheControlsBack)
{
    open();
    juce::Component outer, inner;
    component->addChildComponent(outer);
    component->addChildComponent(inner);
    component->showModalPanel(&outer, false);
    component->showModalPanel(&inner, true);
    EXPECT_FALSE(component->controlsEnabled);

    // Hiding one panel must not simply switch the controls on, since another may still be open.
    // They return when the last modal panel has gone.
    component->hideModalPanel(&inner);
    EXPECT_FALSE(component->controlsEnabled) << "the outer panel is still modal";
    component->hideModalPanel(&outer);
    EXPECT_TRUE(component->controlsEnabled);
}

TEST_F(MainControls, EveryToolbarButtonReachesItsOperation)
{
    struct Case { const char* id; const char* call; };
    const Case cases[] = {
        { "saveRozevButton", "saveImage" }, { "undoButton", "undo" },
        { "redoButton", "redo" },           { "randomizeButton", "randomizeEffect" },
        { "infoButton", "showInfoPage" },   { "productsButton", "showProducts" },
    };
    // A triggered click is ignored by a disabled juce::Button, and most of these are off until a
    // picture is open.
    open();
    for (auto& c : cases)
    {
        component->calls.clear();
        dynamic_cast<juce::Button&>(component->child(c.id)).triggerClick();
        pumpMessages(20);
        EXPECT_EQ(component->calls, juce::StringArray(c.call)) << c.id;
    }

    // The chooser starts from a posted message, after the click has been handled.
    component->calls.clear();
    component->controlChanged(&component->child("getRozevButton"));
    EXPECT_TRUE(component->calls.isEmpty());
    pumpMessages(20);
    EXPECT_EQ(component->calls, juce::StringArray("chooseImage"));

    juce::TextButton unknown("someOtherButton");
    component->calls.clear();
    // An unknown name must fall through the dispatcher without reaching an operation.
    component->controlChanged(&unknown);
    EXPECT_TRUE(component->calls.isEmpty());
}

TEST_F(MainControls, HoldingTheOriginalButtonShowsTheWorkImageAndReleasingShowsTheResult)
{
    auto& original = dynamic_cast<SxMainMenuButton&>(component->child("originalButton"));
    auto* canvas = component->getDocument();
    const auto centre = original.getLocalBounds().getCentre().toFloat();

    // Without a picture the button does nothing.
    original.mouseDown(dragEvent(original, centre, centre));
    EXPECT_FALSE(component->isShowingOriginal());
    original.mouseUp(dragEvent(original, centre, centre));

    open();
    auto* result = component->getLayerManager()->render(nullptr, 0, false);
    ASSERT_NE(result, nullptr);
    // The result has to be a different image object from the work image, otherwise the pointer
    // checks below could not tell which of them is on the canvas.
    ASSERT_NE(result, component->getWorkImage());
    canvas->setImage(result);

    original.mouseDown(dragEvent(original, centre, centre));
    EXPECT_TRUE(component->isShowingOriginal());
    EXPECT_EQ(canvas->getWorkingImage(), component->getWorkImage());

    original.mouseUp(dragEvent(original, centre, centre));
    EXPECT_FALSE(component->isShowingOriginal());
    EXPECT_NE(canvas->getWorkingImage(), component->getWorkImage());
    // Images are compared by address, so this also relies on render handing back the same object
    // for an unchanged stack.
    EXPECT_EQ(canvas->getWorkingImage(), component->getLayerManager()->render(nullptr, 0, false));
}

TEST_F(MainControls, TheNewsBadgeShowsTheCountAndHidesAgain)
{
    auto& news = dynamic_cast<SxNotifyButton&>(component->child("newsButton"));
    component->updateNewsBadge(1, 3);
    EXPECT_TRUE(news.isVisible());
    // The badge shows the second argument, 3, not the first.
    EXPECT_EQ(news.getCount(), 3);
    component->updateNewsBadge(0, 0);
    EXPECT_FALSE(news.isVisible());
}

TEST_F(MainControls, TheAboutBoxOpensOverTheCanvasAndClosesOnAClickOutside)
{
    open();
    component->showAboutBox();
    auto* box = dynamic_cast<SxInputCloseComponent*>(component->findChildWithID("aboutBox"));
    ASSERT_NE(box, nullptr);
    screenshot(*component, "about_box");
    EXPECT_TRUE(box->isCurrentlyModal());
    EXPECT_FALSE(component->controlsEnabled);
    EXPECT_EQ(box->getBounds().getWidth(), 400);
    EXPECT_EQ(box->getBounds().getHeight(), 197);
    // The box is centred in the space left of the effect panel, with 200 as half its width: a
    // panel at 1200 puts it at 400, and one at 944 puts it at 272.
    EXPECT_EQ(box->getX(), component->child("effectControlComponent").getX() / 2 - 200);

    auto* name = dynamic_cast<juce::Label*>(box->findChildWithID("AboutBoxNameLabel"));
    auto* version = dynamic_cast<juce::Label*>(box->findChildWithID("AboutBoxVersionLabel"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(name->getText(), component->getAppName() + " - x64");
    EXPECT_EQ(version->getText(), "Version : 1.2.23");
    auto* icon = dynamic_cast<juce::ImageComponent*>(findDescendantByName(*box, "aboutBoxIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->getImage().isValid());
    EXPECT_EQ(icon->getBounds(), juce::Rectangle<int>(34, 33, 130, 130));

    // After this call box, name, version and icon all point to deleted objects, so the checks that
    // follow ask the main component only.
    box->modalPressedOutside();   // deletes the box
    EXPECT_EQ(component->findChildWithID("aboutBox"), nullptr);
    EXPECT_TRUE(component->controlsEnabled);
}

//==============================================================================
TEST_F(MainControls, ACropOfTheMiddleHalfGivesAQuarterOfThePicture)
{
    open(400, 300);
    component->controlChanged(&component->child("cropButton"));
    auto* panel = component->getCropPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(component->getCropCallOut(), nullptr);
    EXPECT_TRUE(component->getCropCallOut()->isCurrentlyModal());
    // Two thirds of the smaller side of the window (the component itself here, 1200 × 800).
    EXPECT_EQ(panel->getBounds().getWidth(), 533);
    EXPECT_FALSE(component->controlsEnabled) << "the call-out is the modal panel";
    panel->setCropRect({ 0.25f, 0.25f, 0.75f, 0.75f }, 0);
    const auto picture = screenshot(*component, "crop_panel");
    // Inside the kept rectangle the picture shows undimmed; outside it is dimmed.
    const auto& inside = *panel->getInsideComponent();
    const auto& shown = inside.getImageArea();
    // The image area is in the view's own coordinates and has to be converted before the
    // screenshot of the main component can be probed.
    const auto area = component->getLocalArea(&inside, juce::Rectangle<float>::leftTopRightBottom(
                                                           shown.left, shown.top, shown.right, shown.bottom)
                                                           .toNearestInt());
    const auto kept = picture.getPixelAt(area.getCentreX(), area.getCentreY());
    // Five pixels from the picture's corner is well outside the kept rectangle, which starts a
    // quarter of the way in.
    const auto cut = picture.getPixelAt(area.getX() + 5, area.getY() + 5);
    EXPECT_EQ(kept, juce::Colour(90, 120, 150));
    EXPECT_LT(cut.getBrightness(), kept.getBrightness());

    panel->setCropRect({ 0.25f, 0.25f, 0.75f, 0.75f }, 0);
    // The dispatcher is called directly, so the crop has been made and the panel closed when it
    // returns; no messages need to run in between.
    component->controlChanged(panel->getApplyButton());
    ASSERT_NE(component->getFullSizeImage(), nullptr);
    // Half of 400 by half of 300 gives 200 × 150, a quarter of the area.
    EXPECT_EQ(component->getFullSizeImage()->width, 200);
    EXPECT_EQ(component->getFullSizeImage()->height, 150);
    EXPECT_EQ(component->getCropPanel(), nullptr);
    // The cropped picture renders behind the busy display; the controls come back after it.
    component->finishPreviewRender();
    EXPECT_TRUE(component->controlsEnabled);

    // The next crop starts from the stored rectangle, on the unedited picture.
    component->controlChanged(&component->child("cropButton"));
    ASSERT_NE(component->getCropPanel(), nullptr);
    // Starting from -1 shows that getCropRect really writes the option, since the expected value
    // is 0.
    int options = -1;
    SxRectF stored;
    component->getCropPanel()->getCropRect(stored, options);
    EXPECT_NEAR(stored.left, 0.25f, 1e-5f);
    EXPECT_NEAR(stored.bottom, 0.75f, 1e-5f);
    EXPECT_EQ(options, 0);
    pumpMessages(20);
}

TEST_F(MainControls, CancellingOrDismissingTheCropLeavesThePictureAsItWas)
{
    enum class Close { escape, clickOutside, emptyApply };
    for (auto close : { Close::escape, Close::clickOutside, Close::emptyApply })
    {
        open(400, 300);
        // The addresses are kept so the test can tell an untouched picture from an equal-looking
        // copy made by a cancelled crop.
        auto* source = component->getFullSizeImage();
        auto* work = component->getWorkImage();
        component->controlChanged(&component->child("cropButton"));
        auto* panel = component->getCropPanel();
        ASSERT_NE(panel, nullptr);
        panel->setCropRect({ 0.25f, 0.25f, 0.75f, 0.75f }, 0);

        switch (close)
        {
            case Close::escape: panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); break;
            case Close::clickOutside: component->getCropCallOut()->modalPressedOutside(); break;
            case Close::emptyApply:
                // This rectangle has no width. Apply refuses it and leaves the panel open, so
                // Escape is still needed to end this round like the others.
                panel->setCropRect({ 0.5f, 0.5f, 0.5f, 0.9f }, 0);
                component->controlChanged(panel->getApplyButton());
                EXPECT_NE(component->getCropPanel(), nullptr) << "an empty rectangle is refused";
                panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
                break;
        }
        pumpMessages(20);

        EXPECT_EQ(component->getCropPanel(), nullptr);
        EXPECT_EQ(component->getCropCallOut(), nullptr);
        EXPECT_EQ(component->getFullSizeImage(), source);
        EXPECT_EQ(component->getFullSizeImage()->width, 400);
        EXPECT_EQ(component->getWorkImage(), work);
        EXPECT_TRUE(component->controlsEnabled);
    }
}

// As the user does it, on a real photograph: the toolbar's crop button, a corner dragged with
// mouse events through the window, "Square", then "Custom" and a drag, Apply.
TEST_F(MainControls, ACornerDraggedOnAPhotographCropsWhatTheCanvasShows)
{
    const juce::File photo("/usr/share/backgrounds/mate/nature/LadyBird.jpg");
    // The test depends on a picture of the system, so it is skipped where that file does not
    // exist.
    if (! photo.existsAsFile())
        GTEST_SKIP() << "no photograph installed";
    component->openImage(photo, false);
    component->finishPreviewRender();
    ASSERT_NE(component->getFullSizeImage(), nullptr);
    const int photoWidth = component->getFullSizeImage()->width, photoHeight = component->getFullSizeImage()->height;

    // Being on the desktop gives the component a native window, and with it the peer through which
    // the mouse events below are sent.
    component->addToDesktop(0);
    component->setVisible(true);
    auto inject = [this](juce::Point<int> at, bool down) {
        const auto mods = down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        // The global modifier state is set along with the event, so code that asks for the current
        // buttons instead of reading the event sees the same thing.
        juce::ModifierKeys::currentModifiers = mods;
        component->getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                               juce::MouseInputSource::defaultPressure,
                                               juce::MouseInputSource::defaultOrientation,
                                               juce::Time::currentTimeMillis());
    };
    auto click = [&](juce::Component& target) {
        // The target's centre is converted to the main component's coordinates, because the window
        // receives positions relative to itself. A move without a button comes before the press,
        // as with a real mouse.
        const auto at = component->getLocalPoint(&target, target.getLocalBounds().getCentre());
        inject(at, false);
        inject(at, true);
        inject(at, false);
        pumpMessages(300);   // past the double-click interval
    };

    click(component->child("cropButton"));
    auto* panel = component->getCropPanel();
    ASSERT_NE(panel, nullptr);
    auto& view = *panel->getInsideComponent();

    // Segment 1 selects the square aspect and segment 0 returns to the free one, which getCropRect
    // later reports as mode 0.
    click(*panel->getAspectSegments()->getButtons()[1]);
    EXPECT_EQ(view.getAspectMode(), 1);
    screenshot(*component, "crop_square");
    click(*panel->getAspectSegments()->getButtons()[0]);

    // The bottom-right handle to the middle of the picture.
    const auto& crop = view.getCropArea();
    const auto corner = component->getLocalPoint(&view, juce::Point<float>(crop.right, crop.bottom)).toInt();
    const auto& area = view.getImageArea();
    const auto middle = component->getLocalPoint(&view, juce::Point<float>((area.left + area.right) / 2.0f,
                                                                           (area.top + area.bottom) / 2.0f)).toInt();
    // The press lands 2 pixels inside the corner, on the handle and not beyond the picture's edge.
    inject(corner - juce::Point<int>(2, 2), false);
    inject(corner - juce::Point<int>(2, 2), true);
    // The drag goes in quarters of the way, and step 4 lands exactly on the middle.
    for (int step = 1; step <= 4; ++step)
        inject(corner + (middle - corner) * step / 4, true);
    inject(middle, false);
    EXPECT_EQ(view.getDragMode(), CropViewBase::dragBottomRight);
    const auto shot = screenshot(*component, "crop_custom");
    SxRectF chosen;
    int mode = -1;
    panel->getCropRect(chosen, mode);
    EXPECT_EQ(mode, 0);
    // The limit of 0.8 is loose on purpose: the drag aims at about 0.5, but whole-pixel mouse
    // positions do not hit it exactly.
    EXPECT_LT(chosen.right, 0.8f);
    EXPECT_LT(chosen.bottom, 0.8f);
    // Inside the rectangle the photograph shows brighter than under the veil beside it.
    const auto inside = component->getLocalPoint(&view, juce::Point<float>(crop.left + 30.0f, crop.top + 30.0f)).toInt();
    const auto outside = component->getLocalPoint(&view, juce::Point<float>(area.right - 5.0f, area.bottom - 5.0f)).toInt();
    // The two points show different parts of the photograph, so the inside one is allowed to be
    // darker by just under 0.05.
    EXPECT_GT(shot.getPixelAt(inside.x, inside.y).getBrightness() + 0.05f,
              shot.getPixelAt(outside.x, outside.y).getBrightness());

    click(*panel->getApplyButton());
    pumpMessages(50);
    EXPECT_EQ(component->getCropPanel(), nullptr);
    component->finishPreviewRender();
    ASSERT_NE(component->getFullSizeImage(), nullptr);
    // The expected size repeats the crop's own arithmetic: a negative left edge counts as 0 and
    // the product is cut to whole pixels. For example, 0 to 0.5 of a width of 1001 gives 500.
    EXPECT_EQ(component->getFullSizeImage()->width, (int) ((chosen.right - juce::jmax(0.0f, chosen.left)) * (float) photoWidth));
    EXPECT_EQ(component->getFullSizeImage()->height, (int) ((chosen.bottom - juce::jmax(0.0f, chosen.top)) * (float) photoHeight));
    ASSERT_NE(component->getWorkImage(), nullptr);
    // The work image may have another size than the full one, so only the proportions are
    // compared, with room for rounding.
    EXPECT_NEAR((float) component->getWorkImage()->width / (float) component->getWorkImage()->height,
                (float) component->getFullSizeImage()->width / (float) component->getFullSizeImage()->height, 0.02f);
    screenshot(*component, "crop_applied");
    component->removeFromDesktop();
}

TEST_F(MainControls, ApplyWithTheUntouchedRectangleCropsNothingAway)
{
    open(400, 300);
    component->controlChanged(&component->child("cropButton"));
    ASSERT_NE(component->getCropPanel(), nullptr);
    // Here the click travels through the button itself, not through a direct controlChanged call,
    // so it arrives only while messages are pumped.
    component->getCropPanel()->getApplyButton()->triggerClick();
    pumpMessages(20);
    EXPECT_EQ(component->getCropPanel(), nullptr);
    ASSERT_NE(component->getFullSizeImage(), nullptr);
    EXPECT_EQ(component->getFullSizeImage()->width, 400);
    EXPECT_EQ(component->getFullSizeImage()->height, 300);
    component->finishPreviewRender();
}

TEST_F(MainControls, WithoutAnOpenedPictureTheCropButtonOpensNothing)
{
    // The unedited copy is a file in the application data folder and can remain from an earlier
    // test, where it could serve as a source for the crop.
    SxAppDataFolder::getFile("origBeforeEdit.tmp").deleteFile();
    component->controlChanged(&component->child("cropButton"));
    EXPECT_EQ(component->getCropPanel(), nullptr);
    EXPECT_EQ(component->getCropCallOut(), nullptr);
}

//==============================================================================
TEST_F(MainControls, ThePanToolMovesThePictureOnceTheDragLeavesTheThreshold)
{
    open(1600, 1200);
    auto* canvas = component->getDocument();
    // At full scale the 1600 × 1200 picture is larger than the canvas, which leaves room to move
    // it.
    canvas->zoomTo(1.0f, false);
    auto* pan = dynamic_cast<SxPanTool*>(component->panTool);
    ASSERT_NE(pan, nullptr);
    // Activating the opened picture's style leaves no tool active.
    component->setActiveTool(pan);
    ASSERT_EQ(canvas->activeTool, pan);

    const juce::Point<float> press(200.0f, 200.0f);
    const auto before = canvas->getDisplayedImageRect();
    pan->viewMouseDown(dragEvent(*canvas, press, press));
    // A step of 5, 5 is about 7.1 pixels long and so stays under the threshold of 8.
    pan->viewMouseDrag(dragEvent(*canvas, press, press + juce::Point<float>(5.0f, 5.0f)));
    EXPECT_EQ(canvas->getDisplayedImageRect().left, before.left) << "within 8 pixels nothing moves";

    pan->viewMouseDrag(dragEvent(*canvas, press, press + juce::Point<float>(20.0f, 0.0f)));
    EXPECT_TRUE(pan->isPanning());
    // The threshold only delays the start and is not subtracted: a drag of 20 moves the picture by
    // 20, not by 12.
    EXPECT_FLOAT_EQ(canvas->getDisplayedImageRect().left, before.left + 20.0f) << "the first step is the whole way";
    pan->viewMouseDrag(dragEvent(*canvas, press, press + juce::Point<float>(30.0f, 0.0f)));
    // Movement is measured from the press, so the picture ends 30 from its start and not at 20 +
    // 30.
    EXPECT_FLOAT_EQ(canvas->getDisplayedImageRect().left, before.left + 30.0f);
    pan->viewMouseUp(dragEvent(*canvas, press, press + juce::Point<float>(30.0f, 0.0f)));
    EXPECT_FALSE(pan->isPanning());
}

TEST_F(MainControls, ThePanButtonTakesClicksAndSelectsThePanTool)
{
    open();
    auto* pan = component->panTool;
    ASSERT_NE(pan, nullptr);
    // The tool is deselected first, so that the final check can only pass through the click.
    component->setActiveTool(nullptr);

    // A press on the toolbar button must reach the tool, not the component behind it.
    component->setVisible(true);
    const auto centre = component->getLocalPoint(pan, pan->getLocalBounds().getCentre());
    // getComponentAt finds nothing in an invisible component, which is why the component was made
    // visible above.
    EXPECT_EQ(component->getComponentAt(centre), pan);
    pan->triggerClick();
    pumpMessages(100);
    EXPECT_EQ(component->getDocument()->activeTool, pan);
}

TEST_F(MainControls, AStyleThatRefusesAToolKeepsTheCurrentOne)
{
    struct PickyLayer : TestTintLayer
    {
        // Null has to be accepted as well, because setActiveTool(nullptr) at the end must still be
        // able to clear the tool.
        bool acceptsTool(SxTool* tool) override { return tool == nullptr || tool->getName() != "refusedTool"; }
    };
    open();
    // The style in the stack is its prototype, which the registry keeps.
    component->finishPreviewRender();
    component->getLayerManager()->replaceEffectLayer(new PickyLayer(), false);
    component->setActiveTool(component->panTool);
    ASSERT_EQ(component->getDocument()->activeTool, component->panTool);

    // This tool is destroyed at the end of the test, before the component is. Having been refused,
    // it must not be kept as the active tool.
    SxPanTool refused("refusedTool", {}, {}, {});
    component->setActiveTool(&refused);
    EXPECT_EQ(component->getDocument()->activeTool, component->panTool);
    EXPECT_TRUE(component->panTool->isSelected());
    EXPECT_FALSE(refused.isSelected());

    component->setActiveTool(nullptr);
    EXPECT_EQ(component->getDocument()->activeTool, nullptr);
    EXPECT_FALSE(component->panTool->isSelected());
}

//==============================================================================
TEST(RandomizeHint, IntensityRisesAndFallsOverTheRun)
{
    struct Case { int frame; float intensity; };
    // The rise and the fall are not mirror images: 10 frames after the start gives 0.2, while 5
    // frames past the peak at 25 gives 0.8. The value is back at 0 at frame 50, yet frame 230
    // gives 0.2, so the glow returns later in the run.
    const Case cases[] = { { 0, 0.0f }, { 10, 0.2f }, { 25, 1.0f }, { 30, 0.8f }, { 50, 0.0f }, { 230, 0.2f } };
    for (auto& c : cases)
        EXPECT_NEAR(SxGlobalRandomizeHintGlow::intensityAt(c.frame), c.intensity, 1e-6f) << c.frame;
}

TEST(RandomizeHint, ARunPulsesTheTextButtonAndEndsOnItsOwnColours)
{
    auto component = buildLayout(0, 1, "Randomize");
    auto* button = dynamic_cast<SxRoundRectangleButton*>(component->findChildWithID("randomizeButton"));
    ASSERT_NE(button, nullptr);
    // The text button ends at 890 + 170 = 1060, which leaves 14 pixels to the info button at 1074.
    EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(layoutWidth - 310, 5, 170, 24));
    EXPECT_EQ(component->child("infoButton").getX(), layoutWidth - 126);

    component->showRandomizeHint();
    EXPECT_EQ(component->getRandomizeHintGlow(0), nullptr) << "this product shows no hint";

    component->hint = true;
    // Copies of the colours are taken before the run, because the glow changes the button's own
    // fields while it plays.
    const auto fill = button->fill, outline = button->outline;
    button->getProperties().set(SxGlobalRandomizeHintGlow::fillColourProperty, juce::Colours::orange.toString());
    component->showRandomizeHint();
    auto* glow = component->getRandomizeHintGlow(0);
    ASSERT_NE(glow, nullptr);
    // The glow reaches 12 pixels beyond the button on each side: 878, -7 and 194 × 48, so its top
    // lies above the window.
    EXPECT_EQ(glow->getBounds(), button->getBounds().expanded(12));
    EXPECT_TRUE(glow->isVisible());

    // Frames are advanced by hand, so the test reaches the peak at frame 25 without waiting for
    // real time.
    while (glow->getFrame() < 25)
        glow->advance();
    EXPECT_NE(button->fill, fill);
    EXPECT_EQ(button->getLabel()->findColour(juce::Label::textColourId), juce::Colours::black);

    // The run hides the glow by itself on its last frame, and this loop relies on that to end. The
    // glow object stays alive when hidden and is used again below.
    while (glow->isVisible())
        glow->advance();
    EXPECT_EQ(glow->getFrame(), SxGlobalRandomizeHintGlow::frameCount);
    EXPECT_EQ(button->fill, fill);
    EXPECT_EQ(button->outline, outline);
    EXPECT_EQ(button->getLabel()->findColour(juce::Label::textColourId), juce::Colour(250, 250, 250));

    // Clicking randomize ends a run at once.
    component->showRandomizeHint();
    glow->advance();
    // The button's usual operation must still happen, exactly once, after the run has been cut
    // short and the fill restored.
    component->controlChanged(button);
    EXPECT_FALSE(glow->isVisible());
    EXPECT_EQ(button->fill, fill);
    EXPECT_EQ(component->calls, juce::StringArray("randomizeEffect"));
}
