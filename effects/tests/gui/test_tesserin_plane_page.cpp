// The cubist plane's "Adjust" page and tool panel in a window: the rows are there, a change or
// a tool action is one undo step and one render, "Randomize Positions" only draws a new seed,
// the restore button empties the clicks. Screenshots of the page, the open "Paper Choices"
// panel and the tool panel go to the test artefacts.
#include "effects/tesserin/TesserinStyles.h"
#include "effects/tests/OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "pickers/SxGenericSlideLayoutComponent.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLayoutController.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    struct RecordingCallback : LayerCallback
    {
        void saveUndoState() override { ++undoStates; }
        void setActiveTool(SxTool* tool) override { active = tool; }
        int undoStates = 0;
        SxTool* active = nullptr;
    };

    struct CountingPlane : Tesserin_Plane
    {
        void requestRender(const SxRectF*) override { ++renders; }
        int renders = 0;
    };

    void writeSnapshot(juce::Component& component, const char* name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        file.deleteFile();
        // On the dark grey the program's panels have: the rows are drawn light.
        juce::Image shot(juce::Image::RGB, component.getWidth(), component.getHeight(), true);
        {
            juce::Graphics g(shot);
            g.fillAll(juce::Colour(48, 48, 50));
            g.drawImageAt(component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f), 0, 0);
        }
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(shot, out);
    }

    using TesserinPlanePage = OndelleTest;
}

TEST_F(TesserinPlanePage, ChangesAreOneUndoStepAndOneRenderAndThePanelsShow)
{
    RecordingCallback callback;
    CountingPlane style;
    style.settings.paperStyle = 0;
    style.settings.backgroundFileName = "sketch_05";
    style.setLayerCallback(&callback);
    style.createControls();
    auto* page = style.getControlComponents().front();
    EXPECT_EQ(page->getName(), "Adjust");

    juce::Component window;
    window.setSize(page->getWidth() + 300, 900);
    window.addAndMakeVisible(page);
    window.addToDesktop(0);
    window.setVisible(true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);

    int undos = callback.undoStates, renders = style.renders;
    const auto expectOneStep = [&](const char* what) {
        EXPECT_EQ(callback.undoStates, undos + 1) << what;
        EXPECT_EQ(style.renders, renders + 1) << what;
        undos = callback.undoStates;
        renders = style.renders;
    };

    auto* shapeStyle = dynamic_cast<SxLabelSegmentController*>(findByName(*page, "tileStyleSegment"));
    ASSERT_NE(shapeStyle, nullptr);
    shapeStyle->segmentSelected(1, nullptr);
    EXPECT_EQ(style.settings.tileStyle, 1);
    expectOneStep("shape style");

    auto* randomize = dynamic_cast<juce::Button*>(findByName(*page, "randomizeFilter"));
    ASSERT_NE(randomize, nullptr);
    const float size = style.settings.tileSize;
    randomize->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    EXPECT_EQ(style.settings.tileSize, size) << "only the seed changes";
    EXPECT_LT(style.settings.seed, 5000);
    expectOneStep("randomize positions");

    // The paper panel slides in; its rows are the paper style, the tint and the list.
    auto* slide = dynamic_cast<SxGenericSlideLayoutComponent*>(findByName(*page, "tesserinPlaneSlideLayoutComponent"));
    ASSERT_NE(slide, nullptr);
    writeSnapshot(window, "tesserin_plane_page.png");
    slide->clickOpenButton();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    ASSERT_NE(slide->panel, nullptr);
    if (slide->panel->getParentComponent() == nullptr)
    {
        // Without a main window the panel opens on its own: shown beside the page.
        window.addAndMakeVisible(slide->panel);
        slide->panel->setBounds(page->getWidth(), 0, 300, 880);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    EXPECT_NE(findByName(*slide->layoutController, "Paper"), nullptr);
    EXPECT_NE(findByName(*slide->layoutController, "paperTintColorSlider"), nullptr);
    writeSnapshot(window, "tesserin_plane_paper_panel.png");

    // Tools: a click of the erasing tool, a stroke of the showing one, then restore.
    std::unique_ptr<juce::Component> tools(style.createToolPanel());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->getWidth(), 100);
    for (const char* name : { "lineOnTool", "lineOffTool", "restoreShapesButton" })
        EXPECT_NE(findByName(*tools, name), nullptr) << name;
    style.addPoint(PathPoint(5.0f, 5.0f), 1);
    expectOneStep("erasing click");
    Path stroke;
    stroke.add(PathPoint(1.0f, 1.0f));
    stroke.add(PathPoint(2.0f, 2.0f));
    style.takePointList(stroke, 0);
    expectOneStep("showing stroke");
    ASSERT_EQ(style.getClicks().size(), 3u);
    EXPECT_TRUE(style.getClicks()[0].erase);
    EXPECT_FALSE(style.getClicks()[2].erase);
    dynamic_cast<juce::Button*>(findByName(*tools, "restoreShapesButton"))->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    EXPECT_TRUE(style.getClicks().empty());
    expectOneStep("restore");
    tools->setOpaque(false);
    writeSnapshot(*tools, "tesserin_plane_tools.png");

    if (slide->panel != nullptr && slide->panel->getParentComponent() == &window)
        window.removeChildComponent(slide->panel);
    window.removeChildComponent(page);
    window.removeFromDesktop();
    style.deactivate();
    EXPECT_EQ(findByName(*tools, "lineOnTool"), nullptr) << "deactivate destroys the tools";
    style.setLayerCallback(nullptr);
}
