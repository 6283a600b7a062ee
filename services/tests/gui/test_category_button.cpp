// The category thumbnail button on screen: what it builds from its entries, where its picture
// comes from, and that its overlays leave the clicks to the image button.
#include "CategoryImageList.h"

#include "panels/tests/gui/PanelsGuiTestSupport.h"

#include "foundation/SxResourcePack.h"
#include "widgets/SxImageButtons.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* papers = "Thumbnail_ScrapbookPapers";
constexpr const char* boards = "Kirepo_Thumbnail_Backgrounds";

// The panel grey behind the button, so the screenshot shows its shadow and border.
struct Backdrop : juce::Component
{
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(52, 52, 52)); }
};

class CategoryButton : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (gui == nullptr)
            gui = new juce::ScopedJuceInitialiser_GUI();
    }

    void SetUp() override
    {
        setResourcePackStreamSource([] {
            return std::unique_ptr<juce::InputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH).createInputStream());
        });
        window.setSize(200, 200);
        window.addAndMakeVisible(button);
        button.setBounds(40, 40, 108, 108);
    }

    void TearDown() override { setResourcePackStreamSource({}); }

    // The colour in the middle of the button's picture.
    static juce::Colour middleOf(const juce::Image& image)
    {
        return image.getPixelAt(image.getWidth() / 2, image.getHeight() / 2);
    }

    static juce::Image firstEntryOf(const char* pack)
    {
        return loadResourceJuceImage(pack, getResourcePackEntryNames(pack, false)[0]);
    }

    static juce::ScopedJuceInitialiser_GUI* gui;
    Backdrop window;
    CategoryImageListButton button;
};

juce::ScopedJuceInitialiser_GUI* CategoryButton::gui = nullptr;
} // namespace

TEST_F(CategoryButton, AnEmptyVectorBuildsNothing)
{
    button.setEntries({});
    EXPECT_EQ(button.getNumChildComponents(), 0);
    EXPECT_EQ(button.getImageButton(), nullptr);
}

TEST_F(CategoryButton, ShowsTheFirstEntryOfThePackUnderItsOverlays)
{
    button.setEntries({ { "Papers", papers } });
    auto* image = button.getImageButton();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getName(), "ImageButtonClosed");
    EXPECT_EQ(image->getBounds(), juce::Rectangle<int>(2, 2, 104, 104));
    ASSERT_TRUE(image->getNormalImage().isValid());
    EXPECT_EQ(middleOf(image->getNormalImage()), middleOf(firstEntryOf(papers)));

    // Shadow and border lie above the picture and let the clicks through to it.
    ASSERT_EQ(button.getNumChildComponents(), 3);
    EXPECT_EQ(button.getChildComponent(0), image);
    EXPECT_EQ(button.getChildComponent(2)->getName(), "TempImageComp");
    EXPECT_EQ(button.getChildComponent(2)->getBounds(), button.getLocalBounds());
    EXPECT_EQ(button.getComponentAt(54, 54), image);
    panelstest::keepScreenshot(window, "category_button");
}

TEST_F(CategoryButton, ASecondSetShowsTheNewThumbnailAndReusesALoadedOne)
{
    button.setEntries({ { "Papers", papers } });
    const auto first = button.getImageButton()->getNormalImage();
    button.setEntries({ { "Boards", boards } });
    const auto second = button.getImageButton()->getNormalImage();
    EXPECT_EQ(middleOf(second), middleOf(firstEntryOf(boards)));
    EXPECT_NE(middleOf(second), middleOf(first));
    // The earlier layers stay beneath the new button and its overlays.
    EXPECT_EQ(button.getNumChildComponents(), 5);
    EXPECT_EQ(button.getIndexOfChildComponent(button.getImageButton()), 2);
    EXPECT_EQ(button.getComponentAt(54, 54), button.getImageButton());

    // Back to the first pack: the very image loaded before, from the toolkit's cache.
    button.setEntries({ { "Papers", papers } });
    EXPECT_TRUE(button.getImageButton()->getNormalImage() == first);
}

TEST_F(CategoryButton, APackWithoutEntriesLeavesTheButtonWithoutAPicture)
{
    button.setEntries({ { "Nothing", "NoSuchPack" } });
    ASSERT_NE(button.getImageButton(), nullptr);
    EXPECT_FALSE(button.getImageButton()->getNormalImage().isValid());
}

TEST_F(CategoryButton, AClickChangesNothing)
{
    button.setEntries({ { "Papers", papers } });
    auto* image = button.getImageButton();
    const auto picture = image->getNormalImage();
    button.buttonClicked(image);
    image->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(button.getImageButton(), image);
    EXPECT_EQ(button.getNumChildComponents(), 3);
    EXPECT_TRUE(image->getNormalImage() == picture);
}
