// Writes the built-in presets of the two watercolour styles as bundle folders for the bundle
// compiler, at build time:
//
//   corvella_ondelle_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/Watercolor (32 presets) and OUTPUT_FOLDER/TwoTone (28). Each preset is a
// plist of the style's settings as its randomize draws them from a fixed seed (so every preset
// differs), and a JPEG thumbnail of the style rendering a generated landscape with it. Same
// bytes on every run; unchanged files are left alone.
#include "app/RenderRequest.h"
#include "effects/ondelle/OndelleStyles.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"
#include "BundleWriter.h"
#include "ImageEncoding.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace
{
    constexpr int thumbnailWidth = 150, thumbnailHeight = 100;

    juce::String numbered(const char* prefix, int number) { return juce::String::formatted("%s%02d", prefix, number); }

    // The keys a built-in preset holds, taken from the style's saved settings: the watercolour
    // keys with ".jpg" on the file names (loading strips it), and the two-tone colours as integers.
    SxPropertySet presetKeysOf(const SxPropertySet& saved, bool withColours)
    {
        SxPropertySet preset;
        for (const char* key : { "bloomFile", "bloomStrength", "bloomStyle", "paintAreaSize", "saturation", "textureStyle",
                                 "washFile", "washHueShift", "washStrength", "wetEdgeDetail", "wetEdgeStrength" })
        {
            const juce::String value = saved.getValue(key, {});
            const bool isFile = juce::String(key).endsWith("File");
            preset.setStringValue(key, isFile ? value + ".jpg" : value);
        }
        if (withColours)
            for (const char* colour : { "color1", "color2" })
                for (const char* channel : { ".red", ".green", ".blue", ".alpha" })
                {
                    const juce::String key = juce::String(colour) + channel;
                    preset.setIntValue(key, (int) saved.getDoubleValue(key, 0.0));
                }
        return preset;
    }

    // A landscape a watercolour suits: sky, sun, layered hills and a few trees, with grain.
    SxHeldImage<SxImageRgbaBytes> makeLandscape()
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

    Bytes renderThumbnail(Watercolor& style, SxImageRgbaBytes& landscape)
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

    Bytes plistBytes(const SxPropertySet& set)
    {
        const juce::String text = set.createPlistXml()->toString();
        return Bytes(text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
    }

    // Each preset is the style's own randomize from a seeded sequence, so the built-in looks
    // stay inside the ranges a user's randomize draws from.
    template <typename Style>
    void writeBundle(const juce::File& folder, int count, uint32_t seed, bool withColours, SxImageRgbaBytes& landscape)
    {
        if (getResourcePackEntryCount(ondelle::washPack) == 0 || getResourcePackEntryCount(ondelle::bloomPack) == 0)
            throw std::runtime_error("the resource pack has no washes or blooms");

        setSystemRandomSeed(seed);
        BundleWriter out;
        for (int i = 1; i <= count; ++i)
        {
            Style style;
            style.randomize();   // the constructor's draw is the base style's alone
            SxPropertySet saved;
            style.saveProperties(saved, nullptr);
            const SxPropertySet preset = presetKeysOf(saved, withColours);
            out.addPreset(numbered("Style ", i).toStdString(), renderThumbnail(style, landscape), plistBytes(preset));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s PACK_FILE OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try
    {
        // Without the toolkit's message loop and display: the styles' panels are never built and
        // the pictures are drawn by the software renderer, so the build needs no X server.
        installEmbeddedResources();
        const juce::File pack = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
        setResourcePackStreamSource([pack] { return std::unique_ptr<juce::InputStream>(pack.createInputStream()); });

        const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
        auto landscape = makeLandscape();
        writeBundle<Watercolor>(output.getChildFile("Watercolor"), 32, 0x4f6e6430u, false, *landscape);
        writeBundle<TwoTone>(output.getChildFile("TwoTone"), 28, 0x54776f54u, true, *landscape);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "corvella_ondelle_presets: %s\n", e.what());
        return 1;
    }
}
