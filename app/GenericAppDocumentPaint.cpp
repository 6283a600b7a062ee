/*
 * Paints the canvas from back to front: the tool's underlay, drop shadow, checkerboard with the
 * user's background colour, picture layers, tool overlay and last the paint callback. Without a
 * working image nothing is drawn. The displayed rectangle is worked out once in paint and handed
 * to the helpers, so that the layers line up. The shadow pieces are loaded on the first paint that
 * needs them and kept in the document.
 */
#include "GenericAppDocument.h"

#include "GenericAppComponent.h"
#include "SxTool.h"

#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxUiImages.h"

namespace
{
    // The drop-shadow pieces, in the order the paint places them.
    const char* const shadowPieceNames[8] = { "doc_shadow-up-L",   "doc_shadow-up-R",   "doc_shadow-low-L",
                                              "doc_shadow-low-R",  "doc_shadow-cntr-T", "doc_shadow-cntr-B",
                                              "doc_shadow-cntr-L", "doc_shadow-cntr-R" };

    constexpr float shadowOpacity = 0.7f;
    constexpr int checkerSize = 8;

    // The part of the picture's area that the clip lets through, grown to whole pairs of squares
    // from the area's origin so the pattern stays where it would be on the whole area. A zoomed-in
    // picture can be many times the canvas; its hidden squares are never drawn.
    juce::Rectangle<int> visibleCheckerArea(const juce::Rectangle<int>& area, const juce::Rectangle<int>& clip)
    {
        const auto visible = area.getIntersection(clip);
        if (visible.isEmpty())
            return {};
        // The pattern repeats every two squares, so the start may only move in steps of 16; a step
        // of 8 would swap the colours. With the area at x = -100 and the clip at 0, left becomes
        // -100 + 100 / 16 * 16 = -4. The right and bottom edges stay at the visible part.
        constexpr int pair = 2 * checkerSize;
        const int left = area.getX() + (visible.getX() - area.getX()) / pair * pair;
        const int top = area.getY() + (visible.getY() - area.getY()) / pair * pair;
        return juce::Rectangle<int>::leftTopRightBottom(left, top, visible.getRight(), visible.getBottom());
    }

    // The user's background colour over the checkerboard; transparent unless chosen.
    juce::Colour userBackgroundColour()
    {
        const auto* component = getGenericAppComponent();
        auto* settings = component != nullptr ? component->getSettings() : nullptr;
        if (settings == nullptr)
            return juce::Colours::transparentBlack;

        const auto channel = [settings](const char* key, int fallback) {
            return (float) settings->getIntValue(key, fallback) / 255.0f;
        };
        // Settings hold 0 to 255 and the colour takes 0 to 1. The default alpha of 0 makes the
        // white default invisible.
        return juce::Colour::fromFloatRGBA(channel("backgroundColor.red", 255), channel("backgroundColor.green", 255),
                                           channel("backgroundColor.blue", 255), channel("backgroundColor.alpha", 0));
    }
}

void GenericAppDocument::paint(juce::Graphics& g)
{
    if (workingImage == nullptr)
        return;

    // Chosen once, so underlay and overlay go to the same tool.
    auto* tool = toolPaintingSuspended ? nullptr : getSelectedTool();
    if (tool != nullptr)
    {
        tool->setView(this);
        tool->paintUnderlay(g);
    }

    // The offsets are cut to whole pixels towards zero: 10.7 gives 10 and -3.6 gives -3.
    const SxRectF displayed = displayedRectAt((float) (int) offsetX, (float) (int) offsetY);
    // The added pixel covers a fractional edge: a width of 200.4 gives 201, and so does exactly
    // 200.
    const juce::Rectangle<int> area((int) displayed.left, (int) displayed.top, (int) (displayed.right - displayed.left) + 1,
                                    (int) (displayed.bottom - displayed.top) + 1);
    paintShadow(g, displayed);
    paintBackground(g, area);
    paintPicture(g, area);

    if (tool != nullptr)
    {
        tool->setView(this);
        tool->paintOverlay(g, displayed);
    }
    if (paintCallback != nullptr)
        paintCallback->paintOverDocument(this, g);
}

void GenericAppDocument::paintShadow(juce::Graphics& g, const SxRectF& rect)
{
    // The flag decides, not the images, so a piece that came back invalid is not requested on each
    // paint; place skips it.
    if (! shadowPiecesLoaded)
    {
        for (size_t i = 0; i < shadowPieces.size(); ++i)
            shadowPieces[i] = getUiJuceImage(shadowPieceNames[i]);
        shadowPiecesLoaded = true;
    }

    // The inner frame of the shadow lies 5 pixels inside the left and top edges and 3 inside the
    // right and bottom ones. A picture from 100 to 500 gives a = 105 and c = 497, so the top and
    // bottom strips are 392 wide. The picture, painted later, hides what lies under it.
    const int a = (int) (rect.left + 5.0f), b = (int) (rect.top + 5.0f);
    const int c = (int) (rect.right - 3.0f), d = (int) (rect.bottom - 3.0f);
    const auto place = [&](size_t piece, int x, int y, int width, int height) {
        const auto& image = shadowPieces[piece];
        // A very small picture turns the frame inside out: from 10 to 17, a is 15 and c is 14, so
        // the strips between the corners are left out.
        if (image.isValid() && width > 0 && height > 0)
            g.drawImage(image, x, y, width, height, 0, 0, image.getWidth(), image.getHeight());
    };
    // Pieces are drawn at half their pixel size; the edge strips are also stretched along their
    // side.
    const auto halfWidth = [this](size_t piece) { return shadowPieces[piece].getWidth() / 2; };
    const auto halfHeight = [this](size_t piece) { return shadowPieces[piece].getHeight() / 2; };

    const juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(shadowOpacity);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    place(0, a - halfWidth(0), b - halfHeight(0), halfWidth(0), halfHeight(0));
    place(1, c, b - halfHeight(1), halfWidth(1), halfHeight(1));
    place(2, a - halfWidth(2), d, halfWidth(2), halfHeight(2));
    place(3, c, d, halfWidth(3), halfHeight(3));
    place(4, a, b - halfHeight(4), c - a, halfHeight(4));
    place(5, a, d, c - a, halfHeight(5));
    place(6, a - halfWidth(6), b, halfWidth(6), d - b);
    place(7, c, b, halfWidth(7), d - b);
}

void GenericAppDocument::paintBackground(juce::Graphics& g, const juce::Rectangle<int>& area)
{
    const juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    // The opaque grey must go first, because the squares have an alpha of only 0.4 and blend with
    // it, to grey levels of about 164 and 123.
    g.setColour(juce::Colour(120, 120, 120));
    g.fillRect(area);
    g.fillCheckerBoard(visibleCheckerArea(area, g.getClipBounds()).toFloat(), (float) checkerSize, (float) checkerSize,
                       juce::Colour::fromFloatRGBA(0.9f, 0.9f, 0.9f, 0.4f),
                       juce::Colour::fromFloatRGBA(0.5f, 0.5f, 0.5f, 0.4f));
    g.setColour(userBackgroundColour());
    g.fillRect(area);
}

void GenericAppDocument::paintPicture(juce::Graphics& g, const juce::Rectangle<int>& area)
{
    // Set again because paintBackground has restored the earlier graphics state, and images are
    // drawn with the current opacity.
    g.setOpacity(1.0f);
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    // Each view is stretched to the same area, so layers with different pixel sizes still cover
    // each other exactly.
    const auto draw = [&g, &area](const juce::Image& view) {
        if (view.isValid())
            g.drawImage(view, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, view.getWidth(),
                        view.getHeight());
    };
    draw(temporaryView.isValid() ? temporaryView : workingView);
    draw(overlayView);
    draw(maskView);
}
