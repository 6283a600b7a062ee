#pragma once
// The preset bar whose tabs are the user's preset folders: the folders under the presets root
// are the tabs, or, when some of them hold folders of their own, groups chosen with a group
// button whose subfolders are the tabs. With its "Projects" group switched on it also saves the
// document as a project into that folder and opens a project from its thumbnail.
#include "PresetGroupButton.h"
#include "PresetImageListCategory.h"
#include "PresetManager.h"

#include "widgets/SxNamingDialog.h"
#include "widgets/SxPopoverComboBox.h"

#include <memory>

class PresetManagerCategory : public PresetManager, public SxNamingDialogCallback, public SxPopoverComboBoxCallback
{
public:
    // Both stop themselves when they fire; they wait so that the activity message is drawn first.
    static constexpr int saveProjectTimer = 1000, openProjectTimer = 1001, projectDelayMs = 100;
    static constexpr const char* lastFolderKey = "LastPresetFolder";
    static constexpr const char* lastCategoryKey = "LastPresetCategory";

    explicit PresetManagerCategory(PresetManagerCallback* owner);
    ~PresetManagerCategory() override;

    // A plain folder name, a path relative to the presets root, or one that starts with the
    // root folder's name and "/"; nothing when no folder answers to it.
    void selectGroupName(const juce::String& name) override;
    void setProjectsEnabled(bool enable) override { projectsEnabled = enable; }

    void setControlsEnabled(bool shouldBeEnabled) override;
    void resized() override;
    // The tabs are folders, not styles.
    void selectEffectName(const juce::String&) override {}
    // New presets go into the folder the grid shows.
    juce::String getCurrentPresetFolder() override;
    std::vector<juce::String> getEffectNames() override;
    // The first call builds the bar and restores the last folder; later ones rescan the folders
    // and rebuild the tabs only when the tree changed, else only the grid.
    void buildUi() override;
    void rebuildStyleTabs() override { buildUi(); }
    void reloadPresetList() override;
    void selectEffectIndex(int index) override;
    void arrangeStyleTabs() override;
    void loadPreset(juce::File file) override;

    void presetSegmentSelected(int index, PresetSegmentController* source, juce::Button* tab) override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override;
    void nameEntered(SxNamingDialog* dialog, const juce::String& name) override;
    void popoverItemSelected(SxPopoverComboBox* popover, int index) override;
    void popoverClosed(SxPopoverComboBox* popover) override;

    // The replace box's answer (1 is OK); an answer that finds the browser gone is dropped.
    static void replaceProjectConfirmed(int result, juce::Component::SafePointer<PresetManagerCategory> browser);

    // The folder tree's signature ("|name/sub:sub:|...|"); it decides one- or two-level mode.
    juce::String scanPresetFolders();
    void rebuildGroupTabs();
    void layoutGroupRow();
    void selectGroupIndex(int index, bool remember, juce::File preferred, bool notify);
    void selectFolder(juce::File folder, bool notify);
    void selectTabIndex(int index, bool remember, bool notify);
    void showFolderPresets(juce::File folder, bool remember, bool notify);
    void rememberPresetFolder(juce::File folder);
    juce::String relativePresetPath(juce::File folder);
    juce::File findFolderForGroupName(juce::String name);
    void showGroupList();
    void closeGroupList();
    static juce::Array<juce::File> listSubfolders(const juce::File& folder);
    juce::Array<juce::File> getTabFolders();
    juce::File getEffectPresetsRootFolder();
    juce::File getProjectsFolder();

    bool hasGroups() const { return !groupFolders.isEmpty(); }
    SxPopoverComboBox* getGroupList() const noexcept { return groupList.get(); }

    bool projectsEnabled = false;
    juce::Array<juce::File> topLevelFolders, groupFolders, tabFolders;
    int selectedGroupIndex = -1;
    juce::String folderSignature;
    PresetGroupButton* groupButton = nullptr;

    // The project waiting to be saved or opened, for the whole program.
    static juce::File pendingProjectFile;

protected:
    PresetImageList* createPresetImageList() override;
    void makeStyleTabs() override;
    void buildAppSelection() override;

private:
    juce::File rememberedFolder();
    int lastTabIndexOf(const juce::File& folder) const;
    int groupIndexHolding(const juce::File& folder) const;
    void restoreInitialSelection();
    void rescan();
    void startProjectWork(int timerID, const juce::String& message);
    void saveProject();
    void openProject();
    void askToReplaceProject(const juce::String& name);

    std::unique_ptr<SxPopoverComboBox> groupList;
    // The open "Save Project" dialog, told to forget the browser if the browser goes first.
    juce::Component::SafePointer<SxNamingDialog> namingDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetManagerCategory)
};

// Makes the main component build this browser when it asks for the category preset browser.
void installPresetManagerCategory();
