// The category preset browser in the real main component over a photograph: preset folders as
// tabs, or as groups of tabs behind a group button, the remembered folder, and the "Projects"
// group that saves and opens projects. Screenshots go to the artefacts.
#include "PresetManagerCategory.h"
#include "PanelsGuiTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "app/SxFileDialogs.h"
#include "app/SxQuestionDialogs.h"
#include "app/UnihostComponent.h"
#include "effects/EffectClasses.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxActivityContainer.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxDisplayComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// An absolute path outside the project, so the picture may be absent; each test below then skips
// itself through SKIP_WITHOUT_PHOTOGRAPH instead of failing.
const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

// The answers a test gives to the main component's questions, and what it was told.
struct ScriptedDialogs : SxFileDialogs, SxQuestionDialogs
{
    // The empty file stands for a chooser closed without a choice, so no test here can pick a file
    // through these dialogs.
    juce::File chooseFileToOpen(const juce::String&, const juce::String&) override { return {}; }
    juce::File chooseFileToSave(const juce::String&, const juce::String&, const juce::File&, bool) override { return {}; }
    // Title and message are joined with ": ", so a test can compare the whole report as one string
    // or check its title with startsWith("Cannot Save Project").
    void showError(const juce::String& title, const juce::String& message) override { errors.add(title + ": " + message); }
    Answer askYesNoCancel(const juce::String& title, const juce::String&) override
    {
        questions.add(title);
        return yesNoCancel;
    }
    bool askOkCancel(const juce::String& title, const juce::String& message) override
    {
        questions.add(title);
        lastMessage = message;
        // Runs after the question is recorded and before the answer is returned, which is the span
        // in which a real dialog would be open. A test uses it to change the program under the
        // waiting caller, for example by deleting the browser that asked.
        if (whileAsking)
            whileAsking();
        return okCancel;
    }

    juce::StringArray errors, questions;
    juce::String lastMessage;
    // Both answers decline unless a test sets them, so an unexpected question changes nothing and
    // still shows up in the questions list.
    Answer yesNoCancel = cancel;
    bool okCancel = false;
    std::function<void()> whileAsking;
};

// The program's main component with the category browser (and its projects) switched on, one
// app of two styles, settings and presets of its own, and a record of what the browser asked.
class BrowserHost : public UnihostComponent
{
public:
    BrowserHost(bool withProjects, bool twoApps, bool dockTheBar) : projects(withProjects), apps(twoApps), docked(dockTheBar) {}

    juce::String getAppName() override { return appName; }
    bool usesCategoryPresetBrowser() override { return true; }
    bool showsProjectsInPresetBrowser() override { return projects; }
    bool usesPresetBarDock() override { return docked; }
    bool isMultiLayerDocument() override { return multiLayer; }
    juce::Array<juce::File> getExtraPresetFolders() override { return collections; }
    // The parameter goes unused because prototypes are registered through LayerManager's static
    // function. The order of the class names matters to the tests: Watercolor is index 0 and
    // TwoTone index 1, so effectSelected(1) means TwoTone. The last category is restored after the
    // categories have been added.
    void registerEffects(LayerManager* layers) override
    {
        juce::ignoreUnused(layers);
        addApp("Ondelle", { "Watercolor", "TwoTone" });
        if (apps)
            addApp("Second", { "TwoTone" });
        restoreLastCategory();
    }
    // Registered as the program registers them, so that a project's layers can be rebuilt.
    void addApp(const juce::String& title, std::initializer_list<const char*> classNames)
    {
        addCategory(title, {});
        for (const char* className : classNames)
        {
            // Each call makes a prototype of its own, so with two apps TwoTone is created and
            // registered twice. The same object goes to the layer registry and to the category's
            // effect list.
            Layer* prototype = EffectRegistration::createLayerOfClass(className);
            LayerManager::registerLayerPrototype(prototype);
            addEffect(prototype);
        }
    }
    void presetGroupChanged() override
    {
        // Counted first and then passed on, so the tests can check how often the browser reports a
        // change while the normal reaction still runs.
        ++groupChanges;
        UnihostComponent::presetGroupChanged();
    }
    // Counts the request without calling the base class, so the ordinary preset dialog does not
    // open and cannot hold up a test.
    void showSavePresetDialog() override { ++presetDialogs; }
    bool writeProject(const juce::File& target) override
    {
        // A simulated failure returns before the target is touched, which lets a test check that
        // an existing project keeps its old content.
        return failWrites ? false : UnihostComponent::writeProject(target);
    }
    void openProjectWithPrompt(const juce::File& file) override
    {
        // File and message state are recorded before the base class runs, because opening may ask,
        // fail or take the loading message down. A test that waits for this record therefore knows
        // that the open has begun, not that it has finished.
        opened.add(file);
        auto* activity = getActivityContainer();
        activityWhenOpened = activity != nullptr && activity->isVisible();
        UnihostComponent::openProjectWithPrompt(file);
    }

    // A new Uuid for each host gives it a name no other host or test run shares. It is a member,
    // so it exists once the base constructor has finished; startUp() is called after that.
    const juce::String appName = "CorvellaCategoryBrowserTest-" + juce::Uuid().toString();
    bool projects, apps, docked, failWrites = false, activityWhenOpened = false, multiLayer = false;
    juce::Array<juce::File> collections;
    int groupChanges = 0, presetDialogs = 0;
    juce::Array<juce::File> opened;
};

void runFor(int milliseconds)
{
    // Timers, asynchronous clicks and animations advance only while the message loop is being run,
    // so a plain sleep would leave them standing still.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    // The limit adds up the 10 ms steps and not the real time, so 10000 means up to 1000 checks,
    // and a slow step makes the real wait longer.
    for (int waited = 0; waited < milliseconds; waited += 10)
    {
        if (done())
            return true;
        runFor(10);
    }
    // One last check after the final step, so a condition met during the last 10 ms still counts.
    // With a limit of 0 this is the single check made.
    return done();
}

void keepScreenshot(juce::Component& component, const juce::String& name)
{
    const auto picture = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    const juce::File folder(CORVELLA_TEST_ARTEFACTS);
    folder.createDirectory();
    const auto file = folder.getChildFile(name + ".png");
    // A JUCE file stream opens an existing file at its end, so without this deletion a second run
    // would append its picture to the old one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    // EXPECT and not ASSERT: a picture that cannot be written marks the test as failed but lets
    // its remaining checks run.
    EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
}

juce::File presetsRoot()
{
    return SxAppDataFolder::getFolder().getChildFile("EffectPresets");
}

// Folders (and ".pre" files) under the presets root, by relative path.
void makeTree(const juce::StringArray& paths)
{
    // Adds to what is there and removes nothing, so a test can call it again to extend its tree.
    // "A/x/ax.pre" makes the folders A and A/x and then the file, while "A/x" makes just the
    // folders. ".." is resolved, so "../outside" becomes a folder beside the presets root.
    for (const auto& path : paths)
    {
        const auto item = presetsRoot().getChildFile(path);
        if (item.hasFileExtension("pre"))
        {
            item.getParentDirectory().createDirectory();
            // The text is no valid preset; it is enough for tests that look at which files and
            // folders are listed.
            item.replaceWithText("not a real preset");
        }
        else
            item.createDirectory();
    }
}

// Joined, so a failing comparison prints the names.
std::string joined(const juce::StringArray& names)
{
    return names.joinIntoString(", ").toStdString();
}

juce::Component* findNamed(juce::Component& parent, const juce::String& name)
{
    // Depth first: a child's own name is compared before its descendants are searched, and the
    // first match wins. The parent passed in is not compared itself, and null means the name
    // occurs nowhere below it.
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findNamed(*child, name))
            return found;
    }
    return nullptr;
}

class CategoryBrowserInApp : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // JUCE's message manager has to exist before any component is made, so it is created once
        // for the suite and kept until the last test has finished.
        gui = new juce::ScopedJuceInitialiser_GUI();
        // The class registry belongs to the process, so another suite may have filled it already;
        // the check avoids registering the classes a second time.
        if (!EffectRegistration::hasLayerClass("Watercolor"))
            registerEffectClasses();
        installPresetManager();
        installPresetManagerCategory();
    }
    static void TearDownTestSuite()
    {
        // The makers are process-wide too. They are cleared so that a main component built by a
        // later suite does not get this suite's browser.
        installCategoryPresetBrowserMaker(nullptr);
        installPresetBarMaker(nullptr);
        delete gui;
        gui = nullptr;
    }

    void TearDown() override
    {
        // A skipped test has made no host. Tests that loop over cases also call TearDown()
        // themselves after each case, and the framework calls it once more at the end, so it has
        // to cope with having nothing left to do.
        if (host == nullptr)
            return;
        // The host was given plain pointers to the fixture's dialogs; they are taken back before
        // it shuts down, so nothing done during shutdown reaches the scripted answers.
        host->setFileDialogs(nullptr);
        host->setQuestionDialogs(nullptr);
        panelstest::shutDownAndForget(host, window);
    }

    // The main component as the main window builds it, its presets root holding only the given
    // tree (and the remembered folder, when given), with the photograph open and the bar up.
    BrowserHost& start(const juce::StringArray& tree, bool projects = false, const juce::String& lastFolder = {},
                       bool twoApps = false, bool docked = false)
    {
        // The order matters. The flags are set before startUp(), whose overrides may read them;
        // settings and folders are prepared after startUp() and before buildUi(), so that the
        // browser finds them when it is first built. A host from an earlier case must have been
        // torn down before this is called again.
        host = std::make_unique<BrowserHost>(projects, twoApps, docked);
        host->multiLayer = multiLayer;
        host->startUp();
        host->setFileDialogs(&dialogs);
        host->setQuestionDialogs(&dialogs);
        // Clearing the root after startUp() means that whatever was there by then is gone too, and
        // the tree given is the whole content the browser finds.
        presetsRoot().deleteRecursively();
        presetsRoot().createDirectory();
        makeTree(tree);
        // An empty name leaves the setting unwritten, so such a case tests a first start and not a
        // stored empty value.
        if (lastFolder.isNotEmpty())
            host->getSettings()->setValue(PresetManagerCategory::lastFolderKey, lastFolder);
        host->buildUi();
        window = panelstest::showInWindow(*host, photograph);
        // Three times the slide's length, so positions and screenshots are taken with the bar at
        // rest even when the machine is slow.
        runFor(PresetBarArea::slideMilliseconds * 3);
        return *host;
    }

    void waitForRender() { panelstest::waitForPreview(*host); }

    PresetManagerCategory& bar()
    {
        // The docked and the undocked browser carry different component IDs. The cast is to a
        // reference, so a component of another class under that ID throws std::bad_cast instead of
        // passing unnoticed.
        return dynamic_cast<PresetManagerCategory&>(
            *host->findChildWithID(host->docked ? "presetManagerPanel" : "presetControlComponent"));
    }

    // Reads styleTabs afresh on every call, because a changed folder tree makes the browser
    // replace that component.
    juce::StringArray tabTitles() { return bar().styleTabs->segmentTitles; }
    // The name is relative to the presets root and uses forward slashes, such as "A/x"; the root
    // itself gives an empty string.
    juce::String shownFolder() { return bar().presetImageList->getFolderName(); }
    juce::StringArray gridNames()
    {
        // Names are kept in grid order, so comparing the joined lists checks the sorting as well
        // as the content.
        juce::StringArray names;
        for (auto* item : bar().presetImageList->itemButtons)
            names.add(item->presetFile.getFileName());
        return names;
    }
    int selectedTab()
    {
        auto& tabs = *bar().styleTabs;
        return tabs.selectedButton != nullptr ? tabs.segmentButtons.indexOf(tabs.selectedButton) : -1;
    }

    static void click(juce::Button& button)
    {
        // triggerClick() only posts a message, so the click takes effect while the loop runs
        // afterwards. A disabled button drops it, which the test of the controls' switch relies
        // on.
        button.triggerClick();
        runFor(30);
    }

    SxPopoverComboBox& openGroupList()
    {
        // Goes through the real button, so opening the list is tested too. The reference is good
        // until a row is chosen or the list is closed, since the list is then removed.
        click(*bar().groupButton);
        auto* list = bar().getGroupList();
        EXPECT_NE(list, nullptr);
        return *list;
    }

    static juce::ScopedJuceInitialiser_GUI* gui;
    // Copied into the host by start(), so it has to be set before that call to have any effect.
    bool multiLayer = false;
    // Lives as long as the fixture, not the host. Answers and records therefore carry over from
    // one case of a loop to the next, and tests that count errors clear them first.
    ScriptedDialogs dialogs;
    // Members are destroyed in reverse order, so if both are still held the host goes before its
    // window, and the dialogs declared above outlive both.
    std::unique_ptr<juce::Component> window;
    std::unique_ptr<BrowserHost> host;
};

juce::ScopedJuceInitialiser_GUI* CategoryBrowserInApp::gui = nullptr;

// GTEST_SKIP returns from the function it stands in, so this has to be used in the test body
// itself, before start(). The last statement is left open and the caller's semicolon ends it.
#define SKIP_WITHOUT_PHOTOGRAPH()                                                                                      \
    if (!photograph.existsAsFile())                                                                                    \
    GTEST_SKIP() << "no " << photograph.getFullPathName()

// ---------------------------------------------------------------------------------------------
// Folder trees

struct TreeCase
{
    const char* name;
    juce::StringArray tree;
    juce::String lastFolder;
    // An empty list also means that the whole tab row must be hidden, not merely that it has no
    // titles.
    juce::StringArray tabs;
    juce::String groupButtonText; // empty: no group button
    juce::String shown;           // the grid's folder, relative to the root
    juce::StringArray presets;
};

TEST_F(CategoryBrowserInApp, FolderTreesGiveTabsOrGroupsAndTheRememberedFolderWhereItCounts)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    // One subfolder anywhere makes the tree two-level: the top folders become groups and the tabs
    // show the chosen group's subfolders. With A/x, A/y and B, the remembered "A/y" selects group
    // A and its tab y. A remembered "B" next to A/x selects a group without subfolders, so there
    // are no tabs and the grid shows B itself.
    const std::vector<TreeCase> cases = {
        // One level: the remembered folder is not consulted outside a multi-layer document.
        { "one level", { "A/a.pre", "B/b.pre" }, "B", { "A", "B" }, {}, "A", { "a.pre" } },
        { "two levels", { "A/x/ax.pre", "A/y/ay.pre", "B/b.pre" }, {}, { "x", "y" }, "A", "A/x", { "ax.pre" } },
        { "two levels, remembered tab", { "A/x", "A/y/ay.pre", "B" }, "A/y", { "x", "y" }, "A", "A/y", { "ay.pre" } },
        { "two levels, stored with backslashes", { "A/x", "A/y/ay.pre", "B" }, "A\\y", { "x", "y" }, "A", "A/y", { "ay.pre" } },
        { "two levels, remembered group without tabs", { "A/x", "B/b.pre" }, "B", {}, "B", "B", { "b.pre" } },
        { "remembered folder gone", { "A/x", "A/y", "B" }, "Gone/z", { "x", "y" }, "A", "A/x", {} },
        // An edited setting that climbs out of the root names nothing, even where a folder is.
        { "remembered folder outside the root", { "A/x", "A/y", "B", "../outside" }, "../outside", { "x", "y" }, "A", "A/x", {} },
        { "no folders", { "r.pre" }, {}, {}, {}, "", { "r.pre" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        start(c.tree, false, c.lastFolder);
        auto& browser = bar();
        EXPECT_EQ(joined(tabTitles()), joined(c.tabs));
        EXPECT_EQ(browser.scrollerParent->isVisible(), !c.tabs.isEmpty());
        EXPECT_EQ(browser.groupButton->isVisible(), c.groupButtonText.isNotEmpty());
        if (c.groupButtonText.isNotEmpty())
        {
            EXPECT_EQ(browser.groupButton->getButtonText(), c.groupButtonText);
            EXPECT_EQ(browser.groupButton->getTooltip(),
                      "Preset group: " + c.groupButtonText + ". Click to choose another group.");
        }
        EXPECT_EQ(shownFolder(), c.shown);
        EXPECT_EQ(joined(gridNames()), joined(c.presets));
        // Ends the case here so that the next one starts with a new host, and with it a new app
        // name, instead of inheriting the settings just stored.
        TearDown();
    }
}

TEST_F(CategoryBrowserInApp, AMultiLayerDocumentReopensTheRememberedFolderOrTabOfOneLevel)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    struct StartCase
    {
        const char* name;
        juce::String lastFolder;
        juce::var lastCategory;
        juce::String shown;
    };
    // A void lastCategory is not stored at all. The index counts tabs from 0, so 2 means C; 7 lies
    // beyond the three tabs and falls back to A. The index is also what counts when the remembered
    // folder no longer exists.
    const StartCase cases[] = {
        { "remembered folder", "B", {}, "B" },
        { "remembered tab index", {}, 2, "C" },
        { "tab index out of range", {}, 7, "A" },
        { "remembered folder gone: the remembered index", "Gone", 2, "C" },
        { "neither", {}, {}, "A" },
    };
    multiLayer = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built by hand because start() cannot store a tab index before the interface is made. No
        // window or photograph is needed, since only the browser's initial state is checked.
        host = std::make_unique<BrowserHost>(false, false, false);
        host->multiLayer = true;
        host->startUp();
        presetsRoot().deleteRecursively();
        makeTree({ "A", "B", "C" });
        if (c.lastFolder.isNotEmpty())
            host->getSettings()->setValue(PresetManagerCategory::lastFolderKey, c.lastFolder);
        if (!c.lastCategory.isVoid())
            host->getSettings()->setValue(PresetManagerCategory::lastCategoryKey, c.lastCategory);
        host->buildUi();
        EXPECT_EQ(joined(tabTitles()), joined({ "A", "B", "C" }));
        EXPECT_EQ(findNamed(bar(), "presetsLabel"), nullptr) << "the folders are the tabs here too";
        EXPECT_TRUE(bar().scrollerParent->isVisible());
        EXPECT_EQ(shownFolder(), c.shown);
        TearDown();
    }
}

TEST_F(CategoryBrowserInApp, ChoosingAGroupWithoutSubfoldersHidesTheTabs)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({ "A/x/ax.pre", "A/y", "B/b1.pre", "B/b2.pre" });
    auto& browser = bar();
    auto& list = openGroupList();
    EXPECT_EQ(list.getName(), juce::String("presetGroupList"));
    ASSERT_EQ(list.getNumItems(), 2);
    EXPECT_EQ(list.getItemText(0), juce::String("A"));
    ASSERT_NE(list.getCallOutBox(), nullptr);
    EXPECT_TRUE(list.getCallOutBox()->isVisible());
    keepScreenshot(*window, "category_browser_group_list");

    // Building the interface may already have reported changes; the count restarts so that it
    // covers this one choice.
    main.groupChanges = 0;
    click(*list.getItemButton(1));
    runFor(50);
    EXPECT_EQ(browser.getGroupList(), nullptr) << "the list goes once chosen from";
    EXPECT_EQ(browser.groupButton->getButtonText(), juce::String("B"));
    EXPECT_FALSE(browser.scrollerParent->isVisible());
    EXPECT_EQ(shownFolder(), juce::String("B"));
    EXPECT_EQ(joined(gridNames()), joined(juce::StringArray({ "b1.pre", "b2.pre" })));
    EXPECT_EQ(main.groupChanges, 1);
    EXPECT_EQ(main.getSettings()->getValue(PresetManagerCategory::lastFolderKey), juce::String("B"));
    // The list is modal while it is open. A modal component left behind would block input to the
    // rest of the program.
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE(browser.addPresetButton->isEnabled()) << "the controls are back once the list has gone";

    // Back in A, the group opens the tab last remembered inside it, else its first.
    click(*openGroupList().getItemButton(0));
    runFor(50);
    // Choosing B has overwritten the remembered folder with "B", which lies outside A, so the
    // group falls back to its first tab, x.
    EXPECT_EQ(joined(tabTitles()), joined(juce::StringArray({ "x", "y" })));
    EXPECT_EQ(shownFolder(), juce::String("A/x"));
}

TEST_F(CategoryBrowserInApp, TheGroupListMarksTheSelectedGroupAndItsRowsShrinkToTheRoom)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    // The button's top lies 745 px down a 900-px window (the room above it): rows of
    // (745 - 48) / n - 3 px, within 22 to 26.
    struct RowCase
    {
        int groups, rowHeight;
    };
    // With 26 groups, 697 / 26 gives 26, less 3 is 23, which lies within the limits. With 28 it is
    // 24 - 3 = 21, raised to 22, and 40 groups reach the same floor. Two groups would allow 345
    // and are held at 26.
    for (const auto& c : { RowCase { 2, 26 }, RowCase { 26, 23 }, RowCase { 28, 22 }, RowCase { 40, 22 } })
    {
        SCOPED_TRACE(c.groups);
        juce::StringArray tree;
        // Every group gets a subfolder so that the tree counts as two-level, and the padded number
        // keeps G02 ahead of G10, with G00 first and therefore the selected one.
        for (int i = 0; i < c.groups; ++i)
            tree.add("G" + juce::String(i).paddedLeft('0', 2) + "/sub");
        start(tree);
        auto& browser = bar();
        // The expected heights hold for this position alone, so a changed layout stops the test
        // here instead of showing up as puzzling row heights.
        ASSERT_EQ(window->getLocalArea(browser.groupButton->getParentComponent(), browser.groupButton->getBounds()).getY(), 745);
        auto& list = openGroupList();
        ASSERT_EQ(list.getNumItems(), c.groups);
        EXPECT_EQ(list.getItemButton(0)->getHeight(), c.rowHeight);
        const auto* selected = dynamic_cast<juce::Label*>(list.getItemButton(0)->getChildComponent(0));
        const auto* other = dynamic_cast<juce::Label*>(list.getItemButton(1)->getChildComponent(0));
        ASSERT_NE(selected, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(selected->findColour(juce::Label::textColourId), juce::Colour(0, 186, 202));
        EXPECT_EQ(other->findColour(juce::Label::textColourId), juce::Colour(250, 250, 250));
        // Closes the list without choosing. Left open, it would still be modal when the host is
        // torn down.
        browser.closeGroupList();
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
        // The closed box is deleted by a message of its own.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        TearDown();
    }
}

TEST_F(CategoryBrowserInApp, TheGroupButtonWidthFollowsTheWidestGroupNameWithinItsLimits)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    struct WidthCase
    {
        const char* group;
        int width;
    };
    // The other group, "B", is narrower than either.
    const juce::Font bold = PresetGroupButton::textFont();
    for (const auto& c : { WidthCase { "Ab", 80 }, WidthCase { "A rather long name for a group", 200 } })
    {
        SCOPED_TRACE(c.group);
        const int textWidth = bold.getStringWidth(c.group);
        // Both limits lie 46 px above the text widths tested here: 34 + 46 = 80 and 154 + 46 =
        // 200. Checking the measured text first shows that the installed font really puts one name
        // below the lower limit and the other above the upper one.
        ASSERT_TRUE(c.width == 80 ? textWidth < 34 : textWidth > 154) << textWidth;
        start({ juce::String(c.group) + "/x", "B/y" });
        auto& browser = bar();
        EXPECT_EQ(browser.groupButton->getWidth(), c.width);
        // Follows the button's actual width: the tabs begin at 110 px for the narrow button and at
        // 230 px for the wide one.
        EXPECT_EQ(browser.scrollerParent->getX(), c.width + 30) << "the tabs start beside it";
        TearDown();
    }
}

TEST_F(CategoryBrowserInApp, ARefreshRebuildsTheTabsOnlyWhenTheTreeChanged)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    start({ "A/a1.pre", "B/b.pre" });
    auto& browser = bar();
    // The address is kept to show that a refresh with unchanged folders leaves the very same tab
    // component in place, not an equal new one.
    auto* tabs = browser.styleTabs;
    const auto signature = browser.folderSignature;

    // A new preset, same folders: the same tabs, a fuller grid.
    makeTree({ "A/a2.pre" });
    browser.buildUi();
    EXPECT_EQ(browser.styleTabs, tabs);
    EXPECT_EQ(browser.folderSignature, signature);
    EXPECT_EQ(joined(gridNames()), joined(juce::StringArray({ "a1.pre", "a2.pre" })));

    // B renamed to C: the tabs are built anew and A stays shown.
    ASSERT_TRUE(presetsRoot().getChildFile("B").moveFileTo(presetsRoot().getChildFile("C")));
    browser.buildUi();
    // The signature is compared here and not the address, because a newly built tab component
    // could be allocated where the old one was.
    EXPECT_NE(browser.folderSignature, signature);
    EXPECT_EQ(joined(tabTitles()), joined(juce::StringArray({ "A", "C" })));
    EXPECT_EQ(shownFolder(), juce::String("A"));

    // Now the grid shows C; a subfolder in A makes the tree two-level and C becomes a group.
    click(*browser.styleTabs->segmentButtons[1]);
    EXPECT_EQ(shownFolder(), juce::String("C"));
    // Both the folder's name and its tab index are stored on a click, so the index is there to
    // fall back on if the folder disappears.
    EXPECT_EQ(host->getSettings()->getValue(PresetManagerCategory::lastFolderKey), juce::String("C"));
    EXPECT_EQ(host->getSettings()->getIntValue(PresetManagerCategory::lastCategoryKey), 1);
    makeTree({ "A/deeper" });
    // The new subfolder turns A and C into groups. C is still the remembered folder, so it stays
    // shown, now as a group without tabs.
    browser.buildUi();
    EXPECT_TRUE(browser.groupButton->isVisible());
    EXPECT_EQ(browser.groupButton->getButtonText(), juce::String("C"));
    EXPECT_EQ(shownFolder(), juce::String("C"));
}

TEST_F(CategoryBrowserInApp, SelectGroupNameResolvesNamesAndPathsAndNothingOutsideTheRoot)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    struct NameCase
    {
        const char* name;
        const char* shown; // null: nothing changes
    };
    // A bare name is looked for among the subfolders, so "y" finds A/y. Blanks around a name are
    // dropped, backslashes count as slashes, and a leading "EffectPresets" is taken as the root
    // itself. Naming the group "B" opens its first tab, z. The two paths to "outside" climb out of
    // the root and must change nothing.
    const NameCase cases[] = {
        { "y", "A/y" },
        { "  z ", "B/z" },
        { "B/z", "B/z" },
        { "B\\z", "B/z" },
        { "EffectPresets/B/z", "B/z" },
        { "B", "B/z" },
        { "../outside", nullptr },
        { "B/../../outside", nullptr },
        { "missing", nullptr },
        { "", nullptr },
    };
    auto& main = start({ "A/x", "A/y", "B/z", "../outside" });
    // Proves that the outside folder exists, so the refusals below come from where it lies and not
    // from its absence.
    ASSERT_TRUE(SxAppDataFolder::getFolder().getChildFile("outside").isDirectory());
    auto& browser = bar();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case must start from A/x, or one that expects no change could pass or fail on what
        // the previous case left. The click stays within the current group, which may be B by now,
        // so the next call goes back to group 0 as well.
        click(*browser.styleTabs->segmentButtons[0]);
        browser.selectGroupIndex(0, false, presetsRoot().getChildFile("A/x"), false);
        ASSERT_EQ(shownFolder(), juce::String("A/x"));
        main.groupChanges = 0;
        browser.selectGroupName(c.name);
        EXPECT_EQ(shownFolder(), juce::String(c.shown != nullptr ? c.shown : "A/x"));
        EXPECT_EQ(main.groupChanges, c.shown != nullptr ? 1 : 0);
    }
}

TEST_F(CategoryBrowserInApp, WithSeveralAppsAChangeAppButtonTakesTheAppRowsPlace)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({ "A/x", "B/y" }, false, {}, true);
    auto& browser = bar();
    // Neither the row of app tabs nor its scroller may exist; the button checked next replaces
    // both.
    EXPECT_EQ(browser.appTabs, nullptr);
    EXPECT_EQ(browser.findChildWithID("appSelectionScrollerParent"), nullptr);
    auto* change = dynamic_cast<SxRoundRectangleButton*>(browser.changeAppButton);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getName(), juce::String("changeAppButton"));
    EXPECT_EQ(change->getLabel()->getText(), juce::String("Change App"));
    EXPECT_EQ(change->getBounds(), juce::Rectangle<int>(50, 3, 120, 22));
    EXPECT_EQ(browser.groupButton->textColour, juce::Colour(230, 230, 230));
    // Beside the app selection the tabs end 30 px short of the bar's right edge.
    EXPECT_EQ(browser.getWidth() - browser.scrollerParent->getRight(), 30);

    // It follows the controls' switch, as the group button does.
    main.disableControls();
    EXPECT_FALSE(change->isEnabled());
    EXPECT_FALSE(browser.groupButton->isEnabled());
    // The click is sent to a disabled button, so this also shows that the list cannot be reached
    // by a click that was merely late.
    click(*browser.groupButton);
    EXPECT_EQ(browser.getGroupList(), nullptr) << "no list while the browser is off";
    main.enableControls();
    EXPECT_TRUE(change->isEnabled());
    EXPECT_TRUE(browser.groupButton->isEnabled());
}

TEST_F(CategoryBrowserInApp, ADockedBrowserExpandsItsTabsIntoAGridBesideTheGroupButton)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    start({ "A/x/ax.pre", "A/y", "A/z", "B" }, false, {}, false, true);
    auto& browser = bar();
    ASSERT_NE(browser.expandTab, nullptr);
    browser.setExpanded(true, false);
    EXPECT_TRUE(browser.expanded);
    EXPECT_TRUE(browser.groupButton->isVisible());
    // The group button keeps its place when expanded, and the grid of tabs starts 30 px to its
    // right, just as the single row does.
    EXPECT_EQ(browser.scrollerParent->getX(), browser.groupButton->getWidth() + 30);
    EXPECT_EQ(joined(tabTitles()), joined({ "x", "y", "z" }));
    keepScreenshot(*window, "category_browser_expanded");

    browser.setExpanded(false, false);
    EXPECT_FALSE(browser.expanded);
    // Collapsing has to restore the height of a single row, and the check after it shows that
    // expanding and collapsing leave the chosen folder alone.
    EXPECT_EQ(browser.scrollerParent->getHeight(), PresetManager::tabRowHeight);
    EXPECT_EQ(shownFolder(), juce::String("A/x"));
}

TEST_F(CategoryBrowserInApp, ARandomPresetFromANamedCollectionShowsThatCollectionsFolder)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({ "A/x", "A/y", "B/z/only.pre" });
    // One collection holding one preset makes the random choice certain. The browser starts on
    // A/x, so a move to B/z can only come from the load.
    main.collections = { presetsRoot().getChildFile("B/z") };
    main.groupChanges = 0;
    main.loadEffectPresetFile();
    EXPECT_EQ(shownFolder(), juce::String("B/z"));
    EXPECT_EQ(bar().groupButton->getButtonText(), juce::String("B"));
    EXPECT_EQ(main.groupChanges, 1);
}

// ---------------------------------------------------------------------------------------------
// Projects

TEST_F(CategoryBrowserInApp, AnEmptyRootShowsOnlyTheProjectsTabAndTheFolderIsMade)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    start({}, true);
    EXPECT_EQ(joined(tabTitles()), joined(juce::StringArray({ "Projects" })));
    // The tree given was empty, so the folder can only have been made by the program itself.
    EXPECT_TRUE(presetsRoot().getChildFile("Projects").isDirectory());
    EXPECT_EQ(shownFolder(), juce::String("Projects"));
}

TEST_F(CategoryBrowserInApp, ProjectsAreSavedThroughTheNamingDialogAndListedBeforeThePresets)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({ "Projects/a first preset.pre", "Styles/s.pre" }, true);
    auto& browser = bar();
    ASSERT_EQ(joined(tabTitles()), joined(juce::StringArray({ "Projects", "Styles" })));

    // The save button in "Projects" asks for a name.
    click(*browser.addPresetButton);
    auto* dialog = dynamic_cast<SxNamingDialog*>(findNamed(main, "PresetSaveDialog"));
    ASSERT_NE(dialog, nullptr);
    // The dialog slides in; waiting a little beyond that time lets it come to rest before it is
    // filled in and confirmed.
    runFor(SxSlidingDialog::slideInMilliseconds + 100);
    dialog->getTextBox()->setText("Harbour");
    click(*dialog->getOkButton());
    // Two waits are needed. Before the save starts there is no activity message either, so waiting
    // just for its absence could end at once, before anything was written.
    ASSERT_TRUE(waitUntil([&] { return main.getActivityContainer() != nullptr; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return main.getActivityContainer() == nullptr; }, 10000));
    const auto harbour = presetsRoot().getChildFile("Projects/Harbour.qhp");
    EXPECT_TRUE(harbour.existsAsFile());

    // Calls the function the dialog would call, with no dialog behind it, to save a second project
    // without going through the window again.
    browser.nameEntered(nullptr, "Beach");
    ASSERT_TRUE(waitUntil([&] { return main.getActivityContainer() == nullptr; }, 10000));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString("\n");
    // Projects come first and are sorted among themselves; the preset follows although "a first
    // preset" would sort ahead of "Beach" by name.
    EXPECT_EQ(joined(gridNames()), joined(juce::StringArray({ "Beach.qhp", "Harbour.qhp", "a first preset.pre" })));
    EXPECT_TRUE(browser.presetImageList->itemButtons[0]->normalImage.isValid()) << "a project shows its thumbnail";
    keepScreenshot(main, "category_browser_projects");

    // Outside "Projects" the button is the ordinary preset save, into the folder shown.
    click(*browser.styleTabs->segmentButtons[1]);
    ASSERT_EQ(shownFolder(), juce::String("Styles"));
    click(*browser.addPresetButton);
    // The host counts the request and opens nothing, so writePreset() is called directly below to
    // check that the preset lands in the folder shown.
    EXPECT_EQ(main.presetDialogs, 1);
    EXPECT_EQ(findNamed(main, "PresetSaveDialog"), nullptr);
    EXPECT_TRUE(main.writePreset("Mine", false));
    EXPECT_TRUE(presetsRoot().getChildFile("Styles/Mine.pre").existsAsFile());
}

TEST_F(CategoryBrowserInApp, ReplacingAProjectAsksAndCancelWritesNothing)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({}, true);
    auto& browser = bar();
    const auto project = presetsRoot().getChildFile("Projects/Harbour.qhp");
    // The old content need not be a real project: it is just a mark that shows whether the file
    // was overwritten.
    project.replaceWithText("the old project");

    dialogs.okCancel = false;
    browser.nameEntered(nullptr, "Harbour");
    ASSERT_TRUE(waitUntil([&] { return !dialogs.questions.isEmpty(); }, 3000));
    // A save would start after the project delay, so three delays without a change show that
    // Cancel stopped it and did not merely postpone it.
    runFor(PresetManagerCategory::projectDelayMs * 3);
    EXPECT_EQ(dialogs.questions, juce::StringArray({ "Replace Project?" }));
    EXPECT_EQ(dialogs.lastMessage, juce::String("You already have a project named \"Harbour\". Would you like to replace it?"));
    EXPECT_EQ(project.loadFileAsString(), juce::String("the old project"));
    EXPECT_EQ(main.getActivityContainer(), nullptr);

    dialogs.okCancel = true;
    browser.nameEntered(nullptr, "Harbour");
    // All three conditions are needed. Between the answer and the save there may be no message
    // yet, and the running timer is what shows that a save is still to come.
    ASSERT_TRUE(waitUntil([&] { return dialogs.questions.size() == 2 && main.getActivityContainer() == nullptr
                                       && !browser.isTimerRunning(PresetManagerCategory::saveProjectTimer); },
                          10000));
    EXPECT_NE(project.loadFileAsString(), juce::String("the old project"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString("\n");
}

TEST_F(CategoryBrowserInApp, NamesThatWouldLeaveTheFolderAreRefusedAndAFailedWriteIsReported)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({}, true);
    auto& browser = bar();
    const auto projects = presetsRoot().getChildFile("Projects");
    // Each name is refused inside nameEntered() itself, so the error is there at once and no save
    // timer may be running. The last name is only blanks, which leaves nothing to name a file
    // with.
    for (const char* name : { "..", "../escaped", "a/b", "a\\b", "  " })
    {
        SCOPED_TRACE(name);
        dialogs.errors.clear();
        browser.nameEntered(nullptr, name);
        EXPECT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].startsWith("Cannot Save Project")) << dialogs.errors[0];
        EXPECT_FALSE(browser.isTimerRunning(PresetManagerCategory::saveProjectTimer));
    }
    EXPECT_EQ(projects.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
    // From the Projects folder, "../escaped" would land directly in the presets root, so that is
    // where a leak would show.
    EXPECT_FALSE(presetsRoot().getChildFile("escaped.qhp").exists());

    // A write that fails leaves the old project and says so; the activity message goes.
    const auto project = projects.getChildFile("Kept.qhp");
    project.replaceWithText("the old project");
    dialogs.errors.clear();
    // Replacing is agreed to so that the write is really attempted; with Cancel the failure would
    // not be reached.
    dialogs.okCancel = true;
    main.failWrites = true;
    browser.nameEntered(nullptr, "Kept");
    ASSERT_TRUE(waitUntil([&] { return !dialogs.errors.isEmpty(); }, 3000));
    EXPECT_EQ(dialogs.errors[0], "Cannot Save Project: The project could not be written to " + project.getFullPathName() + ".");
    EXPECT_EQ(main.getActivityContainer(), nullptr);
    EXPECT_EQ(project.loadFileAsString(), juce::String("the old project"));
}

TEST_F(CategoryBrowserInApp, TheReplaceAnswerIsDroppedWhenTheBrowserHasGone)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({}, true);
    presetsRoot().getChildFile("Projects/Harbour.qhp").replaceWithText("the old project");
    // A second browser over the same folders, deleted while its question is open.
    auto* browser = new PresetManagerCategory(&main);
    // This browser is made directly and not by the main component's own building, so projects have
    // to be switched on by hand, and it stays invisible as a plain child.
    browser->setProjectsEnabled(true);
    main.addChildComponent(browser);
    browser->setBounds(0, 0, 1400, 155);
    browser->buildUi();
    dialogs.okCancel = true;
    // The browser is deleted inside its own question, which is then answered with OK. The code
    // that asked has to notice this before it touches any member, and may not begin the save
    // despite the agreement.
    dialogs.whileAsking = [&] { delete browser; };
    browser->nameEntered(nullptr, "Harbour");
    ASSERT_TRUE(waitUntil([&] { return !dialogs.questions.isEmpty(); }, 3000));
    runFor(PresetManagerCategory::projectDelayMs * 3);
    EXPECT_EQ(main.getActivityContainer(), nullptr) << "no save was started for the deleted browser";
    EXPECT_EQ(presetsRoot().getChildFile("Projects/Harbour.qhp").loadFileAsString(), juce::String("the old project"));
}

TEST_F(CategoryBrowserInApp, AProjectThumbnailClickedTwiceOpensTheProjectOnceAfterTheLoadingMessage)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    auto& main = start({}, true);
    auto& browser = bar();
    browser.nameEntered(nullptr, "Watercolour");
    // The second condition keeps the wait from ending too early: before the save has begun there
    // is no message, but the grid is still empty as well.
    ASSERT_TRUE(waitUntil([&] { return main.getActivityContainer() == nullptr && !gridNames().isEmpty(); }, 10000));
    ASSERT_EQ(joined(gridNames()), joined(juce::StringArray({ "Watercolour.qhp" })));

    // Another style now; the project brings Watercolor back.
    main.effectSelected(1);
    waitForRender();
    ASSERT_EQ(main.getLayerManager()->getEffectLayer()->getClassName(), juce::String("TwoTone"));
    // Marks the document as having nothing to save, so opening the project does not stop at the
    // "Save Project?" question.
    main.getSettings()->setValue("freshProject", true);

    auto& thumbnail = *browser.presetImageList->itemButtons[0];
    // Taken before the first click, so the measured time covers the whole delay between clicking
    // and opening.
    const auto clicked = juce::Time::getMillisecondCounterHiRes();
    click(thumbnail);
    click(thumbnail);
    // On a loaded machine pumping the two clicks may already outlast the delay; the elapsed
    // time and activityWhenOpened below still show that the open waited for the message.
    if (main.opened.isEmpty())
        ASSERT_NE(main.getActivityContainer(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !main.opened.isEmpty(); }, 3000));
    EXPECT_GE(juce::Time::getMillisecondCounterHiRes() - clicked, PresetManagerCategory::projectDelayMs);
    EXPECT_TRUE(main.activityWhenOpened);
    // A second open caused by the second click would come after another delay; this leaves time
    // for it to appear before the opens are counted.
    runFor(PresetManagerCategory::projectDelayMs * 3);
    waitForRender();
    EXPECT_EQ(main.opened.size(), 1);
    EXPECT_EQ(main.getActivityContainer(), nullptr);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString("\n");
    // Fetched after the open, because loading a project rebuilds the layers and an earlier pointer
    // would refer to the old effect.
    auto* effect = main.getLayerManager()->getEffectLayer();
    ASSERT_NE(effect, nullptr) << main.getLayerManager()->getNumLayers() << " layers";
    EXPECT_EQ(effect->getClassName(), juce::String("Watercolor"));
}

TEST_F(CategoryBrowserInApp, AnOpenThatEndsWithoutAProjectTakesItsMessageDownAndLeavesTheDocument)
{
    SKIP_WITHOUT_PHOTOGRAPH();
    struct OpenCase
    {
        const char* name;
        bool truncate, unsavedChanges;
        int errors;
    };
    for (const auto& c : { OpenCase { "truncated project", true, false, 1 },
                           OpenCase { "cancelled at \"Save Project?\"", false, true, 0 } })
    {
        SCOPED_TRACE(c.name);
        auto& main = start({}, true);
        auto& browser = bar();
        browser.nameEntered(nullptr, "Broken");
        ASSERT_TRUE(waitUntil([&] { return main.getActivityContainer() == nullptr && !gridNames().isEmpty(); }, 10000));
        const auto project = presetsRoot().getChildFile("Projects/Broken.qhp");
        if (c.truncate)
        {
            juce::MemoryBlock bytes;
            ASSERT_TRUE(project.loadFileAsData(bytes));
            // Keeps the first third of the bytes, so the file exists and is listed, but its
            // content ends too soon to be read as a project.
            ASSERT_TRUE(project.replaceWithData(bytes.getData(), bytes.getSize() / 3));
            // Refreshes the grid so that the thumbnail is read again from the shortened file.
            browser.buildUi();
            EXPECT_FALSE(browser.presetImageList->itemButtons[0]->normalImage.isValid()) << "an empty thumbnail";
        }
        main.effectSelected(1);
        waitForRender();
        // Decides which way the open ends. With unsaved changes the program asks and the scripted
        // answer is cancel, which is no error. Without them the question is passed over and the
        // open reaches the truncated file, which gives one error.
        main.getSettings()->setValue("freshProject", !c.unsavedChanges);
        dialogs.yesNoCancel = SxQuestionDialogs::cancel;
        // A copy and not the working image itself, so that the comparison at the end would notice
        // any pixel changed in between.
        const SxHeldImage<SxImageRgbaBytes> before(main.getDocument()->getWorkingImage()->clone());

        dialogs.errors.clear();
        click(*browser.presetImageList->itemButtons[0]);
        ASSERT_TRUE(waitUntil([&] { return !main.opened.isEmpty(); }, 3000));
        // The host records an open before it carries it out, so the wait above ends early; this
        // gives the attempt time to finish and the preview time to settle.
        runFor(50);
        waitForRender();
        EXPECT_EQ(dialogs.errors.size(), c.errors) << dialogs.errors.joinIntoString("\n");
        EXPECT_EQ(main.getActivityContainer(), nullptr) << "the loading message is gone";
        // The saved project holds Watercolor, so TwoTone still being there shows that none of it
        // was taken over.
        EXPECT_EQ(main.getLayerManager()->getEffectLayer()->getClassName(), juce::String("TwoTone"));
        EXPECT_TRUE(main.getDocument()->getWorkingImage()->isEqualTo(*before));
        TearDown();
    }
}
} // namespace
