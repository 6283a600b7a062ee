/*
 * Checks the brush previews by measuring painted pixels, and the sliders that pop them up by
 * moving a hand-driven clock. A change of a slider's value opens a call-out box with a preview,
 * later changes update that same preview, and a timer closes it one second after the last change.
 * What the preview shows depends on the slider: a plain disc, a picture seen through the brush
 * circle, or an image from a texture source. The scene ties these together: it supplies the
 * pictures, a main component with a canvas whose zoom can be set, and the timeline that watches
 * the slider's timer.
 */
#include "ManualTimeline.h"
#include "SxBrushSizeSliders.h"
#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // How many pixels' worth of white the middle row of the box holds: the lit width across
    // its centre, edges counted by their coverage.
    float litWidthAcrossCentre(juce::Component& box)
    {
        juce::Image image(juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        {
            // The inner scope ends the drawing context before the pixels are read.
            juce::Graphics g(image);
            box.paintEntireComponent(g, false);
        }

        float lit = 0.0f;

        // A white pixel adds 1 and a half-covered edge pixel about half, so the sum is the width
        // in fractions of a pixel. This works only where the surroundings are black or
        // transparent.
        for (int x = 0; x < image.getWidth(); ++x)
            lit += image.getPixelAt(x, image.getHeight() / 2).getBrightness();

        return lit;
    }

    class ZoomedCanvas : public widgettest::FakeCanvas
    {
    public:
        float getZoomFactor() const override { return zoom; }
        float zoom = 1.0f;
    };

    class FillingSource : public SxBrushTextureSource
    {
    public:
        // Records what it was asked for even when it then refuses. On refusal the picture is left
        // untouched, which lets a test force the fallback.
        bool renderBrushPreview(juce::Image& picture, int width, int height, bool first, bool second) override
        {
            asked = { width, height };
            flags = { first, second };

            if (! delivers)
                return false;

            picture = widgettest::solidPicture(width, height, juce::Colours::red);
            return true;
        }

        bool delivers = true;
        juce::Point<int> asked;
        std::pair<bool, bool> flags;
    };

    struct SliderScene
    {
        SliderScene()
        {
            widgettest::installGalleryPictures();
            main.showOnDesktop(900, 600);
            main.canvas = &canvas;
        }

        ~SliderScene() { widgettest::forgetPictures(); }

        // A slider row in the middle of the window, its value from 0 to 250.
        template <typename Slider>
        Slider* addSlider(Slider* slider)
        {
            main.addAndMakeVisible(slider);
            slider->setBounds(300, 200, 220, 44);
            // Has to come before a value is set, because a slider limits its value to its range.
            slider->getSlider().setRange(0.0, 250.0, 1.0);
            timeline.watchTimers(*slider, { SxBrushSizeSlider::previewTimer }, *slider);
            return slider;
        }

        void moveTo(SxBrushSizeSlider& slider, double value)
        {
            // The synchronous notification runs the slider's reaction before setValue returns, so
            // the preview and its timer are already there when the timeline captures.
            slider.getSlider().setValue(value, juce::sendNotificationSync);
            timeline.capture();
        }

        widgettest::FakeMainComponent main;
        ZoomedCanvas canvas;
        widgettest::ManualTimeline timeline;
    };
}

// The diameter is 0.9 x size - 2: size 50 gives 43 and size 100 gives 88. Size 2 would give -0.2,
// and the expected result is no disc at all.
TEST(SxBrushPreviewBox, TheDiscIsNineTenthsOfTheBrushLessTwoAndCentred)
{
    widgettest::FakeMainComponent main;

    for (const auto& [size, diameter] : std::vector<std::pair<int, float>> { { 50, 43.0f }, { 100, 88.0f }, { 2, 0.0f } })
    {
        SxBrushPreviewBox box(size);
        EXPECT_EQ(box.getParentComponent(), &main);
        box.setBounds(0, 0, 150, 150);
        EXPECT_NEAR(litWidthAcrossCentre(box), diameter, 0.6f) << size;

        // Centred: the disc's vertical extent matches, through the middle column.
        juce::Image image(juce::Image::ARGB, 150, 150, true);
        juce::Graphics g(image);
        box.paintEntireComponent(g, false);
        float column = 0.0f;

        for (int y = 0; y < 150; ++y)
            column += image.getPixelAt(75, y).getBrightness();

        EXPECT_NEAR(column, diameter, 0.6f) << size;
        // Samples just outside the disc. For a diameter of 43 the edges lie at 53.5 and 96.5, and
        // the pixels read are 52 and 98, so a disc that is off centre by a few pixels shows up
        // here.
        EXPECT_EQ(image.getPixelAt(75 - (int) diameter / 2 - 2, 75), juce::Colours::black) << size;
        EXPECT_EQ(image.getPixelAt(75 + (int) diameter / 2 + 2, 75), juce::Colours::black) << size;
    }
}

TEST(SxBrushStrokesPreviewBox, ThePictureIsSeenThroughTheBrushCircleAtTheCanvasZoom)
{
    struct Case
    {
        float zoom;
        int strokes, size;
        float litWidth;
    };

    SliderScene scene;
    scene.main.setSize(300, 300);
    // A plain white picture, so that the lit width measures the visible part of the picture and
    // nothing in its content.
    widgettest::setPicture("MultiBrush_Preview", widgettest::solidPicture(64, 64, juce::Colours::white));

    // Zoom 1, two strokes, size 100: a 110-pixel square of which the 88-pixel circle shows.
    // No strokes and size 150: the 85-pixel square lies inside the 133-pixel circle.
    for (const auto& c : { Case { 1.0f, 2, 100, 88.0f }, Case { 1.0f, 0, 150, 85.0f }, Case { 0.5f, 2, 100, 43.0f } })
    {
        // Set before the box is built and painted. In the third case zoom 0.5 turns size 100 into
        // 50 on screen, and 0.9 x 50 - 2 gives the 43 expected.
        scene.canvas.zoom = c.zoom;
        SxBrushStrokesPreviewBox box(c.size, c.strokes);
        box.setBounds(0, 0, 150, 150);
        EXPECT_NEAR(litWidthAcrossCentre(box), c.litWidth, 1.0f) << c.zoom << " " << c.strokes << " " << c.size;
    }
}

TEST(SxBrushTexturePreviewBox, ShowsTheSourcesPictureOrFallsBackToTheDisc)
{
    widgettest::FakeMainComponent main;
    FillingSource source;
    SxBrushTexturePreviewBox box(100);
    box.setBounds(0, 0, 150, 150);
    box.setTextureSource(&source, true, false);

    const auto shown = widgettest::snapshot(box);
    EXPECT_EQ(source.asked, juce::Point<int>(150, 150));
    EXPECT_EQ(source.flags, std::make_pair(true, false));
    // This corner lies far outside the brush circle, so red here shows that the source's picture
    // fills the box and is not cut to the disc.
    EXPECT_EQ(shown.getPixelAt(2, 2), juce::Colours::red);

    // The source stays attached but now refuses, so the box has to draw the disc for size 100
    // instead: 0.9 x 100 - 2 = 88.
    source.delivers = false;
    EXPECT_NEAR(litWidthAcrossCentre(box), 88.0f, 0.6f);
}

// The first change comes at 0 and the second at 600. The box is still open at 1590, past the 1000
// at which the first change alone would have closed it, and gone at 1610: each change starts the
// second afresh. Comparing the box pointers shows that it is reused in between.
TEST(SxBrushSizeSlider, OneBoxFollowsTheChangesAndClosesASecondAfterTheLast)
{
    SliderScene scene;
    auto* slider = scene.addSlider(new SxBrushSizeSlider("brushSizeSlider"));
    EXPECT_EQ(slider->getCallOutBox(), nullptr);

    scene.moveTo(*slider, 50.0);
    auto* box = slider->getCallOutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParentComponent(), &scene.main);
    EXPECT_EQ(box->getContent().getBounds().getWidth(), SxBrushSizeSlider::previewSide);
    ASSERT_NE(slider->getPreviewBox(), nullptr);
    EXPECT_EQ(slider->getPreviewBox()->getBrushSize(), 50);
    EXPECT_NEAR(litWidthAcrossCentre(*slider->getPreviewBox()), 43.0f, 0.6f);

    // Beside the slider, to its right, without an arrow.
    EXPECT_GE(box->getX(), slider->getRight() - SxCallOutBox::borderSize);
    EXPECT_EQ(box->getArrowSize(), 0.0f);

    scene.timeline.advanceTo(600);
    scene.moveTo(*slider, 100.0);
    EXPECT_EQ(slider->getCallOutBox(), box);
    EXPECT_EQ(slider->getPreviewBox()->getBrushSize(), 100);

    scene.timeline.advanceTo(600 + 990);
    EXPECT_EQ(slider->getCallOutBox(), box);

    scene.timeline.advanceTo(600 + 1010);
    EXPECT_EQ(slider->getCallOutBox(), nullptr);
    EXPECT_EQ(slider->getPreviewBox(), nullptr);

    // The next change builds a new showing.
    scene.moveTo(*slider, 20.0);
    ASSERT_NE(slider->getCallOutBox(), nullptr);
    EXPECT_EQ(slider->getPreviewBox()->getBrushSize(), 20);
}

TEST(SxBrushSizeSlider, EveryChangeWritesTheBoundValue)
{
    SliderScene scene;
    auto* slider = scene.addSlider(new SxBrushSizeSlider("brushSizeSlider"));
    float brushSize = 0.0f;
    slider->setValuePointer(&brushSize);

    // Screen position less the window's own screen position gives the point in main's coordinates,
    // which pressAt expects.
    widgettest::pressAt(scene.main, slider->getSlider().getScreenBounds().getCentre().toFloat()
                                        - scene.main.getScreenPosition().toFloat());
    scene.timeline.capture();
    EXPECT_NE(slider->getCallOutBox(), nullptr);
    // The value that the press gives depends on the slider's layout, so the bound variable is
    // compared with the slider and not with a fixed number.
    EXPECT_FLOAT_EQ(brushSize, (float) slider->getSlider().getValue());
    widgettest::releaseAt(scene.main, slider->getSlider().getScreenBounds().getCentre().toFloat()
                                          - scene.main.getScreenPosition().toFloat());
}

TEST(SxBrushSizeSlider, ATextureSourceGivesATexturePreview)
{
    SliderScene scene;
    FillingSource source;
    auto* slider = scene.addSlider(new SxBrushSizeSlider("brushSizeSlider"));
    // Set before the first change, since the kind of preview is chosen when the box is built.
    slider->setTextureSource(&source, false, true);

    scene.moveTo(*slider, 80.0);
    auto* texture = dynamic_cast<SxBrushTexturePreviewBox*>(slider->getPreviewBox());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(widgettest::snapshot(*texture).getPixelAt(10, 10), juce::Colours::red);
    EXPECT_EQ(source.flags, std::make_pair(false, true));
}

TEST(SxBrushImageSizeSlider, TheValueIsTheStrokeCountAndTheBrushSizeIsItsOwn)
{
    SliderScene scene;
    auto* slider = scene.addSlider(new SxBrushImageSizeSlider("multiBrushSlider"));
    slider->setBrushSize(100);

    scene.moveTo(*slider, 3.0);
    auto* strokes = dynamic_cast<SxBrushStrokesPreviewBox*>(slider->getPreviewBox());
    ASSERT_NE(strokes, nullptr);
    EXPECT_EQ(strokes->getStrokeCount(), 3);
    EXPECT_EQ(strokes->getBrushSize(), 100);

    scene.moveTo(*slider, 5.0);
    // The pointer from the first change is used again: the open preview is updated in place, not
    // replaced. The stroke count follows the slider while the brush size stays at the 100 set by
    // hand.
    EXPECT_EQ(strokes->getStrokeCount(), 5);
    EXPECT_EQ(strokes->getBrushSize(), 100);
}

TEST(SxBrushSizeLabelSlider, TheCaptionGoesAboveOrLeftOfTheSlider)
{
    SliderScene scene;
    auto* row = new SxBrushSizeLabelSlider("brushSizeSlider", nullptr, "Brush Size", false);
    scene.main.addAndMakeVisible(row);
    // Where the mask wizard puts it.
    setBoundsExpression(*row, "14, 110, left + 222, top + 46");
    const auto& slider = row->getSlider();
    EXPECT_EQ(row->getCaption().getBounds(), juce::Rectangle<int>(0, 0, 190, 23));
    // The right edge is the left edge plus the row width less 5.
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(5, 10, 222 - 5, 34));

    // The switch lays the row out again at once, without a resize. The slider then starts where
    // the text ends, so its bounds are worked out from the measured text width, which depends on
    // the font.
    row->setLabelOnLeft(true);
    const int textWidth = row->getCaption().getTextWidth();
    EXPECT_EQ(row->getCaption().getPosition(), juce::Point<int>(0, 5));
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(textWidth, 2, 222 - textWidth, 34));
    EXPECT_EQ(row->getHeight(), 46);
}

TEST(SxBrushSizeSlider, DeletingTheSliderWhileThePreviewShowsClosesIt)
{
    SliderScene scene;
    auto* slider = scene.addSlider(new SxBrushSizeSlider("brushSizeSlider"));
    scene.moveTo(*slider, 60.0);
    juce::Component::SafePointer<juce::Component> box(slider->getCallOutBox());
    ASSERT_NE(box, nullptr);

    // The time does not move between the change and this line, so the box has to be closed by the
    // slider's destruction and not by its timer.
    delete slider;
    EXPECT_EQ(box, nullptr);
}

TEST(SxBrushSizeSlider, KeepsAScreenshotOfThePreview)
{
    SliderScene scene;
    auto* slider = scene.addSlider(new SxBrushSizeSlider("brushSizeSlider"));
    scene.moveTo(*slider, 100.0);
    ASSERT_NE(slider->getCallOutBox(), nullptr);

    const auto shot = widgettest::snapshot(scene.main);
    const auto file = widgettest::keepArtefact(shot, "brush_size_preview.png");
    EXPECT_TRUE(file.existsAsFile());
    // The preview box sits inside the call-out, so its centre is converted to main's coordinates
    // before the snapshot is read. The 88-pixel disc covers that point, hence white.
    const auto centre = scene.main.getLocalArea(slider->getPreviewBox(), slider->getPreviewBox()->getLocalBounds()).getCentre();
    EXPECT_EQ(shot.getPixelAt(centre.x, centre.y), juce::Colours::white);
}
