#include "ManualTimeline.h"
#include "SxComponentTree.h"
#include "SxControlTabs.h"
#include "SxDisplayComponents.h"
#include "SxImageButtons.h"
#include "SxSlideInComponent.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class RecordingOwner : public SxSlideInComponentCallback
    {
    public:
        void slideInClosed(SxSlideInComponent* panel) override { endings.push_back({ panel, "closed" }); }
        void slideInDismissed(SxSlideInComponent* panel) override { endings.push_back({ panel, "dismissed" }); }
        std::vector<std::pair<SxSlideInComponent*, juce::String>> endings;
    };

    using Panel = SxSlideInComponent;

    // The canvas on the left, the 256-wide effect controls on the right.
    struct SlideInScene
    {
        SlideInScene()
        {
            widgettest::installGalleryPictures();
            main.showOnDesktop(900, 600);
            main.canvas = &canvas;
            main.addAndMakeVisible(canvas);
            canvas.setBounds(0, 0, 600, 600);
            effectControls = new SxColorComponent("effectControlComponent");
            effectControls->setComponentID("effectControlComponent");
            effectControls->setColour(packed::make(255, 32, 32, 32));
            main.addAndMakeVisible(effectControls);
            effectControls->setBounds(644, 34, 256, 520);
        }

        ~SlideInScene()
        {
            main.removeChildComponent(&canvas);
            widgettest::forgetPictures();
        }

        template <typename PanelType>
        PanelType* show(PanelType* panel)
        {
            auto* content = new SxColorComponent("wizardPage");
            content->setColour(packed::make(255, 79, 195, 212));
            content->setBounds(20, 20, 200, 120);
            panel->showPanel("Selective Mask", content, "Done", false);
            timeline.watchAnimator(panel->getAnimator(), *panel);
            timeline.watchTimers(*panel, { Panel::slideInTimer, Panel::anchorTimer, Panel::dismissedTimer,
                                           Panel::closedTimer }, *panel);
            return panel;
        }

        void runTo(juce::int64 milliseconds)
        {
            timeline.advanceTo(milliseconds);
            widgettest::pumpMessages(20);
        }

        void pressAt(juce::Point<float> point)
        {
            widgettest::pressAt(main, point);
            widgettest::releaseAt(main, point);
            timeline.capture();
        }

        widgettest::FakeMainComponent main;
        widgettest::FakeCanvas canvas;
        SxColorComponent* effectControls;
        RecordingOwner owner;
        widgettest::ManualTimeline timeline;
    };
}

TEST(SxSlideInComponent, SlidesInOverTheEffectControlsAsTheModalPanel)
{
    SlideInScene scene;
    auto* panel = scene.show(new SxSlideInComponent("maskWizardPanel", &scene.owner));

    EXPECT_EQ(panel->getParentComponent(), scene.effectControls);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(256, 0, 256, 520));
    EXPECT_EQ(scene.main.shownPanels, std::vector<juce::Component*> { panel });
    EXPECT_TRUE(panel->isCurrentlyModal());
    // Below the title bar, ending 33 pixels above the bottom, where the close button sits.
    EXPECT_EQ(panel->getContentArea()->getBounds(), juce::Rectangle<int>(0, 33, 256, 520 - 33 - 33));
    EXPECT_EQ(panel->getContentArea()->getName(), "PanelInsideComponent");
    EXPECT_EQ(panel->getCloseButton()->getBounds(), juce::Rectangle<int>(128 - 50, 520 - 30, 100, 23));
    EXPECT_EQ(findDescendantByName(*panel, "wizardPage")->getParentComponent(), panel->getContentArea());

    // 100 ms of waiting, then 300 ms of sliding.
    scene.runTo(90);
    EXPECT_EQ(panel->getX(), 256);
    scene.runTo(250);
    EXPECT_LT(panel->getX(), 256);
    scene.runTo(420);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 256, 520));

    // Once in place it follows the area it lies in.
    scene.runTo(800);
    scene.effectControls->setSize(256, 400);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 256, 400));

    widgettest::keepArtefact(widgettest::snapshot(scene.main), "slide_in_page.png");
}

TEST(SxSlideInComponent, TheCloseButtonAndAPressOutsideEndItTheirOwnWay)
{
    struct Case
    {
        bool closeButton;
        const char* ending;
    };

    for (const auto& c : { Case { true, "closed" }, Case { false, "dismissed" } })
    {
        SCOPED_TRACE(c.ending);
        SlideInScene scene;
        auto* panel = scene.show(new SxSlideInComponent("maskWizardPanel", &scene.owner));
        juce::Component::SafePointer<juce::Component> alive(panel);
        scene.runTo(800);

        const auto ended = scene.timeline.elapsed();

        if (c.closeButton)
            widgettest::clickOn(scene.main, *panel->getCloseButton(), { 50.0f, 10.0f });
        else
            scene.pressAt({ 300.0f, 300.0f });

        scene.timeline.capture();
        EXPECT_TRUE(panel->isSlidingOut());

        // Out of sight after 500 ms; the owner hears of it after 550, then the panel goes.
        scene.runTo(ended + 520);
        EXPECT_GE(panel->getX(), 256);
        EXPECT_TRUE(scene.owner.endings.empty());

        scene.runTo(ended + 600);
        ASSERT_EQ(scene.owner.endings.size(), 1u);
        EXPECT_EQ(scene.owner.endings[0].second, c.ending);
        EXPECT_EQ(scene.main.hiddenPanels, std::vector<juce::Component*> { panel });
        EXPECT_EQ(alive, nullptr);
        EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
    }
}

TEST(SxSlideInComponent, ASecondEndingWhileSlidingOutIsIgnored)
{
    SlideInScene scene;
    auto* panel = scene.show(new SxSlideInComponent("maskWizardPanel", &scene.owner));
    juce::Component::SafePointer<juce::Component> alive(panel);
    scene.runTo(800);

    widgettest::clickOn(scene.main, *panel->getCloseButton(), { 50.0f, 10.0f });
    scene.timeline.capture();
    scene.runTo(850);
    scene.pressAt({ 300.0f, 300.0f });
    panel->closePanel();
    scene.runTo(2000);

    ASSERT_EQ(scene.owner.endings.size(), 1u);
    EXPECT_EQ(scene.owner.endings[0].second, "closed");
    EXPECT_EQ(scene.main.hiddenPanels.size(), 1u);
    EXPECT_EQ(alive, nullptr);
}

TEST(SxSlideInComponentDocumentActive, PressesReachTheCanvasAndOnlyPressesElsewhereDismissIt)
{
    SlideInScene scene;
    auto* panel = scene.show(new SxSlideInComponentDocumentActive("maskWizardPanel", &scene.owner));
    scene.runTo(800);

    scene.pressAt({ 300.0f, 300.0f });
    scene.runTo(2000);
    EXPECT_EQ(scene.canvas.presses, 1);
    EXPECT_FALSE(panel->isSlidingOut());
    EXPECT_TRUE(scene.owner.endings.empty());

    // The strip above the effect controls is neither the canvas nor the panel.
    scene.pressAt({ 700.0f, 10.0f });
    scene.runTo(3000);
    ASSERT_EQ(scene.owner.endings.size(), 1u);
    EXPECT_EQ(scene.owner.endings[0].second, "dismissed");
}

TEST(SxSlideInComponent, IntoTheTabAreaItLiesOverTheTabControllerInsteadOfTheWholeEffectControls)
{
    SlideInScene scene;
    auto* tabs = new SxMainTabController();
    scene.effectControls->addAndMakeVisible(tabs);
    tabs->setBounds(0, 60, 256, 400);

    auto* panel = new SxSlideInComponent("sourceImagePanel", &scene.owner);
    panel->showPanel("Source Image", nullptr, "Close", true);
    scene.timeline.watchAnimator(panel->getAnimator(), *panel);
    scene.timeline.watchTimers(*panel, { Panel::slideInTimer, Panel::anchorTimer }, *panel);

    EXPECT_EQ(panel->getParentComponent(), tabs);
    scene.runTo(800);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 256, 400));
    EXPECT_EQ(panel->getContentArea()->getNumChildComponents(), 0);
}
