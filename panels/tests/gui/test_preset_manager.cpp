// The preset bar in the real main component: it slides up under the canvas, its app and style
// tabs choose what the main component shows, a thumbnail loads its preset into the style on a
// real photograph, and a docked bar expands over the canvas. Screenshots go to the artefacts.
#include "PresetManager.h"
#include "PanelsGuiTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "app/PresetFiles.h"
#include "app/UnihostComponent.h"
#include "effects/EffectClasses.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxImageButtons.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// An absolute path that not every machine has; the tests that need it skip when it is absent.
const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

// The program's main component with the apps a test asks for (all eighteen by default), an
// application name of its own so its settings and presets stay apart, and a record of what the
// bar asked of it.
class BarHost : public UnihostComponent
{
public:
    using Apps = std::vector<std::pair<juce::String, std::vector<juce::String>>>;

    BarHost(Apps appsToShow, bool dockTheBar) : apps(std::move(appsToShow)), docked(dockTheBar) {}

    juce::String getAppName() override { return appName; }
    bool usesPresetBarDock() override { return docked; }
    bool rendersPresetPreviews() override { return previews; }
    void registerEffects(LayerManager* layers) override
    {
        // An empty list means the program's own registration, so a test without special wishes
        // gets the full set of apps.
        if (apps.empty())
        {
            UnihostComponent::registerEffects(layers);
            return;
        }
        for (const auto& [title, classNames] : apps)
        {
            // Each app is added before its styles, and the last category is restored only when all
            // of them are registered.
            addCategory(title, {});
            for (const auto& className : classNames)
                addEffect(EffectRegistration::createLayerOfClass(className));
        }
        restoreLastCategory();
    }
    void effectSelected(int index) override
    {
        // Recorded first and then passed on, so a test sees the request while the main component
        // still carries it out.
        chosenStyles.add(index);
        UnihostComponent::effectSelected(index);
    }
    void categorySelected(int index, int style, bool announce) override
    {
        chosenApps.add(index);
        UnihostComponent::categorySelected(index, style, announce);
    }

    // The random part gives each host settings of its own, so the bar state or category saved by
    // one test cannot change how the next one starts.
    const juce::String appName = "CorvellaPresetBarTest-" + juce::Uuid().toString();
    Apps apps;
    // Previews stay off until a test switches them on, which keeps background rendering out of the
    // tests that don't look at it.
    bool docked, previews = false;
    juce::Array<int> chosenStyles, chosenApps;
};

// The first classes of the registration table, so a test can ask for a long row of styles.
std::vector<juce::String> firstStyleClasses(size_t count)
{
    std::vector<juce::String> names;
    for (const auto& row : EffectRegistration::getCategoryTable())
        for (const char* className : row.classNames)
            if (names.size() < count)
                names.emplace_back(className);
    return names;
}

// Runs the message loop instead of sleeping, because timers, animations and posted clicks only
// advance while messages are dispatched.
void runFor(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Checks before the first wait, so a condition that already holds costs no time, and once more
// after the last one. The limit counts the 10-ms waits and not the time spent in the condition:
// 3000 allows 300 rounds.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    for (int waited = 0; waited < milliseconds; waited += 10)
    {
        if (done())
            return true;
        runFor(10);
    }
    return done();
}

void keepScreenshot(juce::Component& component, const juce::String& name)
{
    const auto picture = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    const juce::File folder(CORVELLA_TEST_ARTEFACTS);
    folder.createDirectory();
    const auto file = folder.getChildFile(name + ".png");
    // JUCE's file stream appends to an existing file, so an older picture has to be deleted first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
}

// Each test starts its own main component, while the JUCE initialiser, the effect classes and the
// installed bar maker are shared by the suite.
class PresetBarInApp : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gui = new juce::ScopedJuceInitialiser_GUI();
        // Registration is skipped when the classes are already there, for example from another
        // suite in the same process.
        if (!EffectRegistration::hasLayerClass("Watercolor"))
            registerEffectClasses();
        // Must come before any main component is built, since the maker installed here supplies
        // the bar.
        installPresetManager();
    }
    static void TearDownTestSuite()
    {
        // Taken back before JUCE shuts down, so no later main component gets a bar from this
        // suite.
        installPresetBarMaker(nullptr);
        delete gui;
        gui = nullptr;
    }

    void TearDown() override
    {
        // A skipped test returns before start, so there may be no host to shut down.
        if (host == nullptr)
            return;
        panelstest::shutDownAndForget(host, window);
    }

    // The main component as the main window builds it, on screen, with the photograph open and
    // the bar slid up.
    BarHost& start(BarHost::Apps apps = {}, bool docked = false, bool withPhoto = true)
    {
        // The order matters: start up, build the interface, then show the window with the
        // photograph. The reference returned stays valid until TearDown, because the fixture owns
        // the host.
        host = std::make_unique<BarHost>(std::move(apps), docked);
        host->startUp();
        host->buildUi();
        window = panelstest::showInWindow(*host, withPhoto ? photograph : juce::File());
        // Three times the slide's duration, so the checks see the bar at rest and not on its way
        // up.
        runFor(PresetBarArea::slideMilliseconds * 3);
        return *host;
    }

    void waitForRender() { panelstest::waitForPreview(*host); }

    // Looks the bar up on every call. The cast throws if the component with that ID is not a
    // preset bar, and a bar must exist because the search result is dereferenced.
    PresetManager& bar() { return dynamic_cast<PresetManager&>(*host->findChildWithID(barId())); }
    // In a docked window the plain ID belongs to the dock, and the bar itself carries the other
    // one.
    juce::String barId() const { return host->docked ? "presetManagerPanel" : "presetControlComponent"; }

    static void click(juce::Button& button)
    {
        // triggerClick only posts the click, so the message loop has to run before its effect can
        // be checked.
        button.triggerClick();
        runFor(30);
    }

    juce::Button& styleTab(int index) { return *bar().styleTabs->segmentButtons[index]; }

    // Compares names without extension and returns null when the current style has no such preset.
    PresetImageListButton* thumbnailNamed(const juce::String& name)
    {
        for (auto* item : bar().presetImageList->itemButtons)
            if (item->presetFile.getFileNameWithoutExtension() == name)
                return item;
        return nullptr;
    }

    static juce::ScopedJuceInitialiser_GUI* gui;
    std::unique_ptr<juce::Component> window;
    std::unique_ptr<BarHost> host;
};

juce::ScopedJuceInitialiser_GUI* PresetBarInApp::gui = nullptr;

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper, and the test would go on.
#define SKIP_WITHOUT_PHOTOGRAPH()                                                                                      \
    if (!photograph.existsAsFile())                                                                                    \
    GTEST_SKIP() << "no " << photograph.getFullPathName()

TEST_F(PresetBarInApp, SlidesUpAndAThumbnailLoadsItsPresetIntoWatercolor)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start();
    auto& presetBar = bar();
    EXPECT_EQ(presetBar.getBottom(), main.getHeight()) << "slid up to the window's bottom edge";
    EXPECT_EQ(presetBar.getHeight(), 185);
    EXPECT_TRUE(main.getSettings()->getBoolValue(PresetManager::openedSettingKey));
    ASSERT_EQ(main.getCategoryIndex(), 0);
    ASSERT_EQ(main.getLayerManager()->getEffectLayer()->getClassName(), juce::String("Watercolor"));

    // Eighteen apps, Ondelle's selected; Watercolor's presets in the grid.
    ASSERT_NE(presetBar.appTabs, nullptr);
    EXPECT_EQ(presetBar.appTabs->segmentButtons.size(), 18);
    EXPECT_EQ(presetBar.appTabs->selectedButton, presetBar.appTabs->segmentButtons[0]);
    EXPECT_EQ(presetBar.styleTabs->selectedButton, &styleTab(0));
    auto* chosen = thumbnailNamed("Style 05");
    ASSERT_NE(chosen, nullptr) << presetBar.presetImageList->itemButtons.size() << " thumbnails";
    keepScreenshot(main, "preset_bar_eighteen_apps");

    // A copy of the canvas is taken before the click, since the working image changes with the
    // preset and there would be nothing left to compare with.
    const SxHeldImage<SxImageRgbaBytes> before(main.getDocument()->getWorkingImage()->clone());
    click(*chosen);
    waitForRender();

    // Every value the preset holds is the style's now, as loading it into a fresh Watercolor gives.
    const auto content = PresetFiles::readPresetFile(chosen->presetFile);
    ASSERT_TRUE(content.hasSettings());
    // The expected values come from loading the same file into a new layer, so the test holds no
    // preset values of its own.
    std::unique_ptr<Layer> expected(EffectRegistration::createLayerOfClass("Watercolor"));
    ASSERT_TRUE(PresetFiles::applyToLayer(content, *expected));
    SxPropertySet wanted, loaded;
    expected->saveProperties(wanted, nullptr);
    main.getLayerManager()->getEffectLayer()->saveProperties(loaded, nullptr);
    // Only the keys stored in the preset are compared; other properties of the layer may differ.
    // The cast is needed because the getter is not const.
    const auto keys = const_cast<SxPropertySet&>(content.settings).getAllProperties().getAllKeys();
    for (const auto& key : keys)
        EXPECT_EQ(loaded.getAllProperties()[key], wanted.getAllProperties()[key]) << key;
    EXPECT_FALSE(main.getDocument()->getWorkingImage()->isEqualTo(*before)) << "the canvas shows the preset";
}

TEST_F(PresetBarInApp, OneAppHasNoAppRowAndAShorterBar)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({ { "Ondelle", { "Watercolor", "TwoTone" } } });
    auto& presetBar = bar();
    // With a single app the bar is 185 - 155 = 30 px shorter than with the row of app tabs.
    EXPECT_EQ(presetBar.getHeight(), 155);
    EXPECT_EQ(presetBar.appTabs, nullptr);
    EXPECT_EQ(presetBar.findChildWithID("appSelectionScrollerParent"), nullptr);

    // The style row between x = 60 and 110 px short of the right edge, narrower than it: centred,
    // no arrows; the arrows' places lie in the 30-px spaces beside it.
    auto& frame = *presetBar.scrollerParent;
    EXPECT_EQ(frame.getX(), 60);
    EXPECT_EQ(presetBar.getWidth() - frame.getRight(), 110);
    // Two tabs of 107 px make 214 px, and half of the remaining width lies on each side.
    EXPECT_EQ(presetBar.presetScroller->getX(), (frame.getWidth() - 214) / 2);
    EXPECT_FALSE(presetBar.leftArrowButton->isVisible());
    EXPECT_FALSE(presetBar.rightArrowButton->isVisible());
    // The left arrow spans x = 30 to 60 and so ends where the frame begins; the right one starts
    // at the frame's right edge.
    EXPECT_EQ(presetBar.leftArrowButton->getBounds(), juce::Rectangle<int>(30, 0, 30, 28));
    EXPECT_EQ(presetBar.rightArrowButton->getX(), frame.getRight());

    // The second style's tab is centred already: chosen at once, and its presets fill the grid.
    click(styleTab(1));
    // Exactly one choice is recorded, so starting up asked for no style through this path and the
    // click asked only once.
    EXPECT_EQ(main.chosenStyles, juce::Array<int>({ 1 }));
    waitForRender();
    EXPECT_EQ(main.getLayerManager()->getEffectLayer()->getClassName(), juce::String("TwoTone"));
    EXPECT_EQ(presetBar.styleTabs->selectedButton, &styleTab(1));
    EXPECT_EQ(presetBar.presetImageList->getFolderName(), main.getLayerManager()->getEffectLayer()->getPresetFolderName());
    keepScreenshot(main, "preset_bar_one_app");
}

TEST_F(PresetBarInApp, AnOffCentreStyleTabIsChosenAfterItsRowHasScrolled)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    // Fourteen tabs of 107 px need 1498 px. The second app has only two styles, which makes the
    // change of rows easy to tell.
    auto& main = start({ { "Long", firstStyleClasses(14) }, { "Short", { "Watercolor", "TwoTone" } } });
    auto& presetBar = bar();
    // Fourteen tabs of 107 px overhang the bar: only the right arrow until the row scrolls.
    EXPECT_FALSE(presetBar.leftArrowButton->isVisible());
    EXPECT_TRUE(presetBar.rightArrowButton->isVisible());

    // The click helper runs the loop for just 30 ms, so the style is still waiting when the next
    // line looks.
    click(styleTab(9));
    EXPECT_TRUE(main.chosenStyles.isEmpty()) << "the row scrolls first";
    // A second click while it scrolls replaces the pending choice.
    click(styleTab(11));
    runFor(100);
    EXPECT_TRUE(main.chosenStyles.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !main.chosenStyles.isEmpty(); }, 3000));
    // Waits one more full delay, so that the replaced choice of tab 9 would show up in the record
    // if it were still alive.
    runFor(PresetManager::tabChoiceDelayMs);
    EXPECT_EQ(main.chosenStyles, juce::Array<int>({ 11 }));
    waitForRender();
    EXPECT_TRUE(presetBar.leftArrowButton->isVisible()) << "scrolled away from the start";

    // An app tab drops a style still waiting for its row to scroll.
    main.chosenStyles.clear();
    click(styleTab(2));
    click(*presetBar.appTabs->segmentButtons[1]);
    // Twice the delay is enough for the dropped style to have been chosen, so an empty record
    // means it was cancelled and not merely late.
    runFor(PresetManager::tabChoiceDelayMs * 2);
    EXPECT_TRUE(main.chosenStyles.isEmpty());
    // The app index is recorded once, and no style request comes with it.
    EXPECT_EQ(main.chosenApps, juce::Array<int>({ 1 }));
    waitForRender();
    EXPECT_EQ(presetBar.styleTabs->segmentButtons.size(), 2) << "the new app's styles";
    EXPECT_FALSE(presetBar.rightArrowButton->isVisible());

    // While the controls are off, the tabs choose nothing.
    main.disableControls();
    click(styleTab(1));
    runFor(PresetManager::tabChoiceDelayMs * 2);
    EXPECT_TRUE(main.chosenStyles.isEmpty());
}

TEST_F(PresetBarInApp, TheRemoveButtonShowsTheDeleteCrossesWithoutHearts)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({ { "Ondelle", { "Watercolor", "TwoTone" } } });
    auto& grid = *bar().presetImageList;
    ASSERT_FALSE(grid.itemButtons.empty());
    click(*bar().removePresetButton);
    runFor(PresetImageList::fadeMilliseconds * 2);
    EXPECT_TRUE(grid.isInEditMode());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), &grid);
    // Edit mode entered from the remove button offers deletion alone, so the hearts exist but are
    // fully transparent.
    EXPECT_EQ(grid.heartButtons.getFirst()->getAlpha(), 0.0f);
    EXPECT_FALSE(bar().addPresetButton->isEnabled()) << "edit mode holds the main controls off";
    keepScreenshot(main, "preset_bar_edit_mode");

    // Leaving edit mode has to give the main controls back, which the add button shows once the
    // fade is over.
    grid.toggleEditMode();
    runFor(PresetImageList::fadeMilliseconds * 2);
    EXPECT_FALSE(grid.isInEditMode());
    EXPECT_TRUE(bar().addPresetButton->isEnabled());
}

TEST_F(PresetBarInApp, ADockedBarExpandsOverTheCanvasAndLoadsAPresetOnceCollapsed)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({}, true);
    auto& presetBar = bar();
    auto* dock = main.findChildWithID("presetControlComponent");
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->getName(), juce::String("presetBarDock"));
    EXPECT_EQ(dock->getBottom(), main.getHeight());
    // Bar and dock are two components: the dock keeps the place in the layout, and the bar lies
    // over it and can grow beyond it.
    EXPECT_EQ(presetBar.getBounds(), dock->getBounds()) << "collapsed, the bar covers its dock";
    ASSERT_NE(presetBar.expandTab, nullptr);
    EXPECT_TRUE(presetBar.expandTab->isVisible());

    click(*presetBar.expandTab);
    runFor(400);
    EXPECT_TRUE(presetBar.expanded);
    EXPECT_FALSE(presetBar.expandTab->pointsUp);
    EXPECT_EQ(presetBar.getBottom(), dock->getBottom());
    EXPECT_EQ(presetBar.getHeight(), presetBar.getExpandedHeight());
    EXPECT_GT(presetBar.getHeight(), dock->getHeight() + 100) << "grown upwards over the canvas";
    EXPECT_TRUE(presetBar.presetImageList->gridLayout);
    // The tab is the next sibling above the bar; otherwise the expanded bar would cover the button
    // that collapses it.
    EXPECT_EQ(main.getIndexOfChildComponent(&presetBar) + 1, main.getIndexOfChildComponent(presetBar.expandTab))
        << "the bar and its tab on top";
    keepScreenshot(main, "preset_bar_docked_expanded");

    // A thumbnail chosen while expanded waits for the collapse, then loads.
    auto* chosen = thumbnailNamed("Style 12");
    ASSERT_NE(chosen, nullptr);
    const SxHeldImage<SxImageRgbaBytes> before(main.getDocument()->getWorkingImage()->clone());
    click(*chosen);
    // Checked right after the click: the bar is still collapsing, so the preset is held back and
    // the canvas has not been asked to change.
    EXPECT_TRUE(presetBar.hasPendingPreset());
    // Waits for both conditions, because the preset may load only when the bar is back on its
    // dock.
    ASSERT_TRUE(waitUntil([&] { return !presetBar.hasPendingPreset() && !presetBar.expanded; }, 3000));
    waitForRender();
    EXPECT_EQ(presetBar.getBounds(), dock->getBounds());
    EXPECT_FALSE(main.getDocument()->getWorkingImage()->isEqualTo(*before)) << "the preset loaded";

    // Another panel taking the screen collapses an expanded bar at once.
    click(*presetBar.expandTab);
    runFor(400);
    ASSERT_TRUE(presetBar.expanded);
    juce::Component other;
    main.addAndMakeVisible(other);
    main.showModalPanel(&other, false);
    // Checked without running the message loop, so the bar must jump to its dock inside the call
    // and not slide there.
    EXPECT_EQ(presetBar.getBounds(), dock->getBounds());
    main.hideModalPanel(&other);
    runFor(300);
    // The collapse outlasts the other panel: closing that panel must not expand the bar again.
    EXPECT_FALSE(presetBar.expanded);
    EXPECT_TRUE(presetBar.expandTab->pointsUp);
}

TEST_F(PresetBarInApp, PreviewsOfThePhotoReachTheThumbnailsAndGoWithANewPhoto)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    const juce::File second("/usr/share/backgrounds/mate/nature/Garden.jpg");
    if (!second.existsAsFile())
        GTEST_SKIP() << "no " << second.getFullPathName();
    auto& main = start({ { "Ondelle", { "Watercolor", "TwoTone" } } });
    auto& grid = *bar().presetImageList;
    ASSERT_FALSE(grid.itemButtons.empty());
    // Switched on only now, so the previews counted below come from this explicit start.
    main.previews = true;
    main.startPresetPreviews();
    // There must be one preview for each thumbnail. The long limit leaves room for rendering the
    // whole folder.
    ASSERT_TRUE(waitUntil([&] { return grid.renderedPreviews.size() == grid.itemButtons.size(); }, 40000))
        << grid.renderedPreviews.size() << " of " << grid.itemButtons.size();
    // Each thumbnail shows the preview of its own preset, not the picture stored in the file.
    for (auto* item : grid.itemButtons)
    {
        // The stored path is turned into a juce::File, so that files are compared and not the
        // spelling of two strings.
        const auto found = std::find_if(grid.renderedPreviews.begin(), grid.renderedPreviews.end(), [&](const auto& p) {
            return juce::File(p->presetPath) == item->presetFile;
        });
        ASSERT_NE(found, grid.renderedPreviews.end()) << item->presetFile.getFileName();
        // Comparing juce::Image objects tests whether they share the same pixel data, which is
        // stricter than looking alike.
        EXPECT_EQ(item->normalImage, (*found)->image) << item->presetFile.getFileName();
    }

    main.openImage(second, false);
    // No messages run in between, so opening a photo has to drop the previews of the old one at
    // once, both in the grid and in the main component.
    EXPECT_TRUE(grid.renderedPreviews.empty()) << "the old photo's previews";
    EXPECT_TRUE(main.presetPreviewImages.empty());
}

// The docked bar's z-order helpers on four siblings A, B, C, D (back to front).
TEST(PresetBarZOrder, PlaceAboveAndTheSiblingBelowSkipTheExceptedComponent)
{
    // This test doesn't use the fixture, so it needs a JUCE initialiser of its own before any
    // component is made.
    juce::ScopedJuceInitialiser_GUI gui;
    struct Case
    {
        const char* name;
        int moved, target, except; // indices into A B C D; -1 none, 4 a component of another parent
        const char* order;
    };
    // In the fourth case A goes above B, but the excepted C sits there, so A lands above C: BCAD.
    // In the last one only the excepted D is above C, so A goes to the front: BCDA.
    const Case cases[] = {
        { "no target: to the back", 3, -1, -1, "DABC" },
        { "a stranger: to the back", 3, 4, -1, "DABC" },
        { "directly above the target", 0, 2, -1, "BCAD" },
        { "above the target, past the excepted one", 0, 1, 2, "BCAD" },
        { "nothing above but the excepted one: to the front", 0, 2, 3, "BCDA" },
    };
    for (const auto& c : cases)
    {
        juce::Component parent, elsewhere;
        juce::Component children[5];
        const juce::String names = "ABCDE";
        for (int i = 0; i < 4; ++i)
        {
            children[i].setName(names.substring(i, i + 1));
            parent.addAndMakeVisible(children[i]);
        }
        // The fifth component has another parent. As a target it is no sibling, which has to give
        // the same result as no target.
        elsewhere.addAndMakeVisible(children[4]);
        const auto pick = [&](int i) { return i < 0 ? nullptr : &children[i]; };
        PresetManager::placeAbove(children[c.moved], pick(c.target), pick(c.except));
        juce::String order;
        // JUCE lists children from back to front, so the joined names read in the same direction
        // as the expected order.
        for (auto* child : parent.getChildren())
            order += child->getName();
        EXPECT_EQ(order, juce::String(c.order)) << c.name;
        parent.removeAllChildren();
        elsewhere.removeAllChildren();
    }

    juce::Component parent, a, b, c;
    for (auto* child : { &a, &b, &c })
        parent.addAndMakeVisible(child);
    EXPECT_EQ(PresetManager::findSiblingBelow(c, nullptr), &b);
    // From the front component c, excepting b leads on to a. The backmost component has nothing
    // below it and gives null.
    EXPECT_EQ(PresetManager::findSiblingBelow(c, &b), &a);
    EXPECT_EQ(PresetManager::findSiblingBelow(a, nullptr), nullptr);
    parent.removeAllChildren();
}
} // namespace
