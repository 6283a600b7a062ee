// The new-project wizard over the main component with its own owner: the stored choices and
// their defaults, the size tiles and boxes, the background chooser, the pages, dropping a
// picture and closing, with screenshots kept as artefacts.
#include "HintsTestSupport.h"

#include "SxNewProjectWizard.h"

#include "foundation/SxImageLoader.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxUiImages.h"


namespace
{
using namespace hintstest;

// SetUp removes these keys, so a test starts with no stored choices and meets the wizard's own
// defaults. A key left out of this list would keep whatever the settings held before.
const juce::StringArray allKeys { SxNewProjectWizard::backgroundModeKey, SxNewProjectWizard::sizeModeKey,
                                  SxNewProjectWizard::customWidthKey,    SxNewProjectWizard::customHeightKey,
                                  SxNewProjectWizard::redKey,            SxNewProjectWizard::greenKey,
                                  SxNewProjectWizard::blueKey,           SxNewProjectWizard::textureKey };

// Stands in for the wizard's owner and just records what it is told. It does not delete the
// wizard, and its records stay readable after the wizard has gone.
class Owner : public SxNewProjectWizardCallback
{
public:
    // The settings record changes owner here, so a test may read it after the wizard that made it
    // is deleted.
    void newProjectRequested(std::unique_ptr<SxNewProjectSettings> settings) override
    {
        requested.push_back(std::move(settings));
    }
    void wizardClosed(SxNewProjectWizard*) override { ++closed; }
    void openProjectRequested(SxNewProjectWizard*) override { ++openRequests; }

    std::vector<std::unique_ptr<SxNewProjectSettings>> requested;
    int closed = 0, openRequests = 0;
};

class NewProjectWizard : public HostSuite
{
protected:
    void SetUp() override
    {
        HostSuite::SetUp();
        // Base set-up can end without a host. In that case neither the pack source nor the keys
        // are touched.
        if (host == nullptr)
            return;
        // The source is a function, not a stream, and a call opens the pack file afresh and hands
        // the new stream over.
        setResourcePackStreamSource([] {
            return std::unique_ptr<juce::InputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH).createInputStream());
        });
        // The values are removed, not overwritten with defaults, so the wizard has to supply the
        // defaults itself.
        for (const auto& key : allKeys)
            settings().removeValue(key);
    }

    void TearDown() override
    {
        // Many tests end with the wizard already deleted. The safe pointer is null then and the
        // delete does nothing. Otherwise the wizard goes here, while the host that is its parent
        // still exists.
        delete alive.getComponent();
        // An empty function takes out the chooser a test installed. One of them captures a local
        // of its test body by reference, and that local is gone by now.
        setImageFileChooser({});
        HostSuite::TearDown();
    }

    // Replaces any open wizard with a new one but leaves the stored choices alone, so a second
    // call in a test shows what the first wizard saved. The number of captions is independent of
    // the number of pages.
    void open(int pages = 3, juce::StringArray captions = { "First tip", "Second tip", "Third tip" })
    {
        // Deletes through the safe pointer because the plain one still holds its old address after
        // a wizard has closed itself.
        delete alive.getComponent();
        std::vector<juce::Image> tips;
        const juce::Colour colours[] = { juce::Colours::darkcyan, juce::Colours::darkorange, juce::Colours::purple };
        // Colours repeat after three pages, so a fourth page, index 3, would be dark cyan again (3
        // % 3 = 0).
        for (int i = 0; i < pages; ++i)
            tips.push_back(hintPicture(400, 300, colours[i % 3]));
        // No smart pointer owns the wizard: it is expected to be gone once it closes, and open and
        // TearDown delete one that is still there.
        wizard = new SxNewProjectWizard(&owner, std::move(tips), "https://example.org/more", std::move(captions));
        alive = wizard;
        host->addAndMakeVisible(wizard);
        // The positions expected further down are worked out from this 860 by 540 size, and they
        // are relative to the wizard, so the 40, 40 offset does not enter them.
        wizard->setBounds(40, 40, 860, 540);
        wizard->buildUI();
        runFor(50);
    }

    // Press and release inside the tile, as the mouse does.
    void clickTile(SxNewProjectImageSizeButton* tile)
    {
        // One event serves for both the press and the release, so the pointer has not moved off
        // the tile in between.
        const auto e = pressOn(*tile);
        tile->mouseDown(e);
        tile->mouseUp(e);
        runFor(500); // the fades and the move of the start row
    }

    // Calls the row's button handler directly, so the choice has taken effect on return without
    // running the message loop. The index equals the background mode: 0 image, 1 colour, 2 paper.
    void pickSegment(int index)
    {
        auto& row = wizard->getSegmentRow()->getSegments();
        row.buttonClicked(row.getButtons()[index]);
    }

    // The value as the saved file holds it, not the one in memory.
    int savedInt(const char* key)
    {
        juce::PropertiesFile::Options options;
        // A second PropertiesFile loads from disk when constructed, so a value that was set but
        // not yet saved is missing here.
        juce::PropertiesFile reread(settings().getFile(), options);
        // The fallback is a number that no check expects, so a missing key cannot pass for a
        // stored one.
        return reread.getIntValue(key, -12345);
    }

    // Comparing two juce::Image objects compares the pixel data they share, not the pixels. It is
    // true only if the dot was given the very image that getUiJuceImage returns for this name.
    bool showsDot(int page, const char* picture)
    {
        return wizard->getPageDots()[(size_t) page]->getImage() == getUiJuceImage(picture);
    }

    Owner owner;
    // Not an owner, and not reset when the wizard deletes itself. Check alive before using it
    // after anything that may close the wizard.
    SxNewProjectWizard* wizard = nullptr;
    // Becomes null by itself when the wizard is deleted, which is how the tests see that it has
    // gone.
    juce::Component::SafePointer<SxNewProjectWizard> alive;
};
} // namespace

// With all keys removed, everything checked here is a default: segment 1 for colour, the wide
// tile, white and the paper sketch01.
TEST_F(NewProjectWizard, FirstRunShowsColourWideAndTheDefaultPaper)
{
    open();
    EXPECT_EQ(wizard->getBackgroundMode(), SxNewProjectWizard::colorBackground);
    EXPECT_TRUE(wizard->getColorPicker()->isVisible());
    EXPECT_FALSE(wizard->getImageList()->isVisible());
    EXPECT_FALSE(wizard->getCustomImageComponent()->isVisible());
    EXPECT_EQ(wizard->getSegmentRow()->getSegments().getSelectedSegment(), 1);
    EXPECT_EQ(wizard->getSizeMode(), SxNewProjectWizard::wideSize);
    // Checks all four tiles, so a second tile left selected fails as well as a wrong one.
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(wizard->getSizeTile(mode)->isSelected(), mode == SxNewProjectWizard::wideSize) << mode;
    EXPECT_EQ(wizard->getProjectWidth(), 3360);
    EXPECT_EQ(wizard->getProjectHeight(), 2376);
    EXPECT_EQ(wizard->getTextureName(), "sketch01");
    EXPECT_EQ(wizard->getBackgroundColor(), packed::make(255, 255, 255, 255));
    EXPECT_FALSE(wizard->getCustomSizeContainer()->isVisible());
    // Without the custom size boxes the start row sits at 343. With them it sits 60 lower, at 403.
    EXPECT_EQ(wizard->getStartContainer()->getBounds(), juce::Rectangle<int>(462, 343, 860 - 462, 45));
    EXPECT_EQ(wizard->getDoneButton()->getBounds(), juce::Rectangle<int>(860 - 150, 540 - 63, 90, 25));
    keepScreenshot(*wizard, "new_project_wizard_color");
}

// A preset writes its width and height under the custom keys too. The custom tile then reads those
// keys, so its boxes open with the size picked last.
TEST_F(NewProjectWizard, PresetTilesStoreTheirSizeSoCustomStartsFromIt)
{
    open();
    clickTile(wizard->getSizeTile(SxNewProjectWizard::squareSize));
    EXPECT_EQ(savedInt(SxNewProjectWizard::sizeModeKey), 0);
    EXPECT_EQ(savedInt(SxNewProjectWizard::customWidthKey), 3000);
    EXPECT_EQ(savedInt(SxNewProjectWizard::customHeightKey), 3000);
    EXPECT_TRUE(wizard->getSizeTile(SxNewProjectWizard::squareSize)->isSelected());
    EXPECT_FALSE(wizard->getSizeTile(SxNewProjectWizard::wideSize)->isSelected());

    clickTile(wizard->getSizeTile(SxNewProjectWizard::customSize));
    EXPECT_EQ(savedInt(SxNewProjectWizard::sizeModeKey), 3);
    // Nobody typed these numbers: they are the 3000 by 3000 that the square tile stored just
    // before.
    EXPECT_EQ(wizard->getWidthBox()->getText(), "3000");
    EXPECT_EQ(wizard->getHeightBox()->getText(), "3000");
    EXPECT_TRUE(wizard->getCustomSizeContainer()->isVisible());
    EXPECT_EQ(wizard->getStartContainer()->getY(), 403);
    keepScreenshot(*wizard, "new_project_wizard_custom_size");

    // A new wizard reads the stored custom size back.
    open();
    // The first wizard is deleted by now, so mode, size and the lower start row can come from the
    // settings alone.
    EXPECT_EQ(wizard->getSizeMode(), SxNewProjectWizard::customSize);
    EXPECT_EQ(wizard->getProjectWidth(), 3000);
    EXPECT_EQ(wizard->getStartContainer()->getY(), 403);

    // Back to a preset: the custom boxes go and the start row moves up again.
    clickTile(wizard->getSizeTile(SxNewProjectWizard::tallSize));
    EXPECT_FALSE(wizard->getCustomSizeContainer()->isVisible());
    EXPECT_EQ(wizard->getStartContainer()->getY(), 343);
    // The width of the tall preset is the height of the wide one, 2376, and it has replaced the
    // stored 3000.
    EXPECT_EQ(savedInt(SxNewProjectWizard::customWidthKey), 2376);
}

TEST_F(NewProjectWizard, StoredChoicesOutOfRangeFallBackToWhatTheControlsCanShow)
{
    // The stored values come first in a row, then what the wizard must make of them. In the first
    // row mode 7 becomes 1 and size 9 becomes 2, whose preset 3360 by 2376 replaces the stored 5
    // by 5. In the second, width -999 and height 0 both become 1. In the third, 120000 is cut to
    // 9999, the largest number four digits can show.
    const struct
    {
        int background, size, width, height, red;
        const char* texture;
        int wantBackground, wantSize, wantWidth, wantHeight, wantRed;
        const char* wantTexture;
    } cases[] = {
        { 7, 9, 5, 5, 300, "sketch05", 1, 2, 3360, 2376, 255, "sketch05" },
        { -1, 3, -999, 0, -4, "no-such-paper", 1, 3, 1, 1, 0, "sketch00" },
        { 2, 3, 120000, 640, 12, "SKETCH03", 2, 3, 9999, 640, 12, "sketch03" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.texture);
        settings().setValue(SxNewProjectWizard::backgroundModeKey, c.background);
        settings().setValue(SxNewProjectWizard::sizeModeKey, c.size);
        settings().setValue(SxNewProjectWizard::customWidthKey, c.width);
        settings().setValue(SxNewProjectWizard::customHeightKey, c.height);
        settings().setValue(SxNewProjectWizard::redKey, c.red);
        settings().setValue(SxNewProjectWizard::textureKey, c.texture);
        open();
        EXPECT_EQ(wizard->getBackgroundMode(), c.wantBackground);
        EXPECT_EQ(wizard->getSizeMode(), c.wantSize);
        EXPECT_EQ(wizard->getProjectWidth(), c.wantWidth);
        EXPECT_EQ(wizard->getProjectHeight(), c.wantHeight);
        EXPECT_EQ(packed::red(wizard->getBackgroundColor()), c.wantRed);
        // Paper names match without regard to case, so SKETCH03 gives sketch03. An unknown name
        // falls back to the first paper, sketch00, not to the sketch01 used when nothing is
        // stored.
        EXPECT_EQ(wizard->getTextureName(), c.wantTexture);
        // The list must point at the same paper as the name, so its index is checked against the
        // position of that name in the pack.
        EXPECT_EQ(wizard->getImageList()->selectedIndex,
                  getResourcePackEntryNames(SxNewProjectWizard::texturePack, false).indexOf(c.wantTexture));
    }
}

TEST_F(NewProjectWizard, PaperShowsThePackAndAPickIsStored)
{
    const auto names = getResourcePackEntryNames(SxNewProjectWizard::texturePack, false);
    ASSERT_EQ(names.size(), 12);
    EXPECT_EQ(names[0], "sketch00");
    EXPECT_EQ(names[11], "sketch11");
    // Thumbnails and papers must have the same names in the same order, because the list works
    // with an index and the wizard with a name.
    EXPECT_EQ(getResourcePackEntryNames(SxNewProjectWizard::thumbnailPack, false), names);
    const auto paper = loadResourceJuceImage(SxNewProjectWizard::texturePack, "sketch01");
    EXPECT_EQ(paper.getBounds(), juce::Rectangle<int>(0, 0, 1024, 1024));

    open();
    pickSegment(SxNewProjectWizard::paperBackground);
    EXPECT_EQ(wizard->getBackgroundMode(), SxNewProjectWizard::paperBackground);
    EXPECT_EQ(savedInt(SxNewProjectWizard::backgroundModeKey), 2);
    EXPECT_TRUE(wizard->getImageList()->isVisible());
    EXPECT_FALSE(wizard->getColorPicker()->isVisible());
    // Index 1 is sketch01, the default paper, since the names count from sketch00.
    EXPECT_EQ(wizard->getImageList()->selectedIndex, 1);

    wizard->getImageList()->clickThumbnailButton();
    runFor(400);
    EXPECT_NE(wizard->getImageList()->callOutBox, nullptr);
    keepScreenshot(*host, "new_project_wizard_paper_list");

    // Reports the pick to the wizard directly, without a click in the open call-out. Index 7 must
    // come out as sketch07.
    wizard->imageListItemSelected(wizard->getImageList(), 7);
    EXPECT_EQ(wizard->getTextureName(), "sketch07");
    juce::PropertiesFile::Options options;
    EXPECT_EQ(juce::PropertiesFile(settings().getFile(), options).getValue(SxNewProjectWizard::textureKey), "sketch07");
}

TEST_F(NewProjectWizard, ImageWithoutAPictureAsksForOneAndACancelGoesBackToColour)
{
    int asked = 0;
    // An empty juce::File is the answer of a chooser that was cancelled.
    setImageFileChooser([&asked] {
        ++asked;
        return juce::File();
    });
    open();
    pickSegment(SxNewProjectWizard::imageBackground);
    // Checked before the message loop runs again: the chooser has been asked within the segment
    // click, and just once.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(wizard->getBackgroundMode(), SxNewProjectWizard::colorBackground);
    // The row had moved to the image segment, so it has to be set back along with the mode, or the
    // two would disagree.
    EXPECT_EQ(wizard->getSegmentRow()->getSegments().getSelectedSegment(), 1);
    EXPECT_TRUE(wizard->getColorPicker()->isVisible());
    EXPECT_FALSE(wizard->getCustomImageComponent()->isVisible());
    EXPECT_TRUE(owner.requested.empty());
}

TEST_F(NewProjectWizard, AChosenPictureStartsAProjectOnItOnceTheChooserHasClosed)
{
    setImageFileChooser([] { return maskwizardtest::photograph; });
    open();
    pickSegment(SxNewProjectWizard::imageBackground);
    // The wizard hides at once but still exists. The project request and the deletion follow when
    // the message loop runs.
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(owner.requested.empty()); // not from inside the chooser's call
    runFor(200);
    ASSERT_EQ(owner.requested.size(), 1u);
    EXPECT_EQ(owner.requested[0]->backgroundMode, 0);
    EXPECT_EQ(owner.requested[0]->customImageFile, maskwizardtest::photograph);
    EXPECT_EQ(owner.requested[0]->width, 3360);
    EXPECT_EQ(owner.closed, 1);
    // From here on the plain wizard pointer dangles, so the checks use the owner's records and the
    // safe pointer.
    EXPECT_EQ(alive, nullptr);
}

TEST_F(NewProjectWizard, ArrowsTurnThePagesAndStopAtTheEnds)
{
    open(3, { "First tip" });
    // Goes back to the first page from wherever the wizard opened, so the test does not depend on
    // the starting page.
    while (wizard->getCurrentPage() > 0)
        wizard->buttonClicked(wizard->getLeftButton());
    EXPECT_FALSE(wizard->getLeftButton()->isEnabled());
    EXPECT_TRUE(wizard->getRightButton()->isEnabled());
    EXPECT_EQ(wizard->getCaptionLabel()->getText(), "First tip");
    EXPECT_TRUE(showsDot(0, "BlueButton"));
    EXPECT_TRUE(showsDot(1, "BlueButtonDisabled"));

    wizard->buttonClicked(wizard->getRightButton());
    EXPECT_EQ(wizard->getCurrentPage(), 1);
    // Fewer captions than pages: the page without one shows no text.
    EXPECT_EQ(wizard->getCaptionLabel()->getText(), "");
    EXPECT_TRUE(showsDot(1, "BlueButton"));
    EXPECT_TRUE(showsDot(0, "BlueButtonDisabled"));
    // Two clicks from page 1: the first reaches page 2, the last one, and the second must leave it
    // there.
    wizard->buttonClicked(wizard->getRightButton());
    wizard->buttonClicked(wizard->getRightButton());
    EXPECT_EQ(wizard->getCurrentPage(), 2);
    EXPECT_FALSE(wizard->getRightButton()->isEnabled());
    EXPECT_TRUE(wizard->getLeftButton()->isEnabled());
}

TEST_F(NewProjectWizard, WithOnePageTheRightArrowStaysEnabledAndDoesNothing)
{
    open(1, { "Only tip" });
    EXPECT_EQ(wizard->getCurrentPage(), 0);
    EXPECT_FALSE(wizard->getLeftButton()->isEnabled());
    // The single page is first and last at once, yet just the left arrow is disabled. With three
    // pages the right arrow is disabled on reaching the last.
    EXPECT_TRUE(wizard->getRightButton()->isEnabled());
    wizard->buttonClicked(wizard->getRightButton());
    EXPECT_EQ(wizard->getCurrentPage(), 0);
    EXPECT_TRUE(wizard->getRightButton()->isEnabled());
    EXPECT_EQ(wizard->getCaptionLabel()->getText(), "Only tip");
}

TEST_F(NewProjectWizard, DroppedPictureFilesStartAProjectAtOnce)
{
    open();
    // The end of the name decides, in any case of letters. A dot is not needed, so photoPNG counts
    // as a picture.
    const struct
    {
        const char* path;
        bool wanted;
    } drops[] = { { "/tmp/scan.TIFF", true }, { "/tmp/a.jpeg", true }, { "/tmp/photoPNG", true },
                  { "/tmp/notes.txt", false }, { "/tmp/picture.gif", false } };
    for (const auto& d : drops)
        EXPECT_EQ(wizard->isInterestedInFileDrag({ d.path }), d.wanted) << d.path;
    // One picture among the dragged files is enough.
    EXPECT_TRUE(wizard->isInterestedInFileDrag({ "/tmp/notes.txt", "/tmp/b.Tif" }));

    wizard->filesDropped({ "/tmp/scan.TIFF" }, 10, 10);
    // No message loop runs between the drop and this check, so a drop hands over its project
    // before filesDropped returns, unlike a picture from the chooser.
    ASSERT_EQ(owner.requested.size(), 1u);
    EXPECT_EQ(owner.requested[0]->backgroundMode, 0);
    EXPECT_EQ(owner.requested[0]->customImageFile, juce::File("/tmp/scan.TIFF"));
    EXPECT_EQ(owner.closed, 1);
    EXPECT_EQ(alive, nullptr);

    // A drag taken for the picture among other files starts on the picture.
    open();
    wizard->filesDropped({ "/tmp/notes.txt", "/tmp/b.Tif" }, 10, 10);
    // The owner kept the record of the first drop, so the second project is at index 1.
    ASSERT_EQ(owner.requested.size(), 2u);
    EXPECT_EQ(owner.requested[1]->customImageFile, juce::File("/tmp/b.Tif"));
}

TEST_F(NewProjectWizard, RemovingThePictureGoesBackToColourWithoutAProject)
{
    // The chooser gives no file, so picking the image segment falls back to colour and the wizard
    // stays open for the next step.
    setImageFileChooser([] { return juce::File(); });
    open();
    pickSegment(SxNewProjectWizard::imageBackground);
    auto* chooser = wizard->getCustomImageComponent();
    // The chooser's close button: a removal, then a report of no picture and no file.
    chooser->buttonClicked(&chooser->getCloseButton());
    // Gives deferred work time to run, so a project started late would show up in the checks
    // below.
    runFor(100);
    ASSERT_NE(alive, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(owner.requested.empty());
    EXPECT_EQ(wizard->getBackgroundMode(), SxNewProjectWizard::colorBackground);
    EXPECT_TRUE(wizard->getColorPicker()->isVisible());
}

TEST_F(NewProjectWizard, SizeBoxesTakeFourDigitsOrSignsAndHoldTheSizeToOneOrMore)
{
    open();
    clickTile(wizard->getSizeTile(SxNewProjectWizard::customSize));
    auto* box = wizard->getWidthBox();
    // The box limits the text and the wizard limits the number. 12345 is cut to 1234 and 7a8b
    // loses its letters. -5 stays visible as typed but gives a width of 1. +999 fits because the
    // sign is one of the four characters.
    const struct
    {
        const char* typed;
        const char* shown;
        int width;
    } cases[] = { { "12345", "1234", 1234 }, { "-5", "-5", 1 }, { "0", "0", 1 }, { "7a8b", "78", 78 },
                  { "+999", "+999", 999 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        box->beginEditing();
        // With the old number selected, the new text replaces it. Otherwise the old digits would
        // use up the four places.
        box->getEditor()->selectAll();
        box->getEditor()->insertTextAtCaret(c.typed);
        EXPECT_EQ(box->getEditor()->getText(), c.shown);
        box->textEditorReturnKeyPressed(*box->getEditor());
        EXPECT_FALSE(box->getEditor()->isVisible());
        EXPECT_EQ(wizard->getProjectWidth(), c.width);
        // The limited number is saved, not the text: after -5 the file holds 1.
        EXPECT_EQ(savedInt(SxNewProjectWizard::customWidthKey), c.width);
    }
    EXPECT_EQ(wizard->getSizeMode(), SxNewProjectWizard::customSize);
}

TEST_F(NewProjectWizard, AFocusLossRightAfterAPresetTileKeepsThePresetSize)
{
    open();
    clickTile(wizard->getSizeTile(SxNewProjectWizard::customSize));
    auto* box = wizard->getWidthBox();
    box->beginEditing();
    box->getEditor()->selectAll();
    box->getEditor()->insertTextAtCaret("1500");

    // The tile is picked while the box is open; the box's focus loss follows.
    clickTile(wizard->getSizeTile(SxNewProjectWizard::squareSize));
    // This focus loss comes late, with 1500 still in the editor. Taking it would overwrite the
    // square size just chosen.
    box->textEditorFocusLost(*box->getEditor());
    EXPECT_EQ(wizard->getSizeMode(), SxNewProjectWizard::squareSize);
    EXPECT_EQ(wizard->getProjectWidth(), 3000);
    // The flag covers one focus loss and is cleared by it, so later typing counts again.
    EXPECT_FALSE(wizard->sizePresetChosen);

    // Without a tile in between, the next focus loss takes the box's number.
    clickTile(wizard->getSizeTile(SxNewProjectWizard::customSize));
    box->beginEditing();
    box->getEditor()->selectAll();
    box->getEditor()->insertTextAtCaret("1500");
    // The custom tile was clicked just before, and 1500 is still accepted, so that tile does not
    // hold back the box as a preset does.
    box->textEditorFocusLost(*box->getEditor());
    EXPECT_EQ(wizard->getProjectWidth(), 1500);
}

TEST_F(NewProjectWizard, NewProjectHandsOverTheChoicesAndOpenProjectLeavesItOpen)
{
    open();
    pickSegment(SxNewProjectWizard::paperBackground);
    wizard->buttonClicked(wizard->getOpenProjectButton());
    EXPECT_EQ(owner.openRequests, 1);
    // Asking to open a project is just reported to the owner. The wizard must still be there,
    // since the next lines use it.
    ASSERT_NE(alive, nullptr);
    wizard->buttonClicked(wizard->getUrlButton());
    EXPECT_EQ(host->linksOpened, juce::StringArray { "https://example.org/more" });

    wizard->buttonClicked(wizard->getDoneButton());
    ASSERT_EQ(owner.requested.size(), 1u);
    // The reference points into the record held by the owner, so it stays valid although the
    // wizard is gone.
    const auto& record = *owner.requested[0];
    EXPECT_EQ(record.backgroundMode, 2);
    EXPECT_EQ(record.textureName, "sketch01");
    EXPECT_EQ(record.width, 3360);
    EXPECT_EQ(record.height, 2376);
    EXPECT_EQ(owner.closed, 1);
    EXPECT_EQ(alive, nullptr);
}

TEST_F(NewProjectWizard, AMouseUpOnTheCanvasClosesWithoutAProject)
{
    open();
    // A release on the wizard itself (it hears its own events too) leaves it open.
    wizard->mouseUp(pressOn(*wizard));
    ASSERT_NE(alive, nullptr);

    // The wizard also hears mouse events from the canvas. The component in the event decides: the
    // same call with the wizard's own event left it open.
    wizard->mouseUp(pressOn(canvas()));
    EXPECT_EQ(owner.closed, 1);
    EXPECT_TRUE(owner.requested.empty());
    EXPECT_EQ(alive, nullptr);
}

TEST_F(NewProjectWizard, APickedColourIsStoredAndTheNextWizardStartsFromIt)
{
    open();
    auto* picker = wizard->getColorPicker();
    // The parts are alpha, red, green, blue. Red 10, green 20 and blue 30 differ, so a mix-up
    // between the three keys would show.
    picker->colorChanged(&picker->getPicker(), packed::make(255, 10, 20, 30));
    EXPECT_EQ(savedInt(SxNewProjectWizard::redKey), 10);
    EXPECT_EQ(savedInt(SxNewProjectWizard::greenKey), 20);
    EXPECT_EQ(savedInt(SxNewProjectWizard::blueKey), 30);

    open();
    EXPECT_EQ(wizard->getBackgroundColor(), packed::make(255, 10, 20, 30));
    wizard->buttonClicked(wizard->getDoneButton());
    ASSERT_EQ(owner.requested.size(), 1u);
    EXPECT_EQ(owner.requested[0]->backgroundColor, packed::make(255, 10, 20, 30));
    EXPECT_EQ(owner.requested[0]->backgroundMode, 1);
}
