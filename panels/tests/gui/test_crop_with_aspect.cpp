// The fixed-aspect crop panel shown over a stand-in main component: the start rectangle held
// to the aspect image's ratio, Apply cutting the clamped source for the delegate, and the
// panel gone after Apply, Escape or a click outside.
#include "CropWithAspectController.h"

#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxMainComponentServices.h"

#include <gtest/gtest.h>

namespace
{
    // The toolkit and the program's pictures (the handles, the button's skin).
    struct Gui
    {
        // The member init is constructed before this body runs, so JUCE is already up when the
        // resources are installed.
        Gui() { installEmbeddedResources(); }
        juce::ScopedJuceInitialiser_GUI init;
    };

    // The main component: 1200 × 800, so the panel is 533 px square.
    struct MainStandIn : juce::Component, SxMainComponentServices
    {
        MainStandIn()
        {
            setMainComponentServices(this);
            setSize(1200, 800);
            // This child is why the tests expect a count of one when no box is on screen.
            addAndMakeVisible(target);
            target.setBounds(400, 0, 30, 30);
        }
        ~MainStandIn() override { setMainComponentServices(nullptr); }

        juce::Component& getMainComponent() override { return *this; }
        // Records the panel before making it modal, which lets a test count how many were shown;
        // the false leaves keyboard focus alone.
        void showModalPanel(juce::Component* panel, bool) override
        {
            shown.add(panel);
            panel->enterModalState(false);
        }
        void hideModalPanel(juce::Component* panel) override
        {
            if (panel != nullptr)
                panel->exitModalState(0);
        }
        bool isQuitRequested() const override { return false; }
        void controlChanged(juce::Component*) override {}
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(60, 60, 60)); }

        juce::Component target;
        juce::Array<juce::Component*> shown;
    };

    // The return value decides ownership: on true the delegate keeps the cut in kept, on false it
    // leaves it with the caller. Size and first pixel are noted beforehand, so both outcomes can
    // be checked.
    struct Delegate : CropWithAspectDelegate
    {
        bool imageCropped(CropWithAspectController*, SxImageRgbaBytes* cropped) override
        {
            ++calls;
            width = cropped->width;
            height = cropped->height;
            firstPixel = cropped->getPixel(0, 0);
            if (! accept)
                return false;
            kept.reset(cropped);
            return true;
        }
        bool accept = true;
        int calls = 0, width = 0, height = 0;
        PackedColor firstPixel = 0;
        SxHeldImage<SxImageRgbaBytes> kept;
    };

    // Each pixel tells where it is, so a copied region shows where it came from.
    SxImageRgbaBytes* positionImage(int width, int height)
    {
        auto* image = new SxImageRgbaBytes(width, height);
        // Red and green hold the low bytes of x and y, blue the high parts: pixel (300, 200) gets
        // red 44, green 200 and blue 1 * 16 + 0 = 16. Positions stay unique up to 4096 pixels a
        // side.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(packed::make(255, x & 255, y & 255, (x >> 8) * 16 + (y >> 8)), x, y);
        return image;
    }

    // Clicks and closing are finished by queued messages, so a test has to run the loop before it
    // looks at the result.
    void pumpMessages(int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    class CropWithAspect : public ::testing::Test
    {
    protected:
        // The panel over a source of w × h with an aspect image of aw × ah, from the whole source.
        CropWithAspectController* show(int w, int h, int aw, int ah)
        {
            // The fixture owns the aspect image and hands the panel a plain pointer, so it has to
            // live as long as the panel. Each call replaces the last one, which is why an earlier
            // panel must be gone first.
            aspect.reset(new SxImageRgbaBytes(aw, ah));
            auto* panel = new CropWithAspectController(&delegate);
            watch = panel;
            panel->showCropPanel(positionImage(w, h), SxRectF(0.0f, 0.0f, (float) w, (float) h), aspect.get(),
                                 &main.target);
            return panel;
        }

        void TearDown() override
        {
            // Some tests end with a click outside and leave the closing to these messages. The
            // SafePointer turns null once the panel is deleted, which makes it a check for leaked
            // panels.
            pumpMessages(20);
            EXPECT_EQ(watch.getComponent(), nullptr) << "the panel goes in every case";
        }

        // Declared first and therefore destroyed last, so JUCE outlives the components and images
        // below.
        Gui gui;
        MainStandIn main;
        Delegate delegate;
        SxHeldImage<SxImageRgbaBytes> aspect;
        juce::Component::SafePointer<juce::Component> watch;
    };
}

TEST_F(CropWithAspect, WithoutASourceNothingShows)
{
    auto* panel = new CropWithAspectController(&delegate);
    watch = panel;
    // No messages are pumped here: the panel must already be deleted when the call returns.
    panel->showCropPanel(nullptr, SxRectF(0.0f, 0.0f, 10.0f, 10.0f), nullptr, &main.target);
    EXPECT_EQ(watch.getComponent(), nullptr);
    EXPECT_TRUE(main.shown.isEmpty());
    EXPECT_EQ(main.getNumChildComponents(), 1);
}

TEST_F(CropWithAspect, TheStartIsTheWidestCentredRectangleOfTheRatio)
{
    // The longer side of the aspect image picks the side that fills the picture. 400 × 300 at 1.5
    // gives about 400 × 267, and at 2:3 it gives 200 × 300. 800 × 300 at 1.5 still takes the full
    // width, so the rectangle is about 533 high and reaches past the picture. An aspect width of 0
    // falls back to a square.
    struct Case { int w, h, aw, ah; float ratio; };
    for (const auto c : { Case { 400, 300, 300, 200, 1.5f }, Case { 800, 300, 300, 200, 1.5f },
                          Case { 400, 300, 200, 300, 2.0f / 3.0f }, Case { 400, 300, 0, 200, 1.0f } })
    {
        SCOPED_TRACE(juce::String(c.w) + "x" + juce::String(c.h) + " over " + juce::String(c.aw));
        auto* panel = show(c.w, c.h, c.aw, c.ah);
        ASSERT_NE(watch.getComponent(), nullptr);
        ASSERT_EQ(main.shown.size(), 1);
        EXPECT_EQ(panel->getBounds().getWidth(), 533);
        EXPECT_EQ(panel->getParentComponent(), panel->getCallOutBox());
        auto& view = *panel->getImageView();
        EXPECT_FLOAT_EQ(view.getAspectRatio(), c.ratio);
        const auto& area = view.getImageArea();
        const auto& crop = view.getCropArea();
        const float w = crop.right - crop.left, h = crop.bottom - crop.top;
        EXPECT_NEAR(w / h, c.ratio, 0.02f);
        if (c.aw > c.ah)
            EXPECT_FLOAT_EQ(w, area.right - area.left) << "the width rules";
        else
            EXPECT_FLOAT_EQ(h, area.bottom - area.top) << "the height rules";
        // Equal sums of opposite edges mean equal centres; a tolerance of 1 on the sum is half a
        // pixel on the centre.
        EXPECT_NEAR(crop.left + crop.right, area.left + area.right, 1.0f);
        EXPECT_NEAR(crop.top + crop.bottom, area.top + area.bottom, 1.0f);

        panel->getCallOutBox()->modalPressedOutside();
        pumpMessages(20);
        EXPECT_EQ(watch.getComponent(), nullptr);
        EXPECT_EQ(delegate.calls, 0);
        // The recorded pointer belongs to a deleted panel, and the next round expects exactly one
        // entry.
        main.shown.clear();
    }
}

TEST_F(CropWithAspect, ApplyPastThePictureHandsOverTheClampedCut)
{
    // Both answers of the delegate must close the panel; they differ just in who ends up with the
    // cut.
    for (const bool accept : { true, false })
    {
        delegate.accept = accept;
        delegate.calls = 0;
        auto* panel = show(600, 400, 300, 200);
        // Runs past the left and right edges, so the cut is clamped to columns 0 to 599, a width
        // of 600. Vertically it stays inside, at about rows 100 to 300.
        panel->getImageView()->setNormalisedRect({ -0.2f, 0.25f, 1.3f, 0.75f });
        const auto pixels = panel->getCropRectPixels();
        EXPECT_LT(pixels.left, 0.0f);
        EXPECT_GT(pixels.right, 599.0f);

        panel->getApplyButton()->triggerClick();
        pumpMessages(20);
        ASSERT_EQ(delegate.calls, 1);
        EXPECT_EQ(delegate.width, 600);
        // Both end rows belong to the cut, hence the + 1.
        EXPECT_EQ(delegate.height, (int) pixels.bottom - (int) pixels.top + 1);
        // The first pixel names its origin: column 0 and the top row, with the row's low byte in
        // green and its high part in blue.
        EXPECT_EQ(delegate.firstPixel, packed::make(255, 0, (int) pixels.top & 255, (int) pixels.top >> 8));
        EXPECT_EQ(delegate.kept != nullptr, accept);
        EXPECT_EQ(watch.getComponent(), nullptr) << "gone after Apply";
        EXPECT_EQ(main.getNumChildComponents(), 1) << "the box goes too";
        // Emptied so the refusing round does not find the image accepted in the round before.
        delegate.kept.reset();
    }
}

TEST_F(CropWithAspect, ARectangleOutsideThePictureHandsNothingOverAndStays)
{
    auto* panel = show(600, 400, 300, 200);
    // Starts at 1.2 of the width, wholly to the right of the picture, so clamping leaves nothing
    // to cut.
    panel->getImageView()->setNormalisedRect({ 1.2f, 0.25f, 1.5f, 0.75f });
    panel->getApplyButton()->triggerClick();
    pumpMessages(20);
    EXPECT_EQ(delegate.calls, 0);
    ASSERT_NE(watch.getComponent(), nullptr);
    EXPECT_NE(panel->getCallOutBox(), nullptr);
    EXPECT_TRUE(panel->getCallOutBox()->isVisible());
    // Closes the panel that stayed open, since TearDown expects it to be gone.
    panel->getCallOutBox()->modalPressedOutside();
}

TEST_F(CropWithAspect, EscapeClosesTheBoxAndThePanel)
{
    auto* panel = show(400, 300, 300, 200);
    // A key the panel does not use is reported as unhandled and leaves it open for the Escape that
    // follows.
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('x')));
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    pumpMessages(20);
    EXPECT_EQ(watch.getComponent(), nullptr);
    EXPECT_EQ(main.getNumChildComponents(), 1) << "no empty box is left on screen";
    EXPECT_EQ(delegate.calls, 0);
}

TEST_F(CropWithAspect, TheShownPanelOverAPhotograph)
{
    const juce::File photo("/usr/share/backgrounds/mate/nature/LadyBird.jpg");
    juce::Image picture = juce::ImageFileFormat::loadFrom(photo);
    // The photograph may not exist on the machine, so a blank picture stands in and the test still
    // runs.
    if (! picture.isValid())
        picture = juce::Image(juce::Image::ARGB, 640, 400, true);
    auto* source = new SxImageRgbaBytes(picture);
    aspect.reset(new SxImageRgbaBytes(300, 200));
    auto* panel = new CropWithAspectController(&delegate);
    watch = panel;
    panel->showCropPanel(source, SxRectF::ofImage(source->width, source->height), aspect.get(), &main.target);
    ASSERT_NE(watch.getComponent(), nullptr);

    const auto shot = main.createComponentSnapshot(main.getLocalBounds(), true, 1.0f);
    const juce::File folder(CORVELLA_TEST_ARTEFACTS);
    folder.createDirectory();
    const auto file = folder.getChildFile("crop_with_aspect.png");
    // A FileOutputStream appends to an existing file, so an earlier screenshot has to go first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    EXPECT_TRUE(out.openedOk());
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(shot, out));
    // The frame is white where the rectangle's top edge crosses the view.
    auto& view = *panel->getImageView();
    const auto& crop = view.getCropArea();
    // The crop area is in the view's coordinates and the snapshot in the main component's. At
    // scale 1 a converted point is also the pixel to read.
    const auto edge = main.getLocalPoint(&view, juce::Point<float>((crop.left + crop.right) / 2.0f, crop.top)).toInt();
    EXPECT_EQ(shot.getPixelAt(edge.x, edge.y), juce::Colours::white);
    panel->getCallOutBox()->modalPressedOutside();
}
