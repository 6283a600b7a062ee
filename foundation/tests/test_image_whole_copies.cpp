/*
 * Runs each whole-image operation of SxImageRgbaBytes and SxImageAlphaByte under a limit of 1 and
 * of 8 threads, and compares the output with bytes built by plain serial loops. Each Case holds a
 * lambda that makes its own target and returns a copy of its bytes, next to a reference to the
 * expected bytes. The shared source images are only read, so the cases do not depend on their
 * order.
 */
#include <gtest/gtest.h>
#include "RgbaTestSupport.h"
#include "SxImageAlphaByte.h"
#include "SxPathPoint.h"
#include "SxRowBands.h"

#include <functional>
#include <vector>

using namespace rgbatest;

// Whole-image copies, fills and clears go in row bands: on one thread and on several, every
// byte must come out as a plain copy or fill would leave it, across every band edge.
namespace
{
    // Several dozen bands of 1500-pixel rows, and large enough for the 2 MB page advice.
    constexpr int width = 1500, height = 1500;

    // A different byte at each position, so a band copied to the wrong rows shows.
    void fillWithPattern(uint8_t* bytes, size_t count)
    {
        // i * 131 alone repeats every 256 bytes; i / 977 shifts it now and then. Byte 1024 is
        // therefore 1, where byte 0 is 0.
        for (size_t i = 0; i < count; ++i)
            bytes[i] = (uint8_t) (i * 131 + i / 977);
    }

    // Reads the image as one run from row 0, so rows must lie in memory without gaps.
    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        const uint8_t* first = image.getLinePointer(0);
        return { first, first + image.getNumBytes() };
    }

    std::vector<uint8_t> bytesOf(const SxImageAlphaByte& mask)
    {
        return { mask.data, mask.data + (size_t) mask.width * (size_t) mask.height };
    }
}

TEST(ImageWholeCopies, ColourImagesCopyFillAndClearEveryByteOnAnyThreadCount)
{
    SxImageRgbaBytes source(width, height);
    fillWithPattern(source.getLinePointer(0), source.getNumBytes());
    const std::vector<uint8_t> pattern = bytesOf(source);
    const PackedColor colour = argb(200, 10, 120, 250);
    std::vector<uint8_t> filled(pattern.size());
    // Copying the packed value's own four bytes keeps the expectation right whatever the machine's
    // byte order.
    for (size_t i = 0; i < filled.size(); i += 4)
        std::memcpy(&filled[i], &colour, 4);

    struct Case
    {
        const char* name;
        std::function<std::vector<uint8_t>()> run;
        // Only a reference, so the expected vectors are declared before the table and must outlive
        // it.
        const std::vector<uint8_t>& expected;
    };
    const std::vector<uint8_t> zeros(pattern.size(), 0);
    const Case cases[] = {
        { "clone", [&] {
              // clone() hands over ownership; the holder frees the copy after its bytes have been
              // taken.
              const ImagePtr copy(source.clone());
              return bytesOf(*copy);
          }, pattern },
        { "copy constructor", [&] { return bytesOf(SxImageRgbaBytes(source)); }, pattern },
        { "pixels from a same-size image", [&] {
              SxImageRgbaBytes target(width, height);
              target.copyPixelsFrom(source);
              return bytesOf(target);
          }, pattern },
        { "whole region", [&] {
              SxImageRgbaBytes target(width, height);
              target.copyRegion(source, SxRectF::ofImage(width, height), PathPoint(0.0f, 0.0f));
              return bytesOf(target);
          }, pattern },
        { "fill", [&] {
              // Starts as a copy of the pattern, so a row the fill misses keeps its old bytes and
              // shows up.
              SxImageRgbaBytes target(source);
              target.fill(colour);
              return bytesOf(target);
          }, filled },
        { "clear", [&] {
              SxImageRgbaBytes target(source);
              target.clear();
              return bytesOf(target);
          }, zeros },
    };
    for (const Case& c : cases)
        for (const int threads : { 1, 8 })
        {
            std::vector<uint8_t> result;
            // The result is read right after this call, so the work has to be finished when it
            // returns.
            sx::runWithThreadLimit(threads, [&] { result = c.run(); });
            // Comparing inside EXPECT_TRUE makes a failure print the case and thread count, not
            // the contents of two huge vectors.
            EXPECT_TRUE(result == c.expected) << c.name << " on " << threads << " threads";
        }
}

TEST(ImageWholeCopies, MasksStartZeroCopyAndFillRectanglesOnAnyThreadCount)
{
    SxImageAlphaByte source(width, height);
    fillWithPattern(source.data, (size_t) width * height);
    const std::vector<uint8_t> pattern = bytesOf(source);

    // Rows and columns that start and end inside bands, not on their edges.
    const SxRectF rect(5.0f, 37.0f, 1234.0f, 1401.0f);
    std::vector<uint8_t> rectFilled(pattern);
    for (int y = 37; y <= 1401; ++y)
        std::fill_n(rectFilled.begin() + (std::ptrdiff_t) y * width + 5, 1230, (uint8_t) 77);

    struct Case
    {
        const char* name;
        std::function<std::vector<uint8_t>()> run;
        const std::vector<uint8_t>& expected;
    };
    const std::vector<uint8_t> zeros(pattern.size(), 0);
    const Case cases[] = {
        { "new mask", [&] { return bytesOf(SxImageAlphaByte(width, height)); }, zeros },
        { "clone", [&] {
              const std::unique_ptr<SxImageAlphaByte, Released> copy(source.clone());
              return bytesOf(*copy);
          }, pattern },
        { "pixels from a same-size mask", [&] {
              SxImageAlphaByte target(width, height);
              target.copyPixelsFrom(source);
              return bytesOf(target);
          }, pattern },
        { "rectangle", [&] {
              // Filling a copy of the pattern also checks that no byte outside the rectangle
              // changes.
              SxImageAlphaByte target(source);
              target.fillRect(rect, 77);
              return bytesOf(target);
          }, rectFilled },
    };
    for (const Case& c : cases)
        for (const int threads : { 1, 8 })
        {
            std::vector<uint8_t> result;
            sx::runWithThreadLimit(threads, [&] { result = c.run(); });
            EXPECT_TRUE(result == c.expected) << c.name << " on " << threads << " threads";
        }
}
