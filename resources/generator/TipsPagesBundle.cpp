// The three pages of the selective mask's tips window: a drawn picture of the step and a
// caption each, at the 680 × 477 the window shows them.
#include "BundleProducer.h"
#include "ImageEncoding.h"
#include <juce_graphics/juce_graphics.h>

namespace
{
    constexpr int pageWidth = 680, pageHeight = 477;

    struct Page
    {
        const char* name;
        const char* caption;
    };

    const Page pages[] = {
        { "SelectiveMask_WizardPage_01", "Paint green where the effect should go" },
        { "SelectiveMask_WizardPage_02", "Paint red where the photograph should stay" },
        { "SelectiveMask_WizardPage_03", "Randomize, invert or reset, then Apply" },
    };

    // A landscape with a round subject; the page's step is drawn over it.
    void drawScene(juce::Graphics& g, juce::Rectangle<float> area, int step)
    {
        g.setGradientFill({ juce::Colour(70, 110, 160), area.getX(), area.getY(), juce::Colour(170, 200, 220), area.getX(),
                            area.getBottom(), false });
        g.fillRect(area);
        g.setColour(juce::Colour(80, 120, 60));
        g.fillRect(area.withTop(area.getY() + area.getHeight() * 0.65f));
        const auto subject = area.withSizeKeepingCentre(area.getWidth() * 0.3f, area.getHeight() * 0.45f);
        g.setColour(juce::Colour(200, 60, 40));
        g.fillEllipse(subject);

        if (step == 0 || step == 2)
        {
            g.setColour(juce::Colour(0, 255, 0).withAlpha(0.5f));
            g.drawLine(subject.getX() + 20, subject.getCentreY(), subject.getRight() - 20, subject.getCentreY(), 18.0f);
        }
        if (step == 1 || step == 2)
        {
            g.setColour(juce::Colour(255, 0, 0).withAlpha(0.5f));
            g.drawLine(area.getX() + 30, area.getY() + 40, area.getRight() - 30, area.getY() + 60, 18.0f);
        }
        if (step == 2)
        {
            g.setColour(juce::Colour(0, 0, 255).withAlpha(0.35f));
            g.fillEllipse(subject.expanded(6.0f));
        }
    }

    juce::Image drawPage(int step, const char* caption)
    {
        juce::Image image(juce::Image::RGB, pageWidth, pageHeight, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colour(40, 40, 40));
        drawScene(g, { 40.0f, 30.0f, (float) pageWidth - 80.0f, 330.0f }, step);
        g.setColour(juce::Colours::white);
        g.setFont(juce::Font(26.0f, juce::Font::bold));
        g.drawText(caption, juce::Rectangle<int>(20, 375, pageWidth - 40, 50), juce::Justification::centred);
        g.setFont(juce::Font(16.0f));
        g.drawText(juce::String("Step ") + juce::String(step + 1) + " of 3", juce::Rectangle<int>(20, 420, pageWidth - 40, 24),
                   juce::Justification::centred);
        return image;
    }

    void produceTipsPages(BundleWriter& out)
    {
        for (int i = 0; i < (int) std::size(pages); ++i)
            out.add(pages[i].name, encodeJpeg(drawPage(i, pages[i].caption), 0.85f));
    }

    const BundleProducer tipsPages("TipsPages", produceTipsPages);
}
