// The black-and-white styles' panels as the program shows them: each style's control tab and
// the spotlight tool panel, painted under the display and kept as test artefacts.
#include "OndelleTestSupport.h"

#include "effects/starkmono/StarkmonoStyles.h"

#include <memory>

namespace
{
    // The panel on the program's dark panel colour, as a PNG in the test artefacts.
    juce::File keepPicture(juce::Component& panel, const juce::String& name)
    {
        juce::Image picture(juce::Image::ARGB, std::max(1, panel.getWidth()), std::max(1, panel.getHeight()), true);
        {
            juce::Graphics g(picture);
            g.fillAll(juce::Colour(45, 45, 48));
            panel.paintEntireComponent(g, true);
        }
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("starkmono");
        folder.createDirectory();
        const auto file = folder.getChildFile(name + ".png");
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
        return file;
    }
}

using StarkmonoPanels = OndelleTest;

TEST_F(StarkmonoPanels, EachStylesControlTabAndTheSpotlightToolPanelArePainted)
{
    auto input = makePicture(300, 200);
    std::unique_ptr<BlackWhite> styles[] = { std::make_unique<BlackWhite>(), std::make_unique<StarkmonoBlackWhite>(),
                                             std::make_unique<StarkmonoInfrared>() };
    for (auto& style : styles)
    {
        style->setSourceImage(input.get(), false);
        style->createControls();
        auto& tab = *style->getControlComponents().front();
        EXPECT_EQ(tab.getName(), "Adjust");
        EXPECT_GT(tab.getHeight(), 0);
        EXPECT_TRUE(keepPicture(tab, style->getClassName() + "_controls").existsAsFile());

        std::unique_ptr<juce::Component> toolPanel(style->createToolPanel());
        ASSERT_NE(toolPanel, nullptr);
        EXPECT_TRUE(keepPicture(*toolPanel, style->getClassName() + "_tool_panel").existsAsFile());
        style->deactivate();
    }
}
