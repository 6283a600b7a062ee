#pragma once
// The start panel of a blank project: tips with a caption and page dots on the left; on the
// right the background style (a picture of the user's, a colour or a paper), the project size
// and the buttons that start a project, open one or follow the "More Info..." link. A picture
// dropped on the panel starts a project at once. The choices are kept in the user settings as
// they are made and handed to the owner as an SxNewProjectSettings record.
#include "SxNewProjectWizardItems.h"

#include "foundation/SxImageTypes.h"
#include "pickers/GenericImageList.h"
#include "widgets/SxCustomImageComponent.h"
#include "widgets/SxEaseComponentAnimator.h"

#include <memory>
#include <vector>

class SxColorComponent;
class SxColorPickerStandAlone;
class SxImageButton;
class SxImageComponent;
class SxLabelSegmentController;
class SxNewProjectWizard;
class SxPaintComponent;
class SxRoundedComponent;
class SxThreeImageButton;

// What the wizard hands over when a project starts.
struct SxNewProjectSettings
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t backgroundMode = 0;
    PackedColor backgroundColor;
    juce::String textureName;
    juce::File customImageFile;
};

class SxNewProjectWizardCallback
{
public:
    virtual ~SxNewProjectWizardCallback() = default;
    // The wizard closes right after this call.
    virtual void newProjectRequested(std::unique_ptr<SxNewProjectSettings> settings) = 0;
    // The wizard is about to delete itself.
    virtual void wizardClosed(SxNewProjectWizard* wizard) = 0;
    // The wizard stays open until the owner closes it.
    virtual void openProjectRequested(SxNewProjectWizard* wizard) = 0;
};

class SxNewProjectWizard : public SxComponent,
                           public juce::Button::Listener,
                           public SxControlChangedCallback,
                           public GenericImageListCallback,
                           public SxCustomImageComponentCallback,
                           public juce::FileDragAndDropTarget,
                           public juce::MultiTimer,
                           public SxPaintComponentCallback
{
public:
    enum BackgroundMode { imageBackground = 0, colorBackground, paperBackground };
    enum SizeMode { squareSize = 0, tallSize, wideSize, customSize };

    static constexpr const char* backgroundModeKey = "newProjectWizardBackgroundMode";
    static constexpr const char* sizeModeKey = "newProjectWizardCurrentSelectedSizeMode";
    static constexpr const char* customWidthKey = "newProjectWizardCustomWidth";
    static constexpr const char* customHeightKey = "newProjectWizardCustomHeight";
    static constexpr const char* redKey = "newProjectWizardImageColor.red";
    static constexpr const char* greenKey = "newProjectWizardImageColor.green";
    static constexpr const char* blueKey = "newProjectWizardImageColor.blue";
    static constexpr const char* textureKey = "newProjectWizardTextureImage";
    static constexpr const char* texturePack = "ScrapbookPapers";
    static constexpr const char* thumbnailPack = "Thumbnail_ScrapbookPapers";
    // The timer that starts the project once the file chooser has closed.
    static constexpr int doneTimerId = ('D' << 24) | ('O' << 16) | ('N' << 8) | 'E';
    static constexpr int largestSide = 9999;

    // Builds no children: the owner sizes the wizard, adds it and calls buildUI.
    SxNewProjectWizard(SxNewProjectWizardCallback* owner, std::vector<juce::Image> tipImages,
                       const juce::String& moreInfoUrl, juce::StringArray tipCaptions);
    ~SxNewProjectWizard() override;

    virtual void resetState();
    virtual bool isBuilt();
    virtual void buildUI();
    // Tells the owner, then deletes the wizard: nobody may touch it afterwards.
    virtual void close();

    void refreshPageDots();
    bool switchSizeFieldFocus();

    void mouseMove(const juce::MouseEvent&) override {}
    void mouseEnter(const juce::MouseEvent&) override {}
    void mouseExit(const juce::MouseEvent&) override {}
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent& e) override;
    void resized() override {}

    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void controlChanged(juce::Component* source) override;
    void imageListItemSelected(GenericImageList* list, int index) override;
    void customImageChosen(SxImageRgbaBytes* image, juce::File file) override;
    void customImageCancelled() override;
    void customImageRemoved() override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void timerCallback(int timerId) override;
    void paintComponent(SxPaintComponent* component, juce::Graphics& g) override;

    int getCurrentPage() const noexcept { return currentPage; }
    int getBackgroundMode() const noexcept { return backgroundMode; }
    int getSizeMode() const noexcept { return sizeMode; }
    int getProjectWidth() const noexcept { return width; }
    int getProjectHeight() const noexcept { return height; }
    PackedColor getBackgroundColor() const noexcept { return backgroundColor; }
    const juce::String& getTextureName() const noexcept { return textureName; }
    const juce::File& getCustomImageFile() const noexcept { return customImageFile; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }
    SxLabelSegmentController* getSegmentRow() const noexcept { return segmentRow; }
    SxCustomImageComponent* getCustomImageComponent() const noexcept { return customImage; }
    SxColorPickerStandAlone* getColorPicker() const noexcept { return colorPicker; }
    GenericImageList* getImageList() const noexcept { return imageList; }
    SxNewProjectImageSizeButton* getSizeTile(int mode) const noexcept;
    SxComponent* getStartContainer() const noexcept { return startContainer; }
    SxComponent* getCustomSizeContainer() const noexcept { return customSizeContainer; }
    SxNewProjectTextBoxItem* getWidthBox() const noexcept { return widthBox; }
    SxNewProjectTextBoxItem* getHeightBox() const noexcept { return heightBox; }
    juce::Label* getCaptionLabel() const noexcept { return captionLabel; }
    const std::vector<juce::ImageComponent*>& getPageDots() const noexcept { return pageDots; }
    SxImageButton* getRightButton() const noexcept { return rightButton; }
    SxImageButton* getLeftButton() const noexcept { return leftButton; }
    SxThreeImageButton* getDoneButton() const noexcept { return doneButton; }
    SxThreeImageButton* getUrlButton() const noexcept { return urlButton; }
    SxThreeImageButton* getOpenProjectButton() const noexcept { return openProjectButton; }

    // Set when Square, Tall or Wide is picked; the next focus loss of a size box consumes it.
    bool sizePresetChosen = false;

private:
    int pageCount() const noexcept { return (int) tipImages.size(); }
    juce::String captionFor(int page) const;
    void readSettings();
    void buildTips();
    void buildBackgroundChoosers();
    void buildImageList();
    void buildSizeChoices();
    void buildCustomSize();
    void buildPaging();
    void buildBottomButtons();
    void showChosenChooser();
    void turnPage(int step);
    void choosePresetSize(SxNewProjectImageSizeButton* tile, int mode);
    void chooseCustomSize();
    void takeSizeBoxes();
    void backgroundSegmentChosen();
    void switchToColor();
    void moveStartContainer(int y);
    void selectOnlyTile(SxNewProjectImageSizeButton* tile);
    void finishChange();
    void writeColourAndTexture();
    void startProject();
    void forgetChildren();
    void stopListeningToCanvas();

    SxNewProjectWizardCallback* owner;
    EaseComponentAnimator animator;
    std::vector<juce::Image> tipImages;
    juce::StringArray tipCaptions;
    juce::String moreInfoUrl;

    int currentPage = 0;
    int backgroundMode = colorBackground;
    int sizeMode = wideSize;
    PackedColor backgroundColor;
    juce::String textureName;
    juce::File customImageFile;
    int width = 0, height = 0;
    // The canvas this wizard listens to, kept so that the same one is let go of again.
    juce::Component::SafePointer<juce::Component> listenedCanvas;

    // Children, deleted with the wizard.
    SxRoundedComponent* mainContainer = nullptr;
    SxRoundedComponent* tipsContainer = nullptr;
    SxPaintComponent* separator = nullptr;
    SxPaintComponent* tipsPaintArea = nullptr;
    juce::Label* captionLabel = nullptr;
    SxLabelSegmentController* segmentRow = nullptr;
    SxCustomImageComponent* customImage = nullptr;
    SxColorPickerStandAlone* colorPicker = nullptr;
    GenericImageList* imageList = nullptr;
    SxNewProjectImageSizeButton* squareTile = nullptr;
    SxNewProjectImageSizeButton* tallTile = nullptr;
    SxNewProjectImageSizeButton* wideTile = nullptr;
    SxNewProjectImageSizeButton* customTile = nullptr;
    SxComponent* startContainer = nullptr;
    SxComponent* customSizeContainer = nullptr;
    SxNewProjectTextBoxItem* widthBox = nullptr;
    SxNewProjectTextBoxItem* heightBox = nullptr;
    SxComponent* pageHolder = nullptr;
    std::vector<juce::ImageComponent*> pageDots;
    SxImageButton* rightButton = nullptr;
    SxImageButton* leftButton = nullptr;
    SxThreeImageButton* doneButton = nullptr;
    SxThreeImageButton* urlButton = nullptr;
    SxThreeImageButton* openProjectButton = nullptr;

};

// The value held to 1 … 9999, the sides a project may have.
int clampProjectSide(int side) noexcept;
