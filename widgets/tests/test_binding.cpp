/*
 * Pins down how the widgets own their children, how a refresh travels through the component tree,
 * and how the tree helpers set bounds and find components by name. Small logging components write
 * their names into a shared list when they are destroyed or updated, so the order of events can be
 * compared as a whole. The slider test checks that a refresh runs one way only, from the bound
 * variable to the widget.
 */
#include "SxComponent.h"
#include "SxComponentTree.h"
#include "SxSlider.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using Log = std::vector<juce::String>;

    // Writes its name into the log when it is destroyed. The log is held by reference, so a test
    // declares it before the components that use it.
    class LoggedChild : public juce::Component
    {
    public:
        LoggedChild(Log& logToUse, const juce::String& name) : juce::Component(name), log(logToUse) {}
        ~LoggedChild() override { log.push_back(getName()); }

    private:
        Log& log;
    };

    // A bound row that notes when it is refreshed.
    class LoggedRow : public SxComponent
    {
    public:
        LoggedRow(Log& logToUse, const juce::String& name) : SxComponent(name), log(logToUse) {}
        void update() override { log.push_back(getName()); }

    private:
        Log& log;
    };

    // Neither bound nor an SxComponent: update passes through it.
    class PlainHolder : public juce::Component
    {
    public:
        // A JUCE component does not delete its children by itself, so the holder has to.
        ~PlainHolder() override { deleteAllChildren(); }
    };

    class CountingSliderListener : public juce::Slider::Listener
    {
    public:
        void sliderValueChanged(juce::Slider*) override { ++changes; }
        int changes = 0;
    };
}

TEST(SxComponentOwnership, DeletesAttachedChildrenLastFirstAndSparesRemovedOnes)
{
    Log deleted;
    auto parent = std::make_unique<SxComponent>("parent");

    for (auto* name : { "a", "b", "c" })
        parent->addAndMakeVisible(new LoggedChild(deleted, name));

    // Index 1 is "b". Without the removal on the next line, parent.reset() would delete it while
    // this pointer still owned it.
    std::unique_ptr<juce::Component> removed(parent->getChildComponent(1));
    parent->removeChildComponent(removed.get());

    parent.reset();
    EXPECT_EQ(deleted, (Log { "c", "a" }));

    removed.reset();
    EXPECT_EQ(deleted, (Log { "c", "a", "b" }));
}

TEST(SxUIComponentUpdate, ReachesGrandchildrenInTreeOrderAndSkipsUnboundChildren)
{
    Log updated;
    SxUIComponent panel("panel");

    panel.addAndMakeVisible(new LoggedRow(updated, "row1"));
    auto* holder = new PlainHolder();
    holder->addAndMakeVisible(new LoggedRow(updated, "grandchild1"));
    panel.addAndMakeVisible(holder);
    auto* row2 = new LoggedRow(updated, "row2");
    row2->addAndMakeVisible(new LoggedRow(updated, "grandchild2"));
    panel.addAndMakeVisible(row2);

    // The panel holds row1, holder and row2. A LoggedRow's update only logs and passes nothing on,
    // so the panel has to reach grandchild2 itself; the holder is skipped, but its child is still
    // found.
    panel.update();

    // The direct children from the last to the first, then each child's own, last child first.
    EXPECT_EQ(updated, (Log { "row2", "row1", "grandchild2", "grandchild1" }));
}

TEST(SxUIComponentUpdate, MovesABoundSliderWithoutWritingOrNotifying)
{
    widgettest::FakeMainComponent main;
    SxUIComponent panel("panel");
    auto* holder = new PlainHolder();
    auto* row = new SxSlider("strength", nullptr);
    holder->addAndMakeVisible(row);
    panel.addAndMakeVisible(holder);

    float strength = 0.25f;
    CountingSliderListener listener;
    row->setValuePointer(&strength);
    row->addSliderListener(&listener);

    strength = 0.7f;
    panel.update();
    // Gives an asynchronous change notification time to arrive, so that a count of zero means none
    // was sent.
    widgettest::pumpMessages();

    EXPECT_NEAR(row->getSlider().getValue(), 0.7, 1e-6);
    EXPECT_FLOAT_EQ(strength, 0.7f);
    EXPECT_EQ(listener.changes, 0);
}

TEST(SxComponentTree, KeepsTheLastBoundsExpressionAndFollowsTheParent)
{
    juce::Component parent;
    juce::Component child;
    parent.setSize(200, 100);
    parent.addAndMakeVisible(child);

    // The values are left, top, right and bottom: right is 10 + 200 - 20 = 190, which makes the
    // width 180.
    setBoundsExpression(child, "10, 0, left + parent.width - 20, top + 44");
    EXPECT_EQ(getBoundsExpression(child), "10, 0, left + parent.width - 20, top + 44");
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(10, 0, 180, 44));

    parent.setSize(300, 100);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(10, 0, 280, 44));

    removeBoundsExpression(child);
    EXPECT_TRUE(getBoundsExpression(child).isEmpty());
    // With the expression still in force the width would now become 380.
    parent.setSize(400, 100);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(10, 0, 280, 44));
}

TEST(SxComponentTree, FindsDirectChildrenBeforeDeeperOnesAndTheLastChildFirst)
{
    SxComponent root("root");
    auto* direct = new juce::Component("target");
    auto* branch = new SxComponent("branch");
    auto* deep = new juce::Component("target");
    branch->addAndMakeVisible(deep);
    root.addAndMakeVisible(direct);
    root.addAndMakeVisible(branch);

    // branch is the later child, so a search that went down into it before finishing root's own
    // children would return deep instead.
    EXPECT_EQ(findDescendantByName(root, "target"), direct);
    EXPECT_EQ(findDescendantByName(*branch, "target"), deep);
    EXPECT_EQ(findDescendantByName(root, "missing"), nullptr);

    auto* later = new juce::Component("branch");
    root.addAndMakeVisible(later);
    EXPECT_EQ(findDescendantByName(root, "branch"), later);
}
