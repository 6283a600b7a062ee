/*
 * Fills the preset bar from the folders on disk under the presets root instead of from the app's
 * styles. scanPresetFolders reads the tree into the group and tab lists and a signature, and the
 * tabs, the group button and the grid are all built from those lists. A choice runs downwards:
 * selectGroupIndex replaces the tab list and rebuilds the tabs, then selectTabIndex points the
 * grid at a folder and, when asked, stores it in the settings and tells the callback. Saving and
 * opening projects wait on short timers and find their file in the static pendingProjectFile,
 * which must be set before the timer starts.
 */
#include "PresetManagerCategory.h"

#include "PresetFileOrder.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/ProjectFileLayout.h"
#include "app/SxTool.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxWidgetRoutines.h"

// Shared by every instance. nameEntered or loadPreset sets it, and saveProject or openProject
// reads it only when the timer fires, so a later choice in between replaces the earlier one.
juce::File PresetManagerCategory::pendingProjectFile;

namespace
{
// Rows of the group list shrink from the first height towards the second when the window has
// little room; see showGroupList.
constexpr int groupRowHeight = 26, minimumGroupRowHeight = 22;
const juce::Colour selectedGroupColour(0, 186, 202), groupColour(250, 250, 250);

GenericAppComponent* mainComponent()
{
    return getGenericAppComponent();
}

// Null without a main component or when it has no settings, so callers test the result and go on
// without storing.
juce::PropertiesFile* settings()
{
    auto* main = mainComponent();
    return main != nullptr ? main->getSettings() : nullptr;
}

// Folder comparisons ignore case, as the folders' names do on the systems presets come from.
bool sameFolder(const juce::File& a, const juce::File& b)
{
    // An empty file matches nothing, not even another empty one, so a search for "no folder" ends
    // in -1 rather than in a chance hit.
    return a != juce::File() && a.getFullPathName().equalsIgnoreCase(b.getFullPathName());
}

bool isSameOrInside(const juce::File& folder, const juce::File& group)
{
    // The separator is added so that a group "Film" holds "Film/Warm" but not its neighbour "Film
    // Noir".
    return sameFolder(folder, group)
           || (folder != juce::File()
               && folder.getFullPathName().startsWithIgnoreCase(group.getFullPathName() + juce::File::getSeparatorString()));
}

int widestName(const juce::Array<juce::File>& folders, const juce::Font& font)
{
    int widest = 0;
    for (const auto& folder : folders)
        widest = juce::jmax(widest, font.getStringWidth(folder.getFileName()));
    return widest;
}

// The scroll position that puts the middle of the tab in the middle of the view. A tab 80 wide at
// x 300 in a view of 400 gives 40 + 300 - 200 = 140; one near the left end gives a negative value.
int tabCentreScroll(juce::Component& content, juce::Button& tab, int viewWidth)
{
    const int x = content.getLocalPoint(&tab, juce::Point<int>()).x;
    return (int) (tab.getWidth() * 0.5 + x) - viewWidth / 2;
}
} // namespace

PresetManagerCategory::PresetManagerCategory(PresetManagerCallback* owner) : PresetManager(owner)
{
}

PresetManagerCategory::~PresetManagerCategory()
{
    // A save or open whose timer has not fired yet is dropped with the browser.
    stopTimer(saveProjectTimer);
    stopTimer(openProjectTimer);
    // The list and the naming dialog were both given this object as their callback, so each is cut
    // loose before it goes.
    closeGroupList();
    if (namingDialog != nullptr)
        namingDialog->clearCallback();
}

// ---------------------------------------------------------------------------------------------
// Folders

juce::File PresetManagerCategory::getEffectPresetsRootFolder()
{
    return juce::File(getEffectPresetsRoot());
}

juce::File PresetManagerCategory::getProjectsFolder()
{
    return getEffectPresetsRootFolder().getChildFile(presetfolders::projectsFolderName);
}

// Lists direct children only, without the hidden ones; a missing folder gives an empty list. The
// order matters beyond display, because a position in this list becomes the tab index and the
// stored lastCategoryKey.
juce::Array<juce::File> PresetManagerCategory::listSubfolders(const juce::File& folder)
{
    juce::Array<juce::File> folders;
    if (!folder.isDirectory())
        return folders;
    for (const auto& child : folder.findChildFiles(juce::File::findDirectories, false))
        if (!child.isHidden())
            folders.add(child);
    presetorder::sortNaturally(folders);
    return folders;
}

// Decides between one row of tabs and groups with tabs: a single subfolder in any top-level folder
// turns all of them into groups, including those that have no subfolders. The signature records
// names and nesting, so "Film" without subfolders and "Looks" holding "Cold" and "Warm" give
// "|Film/|Looks/Cold:Warm:|". Preset files do not enter into it.
juce::String PresetManagerCategory::scanPresetFolders()
{
    auto list = listSubfolders(getEffectPresetsRootFolder());
    if (projectsEnabled)
    {
        // The projects folder leads the list whatever its name sorts to. It may not exist yet, so
        // it is taken out if found, created, and put in by hand.
        const auto projects = getProjectsFolder();
        for (int i = list.size(); --i >= 0;)
            if (sameFolder(list[i], projects))
                list.remove(i);
        projects.createDirectory();
        list.insert(0, projects);
    }

    juce::String signature = "|";
    bool twoLevel = false;
    for (const auto& folder : list)
    {
        signature << folder.getFileName() << "/";
        for (const auto& sub : listSubfolders(folder))
        {
            signature << sub.getFileName() << ":";
            twoLevel = true;
        }
        signature << "|";
    }

    topLevelFolders = list;
    if (twoLevel)
    {
        groupFolders = list;
        // The position is kept, not the folder, so after a change on disk it may mean another
        // group; rescan therefore selects again by folder. The -1 of a flat layout becomes 0 here,
        // and the list cannot be empty once a subfolder was found.
        selectedGroupIndex = juce::jlimit(0, list.size() - 1, selectedGroupIndex);
        tabFolders = listSubfolders(groupFolders[selectedGroupIndex]);
    }
    else
    {
        groupFolders.clear();
        selectedGroupIndex = -1;
        tabFolders = list;
    }
    // Even an empty root leaves "|", so an empty signature can only mean that no scan has been
    // made, which getTabFolders relies on.
    folderSignature = signature;
    return signature;
}

juce::Array<juce::File> PresetManagerCategory::getTabFolders()
{
    if (folderSignature.isEmpty())
        scanPresetFolders();
    return tabFolders;
}

// Titles in the order of tabFolders, so that a tab's index is also its folder's index.
std::vector<juce::String> PresetManagerCategory::getEffectNames()
{
    std::vector<juce::String> names;
    for (const auto& folder : getTabFolders())
        names.push_back(folder.getFileName());
    return names;
}

juce::String PresetManagerCategory::relativePresetPath(juce::File folder)
{
    return presetfolders::relativePath(getEffectPresetsRootFolder(), folder);
}

// Falls back to the presets root when there is no grid or its folder name does not resolve inside
// the root. The result ends in a separator, so a file name can be appended directly.
juce::String PresetManagerCategory::getCurrentPresetFolder()
{
    const auto root = getEffectPresetsRootFolder();
    auto folder = presetImageList != nullptr ? presetfolders::resolveInside(root, presetImageList->getFolderName()) : root;
    if (folder == juce::File())
        folder = root;
    return folder.getFullPathName() + juce::File::getSeparatorString();
}

void PresetManagerCategory::rememberPresetFolder(juce::File folder)
{
    // Stored relative to the presets root, so the setting still fits when the root moves. Saving
    // here also writes out values set just before, such as lastCategoryKey in selectTabIndex.
    if (auto* store = settings())
    {
        store->setValue(lastFolderKey, relativePresetPath(folder));
        store->saveIfNeeded();
    }
}

// The stored value is the user's to edit: one that leaves the presets root names no folder.
juce::File PresetManagerCategory::rememberedFolder()
{
    auto* store = settings();
    const auto stored = store != nullptr ? store->getValue(lastFolderKey) : juce::String();
    return stored.isEmpty() ? juce::File() : presetfolders::resolveInside(getEffectPresetsRootFolder(), stored);
}

// Accepts a path below the root, with or without the root's own name in front, or a bare folder
// name. With a root called "Presets", "Presets/Looks/Warm" is looked up as "Looks/Warm". A bare
// "Warm" that is no folder directly in the root is sought in the current tabs, then in the
// subfolders of each group, then among the top-level folders; the first hit wins. These name
// comparisons, unlike sameFolder, heed case.
juce::File PresetManagerCategory::findFolderForGroupName(juce::String name)
{
    auto n = name.trim();
    if (n.isEmpty())
        return {};
    const auto root = getEffectPresetsRootFolder();
    const auto prefix = root.getFileName() + "/";
    if (n.startsWith(prefix))
        n = n.substring(prefix.length());

    const auto inside = presetfolders::resolveInside(root, n);
    // The root itself is refused, since it is neither a group nor a tab.
    if (inside != juce::File() && inside != root && inside.isDirectory())
        return inside;
    for (const auto& tab : tabFolders)
        if (tab.getFileName() == n)
            return tab;
    for (const auto& group : groupFolders)
        for (const auto& sub : listSubfolders(group))
            if (sub.getFileName() == n)
                return sub;
    for (const auto& folder : topLevelFolders)
        if (folder.getFileName() == n)
            return folder;
    return {};
}

// Gives -1 for an empty or unknown folder; the callers turn that into the first tab with jmax.
int PresetManagerCategory::lastTabIndexOf(const juce::File& folder) const
{
    for (int i = tabFolders.size(); --i >= 0;)
        if (sameFolder(tabFolders[i], folder))
            return i;
    return -1;
}

// A folder belongs to a group when it is the group itself or lies at any depth inside it. -1 means
// no group holds it.
int PresetManagerCategory::groupIndexHolding(const juce::File& folder) const
{
    for (int i = groupFolders.size(); --i >= 0;)
        if (isSameOrInside(folder, groupFolders[i]))
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Building

PresetImageList* PresetManagerCategory::createPresetImageList()
{
    auto* grid = new PresetImageListCategory({}, false);
    grid->setName("presetImageList");
    return grid;
}

void PresetManagerCategory::makeStyleTabs()
{
    rebuildGroupTabs();
}

void PresetManagerCategory::buildAppSelection()
{
    auto* button = new SxRoundRectangleButton("changeAppButton", "Change App",
                                              "Choose which application you would like to use.", 0,
                                              packed::make(255, 59, 59, 59), packed::make(255, 49, 49, 49),
                                              packed::make(255, 129, 129, 129), packed::make(255, 79, 195, 212));
    addAndMakeVisible(button);
    setBoundsExpression(*button, "50, 3, left + 120, top + 22");
    button->addListener(this);
    button->setEnabled(false);
    changeAppButton = button;
}

void PresetManagerCategory::buildUi()
{
    // After the first build a call only looks at the disk again. saveProject counts on this to
    // make a new project appear in the grid.
    if (presetImageList != nullptr && styleTabs != nullptr)
    {
        rescan();
        return;
    }
    // Scans first, since the tabs made during the base build take their titles from the scanned
    // lists.
    scanPresetFolders();
    PresetManager::buildUi();
    auto* inside = mainInside();
    // The folders are the tabs in every document; there is no "PRESETS" title over them.
    for (auto* child : inside->getChildren())
        if (child->getName() == "presetsLabel")
        {
            // Deleting a child takes it out of the very list this loop walks, so the loop must end
            // right after.
            delete child;
            break;
        }

    // Added hidden: layoutGroupRow shows it only when there are groups. Layouts that run before
    // this point find no button, which is why they test for null.
    groupButton = new PresetGroupButton("presetGroupButton");
    groupButton->textColour = showsAppSelection() ? juce::Colour(230, 230, 230) : juce::Colour(67, 67, 67);
    inside->addChildComponent(groupButton);
    groupButton->setAlwaysOnTop(true);
    groupButton->setWantsKeyboardFocus(true);
    groupButton->addListener(this);
    groupButton->setEnabled(enabled);
    if (presetScroller->getViewedComponent() == styleTabHolder)
        presetScroller->setViewPosition(0, 0);
    layoutGroupRow();
    restoreInitialSelection();
}

// Chooses the first folder to show without storing or announcing it, so starting up leaves the
// remembered choice as it was. The stored folder counts only in a multi-layer document or when
// there are groups; otherwise the first tab is taken.
void PresetManagerCategory::restoreInitialSelection()
{
    auto* main = mainComponent();
    const bool multiLayer = main != nullptr && main->isMultiLayerDocument();
    juce::File target;
    auto* store = settings();
    const auto stored = store != nullptr ? store->getValue(lastFolderKey) : juce::String();
    if ((multiLayer || hasGroups()) && stored.isNotEmpty())
        target = findFolderForGroupName(stored);

    if (hasGroups())
    {
        // With no target or one outside the groups, the first group is taken, and selectGroupIndex
        // then picks the tab.
        selectGroupIndex(juce::jmax(0, groupIndexHolding(target)), false, target, false);
        return;
    }
    if (tabFolders.isEmpty())
    {
        showFolderPresets(getEffectPresetsRootFolder(), false, false);
        return;
    }
    int k = juce::jmax(0, lastTabIndexOf(target));
    if (target == juce::File() && multiLayer && store != nullptr)
    {
        // Used when the stored folder is not found: the old tab index must still fit. With five
        // tabs a stored 3 selects tab 3, while a stored 7 falls back to 0.
        const int last = store->getIntValue(lastCategoryKey, 0);
        k = last >= 1 && last < tabFolders.size() ? last : 0;
    }
    selectTabIndex(k, false, false);
}

// Keeps the folder on show selected while the lists are read again. If it has vanished, the first
// group or tab takes its place.
void PresetManagerCategory::rescan()
{
    const auto root = getEffectPresetsRootFolder();
    auto current = presetfolders::resolveInside(root, presetImageList->getFolderName());
    if (current == juce::File())
        current = root;
    // Copied before the scan, which overwrites folderSignature. With equal signatures the folders
    // are the same, so the tabs stay and only the grid is built again to pick up changed files.
    const auto previous = folderSignature;
    if (scanPresetFolders() == previous)
    {
        presetImageList->buildGrid();
        return;
    }
    if (hasGroups())
    {
        selectGroupIndex(juce::jmax(0, groupIndexHolding(current)), false, current, false);
        return;
    }
    rebuildGroupTabs();
    if (tabFolders.isEmpty())
        showFolderPresets(root, false, false);
    else
        selectTabIndex(juce::jmax(0, lastTabIndexOf(current)), false, false);
}

// Picks up changed preset files only; new or removed folders need buildUi, which rescans.
void PresetManagerCategory::reloadPresetList()
{
    if (presetImageList != nullptr && styleTabs != nullptr)
        presetImageList->buildGrid();
}

void PresetManagerCategory::rebuildGroupTabs()
{
    if (styleTabHolder == nullptr)
        return;
    // Pointers to the old controller and its tab buttons are dead from here on. Choosing a tab
    // through selectTabIndex does not rebuild the row, so a clicked tab is not deleted in the
    // middle of its own click.
    delete styleTabs;
    styleTabs = new PresetSegmentController(true);
    styleTabs->setName("presetSegmentController");
    styleTabHolder->addAndMakeVisible(styleTabs);
    setBoundsExpression(*styleTabs, "0, 0, left + parent.width, top + parent.height");
    styleTabs->callback = this;
    styleTabs->setEnabled(enabled);
    fillTabs(*styleTabs, presetbarpictures::styleTabs(styleRowKind()), getEffectNames());
    // Without tabs the holder shrinks to zero width. Otherwise the segments must be laid out to
    // their text before the total width is read.
    int width = 0;
    if (!styleTabs->segmentButtons.isEmpty())
    {
        styleTabs->fitToText = true;
        styleTabs->layoutSegments();
        width = styleTabs->getTotalWidth();
    }
    styleTabs->setAlwaysOnTop(true);
    styleTabHolder->setBounds(0, 0, width, tabRowHeight);
    styleTabHolder->setVisible(true);
    if (presetScroller != nullptr && presetScroller->getViewedComponent() == styleTabHolder)
        presetScroller->setViewPosition(0, 0);
    layoutGroupRow();
    if (expanded)
    {
        layoutPresetList();
        positionInDock();
    }
}

// Places the group button, the frame around the tabs and, in the plain row, the scroller within
// it. It does nothing until the base bar has made its parts, and it can run again at any time.
void PresetManagerCategory::layoutGroupRow()
{
    if (scrollerParent == nullptr || presetScroller == nullptr || styleTabHolder == nullptr)
        return;
    const int buttonWidth = juce::jlimit(80, 200, widestName(groupFolders, PresetGroupButton::textFont()) + 46);
    if (groupButton != nullptr)
    {
        groupButton->setVisible(hasGroups());
        setBoundsExpression(*groupButton, "0, 0, left + " + juce::String(buttonWidth) + ", top + " + juce::String(tabRowHeight));
    }
    const bool apps = showsAppSelection();
    // The frame starts at x and stops the reserve short of the right edge. With groups, a button
    // 136 wide and the app selection shown, x is 166 and the reserve 30, so in a bar 800 wide the
    // frame runs from 166 to 770.
    const int x = hasGroups() ? buttonWidth + 30 : (apps ? 30 : 60);
    const int reserve = apps ? 30 : 133;
    setBoundsExpression(*scrollerParent, juce::String(x) + ", 0, left + parent.width - " + juce::String(x + reserve)
                                             + ", top + " + juce::String(tabRowHeight));
    const bool hasTabs = !tabFolders.isEmpty() && styleTabs != nullptr && !styleTabs->segmentButtons.isEmpty();
    scrollerParent->setVisible(hasTabs);
    // The expanded bar shows its tabs as a grid, so the single row's placing below must not be
    // applied.
    if (expanded)
    {
        arrangeStyleTabGrid();
        return;
    }
    if (hasTabs)
    {
        const int f = styleTabHolder->getWidth();
        const juce::String row(tabRowHeight);
        // Tabs narrower than the frame are centred, for example 300 in 604 starts at 152; wider
        // ones fill the frame and scroll.
        setBoundsExpression(*presetScroller, f < scrollerParent->getWidth()
                                                 ? "(parent.width - " + juce::String(f) + ") / 2, 0, left + " + juce::String(f) + ", top + " + row
                                                 : "0, 0, left + parent.width, top + " + row);
    }
    updateArrowButtons();
}

void PresetManagerCategory::resized()
{
    PresetManager::resized();
    // Whether the tabs are centred or scroll depends on the frame's current width, so a new size
    // needs the choice made again.
    if (scrollerParent != nullptr && presetScroller != nullptr && styleTabHolder != nullptr && !expanded)
        layoutGroupRow();
}

void PresetManagerCategory::arrangeStyleTabs()
{
    if (!expanded)
        arrangeStyleTabRow();
    layoutGroupRow();
}

void PresetManagerCategory::setControlsEnabled(bool shouldBeEnabled)
{
    PresetManager::setControlsEnabled(shouldBeEnabled);
    if (groupButton != nullptr)
        groupButton->setEnabled(shouldBeEnabled);
}

// ---------------------------------------------------------------------------------------------
// Choosing groups, tabs and folders

void PresetManagerCategory::selectGroupIndex(int index, bool remember, juce::File preferred, bool notify)
{
    if (!hasGroups() || presetImageList == nullptr)
        return;
    // Out of range values are clamped, so 9 with three groups means the last. tabFolders must be
    // replaced before rebuildGroupTabs, which takes the titles from it.
    selectedGroupIndex = juce::jlimit(0, groupFolders.size() - 1, index);
    const auto group = groupFolders[selectedGroupIndex];
    tabFolders = listSubfolders(group);
    if (groupButton != nullptr)
    {
        groupButton->setButtonText(group.getFileName());
        groupButton->setTooltip("Preset group: " + group.getFileName() + ". Click to choose another group.");
    }
    rebuildGroupTabs();
    // A group without subfolders shows the presets lying directly in it.
    if (tabFolders.isEmpty())
    {
        showFolderPresets(group, remember, notify);
        return;
    }
    // The caller's folder wins over the remembered one. When neither is a tab of this group, the
    // first tab is selected.
    const auto target = preferred != juce::File() ? preferred : rememberedFolder();
    selectTabIndex(juce::jmax(0, lastTabIndexOf(target)), remember, notify);
}

void PresetManagerCategory::selectTabIndex(int index, bool remember, bool notify)
{
    // Folders and buttons are separate lists, so the index must fit both; anything else leaves the
    // selection untouched.
    if (styleTabs == nullptr || !juce::isPositiveAndBelow(index, tabFolders.size())
        || !juce::isPositiveAndBelow(index, styleTabs->segmentButtons.size()))
        return;
    styleTabs->selectSegment(index);
    auto& tab = *styleTabs->segmentButtons[index];
    presetScroller->animateScrollTo({ tabCentreScroll(*styleTabHolder, tab, presetScroller->getViewWidth()),
                                      presetScroller->getViewPositionY() },
                                    false, true);
    const auto folder = tabFolders[index];
    // The grid reads the folder name when it builds, so the name is set first.
    presetImageList->setFolderName(relativePresetPath(folder));
    presetImageList->buildGrid();
    if (remember)
    {
        if (auto* store = settings())
            store->setValue(lastCategoryKey, index);
        rememberPresetFolder(folder);
    }
    // Comes last, so that a callback asking for the current preset folder already gets the new
    // one.
    if (notify && callback != nullptr)
        callback->presetGroupChanged();
}

// For a folder that has no tab of its own: a group without subfolders, or the root when it is
// empty. The stored tab index stays as it was.
void PresetManagerCategory::showFolderPresets(juce::File folder, bool remember, bool notify)
{
    presetImageList->setFolderName(relativePresetPath(folder));
    presetImageList->buildGrid();
    if (remember)
        rememberPresetFolder(folder);
    if (notify && callback != nullptr)
        callback->presetGroupChanged();
}

// Finds the group that holds the folder, switches to it if needed, and selects the matching tab.
// In the current group a folder that is no tab, such as one nested deeper, changes nothing; in
// another group the switch still happens and settles on the first tab if the remembered folder is
// not there.
void PresetManagerCategory::selectFolder(juce::File folder, bool notify)
{
    if (presetImageList == nullptr || styleTabs == nullptr)
        buildUi();
    for (int i = 0; i < groupFolders.size(); ++i)
    {
        if (!isSameOrInside(folder, groupFolders[i]))
            continue;
        if (i != selectedGroupIndex)
        {
            selectGroupIndex(i, true, folder, notify);
            return;
        }
        if (tabFolders.isEmpty())
        {
            showFolderPresets(groupFolders[i], true, notify);
            return;
        }
        break;
    }
    int j = -1;
    for (int i = 0; i < tabFolders.size() && j < 0; ++i)
        if (sameFolder(tabFolders[i], folder))
            j = i;
    if (j < 0)
        return;
    // With notify this takes the same path as a click, so a disabled bar ignores it; without it
    // the tab is selected directly.
    if (notify && juce::isPositiveAndBelow(j, styleTabs->segmentButtons.size()))
        presetSegmentSelected(j, styleTabs, styleTabs->segmentButtons[j]);
    else
        selectTabIndex(j, true, notify);
}

void PresetManagerCategory::selectGroupName(const juce::String& name)
{
    const auto folder = findFolderForGroupName(name);
    if (folder != juce::File())
        selectFolder(folder, true);
}

// Neither stores nor announces the choice; presetSegmentSelected does both around its call.
void PresetManagerCategory::selectEffectIndex(int index)
{
    if (presetImageList == nullptr || styleTabs == nullptr)
        buildUi();
    selectTabIndex(index, false, false);
}

void PresetManagerCategory::presetSegmentSelected(int index, PresetSegmentController* source, juce::Button* tab)
{
    // Clicks are dropped while the bar is disabled and when they come from a controller other than
    // the current style tabs.
    if (!enabled || source != styleTabs || tab == nullptr)
        return;
    presetScroller->animateScrollTo({ tabCentreScroll(*styleTabHolder, *tab, presetScroller->getViewWidth()),
                                      presetScroller->getViewPositionY() },
                                    false, true);
    // The index is stored even if no folder matches it; the folder only when one does.
    if (auto* store = settings())
    {
        store->setValue(lastCategoryKey, index);
        if (juce::isPositiveAndBelow(index, tabFolders.size()))
            rememberPresetFolder(tabFolders[index]);
        store->saveIfNeeded();
    }
    selectEffectIndex(index);
    if (callback != nullptr)
        callback->presetGroupChanged();
}

// ---------------------------------------------------------------------------------------------
// The group list

void PresetManagerCategory::showGroupList()
{
    if (!hasGroups() || groupButton == nullptr || !enabled)
        return;
    closeGroupList();
    const int n = juce::jmax(groupFolders.size(), 1);
    int rowHeight = groupRowHeight;
    auto* window = groupButton->getTopLevelComponent();
    if (window != nullptr && window != groupButton)
    {
        const auto area = window->getLocalArea(groupButton->getParentComponent(), groupButton->getBounds());
        // The larger space above or below the button sets the row height. With 600 free and 20
        // groups, (600 - 48) / 20 - 3 gives 24; with 10 groups the result of 52 is held to 26.
        const int room = juce::jmax(area.getY(), window->getHeight() - area.getBottom());
        rowHeight = juce::jlimit(minimumGroupRowHeight, groupRowHeight, (room - 48) / n - 3);
    }
    const int width = juce::jlimit(110, 240, widestName(groupFolders, juce::Font(14.0f)) + 40);
    groupList = std::make_unique<SxPopoverComboBox>("presetGroupList", width, (rowHeight + SxPopoverComboBox::rowGap) * n, true);
    groupList->setRowHeight(rowHeight);
    groupList->callback = this;
    for (int i = 0; i < groupFolders.size(); ++i)
        groupList->addItem(groupFolders[i].getFileName(), 14.0f, i == selectedGroupIndex ? selectedGroupColour : groupColour);
    groupList->showPopover(groupButton);
}

void PresetManagerCategory::closeGroupList()
{
    if (groupList == nullptr)
        return;
    // The box must leave the screen before its content is deleted. Should hiding it report back
    // through popoverClosed, groupList is already released and the reset does nothing.
    auto* box = groupList->getCallOutBox();
    if (box != nullptr && box->isCurrentlyModal())
        if (auto* main = mainComponent())
            main->hideModalPanel(box);
    groupList.reset();
}

void PresetManagerCategory::popoverItemSelected(SxPopoverComboBox* popover, int index)
{
    if (popover != groupList.get())
        return;
    // The popover closes its box after this returns: it goes once that is done.
    deleteAsynchronously(groupList.release());
    // Choosing the current group again changes nothing. For another, no folder is preferred, so
    // the remembered one or the first tab is shown.
    if (juce::isPositiveAndBelow(index, groupFolders.size()) && index != selectedGroupIndex)
        selectGroupIndex(index, true, {}, true);
}

void PresetManagerCategory::popoverClosed(SxPopoverComboBox* popover)
{
    // After a selection groupList is already empty, so the closing that follows does not match and
    // the popover is not deleted twice.
    if (popover == groupList.get())
        deleteAsynchronously(groupList.release());
}

// ---------------------------------------------------------------------------------------------
// Buttons, projects and timers

void PresetManagerCategory::buttonClicked(juce::Button* button)
{
    if (button != nullptr && button == groupButton)
        showGroupList();
    else if (button != nullptr && button->getName() == "addPresetButton")
    {
        // A second save must not replace pendingProjectFile while the first still waits to read
        // it.
        if (isTimerRunning(saveProjectTimer))
            return;
        auto* main = mainComponent();
        if (main == nullptr)
            return;
        // The folder on show decides what the add button saves: a project in the projects folder,
        // a preset anywhere else.
        const juce::File shown(presetImageList != nullptr ? presetImageList->getEffectPresetFolder({}) : juce::String());
        if (projectsEnabled && shown.getFileName() == presetfolders::projectsFolderName)
            namingDialog = new SxNamingDialog("PresetSaveDialog", this, "Save Project");
        else
            main->showSavePresetDialog();
    }
    else
        PresetManager::buttonClicked(button);
}

void PresetManagerCategory::nameEntered(SxNamingDialog*, const juce::String& name)
{
    auto* main = mainComponent();
    if (main == nullptr || presetImageList == nullptr)
        return;
    const auto baseName = ProjectFileLayout::legalBaseName(name);
    if (baseName.isEmpty())
    {
        main->reportFailure("Cannot Save Project", "\"" + name + "\" cannot be used as a project name: "
                                                                   "it may not contain \"/\", \"\\\" or \"..\".");
        return;
    }
    const juce::File folder(presetImageList->getEffectPresetFolder({}));
    // Settled before any question is asked, because the confirmation carries only the answer, not
    // the file.
    pendingProjectFile = folder.getChildFile(baseName + "." + main->getProjectExtension());
    if (pendingProjectFile.exists())
        askToReplaceProject(name);
    else
        startProjectWork(saveProjectTimer, "Saving Project...");
}

// The question waits for a message of its own, like the native box it stands for; the browser
// may be gone by the time it is answered.
void PresetManagerCategory::askToReplaceProject(const juce::String& name)
{
    // The question is shown with the ordinary cursor; replaceProjectConfirmed gives the tool its
    // own back.
    if (auto* main = mainComponent())
        if (auto* canvas = main->getDocument())
            canvas->setMouseCursor(juce::MouseCursor::NormalCursor);
    const juce::String message = "You already have a project named \"" + name + "\". Would you like to replace it?";
    juce::Component::SafePointer<PresetManagerCategory> browser(this);
    juce::MessageManager::callAsync([browser, message] {
        auto* main = mainComponent();
        if (browser == nullptr || main == nullptr)
            return;
        const bool replace = main->getQuestionDialogs().askOkCancel("Replace Project?", message);
        replaceProjectConfirmed(replace ? 1 : 0, browser);
    });
}

void PresetManagerCategory::replaceProjectConfirmed(int result, juce::Component::SafePointer<PresetManagerCategory> browser)
{
    // The cursor is restored whatever the answer. The browser is passed as a SafePointer since it
    // may be deleted while the question is open, and then nothing is saved.
    if (auto* main = mainComponent())
        if (auto* canvas = main->getDocument(); canvas != nullptr && canvas->activeTool != nullptr)
            canvas->activeTool->updateCursor();
    if (browser != nullptr && result == 1)
        browser->startProjectWork(saveProjectTimer, "Saving Project...");
}

// Shows the message and puts the work off to a timer, because the work blocks the message thread
// and the message needs a chance to be painted first. saveProject and openProject take it down
// again.
void PresetManagerCategory::startProjectWork(int timerID, const juce::String& message)
{
    if (auto* main = mainComponent())
        main->showActivity(message, true, true);
    startTimer(timerID, projectDelayMs);
}

void PresetManagerCategory::loadPreset(juce::File file)
{
    // Only a file lying directly in a folder with the projects name counts as a project.
    if (!projectsEnabled || file.getParentDirectory().getFileName() != presetfolders::projectsFolderName)
    {
        PresetManager::loadPreset(file);
        return;
    }
    pendingProjectFile = file;
    // A second choice during the wait does not restart the timer but has already replaced the
    // file, so the last one chosen is opened.
    if (!isTimerRunning(openProjectTimer))
        startProjectWork(openProjectTimer, "Laoding Project...");
}

void PresetManagerCategory::saveProject()
{
    auto* main = mainComponent();
    if (main == nullptr)
        return;
    // A copy, so the write and the failure message name the same file even if another is chosen
    // meanwhile.
    const auto target = pendingProjectFile;
    // The thumbnail renders the stack the preview reads.
    main->finishPreviewRender();
    const bool written = main->writeProject(target);
    // Rescans whether or not the write succeeded. The activity message goes before any failure is
    // reported.
    buildUi();
    main->hideActivity();
    if (!written)
        main->reportFailure("Cannot Save Project",
                                         "The project could not be written to " + target.getFullPathName() + ".");
}

void PresetManagerCategory::openProject()
{
    auto* main = mainComponent();
    if (main == nullptr)
        return;
    main->openProjectWithPrompt(pendingProjectFile);
    // However the open ended (opened, refused, cancelled at "Save Project?"), its message goes.
    main->hideActivity();
}

void PresetManagerCategory::timerCallback(int timerID)
{
    if (timerID == saveProjectTimer || timerID == openProjectTimer)
    {
        // These timers would repeat, and the work may open a dialog that keeps messages running,
        // so the timer is stopped before the work starts.
        stopTimer(timerID);
        if (timerID == saveProjectTimer)
            saveProject();
        else
            openProject();
        return;
    }
    PresetManager::timerCallback(timerID);
}

// ---------------------------------------------------------------------------------------------

namespace
{
PresetBarArea* makePresetManagerCategory(PresetManagerCallback& owner)
{
    return new PresetManagerCategory(&owner);
}
} // namespace

// Only registers the maker and builds nothing, so it has to run before the main component makes
// its preset bar.
void installPresetManagerCategory()
{
    installCategoryPresetBrowserMaker(&makePresetManagerCategory);
}
