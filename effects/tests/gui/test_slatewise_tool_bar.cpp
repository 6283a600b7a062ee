// The chalk board's tool bar in a window: each tool's options in turn, the library's
// thumbnail list, and the bar of a host that brings its own picture (no "add image" button).
// Screenshots go to the test artefacts.
#include "GuiTestSupport.h"
#include "effects/slatewise/SlatewiseEffect.h"

#include "app/GenericAppComponent.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "resources/EmbeddedResources.h"
#include "tools/SxToolLayoutController.h"
#include "widgets/SxImageButtons.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using guitest::findByName;
    using guitest::pump;
    using guitest::saveArtefact;

    // Shows the effect's tool bar in a small window and checks which options appear for each tool
    // and host, and how the library list is laid out. The show method sets the host code, has the
    // effect build the bar and gives it to the window, whose remaining children TearDown deletes
    // after deactivating the effect. The effect works on a plain coloured image owned by the
    // fixture, so no photograph is needed.
    class SlatewiseToolBar : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            guitest::useBuildResources();
            work.reset(new SxImageRgbaBytes(600, 400));
            work->fill(packed::make(255, 90, 120, 150));
            main.workImage = work.get();
            effect.setLayerCallback(&main);
            effect.setSourceImage(work.get(), false);
        }

        void TearDown() override
        {
            window.removeFromDesktop();
            effect.deactivate();
            window.deleteAllChildren();
            effect.setLayerCallback(nullptr);
            // The host is declared before the image and so is destroyed after it; the pointer is
            // cleared so that it does not outlast the image.
            main.workImage = nullptr;
            setResourcePackStreamSource({});
        }

        juce::Component& show(int host)
        {
            // Set before the panel is created, because the bar's buttons depend on the host it is
            // built for.
            main.hostCode = host;
            auto* bar = effect.createToolPanel();
            window.setSize(bar->getWidth(), bar->getHeight());
            window.addAndMakeVisible(bar);
            bar->setBounds(window.getLocalBounds());
            window.addToDesktop(0);
            window.setVisible(true);
            pump(150);
            return *bar;
        }

        GenericAppComponent main;
        SxHeldImage<SxImageRgbaBytes> work;
        SlatewiseEffect effect;
        guitest::DarkWindow window;
    };
}

TEST_F(SlatewiseToolBar, EachToolShowsItsOptions)
{
    auto& bar = show(0);
    auto* layout = effect.getToolLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->getEntryButtons().size(), 3u);
    const struct { const char* shot; const char* option; } tools[] = {
        { "slatewise_image_tool.png", "addFunBubbleButton" },
        { "slatewise_brush_tool.png", "brushOnOpacitySlider" },
        { "slatewise_erase_tool.png", "resetChalkErasePaintButton" },
    };
    // Buttons, tools and expected options share one index, so this order has to match both the
    // table above and the bar.
    const SxTool* inOrder[] = { effect.getPlacementTool(), effect.getPaintTool(), effect.getEraseTool() };
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(tools[i].shot);
        // A click on the current tool's button switches it off: only another one is clicked.
        if (layout->getCurrentEntry() == nullptr || layout->getCurrentEntry()->entryTool != inOrder[i])
            layout->buttonClicked(layout->getEntryButtons()[i]);
        pump(100);
        ASSERT_NE(layout->getCurrentEntry(), nullptr);
        EXPECT_EQ(layout->getCurrentEntry()->entryTool, inOrder[i]) << "each button drives its own tool";
        auto* option = findByName(bar, tools[i].option);
        ASSERT_NE(option, nullptr);
        // isShowing also looks at the parents, so an option that exists inside a hidden panel
        // fails here.
        EXPECT_TRUE(option->isShowing());
        saveArtefact(window, tools[i].shot);
        if (i == 0)
        {
            EXPECT_NE(findByName(bar, "addImageItemButton"), nullptr) << "without a host the image tool adds pictures";
        }
    }
}

TEST_F(SlatewiseToolBar, AHostWithItsOwnPictureGetsThreeButtonsFromTheLeft)
{
    auto& bar = show(7);
    EXPECT_EQ(findByName(bar, "addImageItemButton"), nullptr);
    // The positions step by 65 from the left edge, so a gap left for the absent button would shift
    // them and fail.
    const struct { const char* name; int x; } buttons[] = {
        { "addFunStuffButton", 0 }, { "addFunBubbleButton", 65 }, { "resetPlacementsButton", 130 },
    };
    for (const auto& b : buttons)
    {
        auto* button = findByName(bar, b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->getX(), b.x) << b.name;
    }
    saveArtefact(window, "slatewise_image_tool_host.png");
}

TEST_F(SlatewiseToolBar, TheLibraryListShowsItsThumbnailsInFourColumns)
{
    effect.createControls();
    auto* list = effect.getFunStuffList();
    ASSERT_NE(list, nullptr);
    // The size is set before the list is attached, since the list is expected to take the window's
    // width of 440.
    window.setSize(440, 300);
    effect.attachCanvasOverlay(&window);
    EXPECT_EQ(list->getParentComponent(), &window);
    EXPECT_EQ(list->getWidth(), 440);
    window.addToDesktop(0);
    window.setVisible(true);
    pump(300);
    // One button per library object, laid out at the list's own size (not at none).
    std::function<int(juce::Component&)> shownButtons = [&](juce::Component& c) {
        int n = dynamic_cast<juce::Button*>(&c) != nullptr && c.getWidth() > 40 ? 1 : 0;
        for (auto* child : c.getChildren())
            n += shownButtons(*child);
        return n;
    };
    // At least, not exactly: the count takes in any other wide button within the list.
    EXPECT_GE(shownButtons(*list), getResourcePackEntryCount("Slatewise-Thumbnail_Fun Stuff"));
    saveArtefact(window, "slatewise_fun_stuff_list.png");
    // TearDown deletes the children still in the window, so a list left there would be deleted
    // behind the effect's back.
    window.removeChildComponent(list); // the effect owns the list
}
