#include "PresetThumbnails.h"

#include "ImageEncoding.h"
#include "app/RenderRequest.h"
#include "foundation/SxImageAdapters.h"

#include <juce_graphics/juce_graphics.h>

#include <random>

using namespace presetThumbnails;

SxHeldImage<SxImageRgbaBytes> presetThumbnails::makeLandscape()
{
    juce::Image image(juce::Image::ARGB, thumbnailWidth * 2, thumbnailHeight * 2, true);
    {
        juce::Graphics g(image);
        const float w = (float) image.getWidth(), h = (float) image.getHeight();
        g.setGradientFill(juce::ColourGradient(juce::Colour(70, 120, 200), 0, 0, juce::Colour(235, 205, 170), 0, h * 0.6f, false));
        g.fillAll();
        g.setColour(juce::Colour(255, 235, 170));
        g.fillEllipse(w * 0.68f, h * 0.12f, h * 0.18f, h * 0.18f);
        const juce::Colour hills[] = { juce::Colour(120, 140, 170), juce::Colour(80, 130, 80), juce::Colour(50, 95, 45) };
        for (int i = 0; i < 3; ++i)
        {
            juce::Path hill;
            const float top = h * (0.45f + 0.15f * (float) i);
            hill.startNewSubPath(0, h);
            hill.lineTo(0, top);
            hill.cubicTo(w * 0.3f, top - h * 0.2f, w * 0.6f, top + h * 0.12f, w, top - h * 0.06f);
            hill.lineTo(w, h);
            hill.closeSubPath();
            g.setColour(hills[i]);
            g.fillPath(hill);
        }
        for (int i = 0; i < 5; ++i)
        {
            const float x = w * (0.08f + 0.19f * (float) i), base = h * 0.9f;
            g.setColour(juce::Colour(90, 60, 35));
            g.fillRect(x - 2.0f, base - h * 0.12f, 4.0f, h * 0.12f);
            g.setColour(juce::Colour(30, 80 + 10 * i, 40));
            g.fillEllipse(x - h * 0.07f, base - h * 0.26f, h * 0.14f, h * 0.18f);
        }
    }
    SxHeldImage<SxImageRgbaBytes> picture(new SxImageRgbaBytes(image));
    std::mt19937 random(0x4c616e64u);
    for (int y = 0; y < picture->height; ++y)
    {
        uint8_t* pixel = picture->getLinePointer(y);
        for (int x = 0; x < picture->width; ++x, pixel += 4)
        {
            const int grain = (int) (random() % 17) - 8;
            for (int c = 1; c < 4; ++c)
                pixel[c] = (uint8_t) juce::jlimit(0, 255, pixel[c] + grain);
        }
    }
    picture->resize(thumbnailWidth, thumbnailHeight, 3);
    return picture;
}

Bytes presetThumbnails::render(Layer& style, SxImageRgbaBytes& landscape)
{
    RenderRequest request;
    request.input = &landscape;
    request.base = &landscape;
    request.scale = (float) thumbnailWidth / 1024.0f;
    request.presetThumbnail = 1;
    juce::Image image;
    createJuceImage(*style.getResult(request), image);
    return encodeJpeg(image, 0.85f);
}
