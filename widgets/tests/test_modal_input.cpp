/*
 * Drives real mouse presses at a small window to pin down who hears a press while a panel is
 * modal. Each test makes a scene, hooks a recording callback to a panel where it needs one, makes
 * that panel modal through the fake main component, then presses at fixed points and counts what
 * the callback received. The last test covers an overlay that turns modal by being added to the
 * window and deletes itself on the first press outside it.
 */
#include "SxComponent.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class RecordingInputCallback : public SxModelInputCallback
    {
    public:
        void modalInputAttempted(SxComponent* source) override { sources.push_back(source); }
        std::vector<SxComponent*> sources;
    };

    // A window with a panel at the left and another control at the right.
    struct ModalScene
    {
        ModalScene()
        {
            // The member initialisers below have already run when this body starts, so panel and
            // other exist although they are declared after the constructor.
            main.showOnDesktop(400, 200);
            main.addAndMakeVisible(panel);
            main.addAndMakeVisible(other);
            panel->setBounds(0, 0, 100, 100);
            other->setBounds(200, 0, 100, 100);
        }

        widgettest::FakeMainComponent main;
        SxComponent* panel = new SxComponent("panel");
        juce::Component* other = new juce::Component("other");
    };

    // Both points are in the window's coordinates. The first lies in the panel, which spans 0 to
    // 100 each way, the second in the other control, which spans 200 to 300 across.
    const juce::Point<float> insidePanel { 50.0f, 50.0f };
    const juce::Point<float> onOther { 250.0f, 50.0f };
}

TEST(SxModalInput, APressOutsideTheTopmostModalPanelReachesItsCallbackOnce)
{
    ModalScene scene;
    RecordingInputCallback callback;
    scene.panel->modalInputCallback = &callback;
    scene.main.showModalPanel(scene.panel, false);

    // The other control is visible and under the mouse, yet the press has to be reported to the
    // modal panel's callback instead. Press and release together count as one attempt.
    widgettest::pressAt(scene.main, onOther);
    widgettest::releaseAt(scene.main, onOther);
    // An assertion that ends the test, since the next line indexes the vector.
    ASSERT_EQ(callback.sources.size(), 1u);
    EXPECT_EQ(callback.sources[0], scene.panel);

    // A press inside the modal panel is ordinary input, so the count stays at 1.
    widgettest::pressAt(scene.main, insidePanel);
    widgettest::releaseAt(scene.main, insidePanel);
    EXPECT_EQ(callback.sources.size(), 1u);

    scene.main.hideModalPanel(scene.panel);
    // With the panel no longer modal, the same press that was reported before now adds nothing,
    // although the callback is still set.
    widgettest::pressAt(scene.main, onOther);
    widgettest::releaseAt(scene.main, onOther);
    EXPECT_EQ(callback.sources.size(), 1u);
}

TEST(SxModalInput, OnlyTheTopmostModalPanelHearsThePress)
{
    ModalScene scene;
    RecordingInputCallback lower, upper;
    auto* second = new SxComponent("second");
    scene.main.addAndMakeVisible(second);
    // This panel covers 100 to 150 each way, so the press at (250, 50) is outside both panels and
    // either callback could have claimed it.
    second->setBounds(100, 100, 50, 50);
    scene.panel->modalInputCallback = &lower;
    second->modalInputCallback = &upper;

    scene.main.showModalPanel(scene.panel, false);
    // The panel shown last is the topmost one. They are hidden in the reverse order at the end.
    scene.main.showModalPanel(second, false);
    widgettest::pressAt(scene.main, onOther);
    widgettest::releaseAt(scene.main, onOther);

    EXPECT_TRUE(lower.sources.empty());
    ASSERT_EQ(upper.sources.size(), 1u);
    EXPECT_EQ(upper.sources[0], second);
    scene.main.hideModalPanel(second);
    scene.main.hideModalPanel(scene.panel);
}

TEST(SxModalInput, APanelWithoutCallbackIgnoresOutsidePressesAndStaysModal)
{
    ModalScene scene;
    // The callback is left unset. An outside press must then neither call through it nor end the
    // modal state.
    scene.main.showModalPanel(scene.panel, false);

    widgettest::pressAt(scene.main, onOther);
    widgettest::releaseAt(scene.main, onOther);

    EXPECT_TRUE(scene.panel->isCurrentlyModal());
    scene.main.hideModalPanel(scene.panel);
}

TEST(SxInputCloseComponent, IsModalUntilAnOutsidePressThenLeavesReportsAndDeletesItself)
{
    ModalScene scene;
    RecordingInputCallback callback;
    auto* overlay = new SxInputCloseComponent("aboutBox");
    // Becomes null when the overlay is deleted, which lets the test ask about it without touching
    // freed memory.
    juce::Component::SafePointer<juce::Component> alive(overlay);
    overlay->modalInputCallback = &callback;
    scene.main.addAndMakeVisible(overlay);
    overlay->setBounds(0, 100, 100, 100);

    // No call to showModalPanel was made here: adding the overlay to the window was enough to
    // register it as shown and make it modal.
    ASSERT_EQ(scene.main.shownPanels, std::vector<juce::Component*> { overlay });
    EXPECT_TRUE(overlay->isCurrentlyModal());

    // The overlay spans 100 to 200 down, so y = 150 is inside it and must leave it open.
    widgettest::pressAt(scene.main, { 50.0f, 150.0f });
    widgettest::releaseAt(scene.main, { 50.0f, 150.0f });
    EXPECT_NE(alive, nullptr);
    EXPECT_TRUE(callback.sources.empty());

    widgettest::pressAt(scene.main, onOther);
    // Checked before the release, so the overlay has to go on the press itself. From here on its
    // pointer serves as an address to compare and must not be dereferenced.
    EXPECT_EQ(alive, nullptr);
    EXPECT_EQ(scene.main.hiddenPanels, std::vector<juce::Component*> { overlay });
    EXPECT_EQ(callback.sources, std::vector<SxComponent*> { overlay });
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
    widgettest::releaseAt(scene.main, onOther);
}
