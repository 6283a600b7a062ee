#include "SxMenuButtons.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class RecordingListener : public SxControlChangedCallback
    {
    public:
        void controlChanged(juce::Component* control) override { controls.push_back(control); }
        std::vector<juce::Component*> controls;
    };

    class RecordingDropListener : public SxImageFileDropListener
    {
    public:
        void imageFileDropped(const juce::File& file) override { files.push_back(file); }
        std::vector<juce::File> files;
    };

    void installToolPictures()
    {
        widgettest::setPicture("butn_tool", widgettest::solidPicture(102, 60, juce::Colours::blue));
        widgettest::setPicture("butn_tool-down", widgettest::solidPicture(102, 60, juce::Colours::navy));
        widgettest::setPicture("Notify_Number_Circle", widgettest::solidPicture(26, 26, juce::Colours::red));
    }

    juce::Image iconPicture()
    {
        return widgettest::solidPicture(20, 20, juce::Colours::white);
    }
}

TEST(SxMainMenuButton, ShowsOnlyItsIconUntilHighlighted)
{
    installToolPictures();
    SxMainMenuButton button("menu", iconPicture(), "Menu");

    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(0, 0, 51, 30));
    EXPECT_EQ(button.getIcon().getBounds(), juce::Rectangle<int>(20, 10, 10, 10));

    auto shot = widgettest::snapshot(button);
    EXPECT_EQ(shot.getPixelAt(25, 15), juce::Colours::white);
    EXPECT_EQ(shot.getPixelAt(3, 3).getAlpha(), 0);

    button.setHighlighted(true);
    shot = widgettest::snapshot(button);
    EXPECT_EQ(shot.getPixelAt(3, 3), juce::Colours::blue);
}

TEST(SxMainMenuButton, ReportsPressAndReleaseOnceEach)
{
    installToolPictures();
    widgettest::FakeMainComponent main;
    main.showOnDesktop(200, 100);
    auto* button = new SxMainMenuButton("original", iconPicture(), "");
    button->pressNotify = true;
    main.addAndMakeVisible(button);

    widgettest::pressAt(main, { 10.0f, 10.0f });
    EXPECT_TRUE(button->isPressed());
    widgettest::releaseAt(main, { 10.0f, 10.0f });
    // Leaving after the release is no further end of the press.
    widgettest::releaseAt(main, { 150.0f, 80.0f });
    EXPECT_EQ(main.changedControls, (std::vector<juce::Component*> { button, button }));

    // Dragged off and released there: still one report each.
    widgettest::pressAt(main, { 10.0f, 10.0f });
    widgettest::dragTo(main, { 150.0f, 80.0f });
    widgettest::releaseAt(main, { 150.0f, 80.0f });
    widgettest::releaseAt(main, { 160.0f, 85.0f });
    EXPECT_EQ(main.changedControls.size(), 4u);
    EXPECT_FALSE(button->isPressed());
}

TEST(SxNotifyButton, CountsUpToNineAndHidesTheBadgeAtZero)
{
    installToolPictures();
    SxNotifyButton button("news", iconPicture(), "News");
    EXPECT_FALSE(button.getBadge().isVisible());

    struct Case
    {
        int given, count;
        const char* shown;
    };
    const Case cases[] = { { 12, 9, "9" }, { 4, 4, "4" }, { -3, 0, "0" }, { 0, 0, "0" } };

    for (const auto& c : cases)
    {
        button.setCount(c.given);
        EXPECT_EQ(button.getCount(), c.count) << c.given;
        EXPECT_EQ(button.getNumberLabel().getText(), c.shown) << c.given;
        EXPECT_EQ(button.getBadge().isVisible(), c.count != 0) << c.given;
        EXPECT_EQ(button.getNumberLabel().isVisible(), c.count != 0) << c.given;
    }

    EXPECT_EQ(button.getBadge().getBounds(), juce::Rectangle<int>(35, 14, 16, 16));
}

TEST(SxCheckbox, AClickOnTheCaptionTogglesItAndTellsTheListenerOnce)
{
    widgettest::setPicture("check_box_square_inactive", widgettest::solidPicture(32, 32, juce::Colours::grey));
    widgettest::setPicture("check_box_square_active", widgettest::solidPicture(32, 32, juce::Colours::black));
    widgettest::FakeMainComponent main;
    main.showOnDesktop(300, 100);
    RecordingListener listener;
    auto* box = new SxCheckbox("keepRatio", "Keep proportions", &listener);
    main.addAndMakeVisible(box);
    EXPECT_EQ(box->getBounds(), juce::Rectangle<int>(0, 0, 190, 31));
    EXPECT_FALSE(box->isChecked());
    // The square fitted against the left edge, drawn at 65 % of that.
    widgettest::snapshot(*box);
    EXPECT_EQ(box->getButton().getImageBounds(), juce::Rectangle<int>(6, 6, 20, 20));

    widgettest::clickOn(main, box->getCaption(), { 60.0f, 12.0f });
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(listener.controls, std::vector<juce::Component*> { box });

    widgettest::clickOn(main, box->getCaption(), { 60.0f, 12.0f });
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(listener.controls.size(), 2u);
}

TEST(SxScaleToFillImageButton, AcceptsDroppedPicturesByTheirExtension)
{
    RecordingDropListener listener;
    SxScaleToFillImageButton button("photo", &listener);
    const juce::StringArray tif { "/photos/Scan.Tif" };

    EXPECT_FALSE(button.isInterestedInFileDrag(tif));
    button.acceptsFileDrops = true;

    struct Case
    {
        const char* path;
        bool accepted;
    };
    const Case cases[] = { { "/photos/Scan.Tif", true },    { "/photos/a.JPG", true },  { "/photos/a.jpeg", true },
                           { "/photos/a.png", true },       { "/photos/a.tiff", true }, { "/photos/anim.gif", false },
                           { "/photos/notajpg", false },    { "/photos/a.jpg.txt", false } };

    for (const auto& c : cases)
        EXPECT_EQ(button.isInterestedInFileDrag(juce::StringArray { c.path }), c.accepted) << c.path;

    // Of several dropped files the first one it takes is passed on.
    button.filesDropped({ "/photos/anim.gif", "/photos/Scan.Tif", "/photos/b.png" }, 0, 0);
    ASSERT_EQ(listener.files.size(), 1u);
    EXPECT_EQ(listener.files[0].getFullPathName(), "/photos/Scan.Tif");

    button.filesDropped({ "/photos/anim.gif" }, 0, 0);
    EXPECT_EQ(listener.files.size(), 1u);
}

TEST(SxScaleToFillImageButton, CoversItsAreaAndClipsTheOverflow)
{
    SxScaleToFillImageButton button("photo", nullptr);
    button.setSize(100, 100);
    juce::Image picture(juce::Image::ARGB, 400, 100, false);
    picture.clear({ 0, 0, 150, 100 }, juce::Colours::red);
    picture.clear({ 150, 0, 100, 100 }, juce::Colours::lime);
    picture.clear({ 250, 0, 150, 100 }, juce::Colours::blue);
    button.setFittedImages(true, true, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {});

    const auto shot = widgettest::snapshot(button);
    EXPECT_EQ(button.getImageBounds(), juce::Rectangle<int>(-150, 0, 400, 100));
    // Only the middle quarter shows.
    EXPECT_EQ(shot.getPixelAt(2, 50), juce::Colours::lime);
    EXPECT_EQ(shot.getPixelAt(97, 50), juce::Colours::lime);
}
