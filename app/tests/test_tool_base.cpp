// The tool base: selection through its button and its callbacks, the option panel, the links
// that must not outlive a deleted tool, and the two-pointer pinch zoom.
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "SxTool.h"
#include "TestTintLayer.h"
#include "ToolTestSupport.h"

#include "widgets/SxComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Adds only constructor arguments to the base, so whatever a test observes is the behaviour of
    // SxTool itself.
    struct PlainTool : SxTool
    {
        explicit PlainTool(const juce::String& name = "plainTool") : SxTool(name, {}, {}, {}) {}
    };

    // Keeps the flags in order of arrival and ignores which tool sent them. Comparing the whole
    // vector therefore catches a missing, repeated or swapped notice.
    struct SelectionLog : SxToolCallback
    {
        void toolSelectionChanged(SxTool*, bool selected) override { told.push_back(selected); }
        std::vector<bool> told;
    };

    // Counts calls instead of setting a flag, so a test can tell one update from two.
    struct UpdateCounter : SxComponent
    {
        void update() override { ++updates; }
        int updates = 0;
    };

    // A main component without styles; the host code picks the touch mode.
    struct BareMainComponent : GenericAppComponent
    {
        void registerEffects(LayerManager*) override {}
    };
}

TEST(ToolBase, ClickingTheSelectedToolsButtonLeavesNoToolActive)
{
    BareMainComponent main;
    main.startUp();
    ASSERT_NE(main.getDocument(), nullptr);
    // Clears whatever tool start-up may have left active, so the pointer found after the first
    // click can only come from that click.
    main.setActiveTool(nullptr);
    PlainTool tool;

    tool.triggerClick();
    // JUCE's triggerClick posts a message instead of clicking at once. Without running the
    // dispatch loop the checks below would still see the state before the click.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(main.getDocument()->activeTool, &tool);
    EXPECT_TRUE(tool.isSelected());

    tool.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(main.getDocument()->activeTool, nullptr);
    EXPECT_FALSE(tool.isSelected());
}

TEST(ToolBase, DeselectingAToolTheCanvasDoesNotHoldLeavesTheCanvasToolButResetsTheCursor)
{
    tooltest::RecordingCanvas canvas(100, 100, 10, 10);
    PlainTool tool, other("otherTool");
    // This tool is the one the canvas holds, but it is given no view of its own. The tool under
    // test is the other way round: it knows the canvas without being its active tool.
    other.setSelected(true);
    canvas.activeTool = &other;
    tool.setView(&canvas);
    tool.setSelected(true);
    // Set after selecting, so a cursor chosen during selection is overwritten and the normal
    // cursor checked below can only come from the deselection.
    canvas.setMouseCursor(juce::MouseCursor::CrosshairCursor);

    tool.setSelected(false);
    EXPECT_EQ(canvas.activeTool, &other);
    EXPECT_TRUE(canvas.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

// Runs all four combinations of the two callback pointers. Each one that is set must hear true and
// then false, whether or not the other is null, and with both null the selection must still go
// through.
TEST(ToolBase, OnlyTheCallbacksThatAreSetAreTold)
{
    struct Case { const char* what; bool first, second; };
    for (const auto& c : { Case { "first only", true, false }, Case { "second only", false, true },
                           Case { "both", true, true }, Case { "none", false, false } })
    {
        SCOPED_TRACE(c.what);
        PlainTool tool;
        SelectionLog first, second;
        tool.callback = c.first ? &first : nullptr;
        tool.secondCallback = c.second ? &second : nullptr;
        tool.setSelected(true);
        tool.setSelected(false);
        EXPECT_EQ(first.told, (c.first ? std::vector<bool> { true, false } : std::vector<bool> {}));
        EXPECT_EQ(second.told, (c.second ? std::vector<bool> { true, false } : std::vector<bool> {}));
    }
}

TEST(ToolBase, TheOptionPanelFillsItsParentAndUpdatesItsBoundChildren)
{
    PlainTool tool;
    auto* panel = tool.getToolUIComponent();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "toolUIComponent");

    juce::Component parent;
    parent.setSize(200, 120);
    // The parent already has its size here, so the first bounds check shows that the panel fits
    // itself on being added. The second check shows that it follows a later resize as well.
    parent.addAndMakeVisible(panel);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 200, 120));
    parent.setSize(310, 90);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 310, 90));

    auto* bound = new UpdateCounter();
    panel->addAndMakeVisible(bound);
    panel->addAndMakeVisible(new juce::Component());   // not bound: skipped
    tool.updateToolUI();
    EXPECT_EQ(bound->updates, 1);
}

// Links the tool from three places: the canvas, the layer and the panel's parent. The second half
// then reverses the order of deletion, with the panel going before its tool.
TEST(ToolBase, ADeletedToolLeavesNoLinkBehind)
{
    tooltest::RecordingCanvas canvas(100, 100, 10, 10);
    TestTintLayer layer;
    juce::Component keptParent;
    auto tool = std::make_unique<PlainTool>();
    tool->setView(&canvas);
    tool->setSelected(true);
    canvas.activeTool = tool.get();
    layer.setActiveTool(tool.get());
    // A plain juce::Component does not own its children, so the count falls to 0 below only if the
    // tool's deletion takes the panel out.
    keptParent.addAndMakeVisible(tool->getToolUIComponent());

    tool.reset();
    EXPECT_EQ(canvas.activeTool, nullptr);
    EXPECT_EQ(layer.getActiveTool(), nullptr);
    EXPECT_EQ(keptParent.getNumChildComponents(), 0) << "the option panel leaves its parent";

    // A parent that deletes its children may take the panel first; the tool then frees nothing twice.
    auto second = std::make_unique<PlainTool>();
    auto owningParent = std::make_unique<SxComponent>("owner");
    owningParent->addAndMakeVisible(second->getToolUIComponent());
    owningParent.reset();
    // The tool must notice that its panel was deleted elsewhere and answer null, not the old
    // address.
    EXPECT_EQ(second->getToolUIComponent(), nullptr);
    second.reset();
}

//==============================================================================
namespace
{
    struct PinchCase
    {
        const char* what;
        int hostCode;
        juce::Point<float> firstDown, secondDown, firstDragTo;
        // The complete list of zooms requested from the canvas, so an extra request fails a case
        // just as a wrong value does. Empty means that none may be made.
        std::vector<float> expectedZooms;
        bool strokeFirst = false;   // the first pointer drags alone before the second comes
    };
}

// In the first case the pointers start 40 apart and end 320 apart, eight times as far, so the
// limit of 3 decides. In the third they start 0 apart, which allows no finite ratio, and the upper
// limit is still expected. In the stroke case the first pointer has already moved from 380 to 360
// when the second lands at 420.
TEST(ToolPinch, TwoPointersZoomWithinTheirLimitsOnlyInTouchMode)
{
    // An 800 x 600 canvas fits the 400 x 300 picture at 2, so half the fit is 1.
    const PinchCase cases[] = {
        { "beyond 3 stops at exactly 3", 7, { 380, 300 }, { 420, 300 }, { 100, 300 }, { 3.0f } },
        { "below half the fit stops there", 7, { 100, 300 }, { 700, 300 }, { 690, 300 }, { 1.0f } },
        { "two pointers down at one point", 6, { 400, 300 }, { 400, 300 }, { 410, 300 }, { 3.0f } },
        { "outside touch mode nothing zooms", 0, { 380, 300 }, { 420, 300 }, { 100, 300 }, {} },
        { "a second finger during a stroke starts the pinch", 5, { 380, 300 }, { 420, 300 }, { 100, 300 }, { 3.0f }, true },
    };
    // Builds a new main component, canvas and tool for each case, so neither the zooms recorded
    // nor the touch mode carries over.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        BareMainComponent main;
        main.hostCode = c.hostCode;
        tooltest::RecordingCanvas canvas(800, 600, 400, 300);
        PlainTool tool;
        tool.setSelected(true);
        canvas.activeTool = &tool;

        tooltest::Finger one(canvas, 0), two(canvas, 1);
        one.down(c.firstDown.x, c.firstDown.y);
        if (c.strokeFirst)
            one.drag(c.firstDown.x - 20.0f, c.firstDown.y);
        two.down(c.secondDown.x, c.secondDown.y);
        // Only the first pointer moves and it does so in one step, which is why no case expects
        // more than one zoom.
        one.drag(c.firstDragTo.x, c.firstDragTo.y);
        two.up();
        one.up();
        // Compared after both pointers are up, so lifting them must not request another zoom.
        EXPECT_EQ(canvas.requestedZooms, c.expectedZooms);
    }
}
