/*
 * Builds and runs the style browser bar: a row of style tabs, an optional app row above it, and
 * the preset grid below. Choices made in tabs and grid end at the callback, either at once or
 * through a timer when a row is still scrolling or the bar must collapse first. The bar also
 * slides in and out of its parent and, once docked, grows upwards over its neighbours while an
 * invisible dock holds its place. Here expandTarget says where the bar is heading, expandProgress
 * how far it has come, and expanded which layout is applied. The tabs and grid must be built
 * before the bar can expand.
 */
#include "PresetManager.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "app/PresetFiles.h"
#include "foundation/SxAppDataFolder.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxPanelComponent.h"

namespace
{
// Times are in milliseconds. slideMs is both the length of the slide and the delay before
// settleSlide runs, settleMs the pause after the last dock resize before the grid is rebuilt, and
// presetWaitMs the interval at which a waiting preset checks whether the collapse is over.
constexpr int slideMs = 150, collapseMs = 150, settleMs = 100, presetWaitMs = 30, expandTabWidth = 60,
              expandTabHeight = 14;

GenericAppComponent* mainComponent()
{
    return getGenericAppComponent();
}

bool isPanelHost()
{
    auto* main = mainComponent();
    return main != nullptr && main->isHost(7);
}

juce::String rowExpression(int height)
{
    return "0, 0, left + parent.width, top + " + juce::String(height);
}

// Centred when narrower than its frame; a wider row overhangs both ends.
juce::String centredExpression(int width, int height)
{
    // A row 300 wide gets its left edge at 100 in a frame of 500, and at -50 in a frame of 200.
    return "(parent.width - " + juce::String(width) + ") / 2, 0, left + " + juce::String(width) + ", top + "
           + juce::String(height);
}

void setImages(SxImageButton& button, const juce::Image& normal, const juce::Image& down)
{
    // The normal picture also serves while the mouse is over the button. The button keeps its own
    // size, which comes from its bounds expression.
    button.setImages(false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
}

// The button joins its parent before the expression is set, since the expression refers to the
// parent and sometimes to a sibling. The name matters too: buttonClicked uses it to tell most of
// these buttons apart.
SxImageButton* addImageButton(juce::Component& parent, const juce::String& name, const juce::Image& normal,
                              const juce::Image& down, const juce::String& tip, const juce::String& bounds,
                              juce::Button::Listener& listener, bool visible)
{
    auto* button = new SxImageButton(name);
    setImages(*button, normal, down);
    button->setTooltip(tip);
    button->addListener(&listener);
    if (visible)
        parent.addAndMakeVisible(button);
    else
        parent.addChildComponent(button);
    setBoundsExpression(*button, bounds);
    return button;
}

// The tab's left edge in the scrolled content.
int tabXIn(juce::Component& content, juce::Button& tab)
{
    // Converting the tab's own origin takes in any containers that lie between the tab and the
    // content, so the result holds however deeply the tab is nested.
    return content.getLocalPoint(&tab, juce::Point<int>()).x;
}

void sizeLabel(juce::Component& tab, int width, int centreY)
{
    // The label is centred on the tab's current width, so a tab must have its bounds before this
    // is called. A tab without a label is left as it is.
    if (auto* label = tab.findChildWithID(PresetSegmentController::labelId))
    {
        label->setSize(width, PresetSegmentController::labelHeight);
        label->setCentrePosition(tab.getWidth() / 2, centreY);
    }
}
} // namespace

// The last tab takes the end pictures and the others the inner ones, so a single tab gets the end
// pictures. An empty title list adds nothing.
void PresetManager::fillTabs(PresetSegmentController& tabs, const presetbarpictures::TabSet& images,
              const std::vector<juce::String>& titles)
{
    for (size_t i = 0; i < titles.size(); ++i)
    {
        const bool last = i + 1 == titles.size();
        const auto& normal = last ? images.end : images.inner;
        const auto& selected = last ? images.endSelected : images.innerSelected;
        tabs.addSegment(normal, normal, selected, titles[i]);
    }
}

PresetManager::PresetManager(PresetManagerCallback* owner) : callback(owner)
{
    // The bar's own children paint it.
    setColour(packed::make(0, 0, 0, 0));
}

PresetManager::~PresetManager()
{
    stopTimer(expandStepTimer);
    stopTimer(expandSettleTimer);
    stopTimer(pendingPresetTimer);
    for (int id : { closedTimer, openedTimer, pendingStyleTimer, pendingAppTimer })
        stopTimer(id);
    // The dock and the two scroller frames can still move or resize after this destructor has run,
    // so the bar must stop listening to them here.
    if (dock != nullptr)
        dock->removeComponentListener(this);
    if (scrollerParent != nullptr)
        scrollerParent->removeComponentListener(this);
    if (appScrollerParent != nullptr)
        appScrollerParent->removeComponentListener(this);
    // The scrollers go with the base's children, after this part of the bar: they must not
    // report their moving views to it then.
    for (auto* scroller : { presetScroller, appScroller })
        if (scroller != nullptr)
            scroller->callback = nullptr;
    // These two buttons are children of the bar's parent, not of the bar, so the base class would
    // not delete them. If the parent has already done so, the pointer reads null and the delete
    // has no effect.
    delete expandTab.getComponent();
    delete upArrowButton.getComponent();
    // The app tabs are the scroller's content itself: the scroller would free their container
    // before the tabs free it again, so they go first, through the scroller.
    if (appScroller != nullptr)
        appScroller->setViewedComponent(nullptr);
    animator.cancelAllAnimations(false);
}

// ---------------------------------------------------------------------------------------------
// Building

bool PresetManager::showsAppSelection()
{
    // The app row needs a callback with at least two categories. Hosts 2, 7, 9 and 10 go without
    // it whatever the number of categories.
    auto* main = mainComponent();
    if (main == nullptr || main->isHost(7) || callback == nullptr)
        return false;
    return callback->getCategoryTitles().size() >= 2 && !(main->isHost(2) || main->isHost(9) || main->isHost(10));
}

presetbarpictures::StyleRow PresetManager::styleRowKind()
{
    // The panel host is tested first because showsAppSelection is false for it too, and it would
    // otherwise be given the pictures of a row standing alone.
    if (isPanelHost())
        return presetbarpictures::StyleRow::panelHost;
    return showsAppSelection() ? presetbarpictures::StyleRow::besideApps : presetbarpictures::StyleRow::alone;
}

juce::Component* PresetManager::mainInside() const
{
    return findChildWithID("mainInsideComponent");
}

// Gives 30 below an app row and 0 without one, as set by the expression in buildUi, and 0 as well
// while the bar is not built yet.
int PresetManager::getMainInsideTop() const
{
    auto* inside = mainInside();
    return inside != nullptr ? inside->getY() : 0;
}

// The names keep the order of the category's effects, so the index of a style tab is also the
// index that styleAt expects. Skipping an entry here would make later tabs select the wrong style.
std::vector<juce::String> PresetManager::getEffectNames()
{
    std::vector<juce::String> names;
    auto* main = mainComponent();
    if (auto* category = main != nullptr ? main->getCurrentCategory() : nullptr)
        for (auto* style : category->effects)
            names.push_back(style->getDisplayName());
    return names;
}

Layer* PresetManager::styleAt(int index)
{
    auto* main = mainComponent();
    auto* category = main != nullptr ? main->getCurrentCategory() : nullptr;
    // The index may come from a tab or from a caller, so a negative one or one past the end gives
    // null rather than a read outside the list.
    if (category == nullptr || !juce::isPositiveAndBelow(index, (int) category->effects.size()))
        return nullptr;
    return category->effects[(size_t) index];
}

// Builds the children once. A later call finds both the tabs and the grid and merely refreshes the
// grid, so callers may use this whenever they need the bar to exist.
void PresetManager::buildUi()
{
    if (presetImageList != nullptr && styleTabs != nullptr)
    {
        refreshGrid();
        return;
    }
    const bool besideApps = showsAppSelection();
    const bool panelHost = isPanelHost();

    auto* fill = new SxColorComponent();
    fill->setColour(panelHost ? packed::make(255, 52, 52, 52) : packed::make(255, 77, 77, 77));
    background = fill;
    addAndMakeVisible(fill);
    setBoundsExpression(*fill, "0, 0, left + parent.width, top + parent.height");
    if (besideApps)
    {
        auto* appRowShade = new SxColorComponent();
        appRowShade->setColour(packed::make(255, 65, 65, 65));
        fill->addAndMakeVisible(appRowShade);
        setBoundsExpression(*appRowShade, rowExpression(appRowHeight));
    }

    auto* inside = new SxComponent("mainInsideComponent");
    inside->setComponentID("mainInsideComponent");
    addAndMakeVisible(inside);
    setBoundsExpression(*inside, besideApps ? "0, 30, left + parent.width, top + parent.height"
                                            : "0, 0, left + parent.width, top + parent.height");

    scrollerParent = new SxComponent("scrollerParent");
    scrollerParent->setComponentID("scrollerParent");
    inside->addAndMakeVisible(scrollerParent);
    // Without an app row the tabs leave 60 at the left and 110 at the right for the buttons there:
    // in a bar 600 wide the frame runs from 60 to 490. Beside an app row those buttons sit one row
    // higher and the tabs get the full width.
    setBoundsExpression(*scrollerParent, besideApps ? rowExpression(tabRowHeight)
                                                    : "60, 0, left + parent.width-60-110, top + " + juce::String(tabRowHeight));
    scrollerParent->addComponentListener(this);

    presetScroller = new SxScroller("PresetScroller");
    presetScroller->setComponentID("PresetScrollerComponent");
    scrollerParent->addAndMakeVisible(presetScroller);
    setBoundsExpression(*presetScroller, rowExpression(tabRowHeight));
    presetScroller->setInterceptsMouseClicks(true, true);
    presetScroller->addMouseListener(this, true);
    presetScroller->setScrollBarsShown(false, true);
    // The horizontal bar stays switched on but has no thickness, so the tabs keep the full height
    // of the row.
    presetScroller->setScrollBarThickness(0);
    presetScroller->horizontalDragScroll = true;
    presetScroller->callback = this;

    styleTabHolder = new juce::Component("styleTabHolder");
    // A provisional width, replaced by makeStyleTabs as soon as there is a tab. The height must be
    // right from the start, because the tabs take theirs from this holder.
    styleTabHolder->setSize(32, tabRowHeight);
    styleTabHolder->setVisible(true);

    auto* tabBar = new SxImageComponent("presetTabBarBackground");
    tabBar->setComponentID("presetTabBarBackground");
    tabBar->setImage(presetbarpictures::tabBarBackground(styleRowKind()), juce::RectanglePlacement::stretchToFit);
    // This picture is added after the scroller's frame and covers the same row, so it has to let
    // clicks through to the tabs.
    tabBar->setInterceptsMouseClicks(false, false);
    inside->addAndMakeVisible(tabBar);
    setBoundsExpression(*tabBar, rowExpression(tabRowHeight));

    const juce::String rowBottom = ", top + " + juce::String(tabRowHeight);
    leftArrowButton = addImageButton(*inside, "leftArrowButton", presetbarpictures::scrollChevron(true, false),
                                     presetbarpictures::scrollChevron(true, true), {},
                                     "scrollerParent.left - 30, 0, left + 30" + rowBottom, *this, false);
    rightArrowButton = addImageButton(*inside, "rightArrowButton", presetbarpictures::scrollChevron(false, false),
                                      presetbarpictures::scrollChevron(false, true), {},
                                      "scrollerParent.right, 0, left + 30" + rowBottom, *this, false);

    presetImageList = createPresetImageList();
    inside->addAndMakeVisible(presetImageList);
    presetImageList->callback = this;
    presetImageList->setOpaque(true);
    setBoundsExpression(*presetImageList, "0, " + juce::String(listTop) + ", left + parent.width, top + " + juce::String(listHeight));
    presetImageList->buildGrid();

    makeStyleTabs();
    // Passing true hands the holder over to the scroller, which deletes it. The bar keeps a plain
    // pointer to it for layout.
    presetScroller->setViewedComponent(styleTabHolder, true);
    // Being on top keeps the tabs in front of the row's background picture, which joined the same
    // parent later.
    presetScroller->setAlwaysOnTop(true);
    scrollerParent->setAlwaysOnTop(true);
    // Dragging anywhere on the tabs scrolls the row.
    styleTabHolder->addMouseListener(presetScroller, true);
    // Needs the tabs and both arrows to exist: it centres or stretches the row by the holder's
    // width and then decides which arrows to show.
    relayoutRows();

    auto* main = mainComponent();
    // A multi-layer document has no style to choose, so a plain heading takes the place of the
    // tabs. The tab frame is hidden but kept, and getStyleTabRowCount then counts a single row.
    if (main != nullptr && main->isMultiLayerDocument())
    {
        scrollerParent->setVisible(false);
        auto* label = new SxLabel("presetsLabel", "PRESETS");
        label->setFont(juce::Font(15.0f));
        label->setJustificationType(juce::Justification::centred);
        label->setColour(juce::Label::textColourId, juce::Colour(67, 67, 67));
        inside->addAndMakeVisible(label);
        setBoundsExpression(*label, "parent.width / 2 - 40, 0, left + 80, 30");
    }

    addImageButton(*this, "presetArrowDownButton", presetbarpictures::hideChevron(besideApps),
                   presetbarpictures::hideChevron(besideApps), "Click to hide the Style Browser.",
                   besideApps ? "0, 0, left + 41, top + 30" : "0, -1, left + 41, top + 30", *this, false);
    if (besideApps)
        buildAppSelection();
    buildCornerButtons(besideApps);
}

PresetImageList* PresetManager::createPresetImageList()
{
    return new PresetImageList("presetImageList", false);
}

// Used for the first build and for each rebuild. The caller must have deleted any earlier tabs,
// and should call relayoutRows afterwards because the width of the holder may have changed.
void PresetManager::makeStyleTabs()
{
    styleTabs = new PresetSegmentController(true);
    styleTabs->setName("presetSegmentController");
    styleTabHolder->addAndMakeVisible(styleTabs);
    // Sized before the tabs go in: each tab takes the bar's height.
    setBoundsExpression(*styleTabs, "0, 0, left + parent.width, top + parent.height");
    styleTabs->callback = this;
    fillTabs(*styleTabs, presetbarpictures::styleTabs(styleRowKind()), getEffectNames());
    // With no current category or no styles there is nothing to lay out, and the holder keeps the
    // size it had.
    if (styleTabs->segmentButtons.isEmpty())
        return;
    styleTabs->layoutSegments();
    styleTabs->setAlwaysOnTop(true);
    // The holder's width is what centreRow compares with the frame, so it decides whether the row
    // is centred or scrolls.
    styleTabHolder->setSize(styleTabs->segmentButtons.size() * styleTabs->defaultSegmentWidth, tabRowHeight);
    styleTabHolder->setVisible(true);
}

// Needs the background to be built and the callback to be set, as both are used without a check.
// The row is a child of the background, so it stays outside mainInsideComponent, which starts
// below it.
void PresetManager::buildAppRow()
{
    appScrollerParent = new SxColorComponent("appSelectionScrollerParent");
    appScrollerParent->setComponentID("appSelectionScrollerParent");
    appScrollerParent->setColour(packed::make(255, 77, 77, 77));
    background->addAndMakeVisible(appScrollerParent);
    setBoundsExpression(*appScrollerParent, "60, 0, left + parent.width-60-110, top + 30");
    appScrollerParent->addComponentListener(this);

    appScroller = new SxScroller("appSelectionScroller");
    appScroller->setComponentID("appSelectionScroller");
    appScrollerParent->addAndMakeVisible(appScroller);
    setBoundsExpression(*appScroller, rowExpression(appRowHeight));
    appScroller->setInterceptsMouseClicks(true, true);
    appScroller->addMouseListener(this, true);
    appScroller->setScrollBarsShown(false, true);
    appScroller->setScrollBarThickness(0);
    appScroller->horizontalDragScroll = true;
    appScroller->callback = this;

    const auto images = presetbarpictures::appTabs();
    const auto titles = callback->getCategoryTitles();
    appTabs = new PresetSegmentController(true);
    appTabs->normalTextColour = packed::make(0xFF, 0xFF, 0xFF, 0xFF);
    appTabs->selectedTextColour = packed::make(0xFF, 0, 0, 0);
    appTabs->setName("appSelectionSegmentController");
    // Each tab is half as wide as its picture. With a picture 240 wide, five titles make a row of
    // 600.
    appTabs->setSize(images.inner.getWidth() / 2 * (int) titles.size(), appRowHeight);
    appTabs->callback = this;
    fillTabs(*appTabs, images, titles);
    appTabs->layoutSegments();
    appTabs->setAlwaysOnTop(true);
    appScroller->setViewedComponent(appTabs, true);
    appScroller->setAlwaysOnTop(true);
    appScrollerParent->setAlwaysOnTop(true);
    appTabs->addMouseListener(appScroller, true);

    // The row holds a few of the apps at a time: its ends say when more lie beyond, and page to them.
    const auto rowColour = juce::Colour(77, 77, 77);
    const juce::String arrowSize = ", left + " + juce::String(appRowArrowWidth) + ", top + " + juce::String(appRowHeight);
    appLeftArrow = new PresetRowEdgeArrow("appLeftArrowButton", true, rowColour);
    appRightArrow = new PresetRowEdgeArrow("appRightArrowButton", false, rowColour);
    for (auto* arrow : { appLeftArrow, appRightArrow })
    {
        arrow->setTooltip(arrow->pointsLeft ? "More apps to the left." : "More apps to the right.");
        arrow->addListener(this);
        arrow->setAlwaysOnTop(true);
        appScrollerParent->addChildComponent(arrow);
    }
    setBoundsExpression(*appLeftArrow, "0, 0" + arrowSize);
    setBoundsExpression(*appRightArrow, "parent.width - " + juce::String(appRowArrowWidth) + ", 0" + arrowSize);
    // Both arrows start out hidden. This call centres the row if it fits and otherwise shows the
    // arrow for each end that has more tabs beyond it.
    relayoutRows();
}

void PresetManager::buildCornerButtons(bool besideApps)
{
    using presetbarpictures::Circle;
    // The button that brings the bar back must stay on screen after the bar has slid out, so it
    // goes into the bar's parent. The bar therefore has to be added to its parent before buildUi
    // runs, or there is no such button.
    if (auto* main = getParentComponent())
        upArrowButton = addImageButton(*main, "upArrowButton", presetbarpictures::showChevron(),
                                       presetbarpictures::showChevron(), "Click to show the Style Browser.",
                                       "0, parent.height - 33, left + 41, top + 30", *this, false);

    // Beside the app row the circles show their pressed picture until pressed.
    const auto circle = [besideApps](Circle sign, bool pressed) {
        return presetbarpictures::circleButton(sign, pressed != besideApps);
    };
    const auto add = [&](const char* name, Circle sign, const char* tip, const char* bounds) {
        return addImageButton(*this, name, circle(sign, false), circle(sign, true), tip, bounds, *this, true);
    };
    addPresetButton = add("addPresetButton", Circle::add,
                          "Save Preset. This saves the current settings to a file located in the 'Style Browser' and "
                          "allows you to apply the settings to future projects.",
                          "parent.width - 103, -8, left + 44, top + 44");
    removePresetButton = add("removePresetButton", Circle::remove,
                             "Blue delete icons will appear on the preset thumbnails in the 'Style Browser'- use them "
                             "to delete. If you delete a default preset (one that came with the app), go to the File "
                             "menu in Preferences and choose 'Rebuild Default Presets'.",
                             "parent.width - 55, -8, left + 44, top + 44");
    randomizeEffectButton = add("randomizeEffectButton", Circle::randomize,
                                "Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust "
                                "settings.",
                                "parent.width - 150, -8, left + 44, top + 44");
    randomizeEffectButton->setAlwaysOnTop(true);
    randomizeEffectButton->setVisible(false);
}

void PresetManager::refreshGrid()
{
    // A tab's name holds its index as text. With no tab selected the first style is used. If the
    // index matches no style, the grid keeps its folder and is still rebuilt.
    const int index = styleTabs->selectedButton != nullptr ? styleTabs->selectedButton->getName().getIntValue() : 0;
    if (auto* style = styleAt(index))
        presetImageList->setFolderName(style->getPresetFolderName());
    presetImageList->buildGrid();
}

// Replaces the tabs after the category or its styles have changed. It does nothing before the bar
// is built, and it keeps the grid component, which is refreshed for the new selection.
void PresetManager::rebuildStyleTabs()
{
    if (styleTabHolder == nullptr)
        return;
    delete styleTabs;
    styleTabs = nullptr;
    makeStyleTabs();
    relayoutRows();
    // The app row follows the app the main component now shows, however it was chosen.
    if (auto* main = mainComponent(); main != nullptr && appTabs != nullptr
                                      && appTabs->selectedButton != nullptr
                                      && appTabs->selectedButton->getName().getIntValue() != main->getCategoryIndex())
        appTabs->selectSegment(main->getCategoryIndex());
    // The tabs and the grid both exist at this point, so this call only refreshes the grid.
    buildUi();
    // relayoutRows does nothing while the bar is expanded, so the new tabs are put into their grid
    // here. The list comes after them, because its top depends on how many rows the tabs fill, and
    // the bar's height follows last.
    if (expanded)
    {
        arrangeStyleTabs();
        if (expanded)
        {
            layoutPresetList();
            positionInDock();
        }
    }
}

// Selects an app from code: marks its tab, sets the title, rebuilds the style tabs from the main
// component's current category, and scrolls the app tab to the middle. Without an app row or a
// callback nothing happens.
void PresetManager::selectCategoryIndex(int index)
{
    if (appTabs == nullptr || callback == nullptr)
        return;
    appTabs->selectSegment(index);
    const auto titles = callback->getCategoryTitles();
    if (juce::isPositiveAndBelow(index, (int) titles.size()))
        setPanelTitle(titles[(size_t) index]);
    rebuildStyleTabs();
    if (juce::isPositiveAndBelow(index, appTabs->segmentButtons.size()))
        scrollTabToCentre(*appScroller, *appTabs->segmentButtons[index], *appTabs);
}

// Builds the bar first if needed. A name that matches no tab changes nothing; if several tabs
// share the name, each is selected in turn and the last one stays selected.
void PresetManager::selectEffectName(const juce::String& name)
{
    if (presetImageList == nullptr || styleTabs == nullptr)
        buildUi();
    for (int i = 0; i < styleTabs->segmentTitles.size(); ++i)
        if (styleTabs->segmentTitles[i] == name)
            selectEffectIndex(i);
}

// Marks the tab and points the grid at that style's folder without calling effectSelected itself.
// An index without a style leaves the grid's folder unchanged.
void PresetManager::selectEffectIndex(int index)
{
    if (presetImageList == nullptr || styleTabs == nullptr)
        buildUi();
    styleTabs->selectSegment(index);
    if (auto* style = styleAt(index))
        presetImageList->setFolderName(style->getPresetFolderName());
    presetImageList->buildGrid();
}

// ---------------------------------------------------------------------------------------------
// Folders and the grid

juce::String PresetManager::getEffectPresetsRoot()
{
    // The path ends in a separator, as do those of the two functions below, so a file name can be
    // appended directly.
    return SxAppDataFolder::getFolder().getChildFile("EffectPresets").getFullPathName() + juce::File::getSeparatorString();
}

// Falls back to the presets root when there is no main component, when the document has several
// layers, or when no effect layer exists.
juce::String PresetManager::getCurrentPresetFolder()
{
    auto* main = mainComponent();
    if (main == nullptr || main->isMultiLayerDocument())
        return getEffectPresetsRoot();
    auto* layers = main->getLayerManager();
    auto* current = layers != nullptr ? layers->getEffectLayer() : nullptr;
    if (current == nullptr)
        return getEffectPresetsRoot();
    return juce::File(getEffectPresetsRoot()).getChildFile(current->getPresetFolderName()).getFullPathName()
           + juce::File::getSeparatorString();
}

juce::String PresetManager::getLayerPresetFolder()
{
    // Outside a multi-layer document no caller asks; the same folder serves.
    return SxAppDataFolder::getFolder().getChildFile(PresetFiles::layerPresetFolderName).getFullPathName()
           + juce::File::getSeparatorString();
}

void PresetManager::addRenderedPreview(const juce::String& presetPath, const SxImageRgbaBytes& image)
{
    if (presetImageList != nullptr)
        presetImageList->addRenderedPreview(presetPath, image);
}

void PresetManager::clearPresetImages()
{
    if (presetImageList != nullptr)
        presetImageList->resetPreviews();
}

void PresetManager::reloadPresetList()
{
    if (presetImageList != nullptr && styleTabs != nullptr)
        refreshGrid();
}

void PresetManager::loadPreset(juce::File preset)
{
    auto* main = mainComponent();
    // A preset is passed on only when there is an image to apply it to; without a work image the
    // choice is dropped.
    if (main != nullptr && main->getWorkImage() != nullptr && callback != nullptr)
        callback->presetSelected(preset);
}

void PresetManager::toggleGridEditMode()
{
    if (presetImageList != nullptr)
        presetImageList->toggleEditMode();
}

bool PresetManager::isPresetListInEditMode() const
{
    return presetImageList != nullptr && presetImageList->isInEditMode();
}

bool PresetManager::isPresetSelectionShown() const
{
    return presetImageList != nullptr && presetImageList->isSelectionShown();
}

void PresetManager::clearPresetSelection()
{
    if (presetImageList != nullptr)
        presetImageList->clearSelection();
}

void PresetManager::setPanelTitle(const juce::String& title)
{
    // The title has an effect only if the background is an SxPanelComponent; with another kind of
    // background the call does nothing.
    if (auto* panel = dynamic_cast<SxPanelComponent*>(background))
        panel->setTitle(title);
}

void PresetManager::setControlsEnabled(bool shouldBeEnabled)
{
    for (juce::Component* c : { (juce::Component*) styleTabs, (juce::Component*) addPresetButton,
                                (juce::Component*) removePresetButton, (juce::Component*) randomizeEffectButton,
                                (juce::Component*) changeAppButton, (juce::Component*) appTabs })
        if (c != nullptr)
            c->setEnabled(shouldBeEnabled);
    // Kept besides the state of the controls because presetSegmentSelected tests it, so a tab
    // selection that still arrives while the bar is disabled is ignored.
    enabled = shouldBeEnabled;
}

// ---------------------------------------------------------------------------------------------
// Rows, arrows and tab choices

void PresetManager::centreRow(SxScroller& scroller, juce::Component& frame, int contentWidth)
{
    // A row narrower than its frame is centred: 360 in a frame of 500 starts at 70. One that is as
    // wide or wider makes the scroller fill the frame, and the rest is reached by scrolling.
    const int height = scroller.getHeight();
    const auto wanted = contentWidth < frame.getWidth() ? centredExpression(contentWidth, height) : rowExpression(height);
    // This runs on every resize of the frame, so an expression that is already in place is not set
    // again.
    if (getBoundsExpression(scroller) != wanted)
        setBoundsExpression(scroller, wanted);
}

void PresetManager::relayoutRows()
{
    // In the expanded state arrangeStyleTabGrid has set these bounds, and centring the row would
    // undo its grid.
    if (expanded)
        return;
    if (presetScroller != nullptr && scrollerParent != nullptr && styleTabHolder != nullptr)
        centreRow(*presetScroller, *scrollerParent, styleTabHolder->getWidth());
    if (appScroller != nullptr && appTabs != nullptr)
        centreRow(*appScroller, *appScrollerParent, appTabs->getWidth());
    // The arrows compare the content with the visible width, so they are updated after the
    // scrollers have their new bounds.
    updateArrowButtons();
    updateAppRowArrows();
}

void PresetManager::updateAppRowArrows()
{
    if (appScroller == nullptr || appTabs == nullptr || appLeftArrow == nullptr)
        return;
    // A row of 900 seen through 600 has an overhang of 300. At position 0 only the right arrow
    // shows, at 120 both do, and at 300 only the left one. A row that fits has no positive
    // overhang and shows neither.
    const int overhang = appTabs->getWidth() - appScroller->getViewWidth();
    const int x = appScroller->getViewPositionX();
    appLeftArrow->setVisible(overhang > 0 && x > 0);
    appRightArrow->setVisible(overhang > 0 && x < overhang);
}

void PresetManager::scrollSelectedAppIntoView()
{
    if (appScroller == nullptr || appTabs == nullptr || appTabs->selectedButton == nullptr)
        return;
    auto& tab = *appTabs->selectedButton;
    const int left = tabXIn(*appTabs, tab), view = appScroller->getViewWidth();
    const int x = appScroller->getViewPositionX();
    // Clear of the arrows at either end, which cover the row's edges.
    const int margin = appRowArrowWidth;
    int target = x;
    // Moves no further than needed. With a view of 400 at position 100, a margin of 20 and a tab
    // from 480 to 600, the target is 600 + 20 - 400 = 220. A tab that is already clear of both
    // arrows leaves the target at x.
    if (left - margin < x)
        target = left - margin;
    else if (left + tab.getWidth() + margin > x + view)
        target = left + tab.getWidth() + margin - view;
    // The first and last tabs have no room for the margin beyond them, so the target is held
    // within the range the row can scroll. A row that fits is held at 0.
    target = juce::jlimit(0, juce::jmax(0, appTabs->getWidth() - view), target);
    if (target != x)
        appScroller->setViewPosition(target, appScroller->getViewPositionY());
    updateAppRowArrows();
}

void PresetManager::resized()
{
    relayoutRows();
}

void PresetManager::updateArrowButtons()
{
    if (presetScroller == nullptr || leftArrowButton == nullptr || styleTabHolder == nullptr)
        return;
    auto* parent = leftArrowButton->getParentComponent();
    // Only the direct parent's visibility is considered. Both arrows are created together, so the
    // null test on the left one above covers the right one too.
    const bool parentShown = parent == nullptr || parent->isVisible();
    const int overhang = styleTabHolder->getWidth() - presetScroller->getViewWidth();
    const int x = presetScroller->getViewPositionX();
    leftArrowButton->setVisible(parentShown && overhang > 0 && x > 0);
    rightArrowButton->setVisible(parentShown && overhang > 0 && x < overhang);
}

bool PresetManager::scrollTabToCentre(SxScroller& scroller, juce::Button& tab, juce::Component& content)
{
    // Puts the tab's middle in the middle of the view: a tab 120 wide at 600 in a view of 400
    // gives 60 + 600 - 200 = 460. The result of animateScrollTo is passed on, and
    // presetSegmentSelected reads it as a scroll being under way.
    const int x = tab.getWidth() / 2 + tabXIn(content, tab) - scroller.getViewWidth() / 2;
    return scroller.animateScrollTo({ x, scroller.getViewPositionY() }, false, true);
}

void PresetManager::presetSegmentSelected(int index, PresetSegmentController* source, juce::Button* tab)
{
    if (!enabled || tab == nullptr || callback == nullptr)
        return;
    if (source == styleTabs)
    {
        const bool scrolling = scrollTabToCentre(*presetScroller, *tab, *styleTabHolder);
        // An earlier choice that is still waiting must not be reported after this one, whichever
        // way this one goes.
        stopTimer(pendingStyleTimer);
        if (!scrolling)
            callback->effectSelected(index);
        else
        {
            // While the row scrolls, the choice waits for the timer. Another click in that time
            // overwrites the index and starts the wait again, so the last tab clicked is the one
            // reported.
            pendingStyle = index;
            startTimer(pendingStyleTimer, tabChoiceDelayMs);
        }
    }
    else if (source == appTabs)
    {
        const bool scrolling = scrollTabToCentre(*appScroller, *tab, *appTabs);
        // A style chosen on the old app's row has no meaning on the new one.
        stopTimer(pendingStyleTimer);
        if (!scrolling)
            callback->categorySelected(index, 0, true);
        else
        {
            pendingApp = index;
            startTimer(pendingAppTimer, tabChoiceDelayMs);
        }
    }
}

void PresetManager::scrollerVisibleAreaChanged(SxScroller* scroller, const juce::Rectangle<int>&)
{
    if (scroller == presetScroller)
        updateArrowButtons();
    else if (scroller == appScroller)
        updateAppRowArrows();
}

void PresetManager::scrollRowByPage(SxScroller& scroller, int contentWidth, bool left)
{
    const int view = scroller.getViewWidth();
    // A page is four fifths of the view, so some tabs stay in sight as a guide: a view of 500
    // moves by 400. In a very narrow view the step is at least 60.
    const int step = juce::jmax(4 * view / 5, 60);
    const int x = scroller.getViewPositionX() + (left ? -step : step);
    // The step counts from where the row is now, even in the middle of a scroll, and stops at
    // either end of the content.
    const int target = juce::jlimit(0, juce::jmax(0, contentWidth - view), x);
    scroller.animateScrollTo({ target, scroller.getViewPositionY() }, false, true);
}

void PresetManager::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    // The expand button is compared by pointer and handled before the names. Its click is ignored
    // while a preset waits for the collapse, since expanding again would hold that preset back.
    if (button == expandTab.getComponent())
    {
        if (!hasPendingPreset())
            setExpanded(!expandTarget, true);
        return;
    }
    const auto name = button->getName();
    if (name == "changeAppButton" && callback != nullptr)
    {
        juce::PopupMenu menu;
        const auto titles = callback->getCategoryTitles();
        // Menu ids start at 1 because JUCE reports 0 for a menu closed without a choice; the
        // handler below subtracts 1 to get the category index back.
        for (size_t i = 0; i < titles.size(); ++i)
            menu.addItem((int) i + 1, titles[i]);
        if (auto* window = getTopLevelComponent())
            menu.setLookAndFeel(&window->getLookAndFeel());
        // The menu answers later, when the bar may no longer exist, so the handler holds a pointer
        // that turns null with the bar.
        juce::Component::SafePointer<PresetManager> self(this);
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(button), [self](int chosen) {
            if (chosen > 0 && self != nullptr && self->callback != nullptr)
                self->callback->categorySelected(chosen - 1, 0, true);
        });
    }
    else if (name == "presetArrowDownButton")
        animateClosed();
    else if (name == "upArrowButton")
        animateOpen();
    else if (name == "addPresetButton")
    {
        if (auto* main = mainComponent())
            main->showSavePresetDialog();
    }
    else if (name == "removePresetButton")
    {
        if (presetImageList != nullptr)
        {
            presetImageList->editModeFromRemoveButton = true;
            presetImageList->toggleEditMode();
        }
    }
    else if (name == "randomizeEffectButton" && callback != nullptr)
        callback->randomizeEffect();
    else if (name == "leftArrowButton" || name == "rightArrowButton")
        scrollRowByPage(*presetScroller, styleTabHolder->getWidth(), name == "leftArrowButton");
    else if ((button == appLeftArrow || button == appRightArrow) && appTabs != nullptr)
        scrollRowByPage(*appScroller, appTabs->getWidth(), button == appLeftArrow);
}

// ---------------------------------------------------------------------------------------------
// Sliding in and out

juce::Component* PresetManager::getDockComponent()
{
    // Once docked, it is the dock that slides. The bar follows it through componentMovedOrResized,
    // and its grown part and the expand button move along.
    return dock != nullptr ? dock.getComponent() : this;
}

void PresetManager::animateOpen()
{
    auto* target = getDockComponent();
    if (animator.isAnimating(target))
        return;
    // The expression would pull the component back to its old place at the next layout, so it is
    // removed for the slide. settleSlide sets a new one at the end.
    removeBoundsExpression(*target);
    // The slide goes one pixel past the resting place. In a parent 800 high, a bar of 200 travels
    // from 800 to 599, and settleSlide then puts it at 600.
    animator.animateComponent(target, target->getBounds().translated(0, -target->getHeight() - 1), 1.0f, slideMs, false,
                              0.5, 0.5, sxeasing::sineOut);
    startTimer(openedTimer, slideMs);
    if (upArrowButton != nullptr)
        upArrowButton->setAlpha(0.0f);
    if (isPanelHost())
        if (auto* main = mainComponent())
            main->showModalPanel(this, true);
}

void PresetManager::animateClosed()
{
    // An expanded or still moving bar is collapsed at once, without animation, so that the slide
    // starts from the dock's normal height and the neighbours' order is restored before the bar
    // leaves.
    if (dock != nullptr)
    {
        setPointsUp(true);
        if (expandTarget || isTimerRunning(expandStepTimer))
        {
            expandTarget = false;
            stopTimer(expandStepTimer);
            finishExpandAnimation();
        }
    }
    auto* target = getDockComponent();
    if (animator.isAnimating(target))
        return;
    removeBoundsExpression(*target);
    animator.animateComponent(target, target->getBounds().translated(0, target->getHeight() + 1), 1.0f, slideMs, false,
                              0.5, 0.5, sxeasing::sineIn);
    startTimer(closedTimer, slideMs);
    if (isPanelHost())
        if (auto* main = mainComponent())
            main->hideModalPanel(this);
}

// JUCE calls this when the user clicks outside a modal component, so such a click closes the
// panel.
void PresetManager::inputAttemptWhenModal()
{
    animateClosed();
}

void PresetManager::storeOpened(bool opened)
{
    auto* main = mainComponent();
    auto* settings = main != nullptr ? main->getSettings() : nullptr;
    if (settings == nullptr)
        return;
    settings->setValue(openedSettingKey, opened ? juce::var(true) : juce::var(juce::String()));
    settings->saveIfNeeded();
}

// The slide's last step may still be due: the bar takes its final place and height first, so
// the expression holds the bar's own height, not one rounded in between.
void PresetManager::settleSlide(bool opened)
{
    auto* target = getDockComponent();
    animator.cancelAnimation(target, true);
    const juce::String height(target->getHeight());
    // Ties the place to the parent's bottom edge: a bar 200 high in a parent of 800 rests at 600
    // when open and at 800, just out of sight, when closed. It then follows later changes of the
    // parent's size.
    setBoundsExpression(*target, (opened ? "0, parent.height - " + height : juce::String("0, parent.height"))
                                     + ", left + parent.width, top + " + height);
    storeOpened(opened);
}

void PresetManager::timerCallback(int timerID)
{
    // JUCE timers repeat until they are stopped. All but the animation step are meant to fire
    // once, and a case below that has to wait longer starts its timer again.
    if (timerID != expandStepTimer)
        stopTimer(timerID);
    switch (timerID)
    {
    case closedTimer:
    case openedTimer:
        settleSlide(timerID == openedTimer);
        break;
    case pendingStyleTimer:
        if (callback != nullptr)
            callback->effectSelected(pendingStyle);
        break;
    case pendingAppTimer:
        if (callback != nullptr)
            callback->categorySelected(pendingApp, 0, true);
        break;
    case expandStepTimer:
        advanceExpandAnimation();
        break;
    case expandSettleTimer:
        // Rebuilding the grid during an animation or while the user is editing presets would
        // disturb both, so the timer keeps asking until neither is going on.
        if (isTimerRunning(expandStepTimer) || isPresetListInEditMode())
            startTimer(expandSettleTimer, settleMs);
        else if (expanded)
        {
            // Does one of two jobs. After a resize of the dock it lays out the grid again for the
            // new size, and after collapseOnOutsideClick, which has set expandTarget to false, it
            // applies the collapsed layout.
            applyExpanded(expandTarget);
            if (expandTarget)
                positionInDock();
        }
        break;
    case pendingPresetTimer:
        if (isTimerRunning(expandStepTimer))
            startTimer(pendingPresetTimer, presetWaitMs);
        else if (hasPendingPreset())
        {
            // The pending preset is cleared before loading, so a choice made as a result of the
            // load is neither lost nor taken for this one.
            const auto preset = pendingPreset;
            pendingPreset = juce::File();
            loadPreset(preset);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Presets chosen in the grid

void PresetManager::presetImageChosen(juce::File preset)
{
    // A bar that is collapsed or has no dock loads the preset directly and drops any choice still
    // waiting. One that is on its way down still counts as expanded and takes the path below.
    if (dock == nullptr || (!expandTarget && !isTimerRunning(expandStepTimer)))
    {
        pendingPreset = juce::File();
        stopTimer(pendingPresetTimer);
        loadPreset(preset);
        return;
    }
    // Expanded over the canvas: the bar collapses first and the preset loads once it is down.
    pendingPreset = preset;
    setPointsUp(true);
    // If a collapse is already running it goes on undisturbed and only the waiting preset has been
    // replaced, so the last choice wins. finishExpandAnimation starts the timer that loads it.
    if (expandTarget)
        startCollapseForPreset();
    if (!isTimerRunning(expandStepTimer) && !isTimerRunning(pendingPresetTimer))
        startTimer(pendingPresetTimer, presetWaitMs);
}

void PresetManager::startCollapseForPreset()
{
    expandTarget = false;
    // Starting from the current progress lets a bar that is still growing turn round without a
    // jump, for instance from 0.6 down to 0.
    expandStartValue = expandProgress;
    expandStartTime = juce::Time::getMillisecondCounterHiRes();
    expandDuration = collapseMs;
    startTimer(expandStepTimer, expandStepMs);
}

void PresetManager::presetFilesChanged(juce::File)
{
    if (callback != nullptr)
        callback->presetFilesChanged();
}

// ---------------------------------------------------------------------------------------------
// The docked, expandable bar

void PresetManager::setPointsUp(bool up)
{
    if (expandTab == nullptr)
        return;
    expandTab->pointsUp = up;
    expandTab->setTooltip(up ? "Show more presets" : "Show fewer presets");
    expandTab->repaint();
}

// Puts an invisible dock in the bar's place and turns the bar into a sibling that follows it. The
// bar needs a parent by then, and a second call does nothing while the dock exists.
void PresetManager::installInDock()
{
    auto* parent = getParentComponent();
    if (parent == nullptr || dock != nullptr)
        return;
    auto* newDock = new juce::Component("presetBarDock");
    newDock->setInterceptsMouseClicks(false, false);
    newDock->setBounds(getBounds());
    // The dock carries the bar's placement and its id from now on, so what was laid out against
    // the bar (the canvas above it) stays with the dock while the bar grows over it.
    const auto placement = getBoundsExpression(*this);
    removeBoundsExpression(*this);
    // The dock is added without being shown, because it only holds the place. It must have its
    // parent before it takes over the bar's expression.
    parent->addChildComponent(newDock);
    if (placement.isNotEmpty())
        setBoundsExpression(*newDock, placement);
    // The dock takes the id before the bar gets a new one, so lookups by the old id find the dock
    // and the two siblings do not share it.
    newDock->setComponentID(getComponentID());
    dock = newDock;
    newDock->addComponentListener(this);
    setComponentID("presetManagerPanel");

    auto* tab = new SxExpandTabButton("presetExpandTab");
    tab->setWantsKeyboardFocus(true);
    tab->addListener(this);
    // The button sits above the bar's top edge. As a child of the bar it would be clipped there,
    // so it becomes a sibling.
    parent->addAndMakeVisible(tab);
    expandTab = tab;
    setPointsUp(true);
    collapseAtOnce();
    positionInDock();
}

void PresetManager::collapseAtOnce()
{
    expandTarget = false;
    stopTimer(expandStepTimer);
    finishExpandAnimation();
}

void PresetManager::positionInDock()
{
    if (dock == nullptr)
        return;
    const auto d = dock->getBounds();
    // The bar grows upwards while its bottom edge stays put. With a dock 200 high at 600, an
    // expanded height of 500 and a progress of 0.5, k is 150, so the bar runs from 450 to 800.
    const int k = juce::roundToInt((float) (getExpandedHeight() - d.getHeight()) * expandProgress);
    setBounds(d.getX(), d.getY() - k, d.getWidth(), d.getHeight() + k);
    if (expandTab != nullptr)
    {
        expandTab->setBounds(getX() + getWidth() / 2 - expandTabWidth / 2, getY() - expandTabHeight, expandTabWidth,
                             expandTabHeight);
        auto* parent = dock->getParentComponent();
        // Once the dock has slid below the parent's bottom edge, the button would be left behind
        // on its own, so it is hidden.
        expandTab->setVisible(parent != nullptr && d.getY() < parent->getHeight());
    }
}

int PresetManager::getExpandedHeight()
{
    if (dock == nullptr || presetImageList == nullptr)
        return getHeight();
    // The space kept free above the expanded bar is 14, measured from the canvas's top edge when
    // the canvas is a sibling of the bar, and otherwise from the parent's.
    int margin = 14;
    auto* main = mainComponent();
    if (auto* canvas = main != nullptr ? main->getDocument() : nullptr)
        if (canvas->getParentComponent() == getParentComponent())
            margin = canvas->getY() + 14;
    const int dockHeight = dock->getHeight();
    const int available = dock->getBottom() - margin;
    const int insideTop = getMainInsideTop() + tabRowHeight * getStyleTabRowCount();
    // The row height comes from the saved height of the collapsed list. The list's present height
    // would not do, since it depends on the result of this function when expanded.
    const int row = PresetImageList::gridRowHeightFor(savedListHeight);
    // Takes as many whole rows as fit, from one to four. With 786 available, 60 above the grid and
    // rows of 150, (786 - 60 - 9) / 150 gives 4, for a height of 60 + 600 + 9 = 669.
    const int rows = juce::jlimit(1, 4, (available - insideTop - 9) / juce::jmax(row, 1));
    // The counted height may exceed the space when not even one row fits, so it is limited to what
    // is available, though not to less than the dock's height.
    return juce::jlimit(dockHeight, juce::jmax(dockHeight, available), insideTop + row * rows + 9);
}

int PresetManager::getStyleTabRowCount()
{
    if (styleTabs == nullptr || scrollerParent == nullptr || !scrollerParent->isVisible()
        || styleTabs->segmentButtons.isEmpty())
        return 1;
    const int count = styleTabs->segmentButtons.size();
    // With tabs at most 150 wide, a frame of 620 holds four in a row, so seven tabs need (7 + 4 -
    // 1) / 4 = 2 rows. A frame narrower than one tab gives 0, and the tabs then take a row each.
    const int perRow = juce::jmax(scrollerParent->getWidth(), 60) / juce::jmax(styleTabs->getMaxSegmentWidth(), 150);
    if (perRow == 0)
        return count;
    const int used = juce::jmin(count, perRow);
    return (count + used - 1) / used;
}

void PresetManager::setExpanded(bool expand, bool animate)
{
    if (dock == nullptr || presetImageList == nullptr)
        return;
    setPointsUp(!expand);
    // Asking again for the state the bar is already heading for changes nothing, except that a
    // request without animation ends a running one at once.
    if (expand == expandTarget && (animate || !isTimerRunning(expandStepTimer)))
        return;
    expandTarget = expand;
    if (expand)
    {
        // The expanded layout is applied before the bar starts to grow, so the growth uncovers a
        // finished grid. The other way round, the collapsed layout waits for
        // finishExpandAnimation, so the grid stays whole while the bar shrinks.
        if (!expanded)
            applyExpanded(true);
        raiseAboveDock();
    }
    expandStartValue = expandProgress;
    expandStartTime = juce::Time::getMillisecondCounterHiRes();
    expandDuration = expand ? 200.0 : collapseMs;
    if (animate)
        startTimer(expandStepTimer, expandStepMs);
    else
    {
        stopTimer(expandStepTimer);
        finishExpandAnimation();
    }
}

void PresetManager::raiseAboveDock()
{
    if (zOrderRaised || getParentComponent() == nullptr)
        return;
    // Each of the two remembers the nearest sibling behind it, leaving out the other, because both
    // move and neither could serve as a fixed mark. This must happen before toFront changes the
    // order, and once per raise, or the raised order would be recorded.
    zOrderBelowBar = findSiblingBelow(*this, expandTab.getComponent());
    if (expandTab != nullptr)
        zOrderBelowTab = findSiblingBelow(*expandTab, this);
    toFront(false);
    if (expandTab != nullptr)
        expandTab->toFront(false);
    zOrderRaised = true;
}

void PresetManager::advanceExpandAnimation()
{
    // Progress is worked out from the clock and not from the number of ticks, so late timer calls
    // make the movement coarser but not longer.
    const double elapsed = juce::Time::getMillisecondCounterHiRes() - expandStartTime;
    const float p = (float) juce::jlimit(0.0, 1.0, elapsed / expandDuration);
    const float target = expandTarget ? 1.0f : 0.0f;
    // The curve starts fast and ends gently: halfway through the time, 1 - 0.5 * 0.5 * 0.5 gives
    // 0.875 of the distance.
    const float eased = 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p);
    expandProgress = expandStartValue + (target - expandStartValue) * eased;
    positionInDock();
    if (p >= 1.0f)
    {
        stopTimer(expandStepTimer);
        finishExpandAnimation();
    }
}

void PresetManager::finishExpandAnimation()
{
    expandProgress = expandTarget ? 1.0f : 0.0f;
    positionInDock();
    // The expanded layout was applied before the growth began, so only a finished collapse has
    // more to do: switch the layout, restore the order of the siblings and let a waiting preset
    // load.
    if (expandTarget)
        return;
    if (expanded)
        applyExpanded(false);
    restoreZOrder();
    // The preset is loaded from a timer and not from here, so the collapsed bar is complete before
    // the callback runs.
    if (hasPendingPreset())
        startTimer(pendingPresetTimer, presetWaitMs);
}

void PresetManager::applyExpanded(bool expand)
{
    if (presetImageList == nullptr)
        return;
    if (expand && !expanded)
    {
        // Saved only when going from collapsed to expanded. layoutPresetList changes the list's
        // bounds afterwards, so saving them when the layout is applied again would lose the
        // collapsed ones.
        savedListTop = presetImageList->getY();
        savedListHeight = presetImageList->getHeight();
    }
    expanded = expand;
    presetImageList->gridLayout = expand;
    presetImageList->gridSize = savedListHeight;
    presetImageList->setOpaque(!expand);
    // The tabs come before the list, whose top lies under their last row. The grid is built once
    // the list has its size, and scrolling to the selected preset needs the finished grid.
    arrangeStyleTabs();
    if (!expand)
    {
        // The expanded grid left the view at position 0, so in the restored row the selected tab
        // could lie out of sight.
        scrollSelectedStyleIntoView();
        updateArrowButtons();
    }
    layoutPresetList();
    presetImageList->buildGrid();
    presetImageList->scrollToSelectedPreset();
    lastExpandWidth = getWidth();
    repaint();
}

void PresetManager::scrollSelectedStyleIntoView()
{
    if (styleTabs == nullptr || styleTabs->selectedButton == nullptr)
        return;
    auto& tab = *styleTabs->selectedButton;
    const int view = presetScroller->getViewWidth();
    const int x = tab.getWidth() / 2 + tabXIn(*styleTabHolder, tab) - view / 2;
    // Unlike scrollTabToCentre this moves at once and stays within the row's range, so a tab near
    // an end is shown without being centred.
    presetScroller->setViewPosition(juce::jlimit(0, juce::jmax(0, styleTabHolder->getWidth() - view), x), 0);
}

void PresetManager::layoutPresetList()
{
    if (presetImageList == nullptr)
        return;
    // Collapsed, the list returns to the place applyExpanded saved. Expanded, it starts below the
    // tab rows and takes the rest of the bar, though not less than its collapsed height.
    int top = savedListTop, height = savedListHeight;
    if (expanded)
    {
        top = tabRowHeight * getStyleTabRowCount();
        height = juce::jmax(getExpandedHeight() - getMainInsideTop() - top, savedListHeight);
    }
    setBoundsExpression(*presetImageList, "0, " + juce::String(top) + ", left + parent.width, top + " + juce::String(height));
}

void PresetManager::arrangeStyleTabs()
{
    if (expanded)
        arrangeStyleTabGrid();
    else
    {
        arrangeStyleTabRow();
        // arrangeStyleTabRow stretches the scroller over the whole frame. This call then centres a
        // short row again and updates the arrows, which relayoutRows does now that expanded is
        // false.
        resized();
    }
}

void PresetManager::arrangeStyleTabGrid()
{
    if (styleTabs == nullptr || scrollerParent == nullptr || styleTabs->segmentContainer == nullptr)
        return;
    const int rows = getStyleTabRowCount();
    const int height = tabRowHeight * rows;
    // Changes the height and keeps the side margins, so the width read next is the one the row
    // already had.
    setHeightKeepingMargins(*scrollerParent, height);
    const int w = juce::jmax(scrollerParent->getWidth(), 1);
    const int count = styleTabs->segmentButtons.size();
    // Spreads the tabs evenly over the rows: five tabs with room for four in a row need two rows
    // and become three and two, not four and one.
    const int perRow = juce::jmax(1, (count + rows - 1) / rows);
    for (int i = 0; i < count; ++i)
    {
        auto& tab = *styleTabs->segmentButtons[i];
        const int column = i % perRow;
        // Both edges come from the same formula, so rounding leaves no gap between neighbours: a
        // width of 100 in three columns has its edges at 0, 33, 66 and 100.
        const int x = w * column / perRow;
        tab.setBounds(x, tabRowHeight * (i / perRow), w * (column + 1) / perRow - x, tabRowHeight);
        sizeLabel(tab, tab.getWidth(), 14);
    }
    // Their expressions would bring the single row back at the next layout. With the scroller,
    // holder and container all the same size nothing is left to scroll, so the arrows disappear in
    // the update below.
    for (juce::Component* c : { (juce::Component*) presetScroller, styleTabHolder, (juce::Component*) styleTabs->segmentContainer })
    {
        removeBoundsExpression(*c);
        c->setBounds(0, 0, w, height);
    }
    presetScroller->setViewPosition(0, 0);
    if (auto* tabBar = mainInside()->findChildWithID("presetTabBarBackground"))
        if (tabBar->getHeight() != height)
            setBoundsExpression(*tabBar, rowExpression(height));
    updateArrowButtons();
}

void PresetManager::arrangeStyleTabRow()
{
    if (styleTabs == nullptr || scrollerParent == nullptr || styleTabs->segmentContainer == nullptr)
        return;
    setHeightKeepingMargins(*scrollerParent, tabRowHeight);
    for (int i = 0; i < styleTabs->segmentButtons.size(); ++i)
    {
        auto& tab = *styleTabs->segmentButtons[i];
        // The tabs controller still knows the positions and widths of the single row, so the grid
        // bounds can be undone from it without building the tabs anew.
        tab.setBounds(styleTabs->getSegmentX(i), 0, juce::jmax(styleTabs->getSegmentWidth(i), 1), tabRowHeight);
        sizeLabel(tab, juce::jmax(tab.getWidth(), PresetSegmentController::minimumLabelWidth), tabRowHeight / 2);
    }
    const int total = styleTabs->getTotalWidth();
    styleTabHolder->setBounds(0, 0, total, tabRowHeight);
    setBoundsExpression(*styleTabs->segmentContainer,
                        juce::String(styleTabs->centred ? "(parent.width - " + juce::String(total) + ") / 2" : "0") + ", 0, left + "
                            + juce::String(total) + ", top + parent.height");
    setBoundsExpression(*presetScroller, rowExpression(tabRowHeight));
    if (auto* tabBar = mainInside()->findChildWithID("presetTabBarBackground"))
        setBoundsExpression(*tabBar, rowExpression(tabRowHeight));
}

// For use when something around the bar has changed that getExpandedHeight depends on, such as the
// top of the canvas. The list is given its new height before the bar itself.
void PresetManager::relayoutIfExpanded()
{
    if (!expanded)
        return;
    layoutPresetList();
    positionInDock();
}

void PresetManager::componentMovedOrResized(juce::Component& component, bool, bool wasResized)
{
    if (&component == dock.getComponent())
    {
        positionInDock();
        // The bar follows the dock at once, but the grid is rebuilt only when resizing has paused:
        // each further resize starts the wait again.
        if (expanded && wasResized)
            startTimer(expandSettleTimer, settleMs);
    }
    else if (wasResized && (&component == scrollerParent || &component == appScrollerParent))
    {
        // A new frame width can turn a centred row into a scrolling one or back. In the app row it
        // can also push the selected tab under an arrow or out of view, so that tab is brought
        // back afterwards.
        relayoutRows();
        if (&component == appScrollerParent)
            scrollSelectedAppIntoView();
    }
}

void PresetManager::componentBeingDeleted(juce::Component& component)
{
    component.removeComponentListener(this);
}

void PresetManager::collapseOnOutsideClick(juce::Component* component)
{
    // A bar that is already on its way down but still raised above its siblings is included, so
    // the click ends that collapse at once.
    if (dock == nullptr || !(expandTarget || zOrderRaised))
        return;
    // Clicks inside the bar do not count as outside, nor does a click whose component is itself a
    // call-out box.
    if (component == nullptr || component == this || isParentOf(component)
        || dynamic_cast<SxCallOutBox*>(component) != nullptr || dynamic_cast<juce::CallOutBox*>(component) != nullptr)
        return;
    setPointsUp(true);
    expandTarget = false;
    stopTimer(expandStepTimer);
    expandProgress = 0.0f;
    positionInDock();
    restoreZOrder();
    // The bar is down and the order restored by now, but expanded is still true. The timer fires
    // after this click has been handled, and applyExpanded then rebuilds the collapsed grid.
    startTimer(expandSettleTimer, 1);
    if (hasPendingPreset())
        startTimer(pendingPresetTimer, presetWaitMs);
}

void PresetManager::restoreZOrder()
{
    if (!zOrderRaised)
        return;
    zOrderRaised = false;
    // A remembered sibling that is null, because nothing lay behind or because it has since been
    // deleted, makes placeAbove send the component to the back.
    placeAbove(*this, zOrderBelowBar.getComponent(), expandTab.getComponent());
    if (expandTab != nullptr)
        placeAbove(*expandTab, zOrderBelowTab.getComponent(), this);
}

void PresetManager::bringExpandTabToFront()
{
    // While the bar is raised its button is already in front, and restoreZOrder will put it back
    // in its recorded place.
    if (!zOrderRaised && expandTab != nullptr)
        expandTab->toFront(false);
}

// Puts the component directly in front of the target. In JUCE a higher child index is nearer the
// front, so it goes behind the next sibling after the target: with A, B, C and the target A, that
// is behind B.
void PresetManager::placeAbove(juce::Component& component, juce::Component* target, juce::Component* except)
{
    auto* parent = component.getParentComponent();
    if (parent == nullptr)
        return;
    if (target == nullptr || target->getParentComponent() != parent)
    {
        component.toBack();
        return;
    }
    const int targetIndex = parent->getIndexOfChildComponent(target);
    for (int i = targetIndex + 1; i < parent->getNumChildComponents(); ++i)
    {
        auto* sibling = parent->getChildComponent(i);
        // The component itself and the partner that moves with it do not count as neighbours. If
        // no other sibling lies in front of the target, the component goes to the front without
        // taking the focus.
        if (sibling != &component && sibling != except)
        {
            component.toBehind(sibling);
            return;
        }
    }
    component.toFront(false);
}

// Walks from the component towards the back and skips the partner. Null means nothing else lies
// behind it, which placeAbove takes as a request for the back.
juce::Component* PresetManager::findSiblingBelow(juce::Component& component, juce::Component* except)
{
    auto* parent = component.getParentComponent();
    if (parent == nullptr)
        return nullptr;
    for (int i = parent->getIndexOfChildComponent(&component) - 1; i >= 0; --i)
        if (auto* sibling = parent->getChildComponent(i); sibling != except)
            return sibling;
    return nullptr;
}

void PresetManager::setHeightKeepingMargins(juce::Component& component, int height)
{
    auto* parent = component.getParentComponent();
    if (parent == nullptr || component.getHeight() == height)
        return;
    // In a parent 600 wide, a component at 60 with a width of 430 has a right margin of 110. The
    // new expression fixes that margin and the left and top edges as numbers, so the width goes on
    // following the parent.
    const int rightMargin = parent->getWidth() - component.getX() - component.getWidth();
    setBoundsExpression(component, juce::String(component.getX()) + ", " + juce::String(component.getY())
                                       + ", parent.width - " + juce::String(rightMargin) + ", top + " + juce::String(height));
}

// ---------------------------------------------------------------------------------------------

namespace
{
PresetBarArea* makePresetManager(PresetManagerCallback& owner)
{
    return new PresetManager(&owner);
}
} // namespace

// Registers the function that creates this bar, so code that knows only PresetBarArea can obtain
// one. The new bar is not kept here and is left to whoever asked for it.
void installPresetManager()
{
    installPresetBarMaker(&makePresetManager);
}
