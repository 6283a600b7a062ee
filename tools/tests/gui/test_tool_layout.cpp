// The tool bar: the buttons at half their picture size, the divider and the panel area, and
// how clicks select, switch off and switch on the tools through the main component.
#include "SxToolLayoutController.h"
#include "ToolOnCanvasSupport.h"

#include "app/GenericAppComponent.h"
#include "app/SxTool.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxImageButtons.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Starts JUCE's GUI side once for the whole run. GoogleTest calls SetUp before the first test
    // and TearDown after the last, so components exist only while JUCE is running.
    struct GuiEnvironment : ::testing::Environment
    {
        void SetUp() override
        {
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            installEmbeddedResources();
        }
        // Shuts JUCE down here, while the program is still running normally, and not during the
        // destruction of static objects.
        void TearDown() override { gui.reset(); }
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };
    // Registered during static initialisation, before the tests are run. GoogleTest takes
    // ownership of the object, so it must not be deleted here.
    const auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment());

    // The main component only for the current tool.
    struct ToolSwitcher : GenericAppComponent
    {
        void setActiveTool(SxTool* tool) override
        {
            // The old tool is deselected before the new one is selected, so two are never selected
            // at once. A null tool only switches the old one off.
            if (active != nullptr)
                active->setSelected(false);
            active = tool;
            if (tool != nullptr)
                tool->setSelected(true);
        }
        SxTool* active = nullptr;
    };

    juce::Image picture(juce::Colour colour)
    {
        // Twice the size of a button: 100 by 54 is shown as 50 by 27.
        juce::Image image(juce::Image::ARGB, 100, 54, true);
        image.clear(image.getBounds(), colour);
        return image;
    }

    struct ThreeTools
    {
        ThreeTools()
        {
            // The width has to be set before the layout is built, because the content is centred
            // in it: 768 / 2 = 384.
            bar.setSize(768, 27);
            const juce::Colour colours[] = { juce::Colours::orange, juce::Colours::teal, juce::Colours::purple };
            const char* names[] = { "Image Tool", "Brush Tool", "Erase Tool" };
            for (int i = 0; i < 3; ++i)
            {
                // Three different shades per tool, so one pixel is enough to tell which tool and
                // which state a button shows.
                tools[i] = std::make_unique<SxTool>(names[i], picture(colours[i]), picture(colours[i].brighter()),
                                                    picture(colours[i].darker()));
                panels[i] = new SxComponent(names[i]);
                // The widths are 200, 210 and 220, so the test can tell whether the panel area
                // takes the widest or the first.
                panels[i]->setSize(200 + 10 * i, 27);
                bar.addTool(names[i], panels[i], tools[i].get());
            }
            bar.buildLayout();
        }

        // The parts are direct children of the inside component, so this works only after the
        // layout has been built.
        juce::Component* child(const char* id) const { return bar.findChildWithID("insideComponent")->findChildWithID(id); }
        juce::Component* panelParent(int i) const { return panels[i]->getParentComponent(); }

        ToolSwitcher main;
        std::unique_ptr<SxTool> tools[3];
        SxComponent* panels[3] = {};
        SxToolLayoutController bar;   // before the tools go: its entries hold them
    };
}

TEST(ToolLayout, ButtonsAtHalfSizeThenTheDividerThenThePanel)
{
    ThreeTools t;
    const auto& buttons = t.bar.getEntryButtons();
    ASSERT_EQ(buttons.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        // Each button takes 50 pixels and a gap of 5, so the three start at 0, 55 and 110 and the
        // group is 3 * 55 = 165 wide.
        EXPECT_EQ(buttons[(size_t) i]->getBounds(), juce::Rectangle<int>(55 * i, 0, 50, 27)) << i;
        EXPECT_EQ(buttons[(size_t) i]->getName(), juce::String(i));
    }
    auto* mainTools = t.child("mainToolsComponent");
    ASSERT_NE(mainTools, nullptr);
    EXPECT_EQ(mainTools->getWidth(), 165);
    const auto& insideChildren = t.bar.findChildWithID("insideComponent")->getChildren();
    ASSERT_EQ(insideChildren.size(), 3);
    EXPECT_EQ(insideChildren[1]->getBounds(), juce::Rectangle<int>(170, 4, 2, 19)) << "the divider";
    auto* panelArea = t.child("currentToolComponent");
    ASSERT_NE(panelArea, nullptr);
    // The divider ends at 170 + 2 = 172 and 8 pixels of space follow, hence 180; with the panel's
    // 220 the inside component is 400 wide.
    EXPECT_EQ(panelArea->getBounds(), juce::Rectangle<int>(180, 0, 220, 27)) << "as wide as the widest panel";
    // Half the panel is 110 and half of the 165 for the buttons is 82 in whole numbers, so the
    // left edge is 384 - 192 = 192. The 15 pixels around the divider do not count towards the
    // centring.
    EXPECT_EQ(t.bar.findChildWithID("insideComponent")->getBounds(), juce::Rectangle<int>(384 - (110 + 82), 0, 400, 27))
        << "buttons and panel centred together";

    juce::Image shot(juce::Image::ARGB, 768, 27, true);
    {
        juce::Graphics g(shot);
        g.fillAll(juce::Colours::darkgrey);
        t.bar.paintEntireComponent(g, false);
    }
    tooltest::keepArtefact(shot, "tool_bar_three_entries.png");
}

TEST(ToolLayout, TheFirstEntryStartsCurrentAndClicksToggleAndSwitch)
{
    ThreeTools t;
    auto* panelArea = t.child("currentToolComponent");
    EXPECT_EQ(t.bar.getCurrentEntry()->entryName, "Image Tool");
    EXPECT_TRUE(t.bar.getCurrentEntry()->entrySelected);
    // Nothing has been clicked yet: building the layout has already made the first tool active.
    EXPECT_EQ(t.main.active, t.tools[0].get());
    EXPECT_EQ(t.panelParent(0), panelArea);
    const auto& buttons = t.bar.getEntryButtons();
    // The pictures are plain colours, so one pixel inside both the picture and the half-size
    // button identifies them.
    const auto shows = [&](int button, const juce::Image& image) {
        return buttons[(size_t) button]->getNormalImage().getPixelAt(10, 10) == image.getPixelAt(10, 10);
    };
    EXPECT_TRUE(shows(0, t.tools[0]->getDownImage())) << "highlighted: the down picture when idle";
    EXPECT_TRUE(shows(1, t.tools[1]->getNormalImage()));

    // The handler is called directly with the button, so the test needs no mouse events.
    t.bar.buttonClicked(buttons[0]);
    EXPECT_EQ(t.main.active, nullptr) << "the current one again: switched off";
    EXPECT_FALSE(panelArea->isVisible());
    t.bar.buttonClicked(buttons[0]);
    EXPECT_EQ(t.main.active, t.tools[0].get()) << "and on again";
    EXPECT_TRUE(panelArea->isVisible());

    t.bar.buttonClicked(buttons[2]);
    EXPECT_EQ(t.main.active, t.tools[2].get());
    EXPECT_EQ(t.bar.getCurrentEntry()->entryName, "Erase Tool");
    EXPECT_EQ(t.panelParent(2), panelArea);
    // The panel is still read through its pointer here, so switching must only detach it; it is
    // needed again when its tool comes back.
    EXPECT_EQ(t.panelParent(0), nullptr) << "the old panel is taken out, not deleted";
    EXPECT_EQ(panelArea->getNumChildComponents(), 1);
    EXPECT_TRUE(shows(0, t.tools[0]->getNormalImage())) << "the highlight moved";
    EXPECT_TRUE(shows(2, t.tools[2]->getDownImage()));
}

TEST(ToolLayout, ASecondBuildGivesFreshButtonsAndKeepsThePanels)
{
    ThreeTools t;
    // Makes an entry other than the first current, so a rebuild that fell back to the first entry
    // would be noticed.
    t.bar.buttonClicked(t.bar.getEntryButtons()[1]);
    t.bar.buildLayout();
    // Fetched after the rebuild, because the earlier buttons have been replaced.
    const auto& buttons = t.bar.getEntryButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[1]->getParentComponent(), t.child("mainToolsComponent"));
    EXPECT_EQ(t.panelParent(1), t.child("currentToolComponent")) << "the current panel survives the rebuild";
    // A click on a new button must still find its entry, so the rebuild has to connect the buttons
    // to the tools again.
    t.bar.buttonClicked(buttons[2]);
    EXPECT_EQ(t.main.active, t.tools[2].get());
    // Leaving the scope deletes the bar with the current panel inside: once only.
}
