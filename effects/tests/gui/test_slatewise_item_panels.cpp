// The chalk items over a photograph on the document canvas in a window: a decoration, the
// photograph itself and a text, each chalked and composited the plain way (chalk colour
// through the chalk alpha, then the outline), with its edit panel beside the canvas; and the
// free-hand drawing dialog with two strokes drawn. Screenshots go to the test artefacts.
#include "effects/slatewise/SxDrawCanvasDialogComponent.h"
#include "effects/slatewise/SxSlatewiseBubbleItem.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/RenderRequest.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

namespace
{
    // Renders chalk items over a darkened photograph and counts light pixels in a window snapshot
    // to see that the chalk landed where it should. Each item test sets up an item, calls
    // renderChalk, composites the result with showOnCanvas, builds the edit panel and then takes
    // the picture. The dialog test shows the bare board and counts dark ink instead. The
    // photograph and the board belong to the fixture, and the pixel checks depend on how the board
    // is mixed and where the canvas places it.
    const char* const photographPath = "/usr/share/backgrounds/mate/nature/LadyBird.jpg";

    void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    // Scales the longer side to 1024 and keeps the proportions: 4000 by 3000 gives k = 0.256 and
    // 1024 by 768. Smaller pictures are enlarged the same way. Returns null when the file cannot
    // be read; otherwise the caller owns the new image.
    SxImageRgbaBytes* loadWorkingPhotograph()
    {
        const auto photo = juce::ImageFileFormat::loadFrom(juce::File(photographPath));
        if (! photo.isValid())
            return nullptr;
        const double k = 1024.0 / juce::jmax(photo.getWidth(), photo.getHeight());
        return new SxImageRgbaBytes(photo.rescaled(juce::roundToInt(photo.getWidth() * k),
                                                   juce::roundToInt(photo.getHeight() * k),
                                                   juce::Graphics::highResamplingQuality));
    }

    void saveArtefact(const juce::Image& picture, const char* name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        // An existing file would be appended to by juce::FileOutputStream, so it is deleted first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(picture, out);
    }

    // A five-pointed star in white on clear, as a fun-stuff decoration would be.
    SxImageRgbaBytes* makeStar(int side)
    {
        juce::Image picture(juce::Image::ARGB, side, side, true);
        juce::Graphics g(picture);
        juce::Path star;
        // With a side of 400 the centre is at 200, the inner radius is 80 and the outer 192, which
        // leaves 8 pixels clear at the edge.
        star.addStar({ side / 2.0f, side / 2.0f }, 5, side * 0.2f, side * 0.48f);
        g.setColour(juce::Colours::white);
        g.fillPath(star);
        return new SxImageRgbaBytes(picture);
    }

    // The board: the photograph darkened, as under a chalk layer.
    SxImageRgbaBytes* makeBoard(const SxImageRgbaBytes& photograph)
    {
        auto* board = photograph.clone();
        // Keeps 0.3 of the photograph's light. chalkIn uses the same 0.3 to work out the board's
        // brightness, so the two numbers have to change together.
        board->mixWithColor(packed::make(255, 20, 28, 24), 0.7f);
        return board;
    }

    // Reads what renderChalk left in the item, so that must have run first. An item without an
    // alpha or an outline skips that pass.
    void compositeChalk(SxImageRgbaBytes& board, SxSlatewiseFunItem& item)
    {
        if (auto* alpha = item.getChalkAlpha())
            item.drawColorThroughAlpha(board, *alpha, item.chalkColor);
        if (auto* outline = item.getOutlineImage())
            item.drawColorThroughAlpha(board, *outline, item.chalkColor);
    }

    // The effect's item panel the edit controls sit on.
    struct ItemPanel : SxComponent
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(48, 50, 54)); }
    };

    class ChalkPanels : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            installEmbeddedResources();
            setResourcePackStreamSource([] {
                return std::unique_ptr<juce::InputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH).createInputStream());
            });
            photograph.reset(loadWorkingPhotograph());
            // Ends SetUp before the window is put on the desktop; TearDown still runs and finds
            // nothing to remove.
            if (photograph == nullptr)
                GTEST_SKIP() << "no photograph at " << photographPath;
            main.setSize(1400, 780);
            // 1040 is the 1024 of a landscape photograph plus the 8 pixel offset on either side.
            canvas.setBounds(0, 0, 1040, 780);
            main.addAndMakeVisible(canvas);
            panelHolder.setBounds(1050, 20, 340, 320);
            main.addAndMakeVisible(panelHolder);
            main.addToDesktop(0);
            main.setVisible(true);
            // The longer side is already 1024 after loading, so the scale comes out as 1.
            request.scale = (float) std::max(photograph->width, photograph->height) / 1024.0f;
        }

        void TearDown() override
        {
            setResourcePackStreamSource({});
            main.removeFromDesktop();
        }

        // Starts from a fresh board each time and lays the items on it in the order given; an
        // empty list leaves the bare board.
        void showOnCanvas(std::initializer_list<SxSlatewiseFunItem*> items)
        {
            board.reset(makeBoard(*photograph));
            for (auto* item : items)
                compositeChalk(*board, *item);
            canvas.setImage(board.get());
            // At zoom 1 with these offsets, image pixel (x, y) appears at canvas position (x + 8,
            // y + 8). The test areas add that 8 and chalkIn takes it off again.
            canvas.zoom = 1.0f;
            canvas.offsetX = 8.0f;
            canvas.offsetY = 8.0f;
        }

        juce::Image shoot(const char* name)
        {
            // Messages are dispatched before the snapshot, so pending layout and repaints are
            // handled first.
            pump(250);
            const auto shot = main.createComponentSnapshot(main.getLocalBounds(), true, 1.0f);
            saveArtefact(shot, name);
            return shot;
        }

        // How many pixels of the canvas area the chalk made clearly lighter than the board.
        int chalkIn(const juce::Image& shot, juce::Rectangle<int> area) const
        {
            int lit = 0;
            for (int y = area.getY(); y < area.getBottom(); y += 2)
                for (int x = area.getX(); x < area.getRight(); x += 2)
                {
                    const PackedColor under = photograph->getPixel(x - 8, y - 8);
                    // 765 is three channels of 255. A photograph pixel of 150, 120, 105 sums to
                    // 375, or 0.49, and times 0.3 gives about 0.15, so the shot must be brighter
                    // than 0.40 there. The board's dark colour adds roughly 0.07, which the margin
                    // of 0.25 takes in.
                    const float boardLight = 0.3f * (packed::red(under) + packed::green(under) + packed::blue(under)) / 765.0f;
                    lit += shot.getPixelAt(x, y).getPerceivedBrightness() > boardLight + 0.25f ? 1 : 0;
                }
            return lit;
        }

        SxHeldImage<SxImageRgbaBytes> photograph, board;
        GenericAppComponent main;
        GenericAppDocument canvas { false };
        ItemPanel panelHolder;
        RenderRequest request;
    };
}

TEST_F(ChalkPanels, DecorationPanelAndItsChalk)
{
    SxSlatewiseFunItem star;
    star.owner = nullptr;
    star.document = &canvas;
    star.setImage(makeStar(400), true);
    star.center = { 300.0f, 250.0f, 1.0f };
    star.scale = { 320.0f, 320.0f, 1.0f };
    // The corners follow from the centre and the scale, so they are brought up to date after both
    // are set and before rendering.
    star.updateCorners();
    star.randomizeChalk();
    // Set after the randomising, so the colour is this one whatever was drawn there.
    star.chalkColor = packed::make(255, 250, 240, 170);
    star.renderChalk(request);
    showOnCanvas({ &star });
    star.buildEditControls(panelHolder);
    ASSERT_NE(star.getChalkRow(), nullptr);
    const auto shot = shoot("chalk_decoration_panel.png");
    // The star's box runs from 140 to 460 across and 90 to 410 down. This square sits on its
    // centre, and 2000 of the 2500 samples leave room for the gaps between the points at its
    // corners.
    EXPECT_GT(chalkIn(shot, { 8 + 250, 8 + 200, 100, 100 }), 2000) << "the star in chalk";
    EXPECT_EQ(chalkIn(shot, { 8 + 20, 8 + 420, 100, 100 }), 0) << "the board away from it";
}

TEST_F(ChalkPanels, PhotographPanelAndItsChalk)
{
    SxSlatewiseImageItem photo;
    photo.document = &canvas;
    // The item gets a clone, because the fixture goes on using its photograph for the board and
    // for chalkIn.
    photo.setImage(photograph->clone(), true);
    photo.center = { photograph->width / 2.0f, photograph->height / 2.0f, 1.0f };
    photo.scale = { (float) photograph->width, (float) photograph->height, 1.0f };
    photo.updateCorners();
    photo.outlineDetail = 0.45f;
    photo.outlineAccuracy = 0.45f;
    photo.shadeStrength = 0.5f;
    photo.edgeStyle = SxSlatewiseImageItem::roundEdge;
    photo.renderChalk(request);
    showOnCanvas({ &photo });
    photo.buildEditControls(panelHolder);
    const auto shot = shoot("chalk_photograph_panel.png");
    // The area holds 30000 samples, so 500 asks for a small share of chalk and not a filled
    // surface.
    EXPECT_GT(chalkIn(shot, { 8 + 300, 8 + 200, 400, 300 }), 500) << "the photograph in chalk";
}

TEST_F(ChalkPanels, TextPanelAndItsChalk)
{
    SxSlatewiseBubbleItem text;
    text.document = &canvas;
    text.text = "Back In A Bit";
    text.editorStyle = SxSlatewiseBubbleItem::singleLine;
    text.alignmentMode = 1;
    text.fontNumber = 1;
    // The box is centred here, so it covers 150 to 850 across and about 272 to 448 down; the area
    // counted below lies inside it.
    text.center = { 500.0f, 360.0f, 1.0f };
    text.scale = { 700.0f, 175.0f, 1.0f };
    text.updateCorners();
    text.chalkColor = packed::make(255, 255, 255, 255);
    text.renderChalk(request);
    showOnCanvas({ &text });
    text.buildEditControls(panelHolder);
    ASSERT_NE(text.getTextEditor(), nullptr);
    EXPECT_EQ(text.getTextEditor()->getText(), "Back In A Bit");
    const auto shot = shoot("chalk_text_panel.png");
    EXPECT_GT(chalkIn(shot, { 8 + 200, 8 + 300, 600, 120 }), 200) << "the text in chalk";
}

TEST_F(ChalkPanels, DrawingDialog)
{
    showOnCanvas({});
    SxImageAlphaByte mask(700, 250);
    std::fill_n(mask.data, 700 * 250, (uint8_t) 255);
    SxDrawCanvasDialogComponent dialog;
    dialog.buildDialog({}, &mask, "Signature", &main);
    ASSERT_NE(dialog.getSurface(), nullptr);
    Path first, second;
    // Gives 121 points with t running from 0 to 1 inclusive. The first stroke waves between y 65
    // and 185 from x 60 to 620, the second runs straight from (200, 200) to (500, 180), so both
    // stay within the 700 by 250 mask.
    for (int i = 0; i <= 120; ++i)
    {
        const float t = (float) i / 120.0f;
        first.add({ 60.0f + 560.0f * t, 125.0f + 60.0f * std::sin(t * 9.0f), 1.0f });
        second.add({ 200.0f + 300.0f * t, 200.0f - 20.0f * t, 1.0f });
    }
    dialog.getSurface()->setStrokes({ first, second });
    dialog.getSurface()->redrawFromStrokes();
    const auto shot = shoot("chalk_drawing_dialog.png");
    // Converts the surface's bounds to the window's coordinates, which are those of the snapshot.
    const auto surface = main.getLocalArea(dialog.getSurface(), dialog.getSurface()->getLocalBounds());
    int ink = 0;
    for (int y = surface.getY(); y < surface.getBottom(); y += 2)
        for (int x = surface.getX(); x < surface.getRight(); x += 2)
            ink += shot.getPixelAt(x, y).getPerceivedBrightness() < 0.2f ? 1 : 0;
    EXPECT_GT(ink, 300) << "the strokes in the surface";
}
