/*
 * Supplies the superpixel tests with generated and photographed pictures, compares images byte by
 * byte and writes results out as PNG files. Pixels are handled directly as four bytes: alpha, red,
 * green, blue. Writing happens only in builds that define an artefact folder; elsewhere the call
 * does nothing.
 */
#pragma once
#include <cstdint>
#include <vector>
#include <juce_graphics/juce_graphics.h>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace sptest
{
    // Opaque blocks of flat colour with a little seeded noise: regions a segmentation must find.
    inline SxHeldImage<SxImageRgbaBytes> blockPicture(int width, int height, int cell)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        uint32_t noise = 987u;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                // The top three bits less 4 give −4 to 3, little against the steps between most
                // blocks.
                const int n = (int) (noise >> 29) - 4;
                // One number per block sets all three channels. The block right of the first has k
                // = 7: red 371 % 200 + 30 = 201, green 109, blue 47, before noise. Blocks 13
                // across and 7 down share the same k and so the same colour.
                const int k = (x / cell) * 7 + (y / cell) * 13;
                uint8_t* p = image->getLinePointer(y) + x * 4;
                p[0] = 255;
                p[1] = (uint8_t) std::clamp((k * 53) % 200 + 30 + n, 0, 255);
                p[2] = (uint8_t) std::clamp((k * 97) % 200 + 30 + n, 0, 255);
                p[3] = (uint8_t) std::clamp((k * 31) % 200 + 30 + n, 0, 255);
            }
        return image;
    }

    inline bool sameImage(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height && std::equal(a.data, a.data + a.getNumBytes(), b.data);
    }

    // Runs work on one thread and on all, for the split tests.
    template <typename Work>
    void oneThreadThenAll(Work&& work)
    {
        // The flag tells the work which run it is in: true comes first, under the limit, so its
        // result can be kept for comparison with the second.
        sx::runWithThreadLimit(1, [&] { work(true); });
        work(false);
    }

    // The photograph the artefact tests cut up; null when the package is not installed.
    inline SxHeldImage<SxImageRgbaBytes> loadPhotograph(const char* path, int maxWidth)
    {
        const juce::File file(path);
        if (!file.existsAsFile())
            return nullptr;
        juce::Image picture = juce::ImageFileFormat::loadFrom(file);
        if (!picture.isValid())
            return nullptr;
        // Only ever shrinks. The height follows in whole numbers: 1000 × 667 with a limit of 300
        // becomes 300 × 200.
        if (picture.getWidth() > maxWidth)
            picture = picture.rescaled(maxWidth, picture.getHeight() * maxWidth / picture.getWidth());
        return SxHeldImage<SxImageRgbaBytes>(new SxImageRgbaBytes(picture));
    }

    inline void writeArtefact(const SxImageRgbaBytes& image, const char* name, bool opaque = true)
    {
#ifdef CORVELLA_TEST_ARTEFACTS
        const juce::File folder(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        juce::Image picture(juce::Image::RGB, image.width, image.height, false);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const uint8_t* p = image.getLinePointer(y) + x * 4;
                // With opaque set the stored alpha is ignored, so even a clear pixel shows its
                // colour bytes.
                picture.setPixelAt(x, y, juce::Colour(p[1], p[2], p[3], opaque ? (uint8_t) 255 : p[0]));
            }
        const juce::File file = folder.getChildFile(name);
        // A FileOutputStream on an existing file writes after its old content, so the old picture
        // has to go first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(picture, out);
#else
        juce::ignoreUnused(image, name, opaque);
#endif
    }
}
