// The pickers that fade or slide, deleted at several moments of their animation: the tab pages
// fading from one to the next, and the slide-in content panel sliding open and shut. Nothing
// may be freed twice or touched once gone (the sanitizer build checks), nor linger.
#include "ManualTimeline.h"
#include "WidgetTestSupport.h"

#include "SxGenericSlideLayoutComponent.h"
#include "SxImageListSettings.h"
#include "SxTabController.h"

#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxLayoutComponent.h"

#include <gtest/gtest.h>

TEST(PickersDeletedMidAnimation, TabPagesDeletedWhileOnePageFadesOutAndTheNextIn)
{
    // The old page fades for 200 ms, the new one starts at 210 ms and fades for 200 more.
    for (const juce::int64 moment : { 0, 10, 100, 205, 215, 300, 420, 600 })
        for (const bool withParentsChildren : { false, true })
        {
            SCOPED_TRACE((withParentsChildren ? "the parent's children" : "the controller") + juce::String(" deleted at ")
                         + juce::String(moment) + " ms");
            widgettest::FakeMainComponent main;
            main.showOnDesktop(600, 600);
            int selected = 0;
            auto* tabs = new SxTabController(&selected, "toolEffectTabController");
            juce::Component::SafePointer<SxTabController> alive(tabs);
            main.addAndMakeVisible(tabs);
            tabs->setBounds(0, 0, 230, 200);
            tabs->buildPages(3, 0, 0);
            for (int page = 0; page < 3; ++page)
            {
                auto* row = new SxComponent("row");
                row->setSize(230, 40 + 20 * page);
                tabs->getPage(page)->addFullWidthControl(row, false);
                tabs->getPage(page)->relayout();
            }
            widgettest::ManualTimeline timeline;
            timeline.watchAnimator(tabs->getAnimator(), *tabs);
            timeline.watchTimers(*tabs, { SxTabController::fadeInTimer }, *tabs);
            tabs->update();
            timeline.advanceTo(500);

            selected = 2;
            tabs->update();
            timeline.capture();
            timeline.advanceTo(500 + moment);
            if (withParentsChildren)
                main.deleteAllChildren();
            else
                delete tabs;
            timeline.advanceTo(500 + moment + 800);
            widgettest::pumpMessages(20);
            EXPECT_EQ(alive.getComponent(), nullptr);
            EXPECT_EQ(main.getNumChildComponents(), 0) << "a faded page's picture stayed";
        }
}

TEST(PickersDeletedMidAnimation, TheSlideInContentPanelDeletedWhileItSlides)
{
    widgettest::installGalleryPictures();
    SxImageListSettings::setShouldCloseImageList(true);
    // Its slides run on the real clock: moments in the opening slide, at rest, in the closing one.
    for (const int moment : { 0, 40, 150, 400 })
        for (const bool closing : { false, true })
        {
            SCOPED_TRACE(juce::String(closing ? "closing" : "opening") + ", deleted at " + juce::String(moment) + " ms");
            widgettest::FakeMainComponent main;
            main.showOnDesktop(1024, 700);
            auto* effectControls = new SxColorComponent("effectControlComponent");
            effectControls->setComponentID("effectControlComponent");
            main.addAndMakeVisible(effectControls);
            effectControls->setBounds(1024 - 256, 34, 256, 566);

            auto* row = new SxGenericSlideLayoutComponent("paperChoices", "Paper Choices");
            juce::Component::SafePointer<SxGenericSlideLayoutComponent> alive(row);
            effectControls->addAndMakeVisible(row);
            row->setBounds(0, 10, 254, 31);
            for (int i = 0; i < 3; ++i)
            {
                auto* swatch = new SxColorComponent("paperRow" + juce::String(i));
                swatch->setSize(240, 40);
                row->layoutController->addControl(swatch);
            }
            row->buildPanel();
            row->clickOpenButton();
            ASSERT_TRUE(row->isPanelOpen());
            if (closing)
            {
                widgettest::pumpMessages(600);
                row->closePanel();
            }
            widgettest::pumpMessages(moment);

            delete row;
            widgettest::pumpMessages(700);
            EXPECT_EQ(alive.getComponent(), nullptr);
            // Nothing of the panel stays over the window.
            for (auto* child : main.getChildren())
                EXPECT_TRUE(child == effectControls) << child->getName();
        }
    widgettest::forgetPictures();
}
