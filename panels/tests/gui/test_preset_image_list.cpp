/*
 * Builds preset grids over a throwaway folder and checks order, layout, clicks, edit mode and the
 * hover preview. Tests write small preset files first, then build a grid that reads them, then
 * call its mouse, timer and click handlers directly or drive a real window. Choices and deletions
 * come back through a recorder shared by the grids of one test. A host component is added where
 * the modal panel or the hover preview needs main component services. Anything that affects
 * placement has to be set before the grid is built.
 */
#include "PresetImageList.h"
#include "PresetThumbnails.h"

#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxMainComponentServices.h"
#include "app/tests/window/WindowDriver.h"

#include <gtest/gtest.h>

namespace
{
// The grid over a temporary folder, with or without a photo open, and its fades finished at once.
class TestGrid : public PresetImageList
{
public:
    explicit TestGrid(const juce::File& presetFolder) : PresetImageList("Watercolor", false), folder(presetFolder) {}

    juce::String getEffectPresetFolder(const juce::String&) override
    {
        return folder.getFullPathName() + juce::File::getSeparatorString();
    }
    bool hasWorkImage() const override { return photoOpen; }
    // Cancelling with true moves each animated component to its final state, so a test can check
    // the end of a fade without running the message loop.
    void finishFades() { animator.cancelAllAnimations(true); }

    juce::StringArray placedNames() const
    {
        // Sorts a copy of the pointer list, so the grid's own order stays as it was built.
        auto buttons = itemButtons;
        // Compares y before x, which gives reading order: items at (5, 5), (149, 5) and (5, 149)
        // come out in that sequence.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) {
            return std::make_pair(a->getY(), a->getX()) < std::make_pair(b->getY(), b->getX());
        });
        juce::StringArray names;
        for (auto* b : buttons)
            names.add(b->presetFile.getFileName());
        return names;
    }

    // Returns null when no item shows the file. Most tests dereference the result directly, so
    // they must have written that file before building the grid.
    PresetImageListButton* buttonFor(const juce::String& fileName) const
    {
        for (auto* b : itemButtons)
            if (b->presetFile.getFileName() == fileName)
                return b;
        return nullptr;
    }

    juce::File folder;
    bool photoOpen = true;
};

struct Recorder : PresetImageListCallback
{
    void presetImageChosen(juce::File preset) override { chosen.add(preset); }
    void presetFilesChanged(juce::File deleted) override { deletedFiles.add(deleted); }
    juce::Array<juce::File> chosen, deletedFiles;
};

// Stands in for the main component: the hover preview opens on it, edit mode makes the grid its
// modal panel.
struct HoverHost : juce::Component, SxMainComponentServices
{
    // The host registers itself for its whole lifetime and clears the registration on destruction,
    // so a test declares it before the actions that need the services.
    HoverHost() { setMainComponentServices(this); }
    ~HoverHost() override { setMainComponentServices(nullptr); }
    juce::Component& getMainComponent() override { return *this; }
    void showModalPanel(juce::Component* panel, bool) override { modal = panel; }
    void hideModalPanel(juce::Component* panel) override
    {
        // Only the panel that is modal now can end the modal state; hiding another one leaves the
        // record alone.
        if (modal == panel)
            modal = nullptr;
    }
    bool isQuitRequested() const override { return false; }
    void controlChanged(juce::Component*) override {}
    juce::Component* modal = nullptr;
};

class PresetGrid : public ::testing::Test
{
protected:
    // One JUCE initialiser serves the whole suite, because components, timers and the message
    // manager need it alive around every test.
    static void SetUpTestSuite() { gui = new juce::ScopedJuceInitialiser_GUI(); }
    static void TearDownTestSuite()
    {
        delete gui;
        gui = nullptr;
    }

    void SetUp() override { folder = root.getChildFile("Watercolor"); ASSERT_TRUE(folder.createDirectory()); }
    // The grid goes first: it points to the recorder, which is declared after it and would
    // otherwise be destroyed before it. Only then are the files it was built from deleted.
    void TearDown() override { grid.reset(); root.deleteRecursively(); }

    static juce::MemoryBlock jpeg(int w, int h)
    {
        juce::Image image(juce::Image::RGB, w, h, true);
        juce::MemoryOutputStream out;
        juce::JPEGImageFormat().writeImageToStream(image, out);
        return out.getMemoryBlock();
    }

    // Writes three little-endian 32-bit values, then the picture. The header is 3 * 4 = 12 bytes,
    // so an offset of 12 points exactly at the JPEG, while 0xFFFFFF00 points far past the end of
    // the file.
    void writeVer3(const juce::String& name, juce::uint32 offset)
    {
        const auto data = jpeg(32, 24);
        juce::MemoryOutputStream out;
        out.writeInt((int) presetthumbnails::ver3Magic);
        out.writeInt((int) offset);
        out.writeInt((int) data.getSize());
        out << data;
        folder.getChildFile(name).replaceWithData(out.getData(), out.getDataSize());
    }

    void writeText(const juce::String& name, const juce::String& text = "Amount\n3\n")
    {
        folder.getChildFile(name).replaceWithText(text);
    }

    // Favourites and callback are set before the build, since the build decides the order. Each
    // call replaces the previous grid, so a reference from an earlier call must not be used
    // afterwards.
    TestGrid& makeGrid(std::vector<juce::String> favourites = {})
    {
        grid = std::make_unique<TestGrid>(folder);
        grid->setSize(1200, 160);
        grid->favourites = std::move(favourites);
        grid->callback = &recorder;
        grid->buildGrid();
        return *grid;
    }

    // Both positions are relative to the component. The last argument marks the event as a drag
    // exactly when the pointer has left the place where it went down.
    static juce::MouseEvent eventAt(juce::Component& c, juce::Point<float> at, juce::Point<float> down)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), down,
                                juce::Time::getCurrentTime(), 1, at != down);
    }

    static juce::ScopedJuceInitialiser_GUI* gui;
    // A folder of its own: a name free when two tests side by side look is the same for both.
    juce::File root = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("preset-grid-" + juce::Uuid().toString());
    juce::File folder;
    std::unique_ptr<TestGrid> grid;
    Recorder recorder;
};

juce::ScopedJuceInitialiser_GUI* PresetGrid::gui = nullptr;

TEST_F(PresetGrid, PlacesFavouritesFirstThenNaturalOrderAndShowsWhatItCan)
{
    writeText("Preset 10.pre");
    writeText("preset 2.pre");
    writeText("Layered.prel");
    writeText("Foreign.pre", "\x89PNG not a preset");
    writeVer3("Embedded.pre", 12);
    writeVer3("Huge Offset.pre", 0xFFFFFF00u);
    writeVer3("Cut.pre", 12);
    // Replaces the complete file with its first 8 bytes: the signature and an offset of 12, but
    // neither length nor picture. The explicit size is needed because the text contains zero
    // bytes.
    folder.getChildFile("Cut.pre").replaceWithData("VER3\x0c\0\0\0", 8);
    // Favourites are names without extension. "Missing" matches no file and must add no item.
    auto& g = makeGrid({ "Preset 10", "Layered", "Missing" });

    // Layered comes before Preset 10 although the list names them the other way round: favourites
    // are sorted among themselves, and the list only decides who belongs to the first group.
    EXPECT_EQ(g.placedNames().joinIntoString("|"),
              "Layered.prel|Preset 10.pre|Cut.pre|Embedded.pre|Foreign.pre|Huge Offset.pre|preset 2.pre");
    EXPECT_EQ(g.layerBadges.size(), 1);
    EXPECT_TRUE(g.buttonFor("Embedded.pre")->normalImage.isValid());
    // A file without a readable picture still gets its item, only with an invalid image.
    for (auto* name : { "Foreign.pre", "Huge Offset.pre", "Cut.pre", "preset 2.pre" })
        EXPECT_FALSE(g.buttonFor(name)->normalImage.isValid()) << name;
}

TEST_F(PresetGrid, StripCentresAFewPresetsAndScrollsMany)
{
    struct Case
    {
        int presets;
        juce::Rectangle<int> scroller;
    };
    // 160-px bar: 108-px thumbnails, 5 px apart.
    for (const auto c : { Case { 4, { 371, 0, 457, 160 } }, Case { 20, { 0, 0, 1200, 160 } } })
    {
        folder.deleteRecursively();
        folder.createDirectory();
        for (int i = 0; i < c.presets; ++i)
            writeText("P " + juce::String(i) + ".pre");
        auto& g = makeGrid();
        // Each preset takes 108 + 5 = 113 px, plus 5 px at the end. Four need 457 px, and (1200 -
        // 457) / 2 rounds down to 371. Twenty need 2265 px, so the scroller takes the full 1200 px
        // and the content overhangs.
        EXPECT_EQ(g.imageListScroller->getBounds(), c.scroller) << c.presets;
        EXPECT_EQ(g.insideComponent->getWidth(), c.presets * 113 + 5) << c.presets;
    }
}

TEST_F(PresetGrid, ExpandedGridPlacesRowsOfCells)
{
    // Thirteen is one more than the twelve columns, so the last preset must open a second row.
    for (int i = 0; i < 13; ++i)
        writeText("P " + juce::String(i) + ".pre");
    // Built by hand because makeGrid builds at once, and the layout flag has to be set before
    // that.
    grid = std::make_unique<TestGrid>(folder);
    grid->setSize(1200, 300);
    grid->gridLayout = true;
    grid->buildGrid();
    // Size 128: 76-px items, 12 columns 21 px apart, 115-px rows.
    EXPECT_EQ(grid->buttonFor("P 0.pre")->getBounds(), juce::Rectangle<int>(21, 5, 76, 76));
    // The second row starts one row height below the first: 5 + 115 = 120.
    EXPECT_EQ(grid->buttonFor("P 12.pre")->getBounds(), juce::Rectangle<int>(21, 120, 76, 76));
    EXPECT_EQ(grid->buttonFor("P 11.pre")->getX(), 21 + 97 * 11);
    EXPECT_EQ(grid->insideComponent->getBounds().getWidth(), 1190);
    // Two rows of 115 px and the 5 px at the top.
    EXPECT_EQ(grid->insideComponent->getBounds().getHeight(), 235);
    EXPECT_EQ(PresetImageList::gridRowHeightFor(92), 79) << "small sizes keep a fixed row";
}

TEST_F(PresetGrid, VerticalLayoutWrapsColumnsWithoutLabels)
{
    for (auto* name : { "A.pre", "B.pre", "C.pre" })
        writeText(name);
    grid = std::make_unique<TestGrid>(folder);
    grid->verticalLayout = true;
    grid->columnCount = 2;
    grid->setSize(300, 500);
    grid->buildGrid();
    // (300 - 12) / 2 - 5 = 139-px items.
    EXPECT_EQ(grid->buttonFor("A.pre")->getBounds(), juce::Rectangle<int>(5, 5, 139, 139));
    // One 139-px item with 5 px on either side puts the second column at 5 + 139 + 5 = 149. The
    // third preset wraps to the first column at the same distance down.
    EXPECT_EQ(grid->buttonFor("B.pre")->getPosition(), juce::Point<int>(149, 5));
    EXPECT_EQ(grid->buttonFor("C.pre")->getPosition(), juce::Point<int>(5, 149));
    EXPECT_EQ(grid->insideComponent->getHeight(), 149 + 139 + 5);
    EXPECT_EQ(grid->buttonFor("A.pre")->nameLabel, nullptr);
}

TEST_F(PresetGrid, MissingFolderGivesAnEmptyScroller)
{
    folder.deleteRecursively();
    auto& g = makeGrid();
    // Even without a folder the scroller has to exist, since the next checks go through it; it
    // merely views nothing.
    ASSERT_NE(g.imageListScroller, nullptr);
    EXPECT_TRUE(g.itemButtons.empty());
    EXPECT_EQ(g.imageListScroller->getViewedComponent(), nullptr);
}

TEST_F(PresetGrid, PreviewArrivingBeforeARebuildShowsOnTheRebuiltItem)
{
    writeText("Soft.pre");
    auto& g = makeGrid();
    SxImageRgbaBytes preview(50, 40);
    // The preview is matched to its item by the full path of the preset. The file itself is plain
    // text without a picture, so a width of 50 can only come from this preview.
    g.addRenderedPreview(folder.getChildFile("Soft.pre").getFullPathName(), preview);
    EXPECT_EQ(g.buttonFor("Soft.pre")->normalImage.getWidth(), 50);
    g.buildGrid();
    // The rebuild makes the items anew, so the button is looked up again instead of being kept
    // from before.
    ASSERT_NE(g.buttonFor("Soft.pre"), nullptr);
    EXPECT_EQ(g.buttonFor("Soft.pre")->normalImage.getWidth(), 50);
}

TEST_F(PresetGrid, DragOfNinePixelsScrollsWithoutChoosing)
{
    writeText("Soft.pre");
    struct Case
    {
        float distance;
        bool chosen;
    };
    for (const auto c : { Case { 8.0f, true }, Case { 9.0f, false }, Case { 30.0f, false } })
    {
        // A fresh grid for each distance keeps the drag state of one case out of the next; the
        // recorder is shared and therefore cleared.
        auto& g = makeGrid();
        recorder.chosen.clear();
        const juce::Point<float> down(40.0f, 40.0f);
        g.mouseDown(eventAt(g, down, down));
        // Eight pixels still count as a click and nine as a drag, so the two cases sit on either
        // side of the limit.
        g.mouseDrag(eventAt(g, down + juce::Point<float>(c.distance, 0.0f), down));
        g.buttonClicked(g.buttonFor("Soft.pre"));
        EXPECT_EQ(recorder.chosen.size(), c.chosen ? 1 : 0) << c.distance;
    }
}

TEST_F(PresetGrid, LongPressEntersEditModeOnlyWithAPhotoAndChoosesNothing)
{
    writeText("Soft.pre");
    for (const bool photo : { true, false })
    {
        auto& g = makeGrid();
        g.photoOpen = photo;
        recorder.chosen.clear();
        const juce::Point<float> at(40.0f, 40.0f);
        g.mouseDown(eventAt(g, at, at));
        // Calls the timer's handler directly instead of waiting for the long press to elapse.
        g.timerCallback(PresetImageList::longPressTimer);
        g.finishFades();
        EXPECT_EQ(g.isInEditMode(), photo) << photo;
        g.buttonClicked(g.buttonFor("Soft.pre"));
        // The click that follows a long press is swallowed when edit mode began. Without a photo
        // nothing began, so the same click chooses the preset.
        EXPECT_EQ(recorder.chosen.size(), photo ? 0 : 1) << photo;
    }
}

TEST_F(PresetGrid, DeletingTheLastPresetEndsEditMode)
{
    writeText("Soft.pre");
    writeText("Soft.jpg");
    HoverHost host;
    auto& g = makeGrid({ "Soft" });
    g.toggleEditMode();
    g.finishFades();
    ASSERT_TRUE(g.isInEditMode());
    EXPECT_EQ(host.modal, &g);
    // Clears the flag that would swallow the next click, because the delete button is clicked here
    // without a mouse press before it.
    g.suppressNextClick = false;
    g.buttonClicked(g.deleteButtons.getFirst());
    EXPECT_FALSE(folder.getChildFile("Soft.pre").exists());
    EXPECT_FALSE(folder.getChildFile("Soft.jpg").exists());
    // The preset and the picture of the same name both go, but the callback hears of one deletion.
    ASSERT_EQ(recorder.deletedFiles.size(), 1);
    EXPECT_TRUE(g.deleteButtons.isEmpty());
    EXPECT_FALSE(g.editMode);
    EXPECT_FALSE(g.isInEditMode());
    EXPECT_TRUE(g.favourites.empty());
    EXPECT_EQ(host.modal, nullptr) << "the modal panel ended";
}

TEST_F(PresetGrid, HeartRefusesANameHoldingTheSeparator)
{
    writeText("Warm;Light.pre");
    writeText("Soft.pre");
    auto& g = makeGrid();
    g.toggleEditMode();
    g.finishFades();
    g.suppressNextClick = false;
    for (auto* heart : g.heartButtons)
        g.buttonClicked(heart);
    // Every heart was clicked, yet only Soft is kept: a name containing a semicolon is refused and
    // leaves the other favourites intact.
    EXPECT_EQ(g.favourites, std::vector<juce::String> { "Soft" });
}
TEST_F(PresetGrid, AHeartClickedForRealShowsTheChoiceAtOnceBothWays)
{
    writeText("Soft.pre");
    writeText("Warm.pre");
    HoverHost host;
    host.setSize(1200, 160);
    auto& g = makeGrid();
    host.addAndMakeVisible(g);
    host.addToDesktop(0);
    host.setVisible(true);
    windowtest::User user(host);

    // An item and its heart carry the same component name, which is how the heart of a given file
    // is found.
    const auto heartOf = [&g](const juce::String& fileName) -> SxImageButton* {
        const auto index = g.buttonFor(fileName)->getName();
        for (auto* heart : g.heartButtons)
            if (heart->getName() == index)
                return heart;
        return nullptr;
    };
    // A long press enters edit mode, where the hearts take clicks.
    const auto enterEditMode = [&] {
        user.press(*g.buttonFor("Soft.pre"));
        // Holds the button 200 ms beyond the long press so that the timer has surely fired before
        // the release.
        windowtest::pump(PresetImageList::longPressMilliseconds + 200);
        user.release();
        g.finishFades();
        return g.isInEditMode();
    };

    for (const bool favour : { true, false })
    {
        SCOPED_TRACE(favour ? "favoured" : "taken back");
        ASSERT_TRUE(enterEditMode());
        // Looked up on each pass, since the rebuild at the end of the previous one replaces the
        // hearts.
        auto* heart = heartOf("Soft.pre");
        ASSERT_NE(heart, nullptr);
        user.click(*heart);
        EXPECT_EQ(g.favourites.size(), favour ? 1u : 0u);
        EXPECT_EQ((bool) heart->getProperties()["favourite"], favour) << "the heart shows the choice before any rebuild";
        // Out of edit mode the grid rebuilds a moment later, favourites first.
        if (g.isInEditMode())
            g.toggleEditMode();
        g.finishFades();
        // The second pass must press an item of the rebuilt grid, so it waits until the rebuild is
        // no longer pending.
        EXPECT_TRUE(windowtest::waitUntil([&g] { return ! g.isTimerRunning(PresetImageList::rebuildTimer); }, 2000));
    }
}

TEST_F(PresetGrid, RebuildClosesTheHoverPreviewBeforeItsButtonGoes)
{
    writeText("Soft.pre");
    HoverHost host;
    host.setSize(1400, 900);
    auto& g = makeGrid();
    host.addAndMakeVisible(g);
    // Puts the 160-px grid low in the 900-px host, leaving 700 px above it for the preview.
    g.setTopLeftPosition(0, 700);
    auto* button = g.buttonFor("Soft.pre");
    const juce::Point<float> at(10.0f, 10.0f);
    button->mouseEnter(eventAt(*button, at, at));
    ASSERT_TRUE(PresetImageListButton::isHoverPreviewOpen());
    g.buildGrid();
    EXPECT_FALSE(PresetImageListButton::isHoverPreviewOpen());
    // Opens the preview again from the rebuilt item, so that destroying the whole grid can be
    // checked as well as rebuilding it.
    g.buttonFor("Soft.pre")->mouseEnter(eventAt(*g.buttonFor("Soft.pre"), at, at));
    EXPECT_TRUE(PresetImageListButton::isHoverPreviewOpen());
    grid.reset();
    EXPECT_FALSE(PresetImageListButton::isHoverPreviewOpen());
}
} // namespace
