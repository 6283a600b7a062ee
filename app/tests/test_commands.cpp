// The main component's command table, its menus and its keys, with every command's operation
// recorded instead of run. The binary's test environment (test_application.cpp) points HOME at
// a folder of its own and starts the toolkit.
#include "GenericAppCommandIDs.h"
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "LaunchTestSupport.h"
#include "LayerManager.h"
#include "SxMainLookAndFeel.h"
#include "SxTool.h"
#include "TestTintLayer.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxImageWriter.h"
#include "foundation/tests/UniqueTempFolder.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
    namespace ids = GenericAppCommandIDs;

    // On this platform the toolkit's command modifier is the Ctrl key.
    constexpr int ctrl = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    // A style that takes the brush-size keys and counts pen gestures.
    struct KeyedLayer : TestTintLayer
    {
        // Returns the derived type, so a layer made through it still passes the cast in
        // CommandComponent::effect().
        Layer* createInstance() const override { return new KeyedLayer(); }
        // Takes the two bracket keys and refuses the rest, which lets a test tell keys that stop
        // at the layer from keys that go on to the tool.
        bool keyPressed(const juce::KeyPress& key) override { return key.getTextCharacter() == '[' || key.getTextCharacter() == ']'; }
        // Off by default, so key state changes pass on to the active tool until a test switches
        // this on.
        bool keyStateChanged(bool) override { return consumesKeyStates; }
        void penGesture() override { ++penGestures; }
        bool consumesKeyStates = false;
        int penGestures = 0;
    };

    // A tool that keeps the keys it is given.
    struct KeyTool : SxTool
    {
        explicit KeyTool(const juce::String& name) : SxTool(name, {}, {}, {}) {}
        // Answering true marks the key as used. The keys are kept in order of arrival, so a test
        // can check both how many came and which.
        bool viewKeyPressed(const juce::KeyPress& key) override
        {
            keys.add(key);
            return true;
        }
        bool viewKeyStateChanged(bool) override
        {
            ++keyStates;
            return true;
        }
        juce::Array<juce::KeyPress> keys;
        int keyStates = 0;
    };

    // The main component with one style, its command operations recorded by name, and a space
    // bar the test holds down.
    struct CommandComponent : GenericAppComponent
    {
        // Takes the place of the program's own list of styles, so the edited layer is a KeyedLayer
        // whose counters the tests can read.
        void registerEffects(LayerManager*) override
        {
            addCategory("Test", {});
            addEffect(new KeyedLayer());
        }

        // The overrides from here to applyStartupLayerSettings record a name and do nothing else,
        // so no dialog opens and no file is written. The recorded text must match the last column
        // of commandRows.
        void chooseImage() override { calls.add("chooseImage"); }
        void saveImage() override { calls.add("saveImage"); }
        void undo() override { calls.add("undo"); }
        void redo() override { calls.add("redo"); }
        void showSavePresetDialog() override { calls.add("showSavePresetDialog"); }
        void chooseProjectFile() override { calls.add("chooseProjectFile"); }
        // The argument is part of the recorded text, so the table can tell a plain save from one
        // that opens a pending project afterwards. Returning false does not change the result of
        // perform, which is still expected to be true for this command.
        bool saveProjectAs(bool openPendingAfterwards) override
        {
            calls.add(openPendingAfterwards ? "saveProjectAs(true)" : "saveProjectAs(false)");
            return false;
        }
        void newProject() override { calls.add("newProject"); }
        void showPreferences() override { calls.add("showPreferences"); }
        void showAboutBox() override { calls.add("showAboutBox"); }
        void showInfoPage() override { calls.add("showInfoPage"); }
        void showCustomInfo() override { calls.add("showCustomInfo"); }
        void showSecondTips() override { calls.add("showSecondTips"); }
        void showProducts() override { calls.add("showProducts"); }
        void revealPresetFolder() override { calls.add("revealPresetFolder"); }
        void applyStartupLayerSettings() override { calls.add("applyStartupLayerSettings"); }
        // Unlike its neighbours this one also runs the real operation, because the canvas key
        // tests check the key it sends to the active tool.
        void selectAll() override
        {
            calls.add("selectAll");
            GenericAppComponent::selectAll();
        }
        // Stands in for the real keyboard. A test sets spaceDown first and then calls
        // keyStateChanged, which is when the component reacts to it.
        bool isSpaceBarDown() const override { return spaceDown; }

        // Null when there is no effect layer or when it has another type.
        KeyedLayer* effect() const { return dynamic_cast<KeyedLayer*>(getLayerManager()->getEffectLayer()); }

        juce::StringArray calls;
        bool spaceDown = false;
    };

    // Every menu query switched on, with an installer that says what it would install.
    struct EverythingComponent : CommandComponent
    {
        bool hasProjectCommands() override { return true; }
        bool hasNewProjectCommand() override { return true; }
        bool hasPluginInstaller() override { return true; }
        bool showsPresetFolderCommand() override { return true; }
        bool hasDefaultSettingsCommands() override { return true; }
        bool hasCustomInfo() override { return true; }
        bool hasSecondTips() override { return true; }
        // The recorded call shows that the installer command got as far as asking for its files;
        // the empty list leaves it nothing to install.
        juce::StringArray getIncludedPluginFiles() override
        {
            calls.add("getIncludedPluginFiles");
            return {};
        }
    };

    // This product's menu switches: only the preset folder command.
    struct ProductComponent : CommandComponent
    {
        bool showsPresetFolderCommand() override { return true; }
    };

    // The multi-layer document mode lists select-all and the preset folder.
    struct LayersComponent : CommandComponent
    {
        // The preset folder query is left alone here, so its menu item has to come from the
        // document mode itself.
        bool isMultiLayerDocument() override { return true; }
    };

    // Counts notifications. The toolkit sends them from the message loop and may merge several, so
    // tests compare for growth and not for an exact number.
    struct MenuBarCounter : juce::MenuBarModel::Listener
    {
        void menuBarItemsChanged(juce::MenuBarModel*) override { ++changes; }
        void menuCommandInvoked(juce::MenuBarModel*, const juce::ApplicationCommandTarget::InvocationInfo&) override {}
        int changes = 0;
    };

    // A menu as its item texts, "-" for a separator and a leading "(off) " for a disabled item.
    juce::StringArray describe(const juce::PopupMenu& menu)
    {
        // A separator followed by a disabled Quit item becomes "-" and "(off) Quit". An exact
        // match on a bare name therefore also proves that the item is enabled.
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const auto& item = it.getItem();
            items.add(item.isSeparator ? juce::String("-") : (item.isEnabled ? "" : "(off) ") + item.text);
        }
        return items;
    }

    // One line of text makes a failed comparison show the whole menu, as in "Undo | Redo | -".
    juce::String joined(const juce::StringArray& items) { return items.joinIntoString(" | "); }

    // One fixture serves several kinds of component; they differ in their overrides only. Each
    // alias below names its own group of tests.
    template <typename Component>
    class CommandsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            component = std::make_unique<Component>();
            // A separate call after construction, when the overrides of the derived component are
            // in effect; during a base constructor they would not be.
            component->startUp();
            component->setSize(900, 700);
            // The toolkit application answers quit; none runs here, so the item stays off.
            juce::ApplicationCommandInfo quit(juce::StandardApplicationCommandIDs::quit);
            // Without this registration the File menu would have no quit command to list. It is
            // given no key.
            quit.setInfo("Quit", "", "Application", 0);
            component->getCommandManager().registerCommand(quit);
        }
        // The component goes first, so nothing uses the photographs any more when their folders
        // are deleted.
        void TearDown() override
        {
            component.reset();
            for (const juce::File& made : folders)
                made.deleteRecursively();
        }

        // A photograph opened: the canvas shows it, the style is the edited layer and the
        // controls are on.
        void showImage()
        {
            // A test may open several photographs: each has a folder of its own, all removed at the end.
            folder = makeUniqueTempFolder("corvella-commands");
            // Noted before the folder is created, so TearDown also removes it when a later step of
            // this function fails.
            folders.push_back(folder);
            // A failed ASSERT in this function returns to the test, which then carries on without
            // a picture.
            ASSERT_TRUE(folder.createDirectory());
            const auto file = folder.getChildFile("photo.png");
            // Larger than the 900 x 700 component on purpose of the zoom checks: even a canvas
            // filling it could show the photograph at no more than 900 / 1600 = 0.5625.
            SxHeldImage<SxImageRgbaBytes> image(makeSolidImage(1600, 1200, packed::make(255, 90, 120, 150)));
            ASSERT_TRUE(SxImageWriter::saveImageFile(*image, file, { 72.0, 72.0 }).ok);
            component->openImage(file, false);
            // As the user sees it: the first render has ended and the controls are back.
            component->finishPreviewRender();
            ASSERT_NE(component->getDocument()->getWorkingImage(), nullptr);
            // The menus ask the first command target; in the program that is the focused window.
            component->getCommandManager().setFirstCommandTarget(component.get());
        }

        // Goes straight to the component and past the command manager, which would refuse an
        // inactive command. Tests that care about the active state use isActive or the manager's
        // invokeDirectly.
        bool perform(juce::CommandID id) { return component->perform(juce::ApplicationCommandTarget::InvocationInfo(id)); }

        // Asks the component afresh, so the answer follows the fields a test has just changed and
        // not what was registered at start-up.
        juce::ApplicationCommandInfo info(juce::CommandID id)
        {
            juce::ApplicationCommandInfo result(id);
            component->getCommandInfo(id, result);
            return result;
        }

        // The toolkit stores the opposite, a disabled flag, so a clear bit means active.
        bool isActive(juce::CommandID id) { return (info(id).flags & juce::ApplicationCommandInfo::isDisabled) == 0; }

        // The folder of the latest photograph; the list below keeps the earlier ones for the
        // clean-up.
        juce::File folder;
        std::vector<juce::File> folders;
        std::unique_ptr<Component> component;
    };

    using Commands = CommandsTest<CommandComponent>;
    using AllMenuCommands = CommandsTest<EverythingComponent>;
    using ProductMenus = CommandsTest<ProductComponent>;
    using LayersMenus = CommandsTest<LayersComponent>;

    // One row of the command table. `active` reads five situations: no image shown; an image
    // with the controls off; an image with the controls on; the category browser open (image
    // shown, controls off); a plug-in host with an image and the controls on.
    struct CommandRow
    {
        juce::CommandID id;
        const char* name;
        const char* description;
        // An invalid key means that the command must have no shortcut at all.
        juce::KeyPress key;
        // One letter per situation, T for active and F for not, in the order of the situations
        // array in EachCommandIsActiveByItsRule. Changing one order means changing the other.
        const char* active;
        // What the command must record, in the form joined() gives. An empty text means that it
        // records nothing, though perform still reports success.
        const char* call;
    };

    // A default key press is not valid, which is how the key test recognises a row without a
    // shortcut.
    const juce::KeyPress noKey;

    // The rows stand in the order getAllCommands must list them, so a new command needs its row at
    // the same place. To read one: "TFTFF" for getImage means active with no image and with an
    // image whose controls are on, but off when the controls are off, when the browser is open and
    // in a plug-in host.
    const CommandRow commandRows[] = {
        { ids::getImage, "Get Rozev...", "", { 'O', ctrl, 0 }, "TFTFF", "chooseImage" },
        { ids::openProject, "Open Project", "Opens a Project File", noKey, "TTTTF", "chooseProjectFile" },
        { ids::savePreset, "Save Preset", "Saves your current effect into a preset", { 'S', ctrl | shift, 0 }, "FFTFT", "showSavePresetDialog" },
        { ids::saveImage, "Save Rozev...", "Saves your current photo", { 'S', ctrl, 0 }, "FFTFT", "saveImage" },
        { ids::saveProject, "Save Project", "Saves your current effect into a project", noKey, "FFTFF", "saveProjectAs(false)" },
        // No new-project operation here: Ctrl+N does nothing (EverythingComponent has one).
        { ids::newProject, "New Project", "Start a new workspace", { 'N', ctrl, 0 }, "FFFFF", "" },
        { ids::preferences, "Preferences", "Preferences", noKey, "TTTTT", "showPreferences" },
        { ids::undo, "Undo", "This will revert your last change", { 'Z', ctrl, 0 }, "FFTFT", "undo" },
        { ids::redo, "Redo", "This will Apply your last change back", { 'Z', ctrl | shift, 0 }, "FFTFT", "redo" },
        { ids::cut, "Cut", "", { 'X', ctrl, 0 }, "FFTFT", "" },
        { ids::copy, "Copy", "", { 'C', ctrl, 0 }, "FFTFT", "" },
        { ids::paste, "Paste", "", { 'V', ctrl, 0 }, "FFTFT", "" },
        { ids::pasteAndMatchStyle, "Past and Match Style", "", { 'V', ctrl | shift | alt, 0 }, "FFTFT", "" },
        { ids::deleteSelection, "Delete", "", noKey, "FFTFT", "" },
        { ids::selectAll, "Select All", "Selects All", { 'A', ctrl, 0 }, "FFTFT", "selectAll" },
        { ids::zoomIn, "Zoom In", "", { '=', ctrl, 0 }, "FFTTT", "" },
        { ids::zoomOut, "Zoom Out", "", { '-', ctrl, 0 }, "FFTTT", "" },
        { ids::fitInWindow, "Fit In Window", "", { '0', ctrl, 0 }, "FFTTT", "" },
        { ids::actualSize, "Actual Size", "", { '1', ctrl, 0 }, "FFTTT", "" },
        { ids::tab, "Tab", "Reserved for app-specific Tab handling", { juce::KeyPress::tabKey, 0, 0 }, "TTTTT", "" },
        { ids::about, "About Lumistep", "", noKey, "TTTTT", "showAboutBox" },
        { ids::info, "Corvane Info", "", noKey, "TTTTT", "showInfoPage" },
        { ids::productTips, "Product Tips", "", noKey, "FFTFT", "showCustomInfo" },
        { ids::secondTips, "Product Tips", "", noKey, "FFTFT", "showSecondTips" },
        { ids::products, "Corvane Products", "", noKey, "TTTTT", "showProducts" },
        { ids::checkForUpdates, "Check for Updates", "", noKey, "TTTTT", "" },
        { ids::revealPresetFolder, "Reveal Preset Folder", "", noKey, "TTTTT", "revealPresetFolder" },
        { ids::pluginInstaller, "Photoshop/Affinity Plugin...", "Install or locate the included plugin", noKey, "FFFFF", "" },
        { ids::defineDefaultSettings, "Define Current Settings as Defaults", "", noKey, "FFTFT", "applyStartupLayerSettings" },
        { ids::resetDefaultSettings, "Reset Default Settings", "", noKey, "FFTFT", "" },
        { ids::penGesture, "Pen Gesture", "", noKey, "TFTFT", "" },
    };
}

//==============================================================================
TEST_F(Commands, EveryCommandHasItsNameKeyAndCategoryInTheListedOrder)
{
    juce::Array<juce::CommandID> listed;
    component->getAllCommands(listed);
    // Has to stop the test on failure, because the loop uses one index for both lists.
    ASSERT_EQ(listed.size(), (int) std::size(commandRows));

    auto* mappings = component->getCommandManager().getKeyMappings();
    for (int i = 0; i < listed.size(); ++i)
    {
        const auto& row = commandRows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(listed[i], row.id);

        const auto described = info(row.id);
        EXPECT_EQ(described.shortName, row.name);
        EXPECT_EQ(described.description, row.description);
        EXPECT_EQ(described.categoryName, "General");
        // The tab command alone is kept out of the key editor; the comparison checks both that it
        // is hidden and that the others are not.
        const bool hidden = (described.flags & juce::ApplicationCommandInfo::hiddenFromKeyEditor) != 0;
        EXPECT_EQ(hidden, row.id == ids::tab);

        // Read from the live key mappings and not from the command's description, so this also
        // shows that start-up registered the shortcuts.
        const auto keys = mappings->getKeyPressesAssignedToCommand(row.id);
        if (row.key.isValid())
        {
            ASSERT_EQ(keys.size(), 1);
            EXPECT_EQ(keys[0].getKeyCode(), row.key.getKeyCode());
            EXPECT_EQ(keys[0].getModifiers(), row.key.getModifiers());
        }
        else
        {
            EXPECT_TRUE(keys.isEmpty());
        }
    }
}

TEST_F(Commands, EachCommandIsActiveByItsRule)
{
    struct Situation
    {
        const char* what;
        bool image, controls, browser;
        int hostCode;
    };
    // The row without an image must stay first: the picture opened for the second row remains on
    // the canvas for the rest.
    const Situation situations[] = {
        { "no image", false, false, false, 0 },
        { "image, controls off", true, false, false, 0 },
        { "image, controls on", true, true, false, 0 },
        { "category browser open", true, false, true, 0 },
        { "plug-in host", true, true, false, 2 },
    };

    for (size_t s = 0; s < std::size(situations); ++s)
    {
        const auto& situation = situations[s];
        SCOPED_TRACE(situation.what);
        if (situation.image)
            showImage();
        // Set after showImage, since opening a picture and ending its render changes the controls
        // itself.
        component->controlsEnabled = situation.controls;
        component->categoryBrowserOpen = situation.browser;
        component->hostCode = situation.hostCode;

        // The situation's index picks the letter. For savePreset, "FFTFT", index 2 gives T, so it
        // must be active with an image and its controls on.
        for (const auto& row : commandRows)
            EXPECT_EQ(isActive(row.id), row.active[s] == 'T') << row.name;
    }
}

TEST_F(Commands, PerformRunsEachOperationAndReportsSuccessForEveryListedCommand)
{
    // No picture is open here, so many of these commands are inactive. They run all the same,
    // because the helper skips that check.
    for (const auto& row : commandRows)
    {
        SCOPED_TRACE(row.name);
        // Each row is compared with its own calls only.
        component->calls.clear();
        EXPECT_TRUE(perform(row.id));
        EXPECT_EQ(joined(component->calls), row.call);
    }

    // An id the component does not know must give false. The toolkit's own copy id is among them:
    // it is a different command from ids::copy, which the loop above accepts.
    for (juce::CommandID unknown : std::initializer_list<juce::CommandID> { 0, 0x2012, 0x4003, juce::StandardApplicationCommandIDs::quit,
                                     juce::StandardApplicationCommandIDs::copy })
        EXPECT_FALSE(perform(unknown)) << unknown;
}

TEST_F(Commands, LetterShortcutsMatchWhateverCaseTheKeyboardReports)
{
    auto* mappings = component->getCommandManager().getKeyMappings();
    struct Case { juce::KeyPress typed; juce::CommandID expected; };
    // The modifiers, not the case of the letter, tell commands apart. A capital Z with Ctrl alone
    // is undo, and a small z with Ctrl and Shift is redo.
    const Case cases[] = {
        { { 'o', ctrl, 0 }, ids::getImage },      { { 'O', ctrl, 0 }, ids::getImage },
        { { 's', ctrl | shift, 0 }, ids::savePreset }, { { 'S', ctrl | shift, 0 }, ids::savePreset },
        { { 'z', ctrl | shift, 0 }, ids::redo },    { { 'Z', ctrl, 0 }, ids::undo },
        { { 'v', ctrl | shift | alt, 0 }, ids::pasteAndMatchStyle },
    };
    for (const auto& c : cases)
        EXPECT_EQ(mappings->findCommandForKeyPress(c.typed), c.expected) << c.typed.getTextDescription();
}

TEST_F(Commands, AHostedStartOffersTheApplyCommandWithTheHostsDescription)
{
    struct Case { int hostCode; const char* name; const char* description; };
    // Host codes 0 and 5 keep the save wording and the other listed codes turn it into apply. Code
    // 5 lies in the middle of the range, so a test for "greater than zero" would not do.
    const Case cases[] = {
        { 0, "Save Rozev...", "Saves your current photo" },
        { 2, "Apply to Rozev...", "Save your changes and go back to Host." },
        { 3, "Apply to Rozev...", "Save your changes and go back to Aperture." },
        { 4, "Apply to Rozev...", "Save your changes and go back to Lightroom." },
        { 5, "Save Rozev...", "Saves your current photo" },
        { 8, "Apply to Rozev...", "Save your changes and go back to Photos." },
        { 9, "Apply to Rozev...", "Save your changes and go back to Host." },
        { 10, "Apply to Rozev...", "Save your changes and go back to Host." },
        { 11, "Apply to Rozev...", "Save your changes and go back to Host." },
    };
    for (const auto& c : cases)
    {
        // The description is made from the host code at the time of asking, so no new start is
        // needed between cases.
        component->hostCode = c.hostCode;
        const auto described = info(ids::saveImage);
        EXPECT_EQ(described.shortName, c.name) << c.hostCode;
        EXPECT_EQ(described.description, c.description) << c.hostCode;
    }

    // The File menu shows the same name.
    showImage();
    component->hostCode = 4;
    // The match is exact, so the item must be enabled as well as renamed.
    EXPECT_TRUE(describe(component->getMenuForIndex(0, "File")).contains("Apply to Rozev..."));
}

TEST_F(AllMenuCommands, InAPluginHostTheGetAndNewProjectKeysDoNothing)
{
    showImage();
    component->controlsEnabled = true;
    auto& manager = component->getCommandManager();
    manager.setFirstCommandTarget(component.get());

    // Both commands have a working operation in this component, so only the host code can be what
    // stops them.
    component->hostCode = 2;
    // The second argument asks for a direct call and not a posted one, so the result and the
    // recorded calls can be checked at once.
    EXPECT_FALSE(manager.invokeDirectly(ids::newProject, false));
    EXPECT_FALSE(manager.invokeDirectly(ids::getImage, false));
    EXPECT_TRUE(component->calls.isEmpty());

    // The same component outside a host accepts the command, which shows that the refusals above
    // came from the host code.
    component->hostCode = 0;
    EXPECT_TRUE(manager.invokeDirectly(ids::newProject, false));
    EXPECT_EQ(joined(component->calls), "newProject");
    manager.setFirstCommandTarget(nullptr);
}

TEST_F(Commands, WithoutANewProjectOperationCtrlNIsOffAndTheMenuLeavesItOut)
{
    showImage();
    // An image with its controls on is the state in which most editing commands are active, so the
    // refusal below is not due to a missing picture.
    component->controlsEnabled = true;
    auto& manager = component->getCommandManager();
    manager.setFirstCommandTarget(component.get());
    // Ctrl+N as X11 types it.
    EXPECT_FALSE(manager.getKeyMappings()->keyPressed(juce::KeyPress('n', ctrl, 0x0e), component.get()));
    EXPECT_TRUE(component->calls.isEmpty());
    // The item is absent and not just greyed out. A disabled one would read "(off) New Project",
    // but the full menu text in the next test rules that out too.
    EXPECT_FALSE(describe(component->getMenuForIndex(0, "File")).contains("New Project"));
    manager.setFirstCommandTarget(nullptr);
}

TEST_F(Commands, TheMenusOfTheBaseComponent)
{
    showImage();
    // With the controls on, a remaining "(off)" has another cause: no focused component for the
    // editing items, and no running toolkit application for Quit.
    component->controlsEnabled = true;

    EXPECT_EQ(joined(component->getMenuBarNames()), "File | Edit | Window | Help");
    EXPECT_EQ(joined(describe(component->getMenuForIndex(0, "File"))),
              "Get Rozev... | Save Rozev... | - | Save Preset | - | Preferences | - | (off) Quit");
    // Cut, copy, paste and deselect-all wait for a focused component that offers them.
    EXPECT_EQ(joined(describe(component->getMenuForIndex(1, "Edit"))),
              "Undo | Redo | - | (off) Cut | (off) Copy | (off) Paste | (off) Deselect All");
    EXPECT_EQ(joined(describe(component->getMenuForIndex(2, "Window"))), "Zoom In | Zoom Out | Fit In Window | Actual Size");
    EXPECT_EQ(joined(describe(component->getMenuForIndex(3, "Help"))), "About Lumistep | - | Corvane Info | Corvane Products");

    // The picture is still shown, so this is the second situation of the table, where the zoom
    // rows "FFTTT" have an F.
    component->controlsEnabled = false;
    EXPECT_EQ(joined(describe(component->getMenuForIndex(2, "Window"))),
              "(off) Zoom In | (off) Zoom Out | (off) Fit In Window | (off) Actual Size");
}

TEST_F(AllMenuCommands, EveryMenuQueryAddsItsItems)
{
    showImage();
    component->controlsEnabled = true;

    // The project group and the installer group each bring their own separator, compared with the
    // base component's menu.
    EXPECT_EQ(joined(describe(component->getMenuForIndex(0, "File"))),
              "Get Rozev... | Save Rozev... | - | Open Project | Save Project | New Project | - | Save Preset | - | "
              "Photoshop/Affinity Plugin... | - | Preferences | - | (off) Quit");
    // "Product Tips" appears twice because productTips and secondTips are two commands with the
    // same text.
    EXPECT_EQ(joined(describe(component->getMenuForIndex(3, "Help"))),
              "About Lumistep | - | Reveal Preset Folder | - | Define Current Settings as Defaults | Reset Default Settings | - | "
              "Corvane Info | Product Tips | Product Tips | Corvane Products");

    EXPECT_TRUE(isActive(ids::pluginInstaller));
    // In the plain component this command succeeds and records nothing; here the installer query
    // is on, so it goes on to ask for the plug-in files.
    EXPECT_TRUE(perform(ids::pluginInstaller));
    EXPECT_EQ(joined(component->calls), "getIncludedPluginFiles");

    // The installer is not offered from inside a host, even though the query is still on.
    component->hostCode = 2;
    EXPECT_FALSE(isActive(ids::pluginInstaller));
}

TEST_F(ProductMenus, TheHelpMenuOffersThePresetFolder)
{
    showImage();
    // The whole text is compared, so the default settings and tips items are also shown to be
    // absent.
    EXPECT_EQ(joined(describe(component->getMenuForIndex(3, "Help"))),
              "About Lumistep | - | Reveal Preset Folder | - | Corvane Info | Corvane Products");
}

TEST_F(LayersMenus, TheMultiLayerModeAddsSelectAllAndThePresetFolder)
{
    // No photograph is opened in this test, so showImage has not set the target the menus ask.
    // With no image, undo, redo and select-all must be off.
    component->getCommandManager().setFirstCommandTarget(component.get());
    EXPECT_EQ(joined(describe(component->getMenuForIndex(1, "Edit"))),
              "(off) Undo | (off) Redo | - | (off) Cut | (off) Copy | (off) Paste | (off) Select All | (off) Deselect All");
    EXPECT_EQ(joined(describe(component->getMenuForIndex(3, "Help"))),
              "About Lumistep | - | Reveal Preset Folder | - | Corvane Info | Corvane Products");
}

TEST_F(Commands, ZoomCommandsDriveTheCanvas)
{
    showImage();
    auto* canvas = component->getDocument();

    // Sets a known zoom of 1 as the base for the next steps.
    EXPECT_TRUE(perform(ids::actualSize));
    EXPECT_FLOAT_EQ(canvas->getZoom(), 1.0f);
    EXPECT_TRUE(perform(ids::zoomIn));
    EXPECT_GT(canvas->getZoom(), 1.0f);
    EXPECT_TRUE(perform(ids::zoomOut));
    // One step out must undo one step in exactly, back to 1.
    EXPECT_FLOAT_EQ(canvas->getZoom(), 1.0f);

    EXPECT_TRUE(perform(ids::fitInWindow));
    // The fit is reached at once, so the zoom read next is the final value and not one on the way.
    EXPECT_FALSE(canvas->isZoomAnimating());
    EXPECT_LT(canvas->getZoom(), 1.0f);
}

TEST_F(Commands, ResetDefaultSettingsForgetsTheStartupLayersInBothFiles)
{
    auto* settings = component->getSettings();
    auto* layerDefaults = component->getDefaultLayerSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(layerDefaults, nullptr);
    // The key is put in both stores, because the reset has to clear both.
    settings->setValue("startupLayerSettings", "<plist/>");
    layerDefaults->setValue("startupLayerSettings", "<plist/>");
    // An unrelated entry, to show that the reset removes one key and does not empty the file.
    layerDefaults->setValue("kept", 7);
    // The key has to be on disk before the reset. Otherwise the reread below would find it missing
    // even if the reset had saved nothing.
    ASSERT_TRUE(layerDefaults->saveIfNeeded());

    EXPECT_TRUE(perform(ids::resetDefaultSettings));
    EXPECT_FALSE(settings->containsKey("startupLayerSettings"));
    EXPECT_FALSE(layerDefaults->containsKey("startupLayerSettings"));

    // A second object reads the file again, so this checks the saved content and not the values in
    // memory.
    juce::PropertiesFile reread(layerDefaults->getFile(), juce::PropertiesFile::Options());
    EXPECT_FALSE(reread.containsKey("startupLayerSettings"));
    EXPECT_EQ(reread.getIntValue("kept"), 7);
}

TEST_F(Commands, PenGestureGoesToTheSelectedLayerOnly)
{
    showImage();
    auto* effect = component->effect();
    ASSERT_NE(effect, nullptr);
    auto& stack = *component->getLayerManager();

    // With nothing selected the command still reports success, but the gesture reaches no layer,
    // although the effect is still in the stack.
    stack.deselectLayers(nullptr, true);
    EXPECT_TRUE(perform(ids::penGesture));
    EXPECT_EQ(effect->penGestures, 0);

    // Selecting the same layer is the one difference from the first attempt, so the count of 1
    // comes from the selection.
    stack.selectLayer(effect, true);
    EXPECT_TRUE(perform(ids::penGesture));
    EXPECT_EQ(effect->penGestures, 1);
}

TEST_F(Commands, AToolsRegionRenderReachesTheStackUnlessAFullSizeRenderOwnsIt)
{
    showImage();
    component->finishPreviewRender();
    // A changed layer that no preview renders: only the region render can.
    component->getPreviewRenderer()->renderBlocked = true;
    // New parameters give the layer something to render. The count is read after this change, so
    // renders from opening the photograph are not part of the comparison.
    component->effect()->changeParams({ packed::make(255, 0, 0, 255), 0.25f });
    const int before = component->effect()->renderCount.load();

    // While this flag is set, the region request must return without rendering, leaving the stack
    // to the full-size render.
    component->fullSizeRenderActive = true;
    component->renderRegion(SxRectF(0.0f, 0.0f, 15.0f, 15.0f), 0);
    EXPECT_EQ(component->effect()->renderCount.load(), before);

    // The same request again with the flag cleared: now it must render, which proves that the flag
    // alone held it back before.
    component->fullSizeRenderActive = false;
    component->renderRegion(SxRectF(0.0f, 0.0f, 15.0f, 15.0f), 0);
    EXPECT_GT(component->effect()->renderCount.load(), before);
}

TEST_F(Commands, EnablingAndDisablingControlsRefreshesTheMenuBar)
{
    MenuBarCounter counter;
    component->addListener(&counter);

    // No work image yet: nothing to enable.
    component->enableControls();
    EXPECT_FALSE(component->controlsEnabled);

    // The size does not matter here; a work image merely has to exist.
    SxHeldImage<SxImageRgbaBytes> work(makeSolidImage(4, 4, packed::make(255, 1, 2, 3)));
    component->workImage = work.get();
    // An open category browser keeps the controls off even with a work image.
    component->categoryBrowserOpen = true;
    component->enableControls();
    EXPECT_FALSE(component->controlsEnabled);

    component->categoryBrowserOpen = false;
    // Read just before the two switches, so the growth checked below is measured from here.
    const int before = counter.changes;
    component->enableControls();
    EXPECT_TRUE(component->controlsEnabled);
    component->disableControls();
    EXPECT_FALSE(component->controlsEnabled);
    // The toolkit folds refreshes together on the message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_GT(counter.changes, before);

    // The image belongs to a local holder that is released at the end of this body, while the
    // component lives until TearDown. The component must not keep the pointer, nor the local
    // listener removed next.
    component->workImage = nullptr;
    component->removeListener(&counter);
}

//==============================================================================
class CanvasKeys : public Commands
{
protected:
    // The base set-up and the photograph come first, because the tools are set on a canvas that
    // shows a picture. The controls are switched on by hand so each test starts from the same
    // state.
    void SetUp() override
    {
        Commands::SetUp();
        showImage();
        component->controlsEnabled = true;
        component->panTool = &pan;
        component->setActiveTool(&brush);
    }
    // The component lets go of the two tools before the base class destroys it.
    void TearDown() override
    {
        component->setActiveTool(nullptr);
        component->panTool = nullptr;
        Commands::TearDown();
    }

    GenericAppDocument* canvas() const { return component->getDocument(); }

    // Members of the fixture, so they outlive the component, which TearDown deletes earlier.
    KeyTool brush { "brushTool" }, pan { "panTool" };
};

TEST_F(CanvasKeys, HoldingTheSpaceBarPansAndReleasingItBringsTheToolBack)
{
    // The bar is marked as held before the component is told of a key change, because the
    // component asks for its state in that call. It then puts the pan tool in place of the brush
    // and moves the selection with it.
    component->spaceDown = true;
    EXPECT_TRUE(component->keyStateChanged(true));
    EXPECT_EQ(canvas()->activeTool, &pan);
    EXPECT_TRUE(pan.isSelected());
    EXPECT_FALSE(brush.isSelected());

    // The key repeats while held: nothing changes.
    EXPECT_TRUE(component->keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    // A repeated change must not take the pan tool for the one to bring back; if it did, the
    // release below could not restore the brush.
    EXPECT_TRUE(component->keyStateChanged(true));
    EXPECT_EQ(canvas()->activeTool, &pan);

    component->spaceDown = false;
    EXPECT_TRUE(component->keyStateChanged(false));
    EXPECT_EQ(canvas()->activeTool, &brush);
    EXPECT_TRUE(brush.isSelected());
    EXPECT_FALSE(pan.isSelected());
    // The release that ends the pan is used up by the component and not passed to the returning
    // tool.
    EXPECT_EQ(brush.keyStates, 0);

    // Later key changes reach the tool again.
    EXPECT_TRUE(component->keyStateChanged(false));
    EXPECT_EQ(brush.keyStates, 1);
}

TEST_F(CanvasKeys, AToolDeletedDuringTheSpacePanIsNotBroughtBack)
{
    auto kept = std::make_unique<KeyTool>("keptTool");
    component->setActiveTool(kept.get());
    component->spaceDown = true;
    EXPECT_TRUE(component->keyStateChanged(true));
    // The tool that the pan would bring back is destroyed while the bar is still held. The
    // component has to notice this, or the release would use a dead object.
    kept.reset();

    component->spaceDown = false;
    EXPECT_TRUE(component->keyStateChanged(false));
    // With nothing to return to, the pan tool stays active.
    EXPECT_EQ(canvas()->activeTool, &pan);
}

TEST_F(CanvasKeys, TheSpaceBarLeavesToolsAloneWhileTypingOrWithoutControls)
{
    struct Case { const char* what; bool controls, browser, typing; SxTool* expected; };
    // The last case shows that the browser counts in its own right: panning works with it open
    // although the controls are off. The other two must leave the brush active.
    const Case cases[] = {
        { "typing into a text field", true, false, true, &brush },
        { "controls off", false, false, false, &brush },
        { "category browser open", false, true, false, &pan },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from the brush, whatever the case before it did.
        component->setActiveTool(&brush);
        component->controlsEnabled = c.controls;
        component->categoryBrowserOpen = c.browser;

        juce::TextEditor field;
        if (c.typing)
        {
            field.setBounds(0, 0, 100, 20);
            component->addAndMakeVisible(field);
            // Keyboard focus needs a real window, so the component is put on the desktop for this
            // case.
            component->addToDesktop(0);
            component->setVisible(true);
            field.grabKeyboardFocus();
            // Without the focus the typing case cannot be tried, so the test is skipped and not
            // failed.
            if (juce::Component::getCurrentlyFocusedComponent() != &field)
                GTEST_SKIP() << "the display gives no keyboard focus";
        }

        component->spaceDown = true;
        // The key counts as used in all three cases, even where the tool does not change.
        EXPECT_TRUE(component->keyStateChanged(true));
        EXPECT_EQ(canvas()->activeTool, c.expected);
        component->spaceDown = false;
        component->keyStateChanged(false);
        EXPECT_EQ(canvas()->activeTool, &brush);

        // The field is local to this round of the loop, so it leaves its parent before it is
        // destroyed.
        component->removeChildComponent(&field);
        component->removeFromDesktop();
    }
}

TEST_F(CanvasKeys, KeysGoToTheEditedEffectFirstThenToTheActiveTool)
{
    // The layer accepts the bracket, so the search for a taker ends there and the brush sees
    // nothing.
    EXPECT_TRUE(component->keyPressed(juce::KeyPress('[', 0, '[')));
    EXPECT_TRUE(brush.keys.isEmpty());

    const juce::KeyPress x('x', 0, 'x');
    // The layer refuses this key, so it moves on to the active tool, which keeps it.
    EXPECT_TRUE(component->keyPressed(x));
    ASSERT_EQ(brush.keys.size(), 1);
    EXPECT_EQ(brush.keys[0], x);

    // A full-size render keeps the tool out of it.
    component->fullSizeRenderActive = true;
    // Neither takes it now: the layer still refuses the key and the tool is not asked.
    EXPECT_FALSE(component->keyPressed(x));
    component->fullSizeRenderActive = false;

    // Key state changes follow the same order as key presses, with the layer asked before the
    // tool.
    component->effect()->consumesKeyStates = true;
    EXPECT_TRUE(component->keyStateChanged(true));
    EXPECT_EQ(brush.keyStates, 0);
}

TEST_F(CanvasKeys, AModalPanelStopsCanvasKeys)
{
    juce::Component panel;
    panel.setSize(50, 50);
    component->addAndMakeVisible(panel);
    // From here the panel blocks the component, which must then leave its keys unused.
    panel.enterModalState(false);

    EXPECT_FALSE(component->keyPressed(juce::KeyPress('x', 0, 'x')));
    component->spaceDown = true;
    // False here, whereas the space bar is swallowed when typing or without an image: a blocked
    // component claims nothing.
    EXPECT_FALSE(component->keyStateChanged(true));
    EXPECT_EQ(canvas()->activeTool, &brush);
    // Called directly, past the command, to show that the operation itself respects the panel and
    // sends no key.
    component->selectAll();
    EXPECT_TRUE(brush.keys.isEmpty());

    panel.exitModalState(0);
    component->removeChildComponent(&panel);
    // The toolkit finishes the end of a modal state on the message loop, so it gets a turn while
    // the panel still exists.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
}

TEST_F(CanvasKeys, SelectAllSendsCtrlAToTheActiveTool)
{
    EXPECT_TRUE(perform(ids::selectAll));
    ASSERT_EQ(brush.keys.size(), 1);
    // The tool receives an ordinary Ctrl+A and decides for itself what to select.
    EXPECT_EQ(brush.keys[0], juce::KeyPress('a', ctrl, 0));

    // Without an active tool the command still succeeds, and the count stays at the 1 from before.
    component->setActiveTool(nullptr);
    EXPECT_TRUE(perform(ids::selectAll));
    EXPECT_EQ(brush.keys.size(), 1);
}

TEST_F(CanvasKeys, NoImageOnTheCanvasNoCanvasKeys)
{
    // Empties the canvas but leaves the controls on and the brush active, so the missing picture
    // is the only reason for what follows.
    component->getDocument()->setImage(nullptr);
    EXPECT_FALSE(component->keyPressed(juce::KeyPress('x', 0, 'x')));
    component->spaceDown = true;
    EXPECT_TRUE(component->keyStateChanged(true));   // swallowed
    EXPECT_EQ(canvas()->activeTool, &brush);
    EXPECT_TRUE(brush.keys.isEmpty());
}

//==============================================================================
// The main window's menu bar with its File menu open, kept as a picture for a person to look at.
TEST_F(Commands, AnOpenMenuIsKeptAsAPicture)
{
    showImage();
    component->controlsEnabled = true;

    // Declared before the window and the bar, so it is destroyed after them.
    SxMainWindowLookAndFeel windowLook;
    juce::Component window;
    window.setLookAndFeel(&windowLook);
    juce::MenuBarComponent bar(component.get());
    bar.setBounds(0, 0, 480, 24);
    window.addAndMakeVisible(bar);
    window.setBounds(100, 100, 480, 320);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    // An open menu closes when no window of the program has the keyboard focus.
    window.setWantsKeyboardFocus(true);
    window.grabKeyboardFocus();

    // The bar's own opening depends on where the pointer is; the menu it would open is shown
    // below its first item instead.
    auto fileMenu = component->getMenuForIndex(0, "File");
    // The popup is a desktop window of its own and not a child of this one, so it is given the
    // look separately.
    fileMenu.setLookAndFeel(&windowLook);
    // The call returns at once and the popup appears later, on the message loop. The target area
    // is as high as the bar, 24, so the menu opens just below it.
    fileMenu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({ window.getX(), window.getY(), 40, 24 }));
    juce::Component* popup = nullptr;
    // Waits at most 100 x 20 ms = 2 s, and finds the popup among the desktop's windows by the name
    // the toolkit gives its menus.
    for (int attempt = 0; attempt < 100 && popup == nullptr; ++attempt)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* candidate = desktop.getComponent(i); candidate->getName() == "menu" && candidate->isShowing())
                popup = candidate;
    }
    ASSERT_NE(popup, nullptr) << "the File menu did not open";

    juce::Image picture(juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    {
        juce::Graphics g(picture);
        g.fillAll(juce::Colours::darkgrey);
        window.paintEntireComponent(g, false);
        // Turns the popup's place on the screen into one within the picture. A popup at (100, 124)
        // over a window at (100, 100) is drawn at (0, 24), right under the bar.
        const auto offset = popup->getScreenPosition() - window.getScreenPosition();
        g.drawImageAt(popup->createComponentSnapshot(popup->getLocalBounds()), offset.x, offset.y);
    }
    auto artefacts = launchtest::artefactFolder();
    artefacts.createDirectory();
    const auto file = artefacts.getChildFile("menu_file_open.png");
    // The toolkit's file stream adds to the end of an existing file, so a picture from an earlier
    // run has to go first.
    file.deleteFile();
    {
        // The inner block closes the stream, so the data is on disk before the size is checked.
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    EXPECT_GT(file.getSize(), 0);
    EXPECT_GT(popup->getHeight(), 100);   // eight rows of the File menu

    juce::PopupMenu::dismissAllActiveMenus();
    // Closing also needs the message loop; the popup should be gone before the window, the bar and
    // their look are.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    window.removeFromDesktop();
    // The window drops its pointer to the look while both still exist.
    window.setLookAndFeel(nullptr);
}
