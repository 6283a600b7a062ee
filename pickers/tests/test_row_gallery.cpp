// Renders one of each control row of the effect panels into row_gallery.png among the test
// artefacts: a picture to look at when their drawing or layout changes.
#include "SxImageListSliders.h"
#include "SxLabelSegmentController.h"
#include "SxSegmentController.h"

#include "ImageListTestSupport.h"
#include "SxColorChipSliders.h"
#include "SxSpecialSliders.h"
#include "SxTiledButtons.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Two columns of 300 with a gap of 30 before, between and after them make the gallery 2 * 300
    // + 3 * 30 = 690 pixels wide.
    constexpr int columnWidth = 300, gap = 30;

    // The constructor builds the whole picture. Segment and colour chip rows go down column 0,
    // image list and special rows down column 1. Each row passes through place(), which moves
    // nextY on, so the order of the calls is the order of the rows in the picture.
    class RowGallery : public SxComponent
    {
    public:
        RowGallery() : SxComponent("rowGallery")
        {
            // The height is fixed, not worked out from the rows. Column 1 is the longer one: its
            // ten rows take nextY from 10 to 748, so a further row or a taller one needs a larger
            // value here.
            setSize(2 * columnWidth + 3 * gap, 760);
            addSegmentRows();
            addColourChipRows();
            addImageListRows();
            addSpecialRows();
        }

        // JUCE parents do not own their children, so the captions and holders made in place() are
        // deleted here. The body runs before the members go, so modeValue and colours still exist
        // at that point.
        ~RowGallery() override { deleteAllChildren(); }

        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(32, 32, 32)); }

        // Set by addSegmentRows() so that the test can find the row whose colour it samples.
        SegmentController* plainSegments = nullptr;

    private:
        // Puts the row into a holder of the column's width with its class name over it; the
        // row sizes itself from the holder as it does from a panel.
        template <typename Row>
        Row* place(Row* row, int column, int height, const juce::String& title)
        {
            // A reference, so that the addition at the end moves the column's own position on.
            auto& y = nextY[(size_t) column];
            // Column 0 starts at x = 30, column 1 at 30 + 330 = 360.
            const int x = gap + column * (columnWidth + gap);
            auto* caption = new juce::Label({}, title);
            caption->setFont(juce::Font(10.0f));
            caption->setColour(juce::Label::textColourId, juce::Colour(160, 160, 160));
            addAndMakeVisible(caption);
            caption->setBounds(x, y, columnWidth, 12);

            auto* holder = new SxComponent();
            addAndMakeVisible(holder);
            holder->setBounds(x, y + 12, columnWidth, height);
            holder->addAndMakeVisible(row);
            // Has to follow the adding, since a row may take its size from its parent. A row that
            // already has a size keeps it, and one that is still empty gets the whole holder.
            if (row->getBounds().isEmpty())
                row->setBounds(holder->getLocalBounds());
            // The 20 covers the caption's 12 pixels and 8 of space: the first row, 27 high, has
            // its caption at 10 and its holder from 22 to 49, and the next caption starts at 57.
            y += height + 20;
            // Returned with its own type, so that callers can go on to update() or keep the
            // pointer.
            return row;
        }

        void addSegmentRows()
        {
            auto* plain = new SegmentController(true);
            plain->setBounds(0, 0, columnWidth, 27);
            for (auto* name : { "Soft", "Medium", "Hard" })
                plain->addSegments(name, 1);
            plain->buildButtons();
            // The middle segment is the one whose fill the test checks.
            plain->setSelectedSegment(1);
            plainSegments = place(plain, 0, 27, "SegmentController");

            auto* scrolling = new SxScrollingSegmentController(false);
            scrolling->setBounds(0, 0, columnWidth, 27);
            for (auto* name : { "Custom", "Square", "4:3", "3:2", "16:9", "5:4", "2:1" })
                scrolling->addSegment(name);
            place(scrolling, 0, 27, "SxScrollingSegmentController");
            scrolling->buildButtons();
            // The row's size has not changed since it was built, so JUCE sends no resized() of its
            // own. The direct call fits the strip and the arrows to the new segments.
            scrolling->resized();

            // The row gets the address of modeValue, so the member has to live as long as the row
            // does.
            auto* mode = new SxLabelSegmentController("blackBoostSegmentControl", "Black Boost", &modeValue, false, false);
            mode->setBounds(0, 0, columnWidth, 50);
            place(mode, 0, 50, "SxLabelSegmentController");
            mode->setSegmentNames("Off,Low,High");
            mode->update();

            auto* tiles = new SxTiledButtons(true);
            place(tiles, 0, 40, "SxTiledButtons");
            tiles->setBounds(0, 0, columnWidth, 40);
            const auto tile = widgettest::solidPicture(160, 80, juce::Colour(70, 70, 80));
            for (auto* caption : { "Left", "Centre", "Right" })
                tiles->addButton(tile, tile, tile, caption);
            tiles->layoutButtons();

            auto* pad = new SxOffsetControl("shadowDirection");
            // Sized before it is placed, so that place() leaves it a 60 pixel square and does not
            // stretch it to the column's width.
            pad->setBounds(0, 0, 60, 60);
            place(pad, 0, 60, "SxOffsetControl");
            pad->angleOnly = true;
            pad->setAngle(-0.6f, 1.0f);
        }

        // The rows are given addresses of entries in colours, and some entries are shared:
        // colours[0] goes to the tone and glow rows here and to the border row in the other
        // column.
        void addColourChipRows()
        {
            place(new SxColorChipSelectionSlider("tone", nullptr, "Tone", &colours[0], false), 0, 44,
                  "SxColorChipSelectionSlider")->update();
            place(new SxTwoColorChipSelectionSlider("ink", nullptr, "Ink", &colours[1], &colours[2], false), 0, 44,
                  "SxTwoColorChipSelectionSlider")->update();
            place(new SxColorChipDualSelectionSlider("rain", nullptr, "Rain", "Length", &colours[3], false), 0, 44,
                  "SxColorChipDualSelectionSlider")->update();
            place(new SxLabelSliderColorPickerRoundSlider("glow", nullptr, "Glow", &colours[0], false), 0, 54,
                  "SxLabelSliderColorPickerRoundSlider")->update();
            place(new SxLabelSliderDualColorPickerRoundSlider("shadow", nullptr, "Shadow", &colours[1], &colours[2], false),
                  0, 54, "SxLabelSliderDualColorPickerRoundSlider")->update();
        }

        void addImageListRows()
        {
            // The pack is looked up by name, so the test has to create "papers" before it
            // constructs the gallery.
            const auto pack = SxImageListThumbnails::fromPack("papers");
            // A bounds expression in the order left, top, right, bottom; this one covers the whole
            // parent.
            const juce::String whole = "0, 0, left + parent.width, top + parent.height";
            place(new SxColorChipImageListSlider("grunge", nullptr, "Grunge", &colours[3], pack, "Grunge", false), 1, 60,
                  "SxColorChipImageListSlider")->update();
            place(new SxLabelImageListSlider("paper", nullptr, "Paper", pack, "Paper", false, false, whole, true, true), 1,
                  60, "SxLabelImageListSlider");
            place(new SxLabelImageListTwoSliders("grain", nullptr, "Grain", "Size", pack, "Grain", false), 1, 60,
                  "SxLabelImageListTwoSliders");
            place(new SxLabelDualImageListSlider("edge", nullptr, "Edge", pack, "Shade", pack, "Edge", false), 1, 60,
                  "SxLabelDualImageListSlider");
            place(new SxLabelMultiSelectionImageListSlider("decor", nullptr, "Decorations", pack, "Decorations", false,
                                                           false, whole, true, true),
                  1, 60, "SxLabelMultiSelectionImageListSlider");
            place(new SxLabelImageListSliderWithColorPickerInImageList("border", nullptr, "Border", "Background Color",
                                                                       &colours[0], pack, "Border", false, false, whole),
                  1, 60, "SxLabelImageListSliderWithColorPickerInImageList");
        }

        void addSpecialRows()
        {
            place(new SxHueSelectionSlider("hue", nullptr, "Hue"), 1, 67, "SxHueSelectionSlider");
            place(new SxBlackAndWhiteButtonSlider("vignette", nullptr, "Vignette"), 1, 44, "SxBlackAndWhiteButtonSlider");
            place(new SxRGBSlider("mix", nullptr, "Mixer", false), 1, 44, "SxRGBSlider");
            place(new SxLabelSliderButton("detail", nullptr, "Detail", "Auto"), 1, 23, "SxLabelSliderButton");
        }

        // The y at which the next caption goes, one entry for each column.
        std::array<int, 2> nextY { { 10, 10 } };
        int modeValue = 2;
        PackedColor colours[4] = { packed::make(255, 230, 120, 40), packed::make(255, 40, 40, 40),
                                   packed::make(255, 250, 250, 250), packed::make(255, 120, 80, 200) };
    };
}

TEST(RowGallery, RendersOneOfEachRowIntoAKeptPng)
{
    widgettest::installGalleryPictures();
    widgettest::setPicture("ui_slider_thumb_phone", widgettest::solidPicture(24, 24, juce::Colour(0xff4fc3d4)));
    widgettest::FakeMainComponent main;
    // The pictures and this pack have to be in place before the gallery, whose constructor already
    // builds the rows from them.
    imagelisttest::TestPack pack("papers", { "Rough", "Smooth", "Laid" });
    RowGallery gallery;

    const auto shot = widgettest::snapshot(gallery);
    const auto file = widgettest::keepArtefact(shot, "row_gallery.png");

    // A coarse check in bytes that something was drawn; the picture is not compared with a stored
    // one.
    EXPECT_GT(file.getSize(), 10000);
    // The selected middle segment is filled in the segment turquoise.
    auto* middle = gallery.plainSegments->getButtons()[1];
    // Screen coordinates less the gallery's own screen position give the pixel within the picture.
    const auto centre = middle->getScreenBounds().getCentre() - gallery.getScreenPosition();
    // Sampled 8 pixels above the centre to miss the caption's text; in a row 27 high that is still
    // well inside the fill.
    EXPECT_EQ(shot.getPixelAt(centre.x, centre.y - 8), juce::Colour(0xff51c4d4));
    widgettest::forgetPictures();
}
