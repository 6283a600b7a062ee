/*
 * Gives the preset tools their common parts: the command-line frame, a test picture drawn in code,
 * the rendering of a style to JPEG bytes and the encoding of a property set. A tool enters through
 * runPresetTool, which installs the resources and the pack before calling the tool's own writer;
 * that writer makes one picture and renders each preset over it. The grain comes from a fixed
 * seed, so the picture doesn't change between runs.
 */
#include "PresetThumbnails.h"

#include "ImageEncoding.h"
#include "app/ProjectFileLayout.h"
#include "app/RenderRequest.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxResourcePack.h"
#include "resources/EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <random>
#include <stdexcept>

using namespace presetThumbnails;

SxHeldImage<SxImageRgbaBytes> presetThumbnails::makeLandscape()
{
    // Twice the thumbnail size each way; the final resize brings it down.
    juce::Image image(juce::Image::ARGB, thumbnailWidth * 2, thumbnailHeight * 2, true);
    {
        // The inner scope ends the Graphics before the image's pixels are read.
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
            // The hills start at 0.45, 0.60 and 0.75 of the height and are painted in that order,
            // so each nearer one covers the foot of the one behind.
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
            // The crown spans 0.64 to 0.82 of the height and the trunk 0.78 to 0.90, so they
            // overlap and leave no gap.
            g.fillEllipse(x - h * 0.07f, base - h * 0.26f, h * 0.14f, h * 0.18f);
        }
    }
    return grainedThumbnailPicture(image, 0x4c616e64u, 8);
}

SxHeldImage<SxImageRgbaBytes> presetThumbnails::grainedThumbnailPicture(const juce::Image& drawn, uint32_t seed, int grain)
{
    SxHeldImage<SxImageRgbaBytes> picture(new SxImageRgbaBytes(drawn));
    // mt19937 gives the same numbers on every platform, while the standard distributions may not;
    // hence the plain remainder below. A grain of 8 makes 17 levels, from -8 to 8.
    std::mt19937 random(seed);
    const uint32_t levels = (uint32_t) (2 * grain + 1);
    for (size_t i = 0; i < picture->getNumBytes(); i += 4)
    {
        const int noise = (int) (random() % levels) - grain;
        // One noise value for all three colour bytes makes the grain grey; byte 0 of each pixel is
        // left as it was. The clamp keeps 250 + 8 at 255 instead of wrapping to 2.
        for (size_t c = 1; c < 4; ++c)
            picture->data[i + c] = (uint8_t) juce::jlimit(0, 255, picture->data[i + c] + noise);
    }
    // Shrinking after the grain averages neighbouring noise, so the grain ends up finer than the
    // drawn one.
    picture->resize(thumbnailWidth, thumbnailHeight, 3);
    return picture;
}

Bytes presetThumbnails::render(Layer& style, SxImageRgbaBytes& picture)
{
    RenderRequest request;
    request.input = &picture;
    request.base = &picture;
    // Scale 1 stands for a picture 1024 wide, so sizes shrink with the thumbnail.
    request.scale = (float) thumbnailWidth / 1024.0f;
    request.presetThumbnail = 1;
    style.setNeedsRender(true);
    juce::Image image;
    createJuceImage(*style.getResult(request), image);
    return encodeJpeg(image, 0.85f);
}

juce::String presetThumbnails::numbered(const char* prefix, int number)
{
    return juce::String::formatted("%s%02d", prefix, number);
}

// The byte count leaves out the closing zero, so the plist ends with its text.
Bytes presetThumbnails::plistBytes(const SxPropertySet& set)
{
    const juce::String text = set.createPlistXml()->toString();
    return Bytes(text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
}

// The tag has to come first, as four little-endian bytes, with the set's stream right behind it.
Bytes presetThumbnails::version2Bytes(const SxPropertySet& set)
{
    juce::MemoryOutputStream out;
    out.writeInt(ProjectFileLayout::version2Tag);
    set.writeToStream(out);
    const auto* data = static_cast<const uint8_t*>(out.getData());
    return Bytes(data, data + out.getDataSize());
}

// Returns 0 on success, 1 when anything derived from std::exception is thrown and 2 for a wrong
// argument count. Relative paths start from the working directory.
int presetThumbnails::runPresetTool(int argc, char** argv, const char* toolName,
                                    std::initializer_list<const char*> neededPacks,
                                    const std::function<void(const juce::File& output)>& write)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s PACK_FILE OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try
    {
        // No message loop or display: the panels are never built.
        installEmbeddedResources();
        const juce::File pack = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
        // The file is captured by value and opened anew on each call, so every reader gets its own
        // stream.
        setResourcePackStreamSource([pack] { return std::unique_ptr<juce::InputStream>(pack.createInputStream()); });
        for (const char* needed : neededPacks)
            if (getResourcePackEntryCount(needed) == 0)
                throw std::runtime_error(std::string("the resource pack has no entries in ") + needed);
        write(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s: %s\n", toolName, e.what());
        return 1;
    }
}
