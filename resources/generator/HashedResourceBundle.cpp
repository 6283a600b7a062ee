// The application icon "icon_png", a 1024 × 1024 PNG, reached by its name hash.
#include "BundleProducer.h"
#include "ImageEncoding.h"

namespace
{
    constexpr int iconSize = 1024;
    constexpr size_t iconFileSize = 811403;

    juce::Image drawApplicationIcon()
    {
        juce::Image image(juce::Image::ARGB, iconSize, iconSize, true);
        juce::Graphics g(image);
        // The margin is 51.2 pixels a side, which leaves a tile 921.6 pixels wide.
        const auto tile = image.getBounds().toFloat().reduced(iconSize * 0.05f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(255, 170, 60), tile.getX(), tile.getY(), juce::Colour(120, 40, 150),
                                               tile.getRight(), tile.getBottom(), false));
        g.fillRoundedRectangle(tile, iconSize * 0.2f);

        // An open ring with a dot: a brush stroke around a point of colour.
        juce::Path ring;
        // Angles run clockwise from the top in radians, so 0.6 to 5.7 leaves an opening of about
        // 1.18 radians around the top.
        ring.addCentredArc(tile.getCentreX(), tile.getCentreY(), iconSize * 0.28f, iconSize * 0.28f, 0.0f, 0.6f, 5.7f, true);
        g.setColour(juce::Colours::white);
        g.strokePath(ring, juce::PathStrokeType(iconSize * 0.08f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.fillEllipse(tile.withSizeKeepingCentre(iconSize * 0.12f, iconSize * 0.12f));
        return image;
    }

    void produceHashedResources(BundleWriter& out)
    {
        Bytes png = encodePng(drawApplicationIcon());
        // The target is a length in bytes of the finished PNG, so padding has to follow the
        // encoding.
        padPngToSize(png, iconFileSize);
        out.add("icon_png", std::move(png));
    }

    // Constructing this namespace-scope object is what registers the function; nothing else here
    // refers to it.
    const BundleProducer hashedResources("HashedResources", produceHashedResources);
}
