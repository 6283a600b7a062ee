// The woodblock styles' control tabs: their rows in order, what a row, a list choice and
// "Randomize Colors" do, and a picture of each tab in the test artefacts (kirepo/<class>-page.png).
#include "OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "colour/SxPaletteReduction.h"
#include "effects/kirepo/KirepoStyles.h"
#include "pickers/GenericImageList.h"
#include "pickers/SxImageListSliders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace
{
    using KirepoControls = OndelleTest;

    // Counts the undo steps the layer asks for; hands out one picture as the document's.
    class CountingCallback : public LayerCallback
    {
    public:
        // Keeps a plain pointer, so the picture must outlive the callback. The same picture serves
        // as the work image and the full-size one.
        explicit CountingCallback(SxImageRgbaBytes* picture) : image(picture) {}
        SxImageRgbaBytes* getWorkImage() override { return image; }
        SxImageRgbaBytes* getFullSizeImage() override { return image; }
        void saveUndoState() override { ++undoSteps; }
        int undoSteps = 0;

    private:
        SxImageRgbaBytes* image;
    };

    // The row of that type and name (a row may hold parts of the same name).
    template <typename Row>
    Row* rowNamed(juce::Component& root, const juce::String& name)
    {
        // Each child is tried before its own children, and the root itself is not tried. Matching
        // the type as well as the name passes over a part that shares the row's name but is of
        // another class. Null when nothing fits.
        for (auto* child : root.getChildren())
        {
            if (auto* row = dynamic_cast<Row*>(child); row != nullptr && child->getName() == name)
                return row;
            if (auto* inner = rowNamed<Row>(*child, name))
                return inner;
        }
        return nullptr;
    }

    void keepScreenshot(juce::Component& page, const juce::String& name)
    {
        const auto picture = page.createComponentSnapshot(page.getLocalBounds(), true, 1.0f);
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("kirepo");
        folder.createDirectory();
        const auto file = folder.getChildFile(name + ".png");
        // A JUCE FileOutputStream opens an existing file at its end, so without the delete a
        // second run would append its PNG behind the old one.
        file.deleteFile();
        juce::FileOutputStream out(file);
        // The stream is asked first, so nothing is written when the file could not be opened.
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
    }

    // Top to bottom as the page shows them. The order is what the test checks, and
    // outlineWidthSlider has to come straight after the row it sits beside.
    const char* const colourRows[] = { "saturationSlider",    "imageStrengthSlider",      "numberColorsSlider",
                                       "smoothOutlineSlider", "outlineWidthSlider",       "outlineStrengthSlider",
                                       "blackBoostSegmentControl", "paperTintColorImageSlider", "edgeImageList" };
    // Here the button and the colour pickers come in after the black boost, and the number of
    // colours moves from third place to below them.
    const char* const blockRows[] = { "saturationSlider",      "imageStrengthSlider",      "smoothOutlineSlider",
                                      "outlineWidthSlider",    "outlineStrengthSlider",    "blackBoostSegmentControl",
                                      "randomButton",          "colorPickersComponent",    "numberColorsSlider",
                                      "paperTintColorImageSlider", "edgeImageList" };
}

TEST_F(KirepoControls, TabsHoldTheirRowsInOrder)
{
    // The rows are held as a bare pointer, which has lost the array's length, so the count goes
    // with it and has to change whenever a row is added or removed: 9 and 11.
    struct Case { bool fiveColours; const char* const* rows; int count; const char* screenshot; };
    const Case cases[] = { { false, colourRows, 9, "GraphicNovel-page" }, { true, blockRows, 11, "PaletteColors-page" } };
    for (const auto& c : cases)
    {
        std::unique_ptr<GraphicNovel> style(c.fiveColours ? new PaletteColors() : new GraphicNovel());
        style->createControls();
        const auto pages = style->getControlComponents();
        ASSERT_EQ(pages.size(), 1u);
        juce::Component& page = *pages.front();
        EXPECT_EQ(page.getName(), juce::String("Adjust"));
        // Starts at -1 so that a first row at the very top, y = 0, still counts as below the last.
        int lastTop = -1, lastLeft = -1;
        for (int i = 0; i < c.count; ++i)
        {
            juce::Component* row = findByName(page, c.rows[i]);
            ASSERT_NE(row, nullptr) << c.rows[i];
            // The row's corner in the page's coordinates: a row may lie inside a container, where
            // its own position would say nothing about the order on the page.
            const auto at = page.getLocalPoint(row, juce::Point<int>());
            // The outline width sits beside the smoothing, on its row.
            const bool besideTheLast = juce::String(c.rows[i]) == "outlineWidthSlider";
            // The only row compared by x; the others must start lower than the one before. Its own
            // top then becomes the mark for the next row.
            if (besideTheLast)
                EXPECT_GT(at.x, lastLeft) << c.rows[i];
            else
                EXPECT_GT(at.y, lastTop) << c.rows[i] << " is out of order";
            lastTop = at.y;
            lastLeft = at.x;
        }
        // A page that has not been given a size has nothing to take a picture of; the order check
        // above still counts.
        if (page.getWidth() > 0 && page.getHeight() > 0)
            keepScreenshot(page, c.screenshot);
        style->deactivate();
    }
}

TEST_F(KirepoControls, ARowAListChoiceAndRandomizeColorsEachSaveAnUndoStepAndRender)
{
    auto picture = makePicture(80, 60);
    CountingCallback callback(picture.get());
    PaletteColors style;
    style.setLayerCallback(&callback);
    style.createControls();
    juce::Component& page = *style.getControlComponents().front();

    // Cleared before the action, so a set flag afterwards can only come from it.
    style.setNeedsRender(false);
    // The handler is called directly with the row, whose value stays as it was: the undo step and
    // the render come from the notice itself.
    style.controlChanged(findByName(page, "saturationSlider"));
    EXPECT_EQ(callback.undoSteps, 1);
    EXPECT_TRUE(style.needsRender());

    // The third paper of the list: the name follows, the held paper is let go.
    auto* paperRow = rowNamed<SxColorChipImageListSlider>(page, "paperTintColorImageSlider");
    ASSERT_NE(paperRow, nullptr);
    EXPECT_EQ(paperRow->getList().getTooltip(), "Change the paper.");
    style.setNeedsRender(false);
    // List indices start at 0, so 2 is the third paper.
    style.imageListItemSelected(&paperRow->getList(), 2);
    EXPECT_EQ(style.settings.backgroundFileName, kirepo::entryAt(kirepo::backgroundPack, 2));
    EXPECT_TRUE(style.paperIsStale());
    EXPECT_EQ(callback.undoSteps, 2);
    EXPECT_TRUE(style.needsRender());

    auto* edgeList = rowNamed<GenericImageList>(page, "edgeImageList");
    ASSERT_NE(edgeList, nullptr);
    EXPECT_EQ(edgeList->getTooltip(), "Change edge.");
    style.imageListItemSelected(edgeList, 4);
    EXPECT_EQ(style.settings.edgeImagePath, kirepo::entryAt(kirepo::edgePack, 4));

    // "Randomize Colors" on a picture of two colours: the two found lead the palette.
    const PackedColor white = packed::make(255, 250, 250, 250), black = packed::make(255, 10, 10, 10);
    // The left 40 of the 80 columns are near white and the rest near black, so both colours cover
    // the same area.
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
            picture->setPixel(x < 40 ? white : black, x, y);
    style.controlChanged(findByName(page, "randomButton"));
    // Compared as sets, because either of the two colours may come first in the palette. A palette
    // that led with the same colour twice would make a set of one and fail against two.
    const std::set<PackedColor> lead { style.palette.color1, style.palette.color2 };
    const auto found = extractPalette(*picture, 14, false, 3);
    EXPECT_EQ(lead, std::set<PackedColor>(found.begin(), found.end()));
    // One step for each of the four actions: the slider, the paper, the edge and the button. The
    // edge choice has no check of its own, so a step missing or doubled there shows up here.
    EXPECT_EQ(callback.undoSteps, 4);

    style.deactivate();
    style.setLayerCallback(nullptr);
}
