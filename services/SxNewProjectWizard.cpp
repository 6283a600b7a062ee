/*
 * Shows the window in which a new project's background and size are chosen, next to a set of tip
 * pages. buildUI reads the stored choices into members first and then builds the controls from
 * them; later control events come in through controlChanged, which updates the members, the
 * settings file and the display. The New Project button, a dropped picture and a picture picked in
 * the chooser end in startProject, which hands a record to the owner and then closes. Closing
 * deletes the wizard, so it has to be created with new and no member may be touched afterwards.
 */
#include "SxNewProjectWizard.h"

#include "app/GenericAppComponent.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxDocumentCanvas.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxRoundedComponent.h"
#include "widgets/SxUiImages.h"

#include <algorithm>

namespace
{
    constexpr const char* productName = "Corvella";
    // Bounds texts give left, top, right and bottom: this one starts at 757, 145 and is 53 wide
    // and 53 high. The three background choosers share it, since one of them shows at a time.
    constexpr const char* chooserBounds = "757, 145, left + 53, top + 53";
    // The start row moves down by 60, from 343 to 403, to make room for the size boxes at 370.
    constexpr int startY = 343, startYWithCustomSize = 403, startHeight = 45;
    constexpr int fadeMs = 400, moveMs = 300;
    constexpr int defaultCustomSide = 2000;
    const juce::Colour textColour(250, 250, 250);

    struct PresetSize
    {
        const char* tileName;
        int width, height;
    };
    // By size mode; Custom comes from the boxes or the settings.
    const PresetSize presetSizes[] = { { "squareImageSizeButton", 3000, 3000 },
                                       { "tallImageSizeButton", 2376, 3360 },
                                       { "wideImageSizeButton", 3360, 2376 } };

    // Null when there is no main component or it has no settings; callers then work with defaults
    // and store nothing.
    juce::PropertiesFile* settingsFile()
    {
        auto* main = getGenericAppComponent();
        return main != nullptr ? main->getSettings() : nullptr;
    }

    int storedInt(const char* key, int fallback)
    {
        auto* settings = settingsFile();
        return settings != nullptr ? settings->getIntValue(key, fallback) : fallback;
    }

    juce::Component* documentCanvas()
    {
        auto* main = getGenericAppComponent();
        auto* canvas = main != nullptr ? main->getDocumentCanvas() : nullptr;
        return canvas != nullptr ? &canvas->getCanvasComponent() : nullptr;
    }

    // A caption that takes no clicks, placed by the expression.
    juce::Label* addLabel(juce::Component& parent, const juce::String& name, const juce::String& text, float fontHeight,
                          juce::Justification justification, const juce::String& bounds)
    {
        // A JUCE parent does not own its children; the wizard frees its direct children with
        // deleteAllChildren, and the member pointers are only views of them.
        auto* label = new SxLabel(name, text);
        label->setFont(juce::Font(fontHeight));
        label->setColour(juce::Label::textColourId, textColour);
        label->setJustificationType(justification);
        label->setInterceptsMouseClicks(false, false);
        parent.addAndMakeVisible(label);
        setBoundsExpression(*label, bounds);
        return label;
    }

    SxImageComponent* addPicture(juce::Component& parent, const juce::String& name, const char* picture,
                                 juce::Rectangle<int> bounds)
    {
        auto* image = new SxImageComponent(name);
        image->setImage(getUiJuceImage(picture), juce::RectanglePlacement::stretchToFit);
        image->setInterceptsMouseClicks(false, false);
        parent.addAndMakeVisible(image);
        image->setBounds(bounds);
        return image;
    }

    // A container whose own area lets clicks through to what lies below.
    SxComponent* addContainer(juce::Component& parent, const juce::String& bounds)
    {
        auto* container = new SxComponent(juce::String());
        container->setInterceptsMouseClicks(false, true);
        parent.addAndMakeVisible(container);
        setBoundsExpression(*container, bounds);
        return container;
    }

    SxImageButton* addArrowButton(juce::Component& parent, juce::Button::Listener* listener, const juce::String& name,
                                  const juce::String& picture, const juce::String& bounds)
    {
        auto* button = new SxImageButton(name);
        const auto normal = getUiJuceImage(picture), down = getUiJuceImage(picture + "_down");
        button->setImages(false, true, true, normal, 1.0f, {}, down, 0.8f, {}, down, 1.0f, {});
        button->addListener(listener);
        parent.addAndMakeVisible(button);
        setBoundsExpression(*button, bounds);
        return button;
    }

    // fromRight is the distance of the button's left edge from the parent's right edge. With a
    // width of 90, the value 253 reaches to 163 from the edge, 13 short of the button placed at
    // 150.
    SxThreeImageButton* addTextButton(juce::Component& parent, juce::Button::Listener* listener,
                                      const juce::String& name, const juce::String& text, bool alternate, int fromRight)
    {
        auto* button = new SxThreeImageButton(name, text, alternate);
        button->addListener(listener);
        parent.addAndMakeVisible(button);
        setBoundsExpression(*button,
                            "parent.width - " + juce::String(fromRight) + ", parent.height - 63, left + 90, top + 25");
        return button;
    }

    bool namesPicture(const juce::String& path)
    {
        for (const char* suffix : { "JPG", "PNG", "JPEG", "TIF", "TIFF" })
            if (path.endsWithIgnoreCase(suffix))
                return true;
        return false;
    }
}

int clampProjectSide(int side) noexcept
{
    // Both 0 and -5 become 1, and text without a number also ends up as 1, because getIntValue
    // reads it as 0.
    return juce::jlimit(1, SxNewProjectWizard::largestSide, side);
}

//==============================================================================
SxNewProjectWizard::SxNewProjectWizard(SxNewProjectWizardCallback* o, std::vector<juce::Image> images,
                                       const juce::String& url, juce::StringArray captions)
    : SxComponent(juce::String()), owner(o), tipImages(std::move(images)), tipCaptions(std::move(captions)),
      moreInfoUrl(url)
{
    // Set here and not in resetState, so that building the UI again does not clear it.
    sizePresetChosen = false;
    resetState();
}

SxNewProjectWizard::~SxNewProjectWizard()
{
    // Timers and animations are stopped before the children go, as both refer to them. After
    // close() the children are already gone and this finds nothing left to delete.
    stopTimer(doneTimerId);
    animator.cancelAllAnimations(false);
    stopListeningToCanvas();
    deleteAllChildren();
    resetState();
}

void SxNewProjectWizard::stopListeningToCanvas()
{
    // listenedCanvas becomes null by itself when the canvas is deleted, in which case there is
    // nothing to unregister.
    if (auto* canvas = listenedCanvas.getComponent())
        canvas->removeMouseListener(this);
    listenedCanvas = nullptr;
}

void SxNewProjectWizard::resetState()
{
    // Starting values only: readSettings overwrites them during buildUI, apart from the page.
    backgroundMode = colorBackground;
    sizeMode = wideSize;
    backgroundColor = packed::make(255, 255, 255, 255);
    width = 4000;
    height = 2500;
    textureName = "sketch00";
    // Picks a random page: with 4 pages, 0.6 gives 2.4 and so page 2. The cap covers a draw of
    // exactly 1.0, which would give 4, and with no pages the result is 0.
    currentPage = juce::jmin((int) (systemRandomFloat() * (float) pageCount()), juce::jmax(0, pageCount() - 1));
    forgetChildren();
}

// Clears the pointers without deleting anything, so it belongs after deleteAllChildren or before
// the first build. The null mainContainer is what isBuilt goes by.
void SxNewProjectWizard::forgetChildren()
{
    mainContainer = tipsContainer = nullptr;
    separator = tipsPaintArea = nullptr;
    captionLabel = nullptr;
    segmentRow = nullptr;
    customImage = nullptr;
    colorPicker = nullptr;
    imageList = nullptr;
    squareTile = tallTile = wideTile = customTile = nullptr;
    startContainer = customSizeContainer = pageHolder = nullptr;
    widthBox = heightBox = nullptr;
    pageDots.clear();
    rightButton = leftButton = nullptr;
    doneButton = urlButton = openProjectButton = nullptr;
}

bool SxNewProjectWizard::isBuilt()
{
    return mainContainer != nullptr;
}

juce::String SxNewProjectWizard::captionFor(int page) const
{
    // Fewer captions than pictures: the pages without one show no text.
    return juce::isPositiveAndBelow(page, tipCaptions.size()) ? tipCaptions[page] : juce::String();
}

//==============================================================================
void SxNewProjectWizard::buildUI()
{
    // The reset comes before the canvas is looked up and the settings are read, since it
    // overwrites the members the builders use. An old canvas is released first so the wizard is
    // not registered twice.
    resetState();
    stopListeningToCanvas();
    listenedCanvas = documentCanvas();
    if (auto* canvas = listenedCanvas.getComponent())
        canvas->addMouseListener(this, false);

    // Added first, so it lies behind the controls that are added to the wizard after it.
    mainContainer = new SxRoundedComponent("projectWizardContainer", 4.5f, false, false, true, true);
    addAndMakeVisible(mainContainer);
    mainContainer->setBounds(0, 0, getWidth(), getHeight());

    readSettings();
    addLabel(*this, "projectWizardMainLabel", juce::String("Welcome To ") + productName, 30.0f,
             juce::Justification::centred, "(parent.width / 2) - (300 / 2), 35, left + 300, top + 40");
    buildTips();
    buildBackgroundChoosers();
    buildSizeChoices();
    buildCustomSize();
    buildPaging();
    buildBottomButtons();
    showChosenChooser();

    if (currentPage == 0)
        leftButton->setEnabled(false);
    else if (currentPage == pageCount() - 1)
        rightButton->setEnabled(false);
}

void SxNewProjectWizard::readSettings()
{
    // Stored values may come from another version or from a hand-edited file: anything out of
    // range falls back to the default rather than giving a project no control can show.
    backgroundMode = storedInt(backgroundModeKey, colorBackground);
    if (! juce::isPositiveAndNotGreaterThan(backgroundMode, (int) paperBackground))
        backgroundMode = colorBackground;
    sizeMode = storedInt(sizeModeKey, wideSize);
    if (! juce::isPositiveAndNotGreaterThan(sizeMode, (int) customSize))
        sizeMode = wideSize;

    // A custom size comes from the settings; a preset one comes from the table, even if the width
    // and height keys hold something else.
    if (sizeMode == customSize)
    {
        width = clampProjectSide(storedInt(customWidthKey, defaultCustomSide));
        height = clampProjectSide(storedInt(customHeightKey, defaultCustomSide));
    }
    else
    {
        width = presetSizes[sizeMode].width;
        height = presetSizes[sizeMode].height;
    }

    // A missing colour part counts as 255, so the default is white; stored values are limited, 300
    // to 255 and -4 to 0.
    const auto byte = [](const char* key) { return (uint8_t) juce::jlimit(0, 255, storedInt(key, 255)); };
    backgroundColor = packed::make(255, byte(redKey), byte(greenKey), byte(blueKey));

    auto* settings = settingsFile();
    textureName = settings != nullptr ? settings->getValue(textureKey, "sketch01") : juce::String("sketch01");
    // The name is matched without regard to case and replaced by the pack's own spelling. An
    // unknown name falls back to the first entry, and with an empty pack it stays as it is.
    const auto names = getResourcePackEntryNames(texturePack, false);
    const int found = names.indexOf(textureName, true);
    if (found >= 0)
        textureName = names[found];
    else if (! names.isEmpty())
        textureName = names[0];
}

void SxNewProjectWizard::buildTips()
{
    separator = new SxPaintComponent("underScoreSeperatorComponent", this);
    mainContainer->addAndMakeVisible(separator);
    setBoundsExpression(*separator, "60, 80, parent.width - 60, top + 10");

    tipsContainer = new SxRoundedComponent("tipsContainer", 4.5f, false, false, false, false);
    tipsContainer->setRectangle(true);
    mainContainer->addAndMakeVisible(tipsContainer);
    setBoundsExpression(*tipsContainer, "55, 100, left + 400, top + 300");

    tipsPaintArea = new SxPaintComponent("tipsPaintContainer", this);
    tipsContainer->addAndMakeVisible(tipsPaintArea);
    // The inset of 3 on each side leaves 394 by 294 of the 400 by 300 container for the picture.
    setBoundsExpression(*tipsPaintArea, "3, 3, parent.width - 3, parent.height - 3");

    captionLabel = addLabel(*this, "tipsCaptionLabel", captionFor(currentPage), 14.0f, juce::Justification::topLeft,
                            "72, 405, left + 350, top + 80");
    captionLabel->setMinimumHorizontalScale(1.0f);
}

void SxNewProjectWizard::buildBackgroundChoosers()
{
    addLabel(*this, "createProjectLabel", "Create a New Project", 20.0f, juce::Justification::centred,
             "468, 100, left + 190, top + 23");
    addPicture(*this, {}, "open_circle_1", { 468, 150, 41, 41 });

    // The row gets the address of backgroundMode, and backgroundSegmentChosen reads that member
    // and not the row.
    segmentRow = new SxLabelSegmentController("backgroundImageSegmentControl", "Choose a Background Style",
                                              &backgroundMode, false, false);
    segmentRow->setBounds(521, 140, 225, 53);
    segmentRow->setFontHeight(14);
    // The order has to follow the background modes, because switchToColor passes colorBackground
    // as a segment index.
    for (const char* text : { "Image", "Color", "Paper" })
        segmentRow->addSegments(text, 1);
    segmentRow->setDefaultTooltip({});
    segmentRow->listener = this;
    segmentRow->buildButtons();
    segmentRow->update();
    segmentRow->getCaption().setTopLeftPosition(0, -4);
    addAndMakeVisible(segmentRow);

    customImage = new SxCustomImageComponent("customImageComponent", {});
    customImage->setName("customImageComponent");
    addChildComponent(customImage);
    setBoundsExpression(*customImage, chooserBounds);
    // Without its caption the row is only its image button, filling the chooser's square.
    for (auto* child : customImage->getChildren())
        if (dynamic_cast<juce::Label*>(child) != nullptr)
            child->setVisible(false);
    setBoundsExpression(customImage->getImageButton(), "0, 0, left + parent.width, top + parent.height");
    // From here on the picture chooser reports through customImageChosen, customImageCancelled and
    // customImageRemoved.
    customImage->callbacks.push_back(this);

    // The picker is handed the address of backgroundColor. Its name matches no case in
    // controlChanged, so a report from it goes to finishChange, which stores the colour.
    colorPicker = new SxColorPickerStandAlone("backgroundColorPicker", {}, &backgroundColor, false);
    colorPicker->listener = this;
    addChildComponent(colorPicker);
    setBoundsExpression(*colorPicker, chooserBounds);

    buildImageList();
}

void SxNewProjectWizard::buildImageList()
{
    imageList = new GenericImageList(false, true, "473, 115, left + 360, top + 350", false);
    imageList->setName("imageList");
    // The thumbnails come from one pack and the names from texturePack, and imageListItemSelected
    // uses the index in the latter, so both packs have to list the papers in the same order.
    imageList->setThumbnailSource(thumbnailPack, {});
    imageList->columnCount = 4;
    imageList->itemSize = 65;
    imageList->title = "Background";
    imageList->showItemNumbers = false;
    imageList->showSelectionFrame = true;
    // The closed list is a button showing the current paper; it opens the call-out.
    imageList->slideInMode = true;
    imageList->setSize(50, 50);
    imageList->listener = this;
    addChildComponent(imageList);
    setBoundsExpression(*imageList, chooserBounds);
    imageList->refreshPanel();
    imageList->selectItemByName(textureName);
}

void SxNewProjectWizard::buildSizeChoices()
{
    addPicture(*this, {}, "open_circle_2", { 468, 250, 41, 41 });
    addLabel(*this, "projectSizeLabel", "Choose Project Size (or Drag Image Here)", 14.0f,
             juce::Justification::centredLeft, "518, 220, left + 290, top + 23");

    // The tile's name is what controlChanged later compares; the three presets take theirs from
    // presetSizes so the two stay equal.
    const auto addTile = [this](const char* name, const char* text, const char* bounds, int mode) {
        auto* tile = new SxNewProjectImageSizeButton(text, this);
        tile->setName(name);
        tile->setSelected(sizeMode == mode, false);
        addAndMakeVisible(tile);
        setBoundsExpression(*tile, bounds);
        return tile;
    };
    squareTile = addTile(presetSizes[squareSize].tileName, "Square", "528, 250, left + 55, top + 55", squareSize);
    tallTile = addTile(presetSizes[tallSize].tileName, "Tall", "593, 245, left + 55, top + 75", tallSize);
    wideTile = addTile(presetSizes[wideSize].tileName, "Wide", "658, 250, left + 75, top + 55", wideSize);
    customTile = addTile("customImageSizeButton", "Custom", "745, 250, left + 65, top + 60", customSize);

    // A stored custom size opens with the row already at its lower place, where chooseCustomSize
    // would otherwise slide it.
    const int y = sizeMode == customSize ? startYWithCustomSize : startY;
    startContainer = addContainer(*this, "462, " + juce::String(y) + ", parent.width, top + 45");
    addPicture(*startContainer, {}, "open_circle_3", { 5, 3, 41, 41 });
    addLabel(*startContainer, "startNewProjectLabel", "Click the New Project button to start ... ", 14.0f,
             juce::Justification::centredLeft, "55, 10, left + 290, top + 23");
}

void SxNewProjectWizard::buildCustomSize()
{
    // The container covers the whole wizard, which works because addContainer lets clicks on its
    // empty area through to the tiles and buttons below.
    customSizeContainer = addContainer(*this, "0, 0, left + parent.width, top + parent.height");
    customSizeContainer->setVisible(sizeMode == customSize);
    addLabel(*customSizeContainer, "customSizeLabel", "Image Size", 12.0f, juce::Justification::centredLeft,
             "518, 340, left + 190, top + 23");

    const auto addBox = [this](const char* name, const char* caption, const char* captionBounds, int value,
                               const char* bounds) {
        addLabel(*customSizeContainer, juce::String(name).upToFirstOccurrenceOf("TextEditor", false, false) + "Label",
                 caption, 12.0f, juce::Justification::centredLeft, captionBounds);
        auto* box = new SxNewProjectTextBoxItem(juce::String(value), this);
        box->setName(name);
        box->owner = this;
        customSizeContainer->addAndMakeVisible(box);
        setBoundsExpression(*box, bounds);
        box->buildUI();
        return box;
    };
    widthBox = addBox("widthTextEditor", "Width : ", "528, 370, left + 190, top + 23", width,
                      "573, 371, left + 90, top + 20");
    heightBox = addBox("heightTextEditor", "Height : ", "668, 370, left + 190, top + 23", height,
                       "718, 371, left + 90, top + 20");
}

void SxNewProjectWizard::buildPaging()
{
    // Dots are 9 wide and start every 19, and the last one needs no gap after it: 4 dots take 19 *
    // 4 - 10 = 66, with the last from 57 to 66.
    const juce::String holderWidth(19 * pageCount() - 10);
    pageHolder = new SxComponent("wizardPageHolderComp");
    addAndMakeVisible(pageHolder);
    setBoundsExpression(*pageHolder, "(parent.width / 2) - (" + holderWidth + " / 2) - 180, parent.height - 65, left + "
                                         + holderWidth + ", top + 35");
    for (int i = 0; i < pageCount(); ++i)
    {
        auto* dot = new SxImageComponent("PageButton" + juce::String(i));
        dot->setInterceptsMouseClicks(false, false);
        pageHolder->addAndMakeVisible(dot);
        setBoundsExpression(*dot, juce::String(19 * i) + ", (parent.height / 2) - (9/2) - 2, left + 9, top + 9");
        pageDots.push_back(dot);
    }
    refreshPageDots();

    rightButton = addArrowButton(*this, this, "rightButton", "ui_arrow-right",
                                 "390, parent.height - 65, left + 41, top + 30");
    leftButton = addArrowButton(*this, this, "leftButton", "ui_arrow-left", "60, parent.height - 65, left + 41, top + 30");
}

void SxNewProjectWizard::buildBottomButtons()
{
    doneButton = addTextButton(*this, this, "projectWizardDoneButton", "New Project", true, 150);
    urlButton = addTextButton(*this, this, "urlButton", "More Info...", false, 400);
    openProjectButton = addTextButton(*this, this, "openProjectButton", "Open Project", false, 253);
}

void SxNewProjectWizard::showChosenChooser()
{
    customImage->setVisible(backgroundMode == imageBackground);
    colorPicker->setVisible(backgroundMode == colorBackground);
    imageList->setVisible(backgroundMode == paperBackground);
}

void SxNewProjectWizard::refreshPageDots()
{
    for (int i = 0; i < (int) pageDots.size(); ++i)
        pageDots[(size_t) i]->setImage(getUiJuceImage(i == currentPage ? "BlueButton" : "BlueButtonDisabled"),
                                       juce::RectanglePlacement::stretchToFit);
}

// Moves the keyboard focus to the other size box and tells whether it did. It is false before the
// build and when neither editor, nor a component inside it, has the focus.
bool SxNewProjectWizard::switchSizeFieldFocus()
{
    if (widthBox == nullptr || heightBox == nullptr)
        return false;
    if (widthBox->getEditor()->hasKeyboardFocus(true))
    {
        heightBox->beginEditing();
        return true;
    }
    if (heightBox->getEditor()->hasKeyboardFocus(true))
    {
        widthBox->beginEditing();
        return true;
    }
    return false;
}

SxNewProjectImageSizeButton* SxNewProjectWizard::getSizeTile(int mode) const noexcept
{
    // The order follows the size modes. A mode outside 0 to 3 gives null.
    SxNewProjectImageSizeButton* const tiles[] = { squareTile, tallTile, wideTile, customTile };
    return juce::isPositiveAndBelow(mode, 4) ? tiles[mode] : nullptr;
}

//==============================================================================
void SxNewProjectWizard::controlChanged(juce::Component* source)
{
    // Reports that arrive before the build or after the children are forgotten are dropped, since
    // the handlers use the child pointers unchecked.
    if (source == nullptr || ! isBuilt())
        return;
    currentPage = juce::jlimit(0, juce::jmax(0, pageCount() - 1), currentPage);
    const auto name = source->getName();

    if (name == "rightButton" || name == "leftButton")
        return turnPage(name == "rightButton" ? 1 : -1);
    if (name == "openProjectButton")
    {
        if (owner != nullptr)
            owner->openProjectRequested(this);
        return;
    }
    if (name == "urlButton")
    {
        if (auto* main = getGenericAppComponent())
            main->openLink(moreInfoUrl);
        return;
    }
    for (int mode = squareSize; mode <= wideSize; ++mode)
        if (name == presetSizes[mode].tileName)
            return choosePresetSize(getSizeTile(mode), mode);
    if (name == "customImageSizeButton")
        return chooseCustomSize();
    if (source == widthBox || source == heightBox)
        return takeSizeBoxes();
    if (name == "backgroundImageSegmentControl")
        return backgroundSegmentChosen();
    // startProject deletes the wizard through close, so nothing may follow this call.
    if (source == doneButton)
        return startProject();
    // Other sources, such as the colour picker, need no more than the common update.
    finishChange();
}

void SxNewProjectWizard::turnPage(int step)
{
    const int page = currentPage + step;
    // A step past either end is ignored, so the pages do not wrap around.
    if (page < 0 || page >= pageCount())
        return;
    currentPage = page;
    captionLabel->setText(captionFor(currentPage), juce::dontSendNotification);
    finishChange();
}

void SxNewProjectWizard::selectOnlyTile(SxNewProjectImageSizeButton* tile)
{
    for (int mode = squareSize; mode <= customSize; ++mode)
        getSizeTile(mode)->setSelected(false, true);
    tile->setSelected(true, true);
}

void SxNewProjectWizard::moveStartContainer(int y)
{
    animator.animateComponent(startContainer, { startContainer->getX(), y, getWidth(), startHeight }, 1.0f, moveMs,
                              false, 0.5, 0.5, sxeasing::sineIn);
}

void SxNewProjectWizard::choosePresetSize(SxNewProjectImageSizeButton* tile, int mode)
{
    sizePresetChosen = true;
    selectOnlyTile(tile);
    sizeMode = mode;
    width = presetSizes[mode].width;
    height = presetSizes[mode].height;
    if (auto* settings = settingsFile())
    {
        settings->setValue(sizeModeKey, sizeMode);
        // The preset's numbers go into the custom size keys as well, so after Tall they hold 2376
        // and 3360.
        settings->setValue(customWidthKey, width);
        settings->setValue(customHeightKey, height);
        settings->saveIfNeeded();
    }
    animator.fadeOut(customSizeContainer, fadeMs);
    moveStartContainer(startY);
    finishChange();
}

void SxNewProjectWizard::chooseCustomSize()
{
    selectOnlyTile(customTile);
    sizeMode = customSize;
    if (auto* settings = settingsFile())
    {
        settings->setValue(sizeModeKey, sizeMode);
        settings->saveIfNeeded();
    }
    animator.fadeIn(customSizeContainer, fadeMs);
    // The boxes start from the current size, so Custom after Tall shows 2376 and 3360. No
    // notification is sent, as that could lead back through takeSizeBoxes into this method.
    widthBox->getLabel()->setText(juce::String(width), juce::dontSendNotification);
    heightBox->getLabel()->setText(juce::String(height), juce::dontSendNotification);
    moveStartContainer(startYWithCustomSize);
    finishChange();
}

void SxNewProjectWizard::takeSizeBoxes()
{
    // The filter lets signs and lone digits through ("-5", "0"); a project needs a real size.
    width = clampProjectSide(widthBox->getText().getIntValue());
    height = clampProjectSide(heightBox->getText().getIntValue());
    if (auto* settings = settingsFile())
    {
        settings->setValue(customWidthKey, width);
        settings->setValue(customHeightKey, height);
        settings->saveIfNeeded();
    }
    // Writes the limited values back into the boxes: a width typed as 0 shows as 1. It also
    // selects the Custom tile and stores the mode.
    chooseCustomSize();
}

void SxNewProjectWizard::backgroundSegmentChosen()
{
    customImage->setVisible(false);
    colorPicker->setVisible(false);
    imageList->setVisible(false);

    // Image mode returns before the settings are written, so choosing it here leaves the last
    // stored mode in place. When the chooser is given up without a picture, customImageCancelled
    // moves the row to Color.
    if (backgroundMode == imageBackground)
    {
        customImage->setVisible(true);
        if (! customImage->hasPicture())
            customImage->chooseImage();
        return;
    }
    if (auto* settings = settingsFile())
    {
        settings->setValue(backgroundModeKey, backgroundMode);
        settings->saveIfNeeded();
    }
    showChosenChooser();
    finishChange();
}

// The common end of a change. With 4 pages, page 0 turns the left arrow off and page 3 the right
// one; with a single page both are off. The repaint makes paintComponent draw the current tip.
void SxNewProjectWizard::finishChange()
{
    leftButton->setEnabled(currentPage > 0);
    rightButton->setEnabled(currentPage < pageCount() - 1);
    tipsPaintArea->repaint();
    writeColourAndTexture();
    refreshPageDots();
}

void SxNewProjectWizard::writeColourAndTexture()
{
    auto* settings = settingsFile();
    if (settings == nullptr)
        return;
    // The alpha is not stored; readSettings puts it back as 255.
    settings->setValue(redKey, (int) packed::red(backgroundColor));
    settings->setValue(greenKey, (int) packed::green(backgroundColor));
    settings->setValue(blueKey, (int) packed::blue(backgroundColor));
    settings->setValue(textureKey, textureName);
    settings->saveIfNeeded();
}

void SxNewProjectWizard::startProject()
{
    // The record goes to the owner with its ownership. customImageFile is copied whatever the
    // mode, so the receiver has to go by backgroundMode. Without an owner the record is dropped
    // and the wizard still closes.
    auto record = std::make_unique<SxNewProjectSettings>();
    record->width = width;
    record->height = height;
    record->backgroundMode = backgroundMode;
    record->backgroundColor = backgroundColor;
    record->textureName = textureName;
    record->customImageFile = customImageFile;
    if (owner != nullptr)
        owner->newProjectRequested(std::move(record));
    close();
}

void SxNewProjectWizard::close()
{
    stopListeningToCanvas();
    // The owner is told while the wizard and its children still exist, and has to let go of its
    // pointer without deleting the wizard, because that happens at the end of this method.
    if (owner != nullptr)
        owner->wizardClosed(this);
    animator.cancelAllAnimations(false);
    deleteAllChildren();
    forgetChildren();
    setVisible(false);
    delete this;
}

//==============================================================================
void SxNewProjectWizard::mouseUp(const juce::MouseEvent& e)
{
    // The wizard also gets its own mouse events here, so only a release on the watched canvas
    // closes it.
    if (listenedCanvas != nullptr && e.eventComponent == listenedCanvas.getComponent())
        close();
}

void SxNewProjectWizard::imageListItemSelected(GenericImageList*, int index)
{
    const auto names = getResourcePackEntryNames(texturePack, false);
    if (juce::isPositiveAndBelow(index, names.size()))
        textureName = names[index];
    writeColourAndTexture();
}

void SxNewProjectWizard::customImageChosen(SxImageRgbaBytes*, juce::File file)
{
    // The chooser's close button reports its removal this way too, with no file: that must
    // not start a project on nothing.
    if (file == juce::File())
        return;
    backgroundMode = imageBackground;
    customImageFile = file;
    setVisible(false);
    // Starting the project deletes the chooser that is making this call, so it is put off to a
    // timer that fires after the callback has returned.
    startTimer(doneTimerId, 0);
}

void SxNewProjectWizard::timerCallback(int timerId)
{
    if (timerId != doneTimerId)
        return;
    // Stopped so that it fires once, and before the next call, which deletes the wizard.
    stopTimer(doneTimerId);
    controlChanged(doneButton);
}

void SxNewProjectWizard::customImageCancelled()
{
    // With a picture already chosen, giving up a new choice keeps image mode.
    if (customImage != nullptr && customImage->hasPicture())
        return;
    switchToColor();
}

void SxNewProjectWizard::customImageRemoved()
{
    switchToColor();
}

void SxNewProjectWizard::switchToColor()
{
    if (segmentRow == nullptr)
        return;
    backgroundMode = colorBackground;
    segmentRow->setSelectedSegment(colorBackground);
    // Handled like a click on the row, which stores the mode and shows the colour picker.
    controlChanged(segmentRow);
}

bool SxNewProjectWizard::isInterestedInFileDrag(const juce::StringArray& files)
{
    // One picture among the files is enough to accept the drag; filesDropped repeats the test to
    // find it.
    for (const auto& path : files)
        if (namesPicture(path))
            return true;
    return false;
}

void SxNewProjectWizard::filesDropped(const juce::StringArray& files, int, int)
{
    // The drag was accepted for a picture among the files: start on that one, not on whatever
    // other file happens to come first.
    const auto picture = std::find_if(files.begin(), files.end(), namesPicture);
    if (picture == files.end())
        return;
    // For "notes.txt" and "photo.png" the second is taken. The project starts at once with the
    // size chosen at that moment.
    customImageFile = juce::File(*picture);
    backgroundMode = imageBackground;
    controlChanged(doneButton);
}

void SxNewProjectWizard::paintComponent(SxPaintComponent* component, juce::Graphics& g)
{
    if (component == separator)
    {
        g.setOpacity(1.0f);
        g.setColour(juce::Colour::greyLevel(0.83f));
        g.reduceClipRegion(component->getLocalBounds());
        // The line runs along y = 0 with thickness 3, from -1.5 to 1.5, and the clip leaves the
        // lower half. The clip also cuts the line's length, which is the wizard's width, to the
        // component.
        g.drawLine(0.0f, 0.0f, (float) getWidth(), 0.0f, 3.0f);
    }
    else if (component == tipsPaintArea && juce::isPositiveAndBelow(currentPage, pageCount()))
    {
        g.drawImage(tipImages[(size_t) currentPage], component->getLocalBounds().toFloat(),
                    juce::RectanglePlacement::stretchToFit);
    }
}
