// The one brush shape, "Octagon": a grey JPEG tip, white in the middle fading to grey at its
// edges, on black (the brush takes its grey as coverage).
#include "BundleProducer.h"
#include "ImageEncoding.h"

namespace
{
    constexpr int tipSize = 256;
    constexpr size_t octagonFileSize = 42870;

    juce::Image drawOctagon()
    {
        juce::Image image(juce::Image::RGB, tipSize, tipSize, true);
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);

        const auto centre = image.getBounds().toFloat().getCentre();
        const float radius = tipSize * 0.46f;
        juce::Path octagon;
        octagon.addPolygon(centre, 8, radius, juce::MathConstants<float>::pi / 8.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colours::white, centre.x, centre.y, juce::Colour(128, 128, 128),
                                               centre.x + radius, centre.y, true));
        g.fillPath(octagon);
        return image;
    }

    void produceBrushShapes(BundleWriter& out)
    {
        Bytes jpeg = encodeJpeg(drawOctagon(), 0.9f);
        padJpegToSize(jpeg, octagonFileSize);
        out.add("Octagon", std::move(jpeg));
    }

    const BundleProducer brushShapes("BrushShapes", produceBrushShapes);
}
