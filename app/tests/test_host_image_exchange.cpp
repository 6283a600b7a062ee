// The host's pixel layouts turned into the program's image and selection and back, and the
// colour profile conversion.
#include "HostImageExchange.h"

#include <gtest/gtest.h>

#include <lcms2.h>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // inHiPlane is the index of the last plane, hence planes - 1. The mode must be set before
    // bytesPerSample() is asked, since that is what tells 8-bit from 16-bit samples. Padding is
    // counted in bytes per row: five 8-bit planes, 2 pixels wide with 3 bytes of padding, give a
    // stride of 13.
    HostExchangeImageInfo layout(int mode, int planes, int width, int height, int padding)
    {
        HostExchangeImageInfo info;
        info.inHiPlane = planes - 1;
        info.inRectRight = width;
        info.inRectBottom = height;
        info.imageMode = mode;
        info.inRowBytes = width * planes * info.bytesPerSample() + padding;
        return info;
    }

    juce::MemoryBlock blockOf(const Bytes& bytes)
    {
        return juce::MemoryBlock(bytes.data(), bytes.size());
    }

    Bytes bytesOf(const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const uint8_t*>(block.getData());
        return Bytes(data, data + block.getSize());
    }

    // The bytes of a pixel lie in memory as alpha, red, green, blue, whatever the image type's
    // name suggests. Expected values in these tests use that order.
    Bytes argbOf(const SxImageRgbaBytes& image, int x, int y)
    {
        const uint8_t* pixel = image.getLinePointer(y) + 4 * x;
        return { pixel[0], pixel[1], pixel[2], pixel[3] };
    }

    // Takes over the profile and closes it, so a caller must not use the handle afterwards. The
    // first save has no buffer and just reports the size needed; the second fills a block of that
    // size.
    juce::MemoryBlock profileBytes(cmsHPROFILE profile)
    {
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem(profile, nullptr, &size);
        juce::MemoryBlock bytes(size);
        cmsSaveProfileToMem(profile, bytes.getData(), &size);
        cmsCloseProfile(profile);
        return bytes;
    }

    // sRGB primaries with a linear tone curve: mid grey in it is much lighter in sRGB.
    juce::MemoryBlock linearRgbProfile()
    {
        cmsCIExyY white;
        cmsWhitePointFromTemp(&white, 6504);
        const cmsCIExyYTRIPLE primaries { { 0.64, 0.33, 1.0 }, { 0.30, 0.60, 1.0 }, { 0.15, 0.06, 1.0 } };
        cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
        // The three channels share one curve, so it is freed once, after the profile has taken its
        // own copies.
        cmsToneCurve* curves[3] { linear, linear, linear };
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsFreeToneCurve(linear);
        return profileBytes(profile);
    }
}

TEST(HostImageExchange, EveryLayoutDecodesToStraightArgb)
{
    // A 16-bit sample has 32768 as full scale and is rounded down: 0x4000 = 16384 gives 127.5, so
    // 127, and 0x2000 = 8192 gives 63.75, so 63. A selection sample of 200 is kept as 255 - 200 =
    // 55, and a layout without a selection plane counts as fully selected, 0. An unsupported
    // layout still yields an image of the right size, but a transparent black one.
    const struct
    {
        const char* what;
        int mode, planes;
        Bytes pixel;
        Bytes argb;
        uint8_t outside;   // the kept mask: 255 minus the selection
    } cases[] = {
        { "grey", HostExchangeMode::grey8, 1, { 90 }, { 255, 90, 90, 90 }, 0 },
        { "grey and transparency", HostExchangeMode::grey8, 2, { 90, 40 }, { 40, 90, 90, 90 }, 0 },
        { "RGB", HostExchangeMode::rgb8, 3, { 1, 2, 3 }, { 255, 1, 2, 3 }, 0 },
        { "RGBA", HostExchangeMode::rgb8, 4, { 1, 2, 3, 4 }, { 4, 1, 2, 3 }, 0 },
        { "RGBA and selection", HostExchangeMode::rgb8, 5, { 1, 2, 3, 4, 200 }, { 4, 1, 2, 3 }, 55 },
        { "16-bit white grey", HostExchangeMode::grey16, 1, { 0x00, 0x80 }, { 255, 255, 255, 255 }, 0 },
        { "16-bit black grey", HostExchangeMode::grey16, 1, { 0, 0 }, { 255, 0, 0, 0 }, 0 },
        { "16-bit grey and transparency", HostExchangeMode::grey16, 2, { 0, 0x40, 0, 0x20 }, { 63, 127, 127, 127 }, 0 },
        { "16-bit RGB", HostExchangeMode::rgb16, 3, { 0, 0x80, 0, 0x40, 0, 0 }, { 255, 255, 127, 0 }, 0 },
        { "16-bit RGBA", HostExchangeMode::rgb16, 4, { 0, 0x80, 0, 0, 0, 0, 0, 0x40 }, { 127, 255, 0, 0 }, 0 },
        { "16-bit RGBA and selection", HostExchangeMode::rgb16, 5, { 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0x80 },
          { 255, 0, 0, 0 }, 0 },
        { "grey with three planes is not a layout", HostExchangeMode::grey8, 3, { 9, 9, 9 }, { 0, 0, 0, 0 }, 0 },
        { "an unknown mode", 7, 3, { 9, 9, 9 }, { 0, 0, 0, 0 }, 0 },
    };

    for (const auto& c : cases)
    {
        // Two padded rows of the same pixel: the second row must start at the stride.
        const auto info = layout(c.mode, c.planes, 2, 2, 3);
        // The padding is filled with 0xEE, so that reading it as a sample shows up as 238.
        Bytes rows((size_t) info.pixelDataLength(), 0xEE);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                std::copy(c.pixel.begin(), c.pixel.end(), rows.begin() + y * info.inRowBytes + x * info.bytesPerPixel());

        const auto decoded = decodeHostImage(info, blockOf(rows), {});
        ASSERT_EQ(decoded.image->width, 2);
        // Pixel (1, 1) depends on both the stride and the pixel size. With five 8-bit planes it
        // starts at 13 + 5 = 18; ignoring the padding would give 15, in the middle of the pixel
        // before it.
        EXPECT_EQ(argbOf(*decoded.image, 1, 1), c.argb) << c.what;
        EXPECT_EQ(decoded.hostSelectionMask->getLinePointer(1)[1], c.outside) << c.what;
    }
}

TEST(HostImageExchange, TheMaskBlockIsPlacedAtItsRectangleAndClipped)
{
    // A 6 × 4 image at document offset (10, 20); the mask rectangle starts 2 columns and
    // 1 row into it and reaches 2 columns past its right edge.
    auto info = layout(HostExchangeMode::rgb8, 3, 6, 4, 0);
    // Both edges move together, so the width and height stay 6 and 4 and the stride set by
    // layout() remains right.
    info.inRectLeft += 10, info.inRectRight += 10, info.inRectTop += 20, info.inRectBottom += 20;
    info.haveMask = 1;
    info.maskRectLeft = 12, info.maskRectTop = 21, info.maskRectRight = 18, info.maskRectBottom = 23;
    // The mask is 6 samples wide with a stride of 7, so a reader that used the width as the stride
    // would slip by one on the second row.
    info.maskRowBytes = 7;
    Bytes mask((size_t) info.maskDataLength(), 0);
    for (int y = 0; y < info.maskHeight(); ++y)
        for (int x = 0; x < info.maskWidth(); ++x)
            mask[(size_t) (y * info.maskRowBytes + x)] = (uint8_t) (100 + 10 * y + x);

    // The pixels are all zero because this test looks at the mask alone.
    const auto decoded = decodeHostImage(info, juce::MemoryBlock((size_t) info.pixelDataLength(), true), blockOf(mask));
    const auto& outside = *decoded.hostSelectionMask;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
        {
            // The mask's columns 4 and 5 fall beyond the image and are dropped. At (3, 2) the mask
            // sample is 100 + 10 + 1 = 111, so the kept value is 255 - 111 = 144. Pixels outside
            // the rectangle are unselected, 255.
            const bool covered = x >= 2 && y >= 1 && y < 3;
            const int expected = covered ? 255 - (100 + 10 * (y - 1) + (x - 2)) : 255;
            EXPECT_EQ(outside.getLinePointer(y)[x], expected) << x << ", " << y;
        }
}

TEST(HostImageExchange, EncodingWritesTheRequestLayoutBack)
{
    SxImageRgbaBytes result(2, 1);
    const uint8_t pixels[] { 255, 10, 20, 30, 128, 200, 100, 50 };   // opaque, then half transparent
    std::copy(pixels, pixels + 8, result.data);
    SxImageAlphaByte outside(2, 1);
    // The second pixel lies outside the selection, so its selection sample is written as 0. Its
    // colour is still encoded as it stands, because keeping the host's pixels is the task of
    // maskWithHostSelection.
    outside.data[1] = 255;

    // Grey is the mean of the channels: (200 + 100 + 50) / 3 gives 116, and over black at alpha
    // 128 it becomes 58. Layouts without a transparency plane are laid over black, the others keep
    // the straight colour. The 16-bit values are rounded up: 20 * 32768 / 255 = 2570.04 becomes
    // 2571 = 0x0A0B, stored low byte first. Decoding rounds down, so 2571 returns 20 where 2570
    // would return 19.
    const struct { const char* what; int mode, planes; Bytes expected; } cases[] = {
        { "grey over black", HostExchangeMode::grey8, 1, { 20, 58, 0xEE } },
        { "grey and transparency", HostExchangeMode::grey8, 2, { 20, 255, 116, 128, 0xEE } },
        { "RGB over black", HostExchangeMode::rgb8, 3, { 10, 20, 30, 100, 50, 25, 0xEE } },
        { "RGBA", HostExchangeMode::rgb8, 4, { 10, 20, 30, 255, 200, 100, 50, 128, 0xEE } },
        { "RGBA and selection", HostExchangeMode::rgb8, 5, { 10, 20, 30, 255, 255, 200, 100, 50, 128, 0, 0xEE } },
        { "16-bit grey", HostExchangeMode::grey16, 1, { 0x0B, 0x0A, 0x1E, 0x1D, 0xEE } },
        { "16-bit RGB", HostExchangeMode::rgb16, 3,
          { 0x06, 0x05, 0x0B, 0x0A, 0x10, 0x0F, 0x33, 0x32, 0x1A, 0x19, 0x8D, 0x0C, 0xEE } },
    };

    for (const auto& c : cases)
    {
        const auto info = layout(c.mode, c.planes, 2, 1, 1);
        auto encoded = bytesOf(encodeHostPixels(result, outside, info));
        ASSERT_EQ(encoded.size(), c.expected.size()) << c.what;
        // A zero padding byte turns into the 0xEE that ends the expected rows; another value would
        // give something else and fail the comparison.
        encoded.back() = 0xEE - encoded.back();   // the padding byte is zero
        EXPECT_EQ(encoded, c.expected) << c.what;
    }
}

TEST(HostImageExchange, EveryLayoutRoundTripsItsBytes)
{
    for (const auto& [mode, planes] : { std::pair { HostExchangeMode::grey8, 2 }, { HostExchangeMode::rgb8, 5 },
                                        { HostExchangeMode::grey16, 2 }, { HostExchangeMode::rgb16, 5 } })
    {
        // No padding here: encoding writes it as zero, and these rows are compared byte for byte.
        const auto info = layout(mode, planes, 16, 16, 0);
        // Every sample a byte value, as 16-bit samples the value the program writes for it.
        Bytes rows;
        // The loop counts samples in i but stops on bytes, since a 16-bit sample adds two. As 37
        // is odd, i * 37 modulo 256 runs through all 256 byte values before it repeats.
        for (int i = 0; (int64_t) rows.size() < info.pixelDataLength(); ++i)
        {
            const auto value = (uint8_t) (i * 37);
            if (info.bytesPerSample() == 1)
                rows.push_back(value);
            else
                rows.insert(rows.end(), { (uint8_t) byteToHostSample(value), (uint8_t) (byteToHostSample(value) >> 8) });
        }

        const auto decoded = decodeHostImage(info, blockOf(rows), {});
        // Equality needs straight alpha, because colours multiplied by a low alpha could not be
        // recovered. The selection is inverted on the way in and again on the way out, so it also
        // returns unchanged.
        const auto encoded = bytesOf(encodeHostPixels(*decoded.image, *decoded.hostSelectionMask, info));
        EXPECT_EQ(encoded, rows) << "mode " << mode << ", planes " << planes;
    }
}

TEST(HostImageExchange, OutsideTheSelectionTheHostsPixelsComeBack)
{
    SxImageRgbaBytes result(3, 1), hostImage(3, 1);
    const uint8_t effect[] { 255, 200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0 };
    const uint8_t host[] { 255, 0, 0, 90, 255, 0, 0, 90, 128, 0, 0, 90 };
    std::copy(effect, effect + 12, result.data);
    std::copy(host, host + 12, hostImage.data);
    SxImageAlphaByte outside(3, 1);
    const uint8_t kept[] { 0, 255, 0 };   // selected, outside, selected
    std::copy(kept, kept + 3, outside.data);

    // The result is changed in place. The third pixel is selected and the effect is opaque there,
    // yet it must end with the host's alpha of 128: the selection decides the colour, not the
    // transparency.
    maskWithHostSelection(result, hostImage, outside);
    EXPECT_EQ(argbOf(result, 0, 0), (Bytes { 255, 200, 0, 0 })) << "the effect inside the selection";
    EXPECT_EQ(argbOf(result, 1, 0), (Bytes { 255, 0, 0, 90 })) << "the host's pixel outside it";
    EXPECT_EQ(argbOf(result, 2, 0)[0], 128) << "the host's transparency stays";
}

TEST(HostImageExchange, TheHostProfileConvertsToSrgbAndBack)
{
    const auto linear = linearRgbProfile();
    ASSERT_TRUE(isReadableIccProfile(linear));

    SxImageRgbaBytes grey(1, 1);
    // Alpha 77 differs from the colour value, so a conversion that treated it as a channel or
    // reset it to 255 would be noticed.
    const uint8_t midGrey[] { 77, 128, 128, 128 };
    std::copy(midGrey, midGrey + 4, grey.data);

    const auto inSrgb = convertWithHostProfile(grey, linear, HostProfileDirection::toSrgb);
    ASSERT_NE(inSrgb, nullptr);
    const auto converted = argbOf(*inSrgb, 0, 0);
    EXPECT_EQ(converted[0], 77) << "alpha is kept";
    // 128 / 255 is 0.502 of full light, which the sRGB curve encodes as about 0.737, or 188. A
    // conversion that did nothing would leave 128.
    EXPECT_NEAR(converted[1], 188, 2) << "linear mid grey is light in sRGB";

    const auto back = convertWithHostProfile(*inSrgb, linear, HostProfileDirection::fromSrgb);
    ASSERT_NE(back, nullptr);
    // The way back passes through 8-bit values twice, so a small rounding difference is allowed.
    EXPECT_NEAR(argbOf(*back, 0, 0)[2], 128, 2);
}

TEST(HostImageExchange, UnusableProfilesAreToldApart)
{
    EXPECT_FALSE(isReadableIccProfile(blockOf({ 1, 2, 3, 4, 5, 6, 7, 8 }))) << "not a profile";
    EXPECT_FALSE(isReadableIccProfile({}));

    // A grey profile is a profile, but none for colour pixels: the image stays as it is.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    // The profile is saved to memory before the curve is freed, and profileBytes closes the
    // handle.
    const auto grey = profileBytes(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    ASSERT_TRUE(isReadableIccProfile(grey));
    SxImageRgbaBytes image(2, 2);
    // A null return means that no conversion was made, so a caller must test for it and go on with
    // its own image.
    EXPECT_EQ(convertWithHostProfile(image, grey, HostProfileDirection::toSrgb), nullptr);
}

TEST(HostImageExchange, RecordedSettingsMustBeAnXmlPropertySet)
{
    // This only picks a name and creates no file, so the first read meets a missing one.
    const juce::TemporaryFile file;
    juce::String error;
    EXPECT_EQ(readHostActionSettings(file.getFile(), error), nullptr) << "missing";
    EXPECT_TRUE(error.isNotEmpty());

    file.getFile().replaceWithText("EffectName=Sketch\nnot xml at all");
    // Cleared so that the next check sees a message from the second read and not the one left by
    // the first.
    error.clear();
    EXPECT_EQ(readHostActionSettings(file.getFile(), error), nullptr);
    EXPECT_TRUE(error.isNotEmpty());

    SxPropertySet recorded;
    recorded.setStringValue("EffectName", "Pintora Sketch");
    recorded.setIntValue("strength", 7);
    file.getFile().replaceWithText(createHostActionText(recorded));
    EXPECT_TRUE(file.getFile().loadFileAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const auto read = readHostActionSettings(file.getFile(), error);
    // The test has to stop on a null pointer, as the lines below read through it.
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->getValue("EffectName", {}), "Pintora Sketch");
    // The number passes through the XML as text and must come back as the same integer.
    EXPECT_EQ(read->getIntValue("strength", 0), 7);
}
