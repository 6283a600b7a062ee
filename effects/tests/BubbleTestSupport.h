#pragma once
// Speech bubble pictures for the bubble's tests and benchmark: a plain white card, and an oval
// bubble with an outline and a tail, as a comic effect would hand them over, with the text area
// it would find inside.
#include "effects/items/SxBubbleItem.h"
#include "foundation/SxImageRgbaBytes.h"

#include <juce_graphics/juce_graphics.h>

namespace bubbletest
{
    inline SxImageRgbaBytes* makeCard(int width, int height)
    {
        auto* card = new SxImageRgbaBytes(width, height);
        card->fill(packed::make(255, 255, 255, 255));
        return card;
    }

    inline SxImageRgbaBytes* makeOvalBubble(int width, int height)
    {
        juce::Image picture(juce::Image::ARGB, width, height, true);
        juce::Graphics g(picture);
        const auto w = (float) width, h = (float) height;
        juce::Path bubble;
        bubble.addEllipse(w * 0.03f, h * 0.03f, w * 0.94f, h * 0.78f);
        juce::Path tail;
        tail.addTriangle(w * 0.22f, h * 0.62f, w * 0.40f, h * 0.70f, w * 0.12f, h * 0.97f);
        bubble.addPath(tail);
        bubble.setUsingNonZeroWinding(true);
        // The fill over a doubled stroke keeps only the outer outline, not where oval and tail meet.
        g.setColour(juce::Colours::black);
        g.strokePath(bubble, juce::PathStrokeType(juce::jmax(4.0f, w * 0.012f)));
        g.setColour(juce::Colours::white);
        g.fillPath(bubble);
        return new SxImageRgbaBytes(picture);
    }

    // The box inside the oval that holds the text.
    inline SxRectF ovalTextArea(int width, int height)
    {
        return { (float) width * 0.17f, (float) height * 0.14f, (float) width * 0.83f, (float) height * 0.68f };
    }

    // A bubble on its own template, ready to render.
    inline void giveTemplate(SxBubbleItem& bubble, SxImageRgbaBytes* picture, const SxRectF& area)
    {
        bubble.setImage(picture, true);
        bubble.textArea = area;
    }
}
