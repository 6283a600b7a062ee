// The sketch's control page: its nine rows, what each row does to the cached outline and
// pictures, the three thumbnail lists, and a picture of the page kept with the test artefacts.
#include "OndelleTestSupport.h"

#include "effects/sketch/SketchRealism.h"
#include "effects/sketch/SketchStyles.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // Fixture for tests that drive a PintoraSketch through its control page, render it, and read
    // the style's build counters to learn which cached pictures were made again.
    class SketchControls : public OndelleTest
    {
    protected:
        // The tensor fields are shared between styles, so fields held by an earlier test are
        // dropped before the next one starts.
        void SetUp() override { sketch::releaseRealismTensors(); }

        // Renders for the side effects alone: the result is dropped and callers look at the
        // counters and stale flags afterwards. The flag is raised first so that the call does not
        // depend on what earlier steps left in it.
        static void renderPreview(PintoraSketch& style, SxImageRgbaBytes& picture)
        {
            RenderRequest request = requestFor(picture);
            style.setNeedsRender(true);
            style.getResult(request);
        }

        // The page needs a size above zero before it comes here, because both the picture and the
        // snapshot take their size from it.
        static void keepScreenshot(juce::Component& page, const juce::String& name)
        {
            // On the panel's dark ground, where the light captions can be read.
            juce::Image picture(juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
            {
                // The inner scope ends the Graphics before the picture is encoded, so all drawing
                // has reached the pixels by then.
                juce::Graphics g(picture);
                g.fillAll(juce::Colour(0xff2b2b2b));
                g.drawImageAt(page.createComponentSnapshot(page.getLocalBounds(), true, 1.0f), 0, 0);
            }
            const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("sketch");
            folder.createDirectory();
            const auto file = folder.getChildFile(name + ".png");
            // A FileOutputStream on an existing file writes after its old content, so a picture
            // from an earlier run has to go first.
            file.deleteFile();
            juce::FileOutputStream out(file);
            // The && keeps the encoder away from a stream that did not open. A folder that could
            // not be created also shows up here, since createDirectory's result is not looked at.
            EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out))
                << file.getFullPathName();
        }
    };

    // Component names from the top of the page to the bottom. The order matters: the first test
    // walks this list and expects growing positions.
    const char* const rows[] = { "brushStyleSegmentControl", "brushSizeSlider",      "depthSlider",
                                 "outlineStrengthSlider",    "shadeVariationSlider", "hueShiftSlider",
                                 "sepiaStrengthSlider",      "canvasStrengthColorImageList", "edgeImageList" };
}

TEST_F(SketchControls, ThePageHoldsItsNineRowsInOrder)
{
    PintoraSketch style;
    style.createControls();
    const auto pages = style.getControlComponents();
    ASSERT_EQ(pages.size(), 1u);
    juce::Component& page = *pages.front();
    EXPECT_EQ(page.getName(), juce::String("Adjust"));

    // Starts below zero so that a first row at the very top of the page, at 0, still counts as
    // lower than the one before.
    int lastTop = -1;
    for (const char* name : rows)
    {
        juce::Component* row = findByName(page, name);
        ASSERT_NE(row, nullptr) << name;
        // Rows can be nested (edgeImageList sits inside a dual list), so their own y values are
        // not comparable. Converting the origin to page coordinates makes them so, and two rows on
        // the same height fail too.
        const int top = page.getLocalPoint(row, juce::Point<int>()).y;
        EXPECT_GT(top, lastTop) << name << " is out of order";
        lastTop = top;
    }
    auto* styleRow = dynamic_cast<SxLabelSegmentController*>(findByName(page, "brushStyleSegmentControl"));
    ASSERT_NE(styleRow, nullptr);
    EXPECT_EQ(styleRow->getHeight(), 53);
    // The constructor draws the brush style at random, so the row is compared with the setting and
    // not with a fixed index.
    EXPECT_EQ(styleRow->getSelectedIndex(), style.settings.brushStyle);

    // The row's first list bears its name.
    juce::Component* shadeList = findByName(page, "edgeImageList");
    ASSERT_NE(shadeList, nullptr);
    auto* dual = dynamic_cast<SxLabelDualImageList*>(shadeList->getParentComponent());
    ASSERT_NE(dual, nullptr);
    EXPECT_EQ(dual->captionLabel1->getText(), juce::String("Shade"));
    EXPECT_EQ(dual->captionLabel2->getText(), juce::String("Edge"));

    // Gives the snapshot at least 300 x 600 pixels; a page that is already larger keeps its size.
    page.setSize(std::max(page.getWidth(), 300), std::max(page.getHeight(), 600));
    keepScreenshot(page, "PintoraSketch-page");
    style.deactivate();
}

TEST_F(SketchControls, OutlineRowsRetraceAndTheOthersReuse)
{
    auto picture = makePicture(120, 90);
    PintoraSketch style;
    // Fixed because the constructor randomizes it: the later pick of segment 1 must be a change,
    // and no picture for "Loose" may be built before that.
    style.settings.brushStyle = 0;
    style.setSourceImage(picture.get(), false);
    style.createControls();
    juce::Component& page = *style.getControlComponents().front();
    renderPreview(style, *picture);
    ASSERT_EQ(style.getOutlineBuildCount(), 1);

    struct Case { const char* row; bool retraces; };
    const Case cases[] = { { "outlineStrengthSlider", false }, { "shadeVariationSlider", false },
                           { "hueShiftSlider", false },        { "sepiaStrengthSlider", false },
                           { "brushSizeSlider", true },        { "depthSlider", true } };
    for (const Case& c : cases)
    {
        auto* row = dynamic_cast<SxSlider*>(findByName(page, c.row));
        ASSERT_NE(row, nullptr) << c.row;
        // Lowered first, so that the flag found raised below can only come from the slider.
        style.setNeedsRender(false);
        // Randomised settings may already sit where the slider goes, which would change nothing.
        row->getSlider().setValue(0.0, juce::dontSendNotification);
        row->getSlider().setValue(0.85, juce::sendNotificationSync);
        EXPECT_TRUE(style.needsRender()) << c.row;
        // The counter runs on through the loop, so each case compares with its own start. It goes
        // from 1 to 3 over the two retracing sliders, and the segment pick below makes it 4.
        const int before = style.getOutlineBuildCount();
        renderPreview(style, *picture);
        EXPECT_EQ(style.getOutlineBuildCount(), before + (c.retraces ? 1 : 0)) << c.row;
    }

    // The style segments retrace too (the outline's gain differs), and "Loose" builds its picture.
    auto* styleRow = dynamic_cast<SxLabelSegmentController*>(findByName(page, "brushStyleSegmentControl"));
    ASSERT_NE(styleRow, nullptr);
    const int before = style.getOutlineBuildCount();
    styleRow->segmentSelected(1, nullptr);
    EXPECT_EQ(style.settings.brushStyle, 1);
    renderPreview(style, *picture);
    EXPECT_EQ(style.getOutlineBuildCount(), before + 1);
    // An absolute count works here because the renders before this one used style 0, which builds
    // no such picture.
    EXPECT_EQ(style.getRealismBuildCount(), 1);
    style.deactivate();
}

TEST_F(SketchControls, ThumbnailListsSetTheirNameAndDropOnlyTheirPicture)
{
    auto picture = makePicture(120, 90);
    PintoraSketch style;
    style.setSourceImage(picture.get(), false);
    style.createControls();
    juce::Component& page = *style.getControlComponents().front();
    auto* paperRow = dynamic_cast<SxColorChipImageListSlider*>(findByName(page, "canvasStrengthColorImageList"));
    juce::Component* shadeList = findByName(page, "edgeImageList");
    ASSERT_NE(shadeList, nullptr);
    // The lookup by name finds the first list of the pair; its parent gives access to both. list1
    // picks the stroke pattern and list2 the edge, although list1 carries the edge's name.
    auto* dual = dynamic_cast<SxLabelDualImageList*>(shadeList->getParentComponent());
    ASSERT_NE(paperRow, nullptr);
    ASSERT_NE(dual, nullptr);
    // Brings the paper and edge pictures up to date, so a stale flag seen later belongs to a pick
    // made below.
    renderPreview(style, *picture);
    const int outlines = style.getOutlineBuildCount();

    const juce::StringArray patterns = getResourcePackEntryNames(sketch::strokePack, false);
    const juce::StringArray papers = getResourcePackEntryNames(sketch::paperPack, false);
    const juce::StringArray edges = getResourcePackEntryNames(sketch::edgePack, false);

    const juce::String paper = style.settings.paperFileName, edge = style.settings.edgeFileName;
    // Called directly with the list as sender: the style tells from that pointer which name to
    // set, and the index is the zero-based position in the pack, so 4 is the fifth pattern.
    style.imageListItemSelected(dual->list1, 4);
    EXPECT_EQ(style.settings.strokeFileName, patterns[4]);
    EXPECT_EQ(style.settings.paperFileName, paper);
    EXPECT_EQ(style.settings.edgeFileName, edge);
    EXPECT_FALSE(style.paperIsStale());
    EXPECT_FALSE(style.edgeIsStale());

    // Index 20 is pack position 21, which randomize does not draw, so this pick changes the paper
    // whatever look the constructor chose.
    style.imageListItemSelected(&paperRow->getList(), 20);
    EXPECT_EQ(style.settings.paperFileName, papers[20]);
    EXPECT_TRUE(style.paperIsStale());
    EXPECT_FALSE(style.edgeIsStale());

    style.imageListItemSelected(dual->list2, 3);
    EXPECT_EQ(style.settings.edgeFileName, edges[3]);
    EXPECT_TRUE(style.edgeIsStale());

    // A pick past the list's end changes nothing.
    style.imageListItemSelected(dual->list2, edges.size());
    EXPECT_EQ(style.settings.edgeFileName, edges[3]);

    // One render takes in the new pattern, paper and edge together, and the outline count must
    // still be the one from before the picks.
    renderPreview(style, *picture);
    EXPECT_EQ(style.getOutlineBuildCount(), outlines) << "lists reuse the outline";
    style.deactivate();
}
