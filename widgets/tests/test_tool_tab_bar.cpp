#include "SxComponentTree.h"
#include "SxToolTabController.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class FakeTool : public SxToolTabTool
    {
    public:
        explicit FakeTool(const juce::String& name) : button(name), options(name + "Options") {}

        juce::Component& getToolButton() override { return button; }
        juce::Component* getOptionPanel() override { return &options; }
        bool isToolSelected() const override { return selected; }
        void setToolCallback(SxToolTabToolCallback* newCallback) override { callback = newCallback; }

        juce::TextButton button;
        juce::Component options;
        bool selected = false;
        SxToolTabToolCallback* callback = nullptr;
    };

    class FakeHost : public SxToolTabHost
    {
    public:
        std::vector<SxToolTabTool*> getDocumentTools() override { return documentTools; }
        SxToolTabTool* getBrushTool() override { return brush; }

        bool getSelectedLayerTools(std::vector<SxToolTabTool*>& tools, SxToolTabTool*& active) override
        {
            if (!oneLayer)
                return false;

            tools = layerTools;
            active = activeLayerTool;
            return true;
        }

        void setActiveTool(SxToolTabTool* tool) override { activeTools.push_back(tool); }

        std::vector<SxToolTabTool*> documentTools, layerTools;
        SxToolTabTool* brush = nullptr;
        SxToolTabTool* activeLayerTool = nullptr;
        bool oneLayer = false;
        std::vector<SxToolTabTool*> activeTools;
    };

    // The strip is declared last so it goes first: the tools outlive it, as in the program.
    struct Strip : ::testing::Test
    {
        Strip()
        {
            host.documentTools = { &pan, &brush };
            host.brush = &brush;
            bar = std::make_unique<SxToolTabController>(host);
            bar->setBounds(0, 0, 600, 30);
        }

        void selectLayer(std::vector<SxToolTabTool*> tools, SxToolTabTool* active = nullptr)
        {
            host.oneLayer = true;
            host.layerTools = std::move(tools);
            host.activeLayerTool = active;
        }

        juce::Array<juce::Component*> children() const
        {
            juce::Array<juce::Component*> all;

            for (auto* child : bar->getChildren())
                all.add(child);

            return all;
        }

        FakeTool pan { "pan" }, brush { "brush" }, smudge { "smudge" }, erase { "erase" }, lighten { "lighten" };
        FakeHost host;
        std::unique_ptr<SxToolTabController> bar;
    };
}

TEST_F(Strip, WithoutALayerOnlyTheDocumentToolsTheDividerAndTheOptionsShow)
{
    selectLayer({ &smudge });
    host.oneLayer = false;
    bar->rebuild(true, true);

    const auto shown = children();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], &pan.button);
    EXPECT_EQ(shown[1], &brush.button);
    EXPECT_EQ(getBoundsExpression(pan.button), "0, 3, left + 24, top + 24");
    EXPECT_EQ(getBoundsExpression(brush.button), "39, 3, left + 24, top + 24");
    EXPECT_EQ(getBoundsExpression(*shown[2]), "81, 3, left + 2, top + 23");
    EXPECT_EQ(shown[3], bar->getOptionArea());
    EXPECT_EQ(getBoundsExpression(*shown[3]), "101, 0, left + parent.width, top + 24 + 3");
    EXPECT_EQ(smudge.button.getParentComponent(), nullptr);

    // No layer tool: the brush is current and its options show.
    EXPECT_EQ(bar->getCurrentTool(), &brush);
    EXPECT_EQ(host.activeTools.back(), &brush);
    EXPECT_EQ(brush.options.getParentComponent(), bar->getOptionArea());
    EXPECT_EQ(pan.callback, bar.get());
}

TEST_F(Strip, TheLayersToolsFollowTheDocumentTools)
{
    selectLayer({ &smudge, &erase });
    bar->rebuild(true, false);

    EXPECT_EQ(getBoundsExpression(smudge.button), "78, 3, left + 24, top + 24");
    EXPECT_EQ(getBoundsExpression(erase.button), "117, 3, left + 24, top + 24");
    EXPECT_EQ(getBoundsExpression(*children()[4]), "159, 3, left + 2, top + 23");
    EXPECT_FALSE(bar->getOptionArea()->isVisible());

    // Hidden layer tools leave the strip as without a layer.
    bar->rebuild(false, true);
    EXPECT_EQ(children().size(), 4);
    EXPECT_EQ(smudge.button.getParentComponent(), nullptr);
}

TEST_F(Strip, WhichToolStaysCurrentAcrossARebuild)
{
    struct Case
    {
        const char* what;
        std::vector<SxToolTabTool*> layerTools;
        SxToolTabTool* active;
        SxToolTabTool* before;
        bool beforeSelected;
        SxToolTabTool* expected;
    };

    // Pointers into this fixture, so the table is built here.
    const std::vector<Case> cases {
        { "a document tool stays", { &smudge }, nullptr, &pan, true, &pan },
        { "a layer tool other than the last stays", { &smudge, &erase }, nullptr, &smudge, true, &smudge },
        { "the layer's last tool goes; the active tool comes", { &smudge, &erase }, &lighten, &erase, true, &lighten },
        { "the layer's last tool goes; the brush comes", { &smudge, &erase }, nullptr, &erase, true, &brush },
        { "an unselected current tool gives way to the active tool", { &smudge }, &erase, &pan, false, &erase },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        selectLayer(c.layerTools, c.active);
        host.documentTools = { &pan, &brush };
        bar = std::make_unique<SxToolTabController>(host);

        // Make the tool current first: a layer tool as the layer's active tool, a document
        // tool by selecting it.
        const bool documentTool = c.before == &pan;
        host.activeLayerTool = documentTool ? nullptr : c.before;
        bar->rebuild(true, true);

        if (documentTool)
            bar->toolSelectionChanged(c.before, true);

        ASSERT_EQ(bar->getCurrentTool(), c.before);
        host.activeLayerTool = c.active;
        static_cast<FakeTool*>(c.before)->selected = c.beforeSelected;

        bar->rebuild(true, true);
        EXPECT_EQ(bar->getCurrentTool(), c.expected);
        static_cast<FakeTool*>(c.before)->selected = false;
    }
}

TEST_F(Strip, ASelectedToolShowsItsOptionsAndOnlyADocumentToolBecomesCurrent)
{
    selectLayer({ &smudge, &erase });
    bar->rebuild(true, true);

    smudge.callback->toolSelectionChanged(&smudge, true);
    EXPECT_EQ(bar->getOptionArea()->getNumChildComponents(), 1);
    EXPECT_EQ(smudge.options.getParentComponent(), bar->getOptionArea());
    EXPECT_EQ(bar->getCurrentTool(), &brush);

    pan.callback->toolSelectionChanged(&pan, true);
    EXPECT_EQ(bar->getCurrentTool(), &pan);
    EXPECT_EQ(smudge.options.getParentComponent(), nullptr);

    pan.callback->toolSelectionChanged(&pan, false);
    EXPECT_EQ(bar->getOptionArea()->getNumChildComponents(), 0);
}

TEST_F(Strip, DisablingTwiceLeavesOneBlockerAndEnablingRemovesIt)
{
    bar->rebuild(true, true);
    const auto blockers = [this]
    {
        int count = 0;

        for (auto* child : bar->getChildren())
            count += child->getName() == "blockingComponent" ? 1 : 0;

        return count;
    };

    bar->setEnabled(false);
    bar->setEnabled(false);
    EXPECT_EQ(blockers(), 1);
    EXPECT_EQ(bar->getBlockingComponent()->getBounds(), bar->getLocalBounds());

    // A rebuild while disabled keeps the strip covered.
    bar->rebuild(true, true);
    EXPECT_EQ(blockers(), 1);
    EXPECT_EQ(children().getLast(), bar->getBlockingComponent());

    bar->setEnabled(true);
    EXPECT_EQ(blockers(), 0);
    EXPECT_EQ(bar->getBlockingComponent(), nullptr);
}

TEST_F(Strip, GoingAwayLeavesTheToolsAndTheirPanelsToTheirOwners)
{
    selectLayer({ &smudge });
    bar->rebuild(true, true);
    bar.reset();

    // The buttons and panels are members of the fakes: deleting them would have crashed.
    EXPECT_EQ(pan.button.getParentComponent(), nullptr);
    EXPECT_EQ(brush.options.getParentComponent(), nullptr);
    EXPECT_EQ(pan.callback, nullptr);
}

TEST(SxToolHoldingComponent, PlacesOneOrTwoToolsAndNothingWithoutAFirst)
{
    juce::TextButton first("first"), second("second");

    SxToolHoldingComponent empty("empty", "Nothing", nullptr, &second);
    EXPECT_EQ(empty.getNumChildComponents(), 0);

    {
        SxToolHoldingComponent one("one", "Size", &first, nullptr);
        ASSERT_EQ(one.getNumChildComponents(), 2);
        EXPECT_EQ(one.getChildComponent(0)->getName(), "SxLabelSliderLabel");
        EXPECT_EQ(first.getParentComponent(), one.getChildComponent(1));
        EXPECT_EQ(getBoundsExpression(first), "100, 0, left + 50, top + 30");
    }
    EXPECT_EQ(first.getParentComponent(), nullptr);

    SxToolHoldingComponent two("two", "Shape", &first, &second);
    EXPECT_EQ(getBoundsExpression(first), "parent.width * 0.385 - (50 / 2), 0, left + 50, top + 30");
    EXPECT_EQ(getBoundsExpression(second), "parent.width * 0.61 - (50 / 2), 0, left + 50, top + 30");
}
