// A speech bubble over a photograph on the document canvas in a window, its editor opened the
// way a click on the bubble opens it: the edit panel in its call-out box beside the bubble.
#include "effects/tests/BubbleTestSupport.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxPanelComponent.h"

#include <gtest/gtest.h>

namespace
{
    const char* const photographPath = "/usr/share/backgrounds/mate/nature/LadyBird.jpg";

    void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    // The photograph at the size of a working image: 1024 pixels on its longer side.
    SxImageRgbaBytes* loadWorkingPhotograph()
    {
        const auto photo = juce::ImageFileFormat::loadFrom(juce::File(photographPath));
        if (! photo.isValid())
            return nullptr;
        const double k = 1024.0 / juce::jmax(photo.getWidth(), photo.getHeight());
        return new SxImageRgbaBytes(photo.rescaled(juce::roundToInt(photo.getWidth() * k), juce::roundToInt(photo.getHeight() * k),
                                                   juce::Graphics::highResamplingQuality));
    }

    int fontNamed(const SxBubbleItem& bubble, const juce::String& typeface)
    {
        const auto& fonts = bubble.getInstalledFonts();
        for (int i = 0; i < fonts.size(); ++i)
            if (fonts.getReference(i).getTypefaceName() == typeface)
                return i;
        return -1;
    }

    void saveArtefact(const juce::Image& picture, const char* name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(picture, out);
    }
}

TEST(BubbleEditor, TheEditPanelOpensInItsCallOutBoxBesideTheBubbleOverAPhotograph)
{
    installEmbeddedResources();
    const SxHeldImage<SxImageRgbaBytes> photograph(loadWorkingPhotograph());
    if (photograph == nullptr)
        GTEST_SKIP() << "no photograph at " << photographPath;

    GenericAppComponent main;
    main.setSize(1100, 700);
    GenericAppDocument canvas(false);
    canvas.setBounds(main.getLocalBounds());
    main.addAndMakeVisible(canvas);
    main.addToDesktop(0);
    main.setVisible(true);

    SxBubbleItem bubble;
    bubbletest::giveTemplate(bubble, bubbletest::makeOvalBubble(600, 420), bubbletest::ovalTextArea(600, 420));
    bubble.document = &canvas;
    bubble.bubbleText = "Look, a ladybird on that leaf!";
    bubble.fontIndex = fontNamed(bubble, "DejaVu Serif");
    bubble.textColor = packed::make(255, 150, 20, 30);
    bubble.alignmentMode = 1;
    bubble.center = { 250.0f, 180.0f };
    bubble.scale = { 300.0f, 210.0f };
    bubble.updateCorners();
    bubble.createEditPanel();
    bubble.renderBubbleImage();

    // The comic effects draw their bubbles into the result; the canvas shows that result.
    const SxHeldImage<SxImageRgbaBytes> result(photograph->clone());
    bubble.drawImage(*result, *bubble.getImage(), 1, true, 1.0f);
    canvas.setImage(result.get());
    canvas.zoom = 1.0f;
    canvas.offsetX = 38.0f;
    canvas.offsetY = 10.0f;

    bubble.openEditor(nullptr);
    auto* box = bubble.getEditCallOut();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParentComponent(), &canvas);
    EXPECT_EQ(&box->getContent(), bubble.getEditPanel());
    EXPECT_TRUE(box->isCurrentlyModal(false));
    // Beside the bubble, inside the canvas.
    const auto bubbleOnCanvas = box->getTargetArea();
    EXPECT_EQ(bubbleOnCanvas, juce::Rectangle<int>(38 + 100, 10 + 75, 300, 210));
    const auto panelOnCanvas = canvas.getLocalArea(bubble.getEditPanel(), bubble.getEditPanel()->getLocalBounds());
    EXPECT_FALSE(panelOnCanvas.intersects(bubbleOnCanvas)) << panelOnCanvas.toString();
    EXPECT_TRUE(canvas.getLocalBounds().contains(box->getBounds()));
    EXPECT_EQ(bubble.getTextEditor()->getText(), "Look, a ladybird on that leaf!");
    pump(200);

    const auto shot = main.createComponentSnapshot(main.getLocalBounds(), true, 1.0f);
    saveArtefact(shot, "bubble_edit_panel.png");
    // The text in its colour inside the bubble, and the same text in the panel's editor.
    const auto textOnCanvas = canvas.getLocalArea(bubble.getTextEditor(), bubble.getTextEditor()->getLocalBounds());
    const auto inkIn = [&shot](juce::Rectangle<int> area) {
        int ink = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ink += shot.getPixelAt(x, y).getPerceivedBrightness() < 0.3f ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkIn(bubbleOnCanvas.reduced(60, 40)), 200);
    EXPECT_GT(inkIn(textOnCanvas), 200);

    // The chalk items' close button closes a bubble's editor too.
    juce::TextButton closeButton("close");
    closeButton.setName("sxSlatewiseFunCloseButton");
    bubble.editButtonClicked(&closeButton);
    EXPECT_EQ(bubble.getEditCallOut(), nullptr);
    EXPECT_EQ(bubble.getEditPanel()->getParentComponent(), nullptr);
    EXPECT_FALSE(box->isCurrentlyModal(false));
    pump(50);
    main.removeFromDesktop();
}
