// Colour palette files and the palette list: writing, reading and deleting palettes in a
// temporary home, the thumbnail's grid, and the list's grid, picks and deletions on its own
// clock.
#include "ManualTimeline.h"
#include "TempHomeFolder.h"
#include "WidgetTestSupport.h"

#include "SxColorPaletteFiles.h"
#include "SxColorPaletteList.h"
#include "SxScroller.h"

#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

namespace
{
    // Channel values stay within a byte for up to 28 colours: with 27, the last index 26 gives red
    // 10 + 234 = 244, green 250 - 234 = 16 and blue 130. Neighbouring colours differ in all three
    // channels, so a shifted or swapped entry breaks an equality check.
    std::vector<PackedColor> spread(int count, uint8_t alpha = 255)
    {
        std::vector<PackedColor> colours;
        for (int i = 0; i < count; ++i)
            colours.push_back(packed::make(alpha, (uint8_t) (10 + i * 9), (uint8_t) (250 - i * 9), (uint8_t) (i * 5)));
        return colours;
    }

    // Builds the path straight from the given name, without paletteFileFor(), so a test checks the
    // exact name on disk and not what the name handling makes of it.
    juce::File inFolder(const juce::String& fileName)
    {
        return sxpalettes::getFolder().getChildFile(fileName);
    }

    // An unreadable or missing file comes back as a null image, whose bounds are empty, so the 200
    // by 200 check fails as well.
    juce::Image readJpeg(const juce::File& file)
    {
        return juce::ImageFileFormat::loadFrom(file);
    }

    // The test framework builds a new fixture object for each test, so the palette folder starts
    // out absent every time.
    class PaletteFiles : public ::testing::Test
    {
    protected:
        TempHomeFolder home;
    };
}

// The second palette is shorter than the first, 2 colours after 27, so entries left over from the
// first save would show up when the file is read back.
TEST_F(PaletteFiles, SavingWritesThePaletteAndItsThumbnailAndASecondSaveReplacesBoth)
{
    const auto warm = spread(27);
    ASSERT_TRUE(sxpalettes::writePalette("Warm", warm));
    ASSERT_TRUE(inFolder("Warm.qpl").existsAsFile());
    ASSERT_TRUE(inFolder("Warm.jpg").existsAsFile());
    EXPECT_EQ(sxpalettes::readPaletteFile(inFolder("Warm.qpl")), warm);
    const auto firstThumbnail = readJpeg(inFolder("Warm.jpg"));
    EXPECT_EQ(firstThumbnail.getBounds(), juce::Rectangle<int>(0, 0, 200, 200));

    // The alpha of 128 checks that translucency survives the round trip through the file.
    const std::vector<PackedColor> replaced { packed::make(255, 0, 0, 255), packed::make(128, 0, 255, 0) };
    ASSERT_TRUE(sxpalettes::writePalette("Warm", replaced));
    EXPECT_EQ(sxpalettes::readPaletteFile(inFolder("Warm.qpl")), replaced);
    const auto secondThumbnail = readJpeg(inFolder("Warm.jpg"));
    // JPEG is lossy, so this is a threshold and not an equality. In the first thumbnail the same
    // pixel lay in column 0, row 3, which is colour 15 with a blue of 75, so a stale picture fails
    // here.
    EXPECT_GT(secondThumbnail.getPixelAt(20, 100).getBlue(), 200) << "the new first colour fills the left half";

    // Only the pair is left: no temporary files beside them.
    EXPECT_EQ(sxpalettes::getFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories
                                                                | juce::File::ignoreHiddenFiles), 2);
    // Hidden entries count here too, which catches a hidden temporary file that the count above
    // skips.
    EXPECT_EQ(sxpalettes::getFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
}

TEST_F(PaletteFiles, TheFileIsAPlistOfThePaletteKeysInOrder)
{
    // make() takes alpha first, so the first colour is red 1, green 2, blue 3 with alpha 7. Four
    // different values show a channel written under the wrong key.
    ASSERT_TRUE(sxpalettes::writePalette("Two", { packed::make(7, 1, 2, 3), packed::make(255, 4, 5, 6) }));
    const auto text = inFolder("Two.qpl").loadFileAsString();

    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE(text.contains("<!DOCTYPE"));
    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    ASSERT_TRUE(xml->hasTagName("plist"));
    auto* dict = xml->getChildByName("dict");
    ASSERT_NE(dict, nullptr);

    // Joining the children into one string keeps their order, so a missing key, a swapped pair or
    // a value ahead of its key fails the comparison; looking keys up one by one would miss that.
    juce::StringArray pairs;
    for (auto* child : dict->getChildIterator())
        pairs.add(child->getTagName() + "=" + child->getAllSubText());
    EXPECT_EQ(pairs.joinIntoString(" "),
              "key=totalColors string=2 key=ColorRed0 string=1 key=ColorGreen0 string=2 key=ColorBlue0 string=3 "
              "key=ColorAlpha0 string=7 key=ColorRed1 string=4 key=ColorGreen1 string=5 key=ColorBlue1 string=6 "
              "key=ColorAlpha1 string=255");
}

TEST_F(PaletteFiles, TypedNamesBecomePaletteFilesInTheFolderOrAreRefused)
{
    struct Case
    {
        const char* typed;
        const char* fileName;   // empty: refused
    };
    // The outcome to keep for "../../Escape" is a plain file name inside the folder. The expected
    // result fits dropping the slashes, which leaves "....Escape", and then replacing what follows
    // the last dot by qpl. A name that is blank, or nothing but the extension, is refused.
    const Case cases[] = {
        { "Warm", "Warm.qpl" },
        { "Warm.qpl", "Warm.qpl" },
        { "Sea.txt", "Sea.qpl" },
        { "../../Escape", "....qpl" },
        { "", "" },
        { "   ", "" },
        { ".qpl", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const auto file = sxpalettes::paletteFileFor(c.typed);
        if (juce::String(c.fileName).isEmpty())
        {
            // Refusal shows in two ways that callers can test: a default File from
            // paletteFileFor() and false from writePalette().
            EXPECT_EQ(file, juce::File());
            EXPECT_FALSE(sxpalettes::writePalette(c.typed, spread(3)));
        }
        else
        {
            EXPECT_EQ(file.getFileName(), c.fileName);
            EXPECT_EQ(file.getParentDirectory(), sxpalettes::getFolder());
        }
    }
    // Inside the loop writePalette() runs for refused names alone, so the folder can be missing
    // here only if paletteFileFor() creates nothing for the accepted ones either.
    EXPECT_FALSE(sxpalettes::getFolder().exists()) << "a refused name writes nothing, not even the folder";
}

TEST_F(PaletteFiles, AFileWithoutACountReadsAsTwentySevenOpaqueWhites)
{
    // The file is written by hand, without writePalette(), so the folder has to be made first.
    ASSERT_TRUE(sxpalettes::getFolder().createDirectory());
    const auto file = inFolder("Plain.qpl");
    // With no totalColors the count falls back to 27, and each channel without a key reads as 255.
    // The one key present, ColorRed2, therefore turns colour 2 into red 9 with green, blue and
    // alpha at 255.
    ASSERT_TRUE(file.replaceWithText("<?xml version=\"1.0\"?><plist><dict><key>ColorRed2</key><string>9</string>"
                                     "</dict></plist>"));

    const auto colours = sxpalettes::readPaletteFile(file);
    ASSERT_EQ(colours.size(), 27u);
    EXPECT_EQ(colours[0], packed::make(255, 255, 255, 255));
    EXPECT_EQ(colours[2], packed::make(255, 9, 255, 255));
    EXPECT_EQ(colours[26], packed::make(255, 255, 255, 255));

    ASSERT_TRUE(file.replaceWithText("not a palette"));
    // Text that does not parse gives an empty list, which a caller can tell apart from the 27
    // whites of a palette that merely lacks its count.
    EXPECT_TRUE(sxpalettes::readPaletteFile(file).empty());
}

// Five columns of 40 fill the width of 200, while six rows of 33 reach 198 and leave two pixel
// lines below. Since 27 = 5 * 5 + 2, the last row holds two colours and the rest of it stays
// black.
TEST(PaletteThumbnail, TwentySevenColoursFillFiveColumnsOfFortyAndSixRowsOfThirtyThree)
{
    // An alpha of 100 shows that the thumbnail paints opaque colours whatever the palette's alpha
    // is.
    const auto colours = spread(27, 100);
    SxImageRgbaBytes image(200, 200);
    sxpalettes::paintThumbnail(image, colours);

    const auto opaque = [](PackedColor c) { return packed::make(255, packed::red(c), packed::green(c), packed::blue(c)); };
    const PackedColor black = packed::make(255, 0, 0, 0);
    struct Sample
    {
        int x, y;
        PackedColor expected;
    };
    // The points sit on cell borders, where an error of one pixel shows: (39, 32) is the last
    // pixel of cell 0 and (40, 0) the first of cell 1. Pixel (160, 164) lies in column 4 and row
    // 4, which is 4 * 5 + 4 = 24.
    const Sample samples[] = {
        { 0, 0, opaque(colours[0]) },       { 39, 32, opaque(colours[0]) },  { 40, 0, opaque(colours[1]) },
        { 199, 0, opaque(colours[4]) },     { 0, 33, opaque(colours[5]) },   { 160, 164, opaque(colours[24]) },
        { 0, 165, opaque(colours[25]) },    { 79, 197, opaque(colours[26]) }, { 80, 165, black },
        { 0, 198, black },                  { 199, 199, black },
    };
    for (const auto& s : samples)
        EXPECT_EQ(image.getPixel(s.x, s.y), s.expected) << s.x << ", " << s.y;
}

//==============================================================================
namespace
{
    // Both lists grow by one entry per report, so names[i] and chosen[i] belong to the same pick,
    // and a double report shows as a size of 2.
    struct RecordingPaletteListener : public SxColorPaletteListCallback
    {
        void paletteSelected(juce::String name, std::vector<PackedColor> colours) override
        {
            names.add(name);
            chosen.push_back(std::move(colours));
        }
        juce::StringArray names;
        std::vector<std::vector<PackedColor>> chosen;
    };

    // Lists the folder in name order, so a palette saved later can come before the others.
    class NameOrderPaletteList : public SxColorPaletteList
    {
    public:
        juce::Array<juce::File> listPaletteFiles() override
        {
            auto files = SxColorPaletteList::listPaletteFiles();
            files.sort();
            return files;
        }
    };

    class PaletteList : public ::testing::Test
    {
    protected:
        // The list fills this component when it opens, so its 256 by 600 size is what the layout
        // test expects of the list.
        PaletteList()
        {
            main.showOnDesktop(1024, 700);
            effectControls.setName("effectControlComponent");
            effectControls.setComponentID("effectControlComponent");
            main.addAndMakeVisible(effectControls);
            effectControls.setBounds(768, 33, 256, 600);
        }

        // This body runs before the members go, so the list is deleted while its listener,
        // timeline and window still exist. The pointer is null if the list has already deleted
        // itself, and deleting null does nothing.
        ~PaletteList() override
        {
            delete list.getComponent();
        }

        // The animator and the three timers are handed to the timeline before showPaletteList(),
        // so the opening already runs on the manual clock. Advancing by 500 ms then carries the
        // list past its opening. The list is a bare allocation because it deletes itself after
        // closing.
        template <typename List = SxColorPaletteList>
        List& open()
        {
            auto* opened = new List();
            list = opened;
            timeline.watchAnimator(opened->getAnimator(), *opened);
            timeline.watchTimers(*opened,
                                 { SxColorPaletteList::openTimer, SxColorPaletteList::deleteTimer,
                                   SxColorPaletteList::refreshTimer },
                                 *opened);
            opened->showPaletteList(&listener);
            timeline.capture();
            timeline.advanceBy(500);
            return *opened;
        }

        void click(juce::Button& button) { widgettest::clickOn(main, button, { 5.0f, 5.0f }); }

        TempHomeFolder home;
        // Destroyed before main, since members go from the bottom up; a component that is deleted
        // removes itself from its parent.
        widgettest::FakeMainComponent main;
        juce::Component effectControls;
        RecordingPaletteListener listener;
        widgettest::ManualTimeline timeline;
        // Turns null when the list deletes itself, which is how the tests see that it has gone.
        juce::Component::SafePointer<SxColorPaletteList> list;
    };
}

TEST_F(PaletteList, ThreePalettesLieTwoARowInTheScroller)
{
    for (auto name : { "One", "Two", "Three" })
        ASSERT_TRUE(sxpalettes::writePalette(name, spread(5)));

    auto& l = open();
    EXPECT_EQ(l.getBounds(), juce::Rectangle<int>(0, 0, 256, 600));
    EXPECT_EQ(main.shownPanels, std::vector<juce::Component*> { &l });
    ASSERT_EQ(l.getScroller()->getWidth(), 250);
    EXPECT_EQ(l.getThumbnailSize(), 105);

    ASSERT_EQ(l.getThumbnailButtons().size(), 3u);
    // Two thumbnails of 105 and three gaps of 13 take 249 of the scroller's 250 pixels. The second
    // column starts at 13 + 105 + 13 = 131, and the second row at 10 + 105 + 28 = 143.
    EXPECT_EQ(l.getThumbnailButtons()[0]->getBounds(), juce::Rectangle<int>(13, 10, 105, 105));
    EXPECT_EQ(l.getThumbnailButtons()[1]->getBounds(), juce::Rectangle<int>(131, 10, 105, 105));
    EXPECT_EQ(l.getThumbnailButtons()[2]->getBounds(), juce::Rectangle<int>(13, 143, 105, 105));
    EXPECT_EQ(l.getScroller()->getViewedComponent()->getHeight(), 143 + 105 + 13 + 15);
}

TEST_F(PaletteList, APaletteWithoutAThumbnailIsNotShown)
{
    ASSERT_TRUE(sxpalettes::writePalette("Shown", spread(5)));
    ASSERT_TRUE(sxpalettes::writePalette("Bare", spread(5)));
    ASSERT_TRUE(inFolder("Bare.jpg").deleteFile());

    auto& l = open();
    EXPECT_EQ(l.getPaletteNames().size(), 2);
    ASSERT_EQ(l.getThumbnailButtons().size(), 1u);
    // The names still hold both palettes while the grid has one button, so a button's position is
    // not its palette's index. The button carries that index as its component name.
    EXPECT_EQ(l.getPaletteNames()[l.getThumbnailButtons()[0]->getName().getIntValue()], "Shown");
}

TEST_F(PaletteList, ChoosingAPaletteReportsItOnceAndTheListClosesAndGoes)
{
    ASSERT_TRUE(sxpalettes::writePalette("Warm", spread(27)));
    auto& l = open();
    ASSERT_EQ(l.getThumbnailButtons().size(), 1u);

    widgettest::clickOn(main, *l.getThumbnailButtons()[0], { 60.0f, 60.0f });
    ASSERT_EQ(listener.names, juce::StringArray("Warm"));
    EXPECT_EQ(listener.chosen[0], spread(27));
    // Comparing with &l is still valid here, because the closed list lives on until its delete
    // timer runs.
    EXPECT_EQ(main.hiddenPanels, std::vector<juce::Component*> { &l });

    // The two steps, 390 and then 410 ms after the pick, bracket the 400 ms delay. Once the second
    // has run, l refers to a deleted list and may not be used.
    timeline.advanceBy(390);
    EXPECT_NE(list.getComponent(), nullptr);
    timeline.advanceBy(20);
    EXPECT_EQ(list.getComponent(), nullptr) << "deleted 400 ms after closing";
    EXPECT_EQ(listener.names.size(), 1);
}

TEST_F(PaletteList, DeletingARowDeletesThatRowsPaletteEvenAfterTheFolderChanged)
{
    for (auto name : { "Amber", "Birch", "Coral" })
        ASSERT_TRUE(sxpalettes::writePalette(name, spread(4)));
    auto& l = open<NameOrderPaletteList>();
    ASSERT_EQ(l.getDeleteButtons().size(), 3u);
    // Taken as a copy, because the refresh further down replaces the list's paths while the checks
    // still need this file.
    const auto third = l.getPalettePaths()[2];
    ASSERT_EQ(third.getFileName(), "Coral.qpl");

    // Another window saves a palette while this list is up; a fresh listing now has Birch third.
    ASSERT_TRUE(sxpalettes::writePalette("Aardvark", spread(4)));

    // In name order the folder now reads Aardvark, Amber, Birch, Coral, so a new listing would
    // have Birch at index 2. The row has to be resolved through the paths stored when the grid was
    // built.
    click(*l.getDeleteButtons()[2]);
    EXPECT_FALSE(third.exists());
    EXPECT_FALSE(sxpalettes::thumbnailFileFor(third).exists());
    EXPECT_TRUE(sxpalettes::paletteFileFor("Birch").existsAsFile());
    // Three at the start, plus Aardvark, minus Coral.
    EXPECT_EQ(sxpalettes::listPaletteFiles().size(), 3);
    EXPECT_TRUE(listener.names.isEmpty()) << "deleting is not choosing";

    timeline.advanceBy(310);
    // The count is 3 before and after the refresh, so it is the two name checks that show the
    // folder was listed again.
    EXPECT_EQ(l.getPaletteNames().size(), 3);
    EXPECT_FALSE(l.getPaletteNames().contains(third.getFileNameWithoutExtension()));
    EXPECT_TRUE(l.getPaletteNames().contains("Aardvark"));
    EXPECT_EQ(l.getThumbnailButtons().size(), 3u);
}

TEST_F(PaletteList, APaletteGoneFromTheFolderLeavesTheGridOnTheNextRefresh)
{
    ASSERT_TRUE(sxpalettes::writePalette("Only", spread(4)));
    auto& l = open();
    // This deletes the files behind the list's back; the list still holds its row for them.
    ASSERT_TRUE(sxpalettes::deletePalette(l.getPalettePaths()[0]));

    EXPECT_FALSE(l.deletePalette(5)) << "no such row";
    // A refused row must not start the refresh either, or the grid would be rebuilt for nothing.
    EXPECT_FALSE(l.isTimerRunning(SxColorPaletteList::refreshTimer));

    EXPECT_TRUE(l.deletePalette(0)) << "nothing is left of it: the row goes";
    timeline.capture();
    timeline.advanceBy(310);
    EXPECT_TRUE(l.getThumbnailButtons().empty());
    EXPECT_TRUE(l.getPaletteNames().isEmpty());
}

TEST_F(PaletteList, APressOutsideClosesTheList)
{
    auto& l = open();
    // The point lies well left of the effect controls, which begin at x = 768. The folder holds no
    // palettes, so this also opens and closes an empty list.
    widgettest::pressAt(main, { 100.0f, 100.0f });
    widgettest::releaseAt(main, { 100.0f, 100.0f });
    EXPECT_EQ(main.hiddenPanels, std::vector<juce::Component*> { &l });
    timeline.advanceBy(500);
    EXPECT_EQ(list.getComponent(), nullptr);
}
