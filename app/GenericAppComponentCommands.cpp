// The main component's menu bar, its command table and its keyboard handling.
#include "GenericAppCommandIDs.h"
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "Layer.h"
#include "LayerManager.h"
#include "SxTool.h"

namespace
{
    namespace ids = GenericAppCommandIDs;

    // When a command may be invoked, before the plug-in host rule.
    enum class ActiveRule
    {
        always,
        controls,
        // The zoom commands need this wider rule because enableControls refuses to run while the
        // category browser is open, so controlsEnabled alone would leave them greyed out there.
        controlsOrCategoryBrowser,
        // Loading a photo is refused only while a shown image has its controls switched off.
        getImage,
        pluginInstaller,
        // Only a product with a new-project operation offers it: elsewhere Ctrl+N does nothing.
        newProject,
        // A pen gesture needs the controls only once an image is shown.
        penGesture,
    };

    // JUCE's commandModifier is the Ctrl key on Windows and Linux and the Cmd key on macOS, so one
    // table serves the platforms.
    constexpr int ctrl = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    // One row per command, filled by position, so a new field must be added at the same place in
    // every row of commandTable. A row drives the command's listing, text, default key and active
    // state; what the command does is decided separately in perform.
    struct CommandEntry
    {
        juce::CommandID id;
        const char* shortName;
        const char* description;
        int keyCode; // 0: no default key
        int modifiers;
        ActiveRule rule;
        // Combined with the rule by AND in getCommandInfo. For example, openProject has the rule
        // always, yet it is inactive when isHost(1) holds.
        bool neverInPluginHost;
    };

    // In getAllCommands order.
    const CommandEntry commandTable[] = {
        { ids::getImage, "Get Rozev...", "", 'O', ctrl, ActiveRule::getImage, true },
        { ids::openProject, "Open Project", "Opens a Project File", 0, 0, ActiveRule::always, true },
        { ids::savePreset, "Save Preset", "Saves your current effect into a preset", 'S', ctrl | shift, ActiveRule::controls, false },
        { ids::saveImage, "Save Rozev...", "Saves your current photo", 'S', ctrl, ActiveRule::controls, false },
        { ids::saveProject, "Save Project", "Saves your current effect into a project", 0, 0, ActiveRule::controls, true },
        { ids::newProject, "New Project", "Start a new workspace", 'N', ctrl, ActiveRule::newProject, true },
        { ids::preferences, "Preferences", "Preferences", 0, 0, ActiveRule::always, false },
        { ids::undo, "Undo", "This will revert your last change", 'Z', ctrl, ActiveRule::controls, false },
        { ids::redo, "Redo", "This will Apply your last change back", 'Z', ctrl | shift, ActiveRule::controls, false },
        { ids::cut, "Cut", "", 'X', ctrl, ActiveRule::controls, false },
        { ids::copy, "Copy", "", 'C', ctrl, ActiveRule::controls, false },
        { ids::paste, "Paste", "", 'V', ctrl, ActiveRule::controls, false },
        { ids::pasteAndMatchStyle, "Past and Match Style", "", 'V', ctrl | shift | alt, ActiveRule::controls, false },
        { ids::deleteSelection, "Delete", "", 0, 0, ActiveRule::controls, false },
        { ids::selectAll, "Select All", "Selects All", 'A', ctrl, ActiveRule::controls, false },
        { ids::zoomIn, "Zoom In", "", '=', ctrl, ActiveRule::controlsOrCategoryBrowser, false },
        { ids::zoomOut, "Zoom Out", "", '-', ctrl, ActiveRule::controlsOrCategoryBrowser, false },
        { ids::fitInWindow, "Fit In Window", "", '0', ctrl, ActiveRule::controlsOrCategoryBrowser, false },
        { ids::actualSize, "Actual Size", "", '1', ctrl, ActiveRule::controlsOrCategoryBrowser, false },
        { ids::tab, "Tab", "Reserved for app-specific Tab handling", juce::KeyPress::tabKey, 0, ActiveRule::always, false },
        { ids::about, "About ", "", 0, 0, ActiveRule::always, false },
        { ids::info, "Corvane Info", "", 0, 0, ActiveRule::always, false },
        { ids::productTips, "Product Tips", "", 0, 0, ActiveRule::controls, false },
        { ids::secondTips, "Product Tips", "", 0, 0, ActiveRule::controls, false },
        { ids::products, "Corvane Products", "", 0, 0, ActiveRule::always, false },
        { ids::checkForUpdates, "Check for Updates", "", 0, 0, ActiveRule::always, false },
        { ids::revealPresetFolder, "Reveal Preset Folder", "", 0, 0, ActiveRule::always, false },
        { ids::pluginInstaller, "Photoshop/Affinity Plugin...", "Install or locate the included plugin", 0, 0, ActiveRule::pluginInstaller, true },
        { ids::defineDefaultSettings, "Define Current Settings as Defaults", "", 0, 0, ActiveRule::controls, false },
        { ids::resetDefaultSettings, "Reset Default Settings", "", 0, 0, ActiveRule::controls, false },
        { ids::penGesture, "Pen Gesture", "", 0, 0, ActiveRule::penGesture, false },
    };

    // Returns a pointer into the static table, which stays valid for the whole run, or nullptr for
    // an id that has no row, such as the toolkit's own quit command.
    const CommandEntry* findCommand(juce::CommandID id)
    {
        for (const auto& entry : commandTable)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }

    // What the active rules read of the main component.
    struct CommandState
    {
        // getCommandInfo fills these by position. All five are bool, so a changed order still
        // compiles but feeds the rules the wrong values.
        bool controlsEnabled, categoryBrowserOpen, showsImage, offersPluginInstaller, offersNewProject;
    };

    bool isActiveByRule(ActiveRule rule, const CommandState& state)
    {
        switch (rule)
        {
            case ActiveRule::always: return true;
            case ActiveRule::controls: return state.controlsEnabled;
            case ActiveRule::controlsOrCategoryBrowser: return state.controlsEnabled || state.categoryBrowserOpen;
            // Inactive in one case out of four: an image is shown and the controls are off. With
            // no image yet the command stays active, or the first photo could not be loaded.
            case ActiveRule::getImage: return ! (state.showsImage && ! state.controlsEnabled);
            case ActiveRule::pluginInstaller: return state.offersPluginInstaller;
            case ActiveRule::newProject: return state.offersNewProject;
            case ActiveRule::penGesture: return ! state.showsImage || state.controlsEnabled;
        }
        // Reached only by a value outside the enum, since each enumerator returns above.
        return true;
    }

    // The save command hands the result back when a host started the program.
    struct HostVariant
    {
        int hostCode;
        const char* description;
    };

    const HostVariant applyVariants[] = {
        { 2, "Save your changes and go back to Host." },      { 3, "Save your changes and go back to Aperture." },
        { 4, "Save your changes and go back to Lightroom." }, { 8, "Save your changes and go back to Photos." },
        { 9, "Save your changes and go back to Host." },      { 10, "Save your changes and go back to Host." },
        { 11, "Save your changes and go back to Host." },
    };

    bool isTextEditorFocused()
    {
        // The cast of a null pointer gives null, so the answer is false when nothing has the
        // focus.
        return dynamic_cast<juce::TextEditor*>(juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    }
}

//==============================================================================
juce::StringArray GenericAppComponent::getMenuBarNames()
{
    // The positions are the menuIndex values that getMenuForIndex switches on: 0 is File, 1 Edit,
    // 2 Window and 3 Help. Change both together.
    return { "File", "Edit", "Window", "Help" };
}

// Acts only when the menu bar stops being active, and then after a delay: it repaints the window
// and gives the keyboard back to the program.
void GenericAppComponent::menuBarActivated(bool isActive)
{
    if (isActive)
        return;
    // The menu's own window goes a moment later; what it covered is painted once it has gone.
    juce::Timer::callAfterDelay(menuClosedSettleMs, [safe = juce::Component::SafePointer<GenericAppComponent>(this)] {
        if (safe == nullptr)
            return;
        if (auto* window = safe->getTopLevelComponent())
            window->repaint();
        safe->takeBackKeyboardFocus();
    });
}

// Moves the focus only when it is lost, outside this window or on a hidden component, so a text
// editor that still has the keys is not interrupted. The native window's focus is then checked
// separately from the component's.
void GenericAppComponent::takeBackKeyboardFocus()
{
    auto* window = getTopLevelComponent();
    // While a modal component is up the keys belong to it, and a component that is not showing
    // cannot take the focus.
    if (! isShowing() || juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || ! window->isParentOf(focused) || ! focused->isShowing())
    {
        // The document is the preferred owner of the keys; this component takes them itself only
        // when no document is visible.
        if (document != nullptr && document->isShowing())
            document->grabKeyboardFocus();
        else
            grabKeyboardFocus();
    }
    // The component that had the keys keeps them, but its window must hold the X focus again.
    if (auto* peer = window->getPeer(); peer != nullptr && ! peer->isFocused())
        peer->grabFocus();
}

// Builds the menu afresh on each call, so the product-specific items follow the current answers of
// the has... methods. Item text and enabled state come through the command manager from
// getCommandInfo, so they are not set here.
juce::PopupMenu GenericAppComponent::getMenuForIndex(int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    auto* commands = commandManager.get();
    const auto add = [&menu, commands](juce::CommandID id) { menu.addCommandItem(commands, id); };

    switch (menuIndex)
    {
        case 0:
            add(ids::getImage);
            add(ids::saveImage);
            menu.addSeparator();
            if (hasProjectCommands())
            {
                add(ids::openProject);
                add(ids::saveProject);
            }
            if (hasNewProjectCommand())
                add(ids::newProject);
            // JUCE drops a separator that would directly follow another one. A product with
            // neither project nor new-project commands therefore gets one line here, not two.
            menu.addSeparator();
            add(ids::savePreset);
            menu.addSeparator();
            if (hasPluginInstaller())
            {
                add(ids::pluginInstaller);
                menu.addSeparator();
            }
            add(ids::preferences);
            menu.addSeparator();
            add(juce::StandardApplicationCommandIDs::quit);
            break;

        case 1:
            add(ids::undo);
            add(ids::redo);
            menu.addSeparator();
            // These are the toolkit's ids, not the table's ids::cut, ids::copy and ids::paste,
            // which perform accepts without doing any work. The toolkit's ids can be answered by
            // the focused component.
            add(juce::StandardApplicationCommandIDs::cut);
            add(juce::StandardApplicationCommandIDs::copy);
            add(juce::StandardApplicationCommandIDs::paste);
            // This hides only the menu item. The command itself stays in commandTable for
            // single-layer products too.
            if (isMultiLayerDocument())
                add(ids::selectAll);
            add(juce::StandardApplicationCommandIDs::deselectAll);
            break;

        case 2:
            for (auto id : { ids::zoomIn, ids::zoomOut, ids::fitInWindow, ids::actualSize })
                add(id);
            break;

        case 3:
            add(ids::about);
            menu.addSeparator();
            if (isMultiLayerDocument() || showsPresetFolderCommand())
            {
                add(ids::revealPresetFolder);
                menu.addSeparator();
            }
            if (hasDefaultSettingsCommands())
            {
                add(ids::defineDefaultSettings);
                add(ids::resetDefaultSettings);
                menu.addSeparator();
            }
            add(ids::info);
            if (hasCustomInfo())
                add(ids::productTips);
            if (hasSecondTips())
                add(ids::secondTips);
            add(ids::products);
            break;

        default:
            break;
    }
    return menu;
}

// The toolkit's cut, copy, paste and deselect-all serve whichever focused component offers
// them (a text editor, say); registered here so the Edit menu lists them.
void GenericAppComponent::registerStandardEditCommands()
{
    // JUCE's addCommandItem adds nothing for an id that is not registered with the manager, so
    // without this list the Edit menu would lack these items. No default keys are given here; the
    // table already binds Ctrl+X, Ctrl+C and Ctrl+V to its own ids.
    const std::pair<juce::CommandID, const char*> standard[] = {
        { juce::StandardApplicationCommandIDs::cut, "Cut" },
        { juce::StandardApplicationCommandIDs::copy, "Copy" },
        { juce::StandardApplicationCommandIDs::paste, "Paste" },
        { juce::StandardApplicationCommandIDs::deselectAll, "Deselect All" },
    };
    for (const auto& [id, name] : standard)
    {
        juce::ApplicationCommandInfo info(id);
        info.setInfo(name, "", "Editing", 0);
        commandManager->registerCommand(info);
    }
}

juce::ApplicationCommandTarget* GenericAppComponent::getNextCommandTarget()
{
    // Commands that getAllCommands does not list are passed on to the nearest parent component
    // that is a command target.
    return findFirstTargetParentComponent();
}

void GenericAppComponent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    for (const auto& entry : commandTable)
        commands.add(entry.id);
}

// Starts from the table row, adjusts the text for a few ids, then works out the active state from
// the component's current state. JUCE asks again when it needs the state, so nothing is cached
// here and the method must stay cheap and free of side effects.
void GenericAppComponent::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& info)
{
    // For an id without a row, info is left as the caller passed it.
    const auto* entry = findCommand(commandID);
    if (entry == nullptr)
        return;

    juce::String shortName = entry->shortName;
    juce::String description = entry->description;
    // The table text ends in a space, so the application name can be appended directly.
    if (commandID == ids::about)
        shortName << getAppName();
    // If isHost(4) holds, the item reads "Apply to Rozev..." and its description names Lightroom.
    // If no listed code matches, the table's "Save Rozev..." stays. Only the wording changes:
    // perform calls saveImage either way.
    if (commandID == ids::saveImage)
        for (const auto& variant : applyVariants)
            if (isHost(variant.hostCode))
            {
                shortName = "Apply to Rozev...";
                description = variant.description;
            }

    // Tab is kept out of JUCE's key mapping editor, so the user is not offered a way to reassign
    // it there.
    const int commandFlags = commandID == ids::tab ? juce::ApplicationCommandInfo::hiddenFromKeyEditor : 0;
    info.setInfo(shortName, description, "General", commandFlags);
    if (entry->keyCode != 0)
        info.addDefaultKeypress(entry->keyCode, juce::ModifierKeys(entry->modifiers));

    const CommandState state { controlsEnabled, categoryBrowserOpen, canvasShowsImage(), hasPluginInstaller(),
                               hasNewProjectCommand() };
    // The host rule comes last: whatever the first rule says, a plug-in host forbids it.
    info.setActive(isActiveByRule(entry->rule, state) && ! (entry->neverInPluginHost && isHost(1)));
}

// Returning true means the command was handled; false tells JUCE that it was not. JUCE checks the
// active state before it calls this, so most cases rely on the rules in getCommandInfo and do not
// test controlsEnabled again.
bool GenericAppComponent::perform(const InvocationInfo& invocation)
{
    switch (invocation.commandID)
    {
        case ids::getImage: chooseImage(); break;
        case ids::saveImage: saveImage(); break;
        case ids::savePreset: showSavePresetDialog(); break;
        case ids::undo: undo(); break;
        case ids::redo: redo(); break;
        case ids::selectAll: selectAll(); break;
        case ids::preferences: showPreferences(); break;
        case ids::zoomIn:
            // The zoom rule can hold through the open category browser alone and says nothing
            // about a document, hence the null test here and in the next three cases.
            if (document != nullptr)
                document->zoomIn();
            break;
        case ids::zoomOut:
            if (document != nullptr)
                document->zoomOut();
            break;
        case ids::fitInWindow:
            if (document != nullptr)
                document->fitToWindow(false);
            break;
        case ids::actualSize:
            if (document != nullptr)
                document->actualSize();
            break;
        case ids::about: showAboutBox(); break;
        case ids::info: showInfoPage(); break;
        case ids::productTips: showCustomInfo(); break;
        case ids::secondTips: showSecondTips(); break;
        case ids::products: showProducts(); break;
        case ids::revealPresetFolder: revealPresetFolder(); break;
        case ids::pluginInstaller:
            if (hasPluginInstaller())
                installPlugin();
            break;
        case ids::defineDefaultSettings: applyStartupLayerSettings(); break;
        case ids::resetDefaultSettings: resetDefaultSettings(); break;
        case ids::openProject: chooseProjectFile(); break;
        case ids::saveProject: saveProjectAs(false); break;
        case ids::newProject:
            if (hasNewProjectCommand())
                newProject();
            break;
        case ids::penGesture:
            // Both a missing layer manager and an empty selection end as a null layer, and the
            // command then does nothing but still counts as handled.
            if (auto* layer = layerManager != nullptr ? layerManager->getSelectedLayer() : nullptr)
                layer->penGesture();
            break;
        // Reserved: they report success so that their keys do not reach anything else.
        case ids::cut:
        case ids::copy:
        case ids::paste:
        case ids::pasteAndMatchStyle:
        case ids::deleteSelection:
        case ids::tab:
        case ids::checkForUpdates: break;
        default: return false;
    }
    return true;
}

//==============================================================================
void GenericAppComponent::revealPresetFolder()
{
    const auto folder = getPresetFolder();
    // A folder that does not exist yet is neither created nor reported; the command simply does
    // nothing.
    if (folder.exists())
        folder.revealToUser();
}

void GenericAppComponent::installPlugin()
{
    // The base program includes no plug-in; a product lists its files and installs them.
    [[maybe_unused]] const auto files = getIncludedPluginFiles();
}

void GenericAppComponent::resetDefaultSettings()
{
    static const juce::String key = "startupLayerSettings";
    // The key is removed from two separate settings stores. Either getter may return null, and the
    // other store is still cleared.
    if (auto* mainSettings = getSettings())
        mainSettings->removeValue(key);
    if (auto* layerDefaults = getDefaultLayerSettings())
    {
        layerDefaults->removeValue(key);
        layerDefaults->saveIfNeeded();
    }
}

// May leave the controls off: it does nothing without a work image or while the category browser
// is open. Code that closes the browser must clear categoryBrowserOpen before calling this.
void GenericAppComponent::enableControls()
{
    if (workImage == nullptr || categoryBrowserOpen)
        return;
    controlsEnabled = true;
    setControlGroupEnabled(true);
    // The menu's enabled states are derived from controlsEnabled, so the menu bar is told after
    // the flag has changed.
    menuItemsChanged();
}

// Unlike enableControls this has no precondition, so the controls can be switched off in any
// state.
void GenericAppComponent::disableControls()
{
    controlsEnabled = false;
    setControlGroupEnabled(false);
    menuItemsChanged();
}

//==============================================================================
bool GenericAppComponent::canvasShowsImage() const
{
    // Asks the document for its image rather than testing workImage, which is what enableControls
    // looks at. A true result also guarantees that document is not null, and the key handlers rely
    // on that.
    return document != nullptr && document->getWorkingImage() != nullptr;
}

Layer* GenericAppComponent::getEditedLayer()
{
    // A multi-layer product edits whichever layer is selected, other products their effect layer.
    // Callers must test for null, as there may be no layer manager yet.
    if (layerManager == nullptr)
        return nullptr;
    return isMultiLayerDocument() ? layerManager->getSelectedLayer() : layerManager->getEffectLayer();
}

SxTool* GenericAppComponent::getToolForKeys() const
{
    // Gives null, so that keys reach no tool, if there is no document or active tool, if that tool
    // is not selected, or while a full-size render is active.
    auto* tool = document != nullptr ? document->activeTool : nullptr;
    return tool != nullptr && tool->isSelected() && ! fullSizeRenderActive ? tool : nullptr;
}

bool GenericAppComponent::isSpaceBarDown() const
{
    // Polls the keyboard, because keyStateChanged is told only that some key went up or down, not
    // which one.
    return juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::spaceKey);
}

void GenericAppComponent::selectAll()
{
    if (! canvasShowsImage() || juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    // The selecting is left to the active tool, which is handed a made-up Ctrl+A key press.
    // Without a usable tool nothing happens.
    if (auto* tool = getToolForKeys())
        tool->viewKeyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
}

// Offers the key first to the edited layer, then to the active tool. True means it was used up;
// false lets JUCE pass it on to the parent component.
bool GenericAppComponent::keyPressed(const juce::KeyPress& key)
{
    if (! canvasShowsImage())
        return false;
    // Keys go on only if the modal component allows events to reach the document; otherwise they
    // are left unhandled here.
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        if (! modal->canModalEventBeSentToComponent(document))
            return false;
    // The space bar's work is done by keyStateChanged.
    if (key.getKeyCode() == juce::KeyPress::spaceKey)
        return true;

    auto* layer = getEditedLayer();
    if (layer == nullptr)
        return false;
    // The layer has priority: the tool sees only keys that the layer did not use.
    if (layer->keyPressed(key))
        return true;

    auto* tool = getToolForKeys();
    return tool != nullptr && tool->viewKeyPressed(key);
}

// Switches to the pan tool while the space bar is held and back on release, and passes other key
// changes to the layer and the tool. It runs for every key that goes up or down, so the space
// handling must cope with repeated calls.
bool GenericAppComponent::keyStateChanged(bool isKeyDown)
{
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return false;
    if (! canvasShowsImage() || ! (controlsEnabled || categoryBrowserOpen))
        return true;

    // The test for a text editor lets a space be typed there without switching tools.
    if (isSpaceBarDown() && ! isTextEditorFocused())
    {
        // Without a pan tool there is nothing to switch to; the space is still swallowed.
        if (panTool == nullptr || panTool->isSelected())
            return true;
        // Saved before the switch, while activeTool is still the user's tool. With a brush active,
        // pressing space stores the brush and selects the pan tool. Further key events during the
        // hold stop at the isSelected test above, so the stored brush is not overwritten, and the
        // release brings it back.
        toolBeforeSpacePan = document->activeTool;
        setActiveTool(panTool);
        spacePanActive = true;
        return true;
    }
    // Reached only with the space bar up or a text editor focused. If the user had chosen the pan
    // tool before pressing space, spacePanActive was never set, so the pan tool stays. The null
    // test covers a stored tool that is gone.
    if (spacePanActive && toolBeforeSpacePan != nullptr)
    {
        // The stored tool must be read before the pointer is cleared below.
        setActiveTool(toolBeforeSpacePan.getComponent());
        spacePanActive = false;
        toolBeforeSpacePan = nullptr;
        return true;
    }

    auto* layer = getEditedLayer();
    if (layer == nullptr)
        return false;
    if (layer->keyStateChanged(isKeyDown))
        return true;
    // The tool's answer is ignored: once an edited layer exists, the key change counts as handled
    // even if no tool is there to receive it.
    if (auto* tool = getToolForKeys())
        tool->viewKeyStateChanged(isKeyDown);
    return true;
}
