/*
 * Turns a host's request into an ARGB image with an inverted selection mask, and encodes a
 * finished image back into the same layout. readHostRequest drives the way in: it reads the file,
 * checks the profile and the recorded settings, then decodes pixels and mask. encodeHostPixels is
 * the way back and uses the same plane helpers, so that a plane is written where it was read.
 * Colour conversion and masking with the host's selection are separate functions which neither
 * path calls.
 */
#include "HostImageExchange.h"

#include <lcms2.h>

#include <cstring>

namespace
{
    // One pixel's samples of the request, each scaled to a byte.
    class SampleReader
    {
    public:
        explicit SampleReader(const HostExchangeImageInfo& info) : wide(info.bytesPerSample() == 2) {}

        // Wide samples are stored low byte first and put together byte by byte, so neither the
        // machine's byte order nor the alignment of the row matters: the bytes 0x34 0x12 make
        // 0x1234.
        uint8_t read(const uint8_t* pixel, int sampleIndex) const noexcept
        {
            if (! wide)
                return pixel[sampleIndex];
            const uint8_t* sample = pixel + 2 * sampleIndex;
            return hostSampleToByte((uint16_t) (sample[0] | (sample[1] << 8)));
        }

    private:
        bool wide;
    };

    class SampleWriter
    {
    public:
        explicit SampleWriter(const HostExchangeImageInfo& info) : wide(info.bytesPerSample() == 2) {}

        // The mirror of SampleReader::read: a wide sample goes out low byte first.
        void write(uint8_t* pixel, int sampleIndex, uint8_t value) const noexcept
        {
            if (! wide)
            {
                pixel[sampleIndex] = value;
                return;
            }
            const uint16_t sample = byteToHostSample(value);
            pixel[2 * sampleIndex] = (uint8_t) sample;
            pixel[2 * sampleIndex + 1] = (uint8_t) (sample >> 8);
        }

    private:
        bool wide;
    };

    bool isGrey(const HostExchangeImageInfo& info) noexcept
    {
        return info.imageMode == HostExchangeMode::grey8 || info.imageMode == HostExchangeMode::grey16;
    }

    bool isRgb(const HostExchangeImageInfo& info) noexcept
    {
        return info.imageMode == HostExchangeMode::rgb8 || info.imageMode == HostExchangeMode::rgb16;
    }

    // The layouts the format defines: grey with an optional transparency, RGB with optional
    // transparency and selection planes.
    bool isKnownLayout(const HostExchangeImageInfo& info) noexcept
    {
        const int planes = info.planes();
        return (isGrey(info) && planes <= 2) || (isRgb(info) && planes >= 3 && planes <= 5);
    }

    // Index of the transparency plane, or -1 without one: 1 behind the single grey plane, 3 behind
    // the three colour planes. A mode that is not grey is treated as RGB here, so callers test
    // isKnownLayout first.
    int alphaPlane(const HostExchangeImageInfo& info) noexcept
    {
        if (isGrey(info))
            return info.planes() >= 2 ? 1 : -1;
        return info.planes() >= 4 ? 3 : -1;
    }

    // With five planes, plane 3 is the transparency and plane 4 the selection; four planes mean
    // transparency without a selection.
    bool hasSelectionPlane(const HostExchangeImageInfo& info) noexcept
    {
        return isRgb(info) && info.planes() == 5;
    }

    // Fills image from the rows; outside is written only when the layout has a selection plane and
    // otherwise stays as it came in. Both must have the request's size.
    void decodePixels(const HostExchangeImageInfo& info, const uint8_t* rows, SxImageRgbaBytes& image,
                      SxImageAlphaByte& outside)
    {
        const SampleReader samples(info);
        const int bytesPerPixel = info.bytesPerPixel(), alpha = alphaPlane(info);
        const bool grey = isGrey(info), selection = hasSelectionPlane(info);
        for (int y = 0; y < image.height; ++y)
        {
            // Each row starts at a multiple of inRowBytes, not of width times bytesPerPixel, which
            // skips padding at the end of a row.
            const uint8_t* pixel = rows + (size_t) y * (size_t) info.inRowBytes;
            uint8_t* argb = image.getLinePointer(y);
            uint8_t* mask = outside.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += bytesPerPixel, argb += 4)
            {
                // The image holds alpha first, then red, green and blue. Without an alpha plane
                // the pixel is opaque, and grey repeats plane 0 in all three colours.
                argb[0] = alpha >= 0 ? samples.read(pixel, alpha) : 255;
                for (int c = 0; c < 3; ++c)
                    argb[1 + c] = samples.read(pixel, grey ? 0 : c);
                if (selection)
                    mask[x] = (uint8_t) (255 - samples.read(pixel, 4));
            }
        }
    }

    // The mask block covers only its rectangle, in document coordinates like the image's:
    // it is placed at its offset and clipped to the image, and what it does not cover lies
    // outside the selection.
    void placeMaskBlock(const HostExchangeImageInfo& info, const uint8_t* rows, SxImageAlphaByte& outside)
    {
        // The fill covers the whole mask first, so that the loop below has to visit only the
        // overlap of the two rectangles.
        std::memset(outside.data, 255, (size_t) outside.width * (size_t) outside.height);
        // For example, inRectLeft 10, maskRectLeft 4 and a mask 20 wide give offsetX -6: image
        // columns 0 to 13 are taken from mask columns 6 to 19. Rectangles that do not meet leave
        // the loops empty.
        const int offsetX = info.maskRectLeft - info.inRectLeft, offsetY = info.maskRectTop - info.inRectTop;
        const int left = juce::jmax(0, offsetX), right = juce::jmin(outside.width, offsetX + info.maskWidth());
        const int top = juce::jmax(0, offsetY), bottom = juce::jmin(outside.height, offsetY + info.maskHeight());
        for (int y = top; y < bottom; ++y)
        {
            const uint8_t* source = rows + (size_t) (y - offsetY) * (size_t) info.maskRowBytes;
            uint8_t* target = outside.getLinePointer(y);
            for (int x = left; x < right; ++x)
                target[x] = (uint8_t) (255 - source[x - offsetX]);
        }
    }

    // The colour put over opaque black: each channel c × alpha / 255.
    uint8_t overBlack(const uint8_t* argb, int channel) noexcept
    {
        return (uint8_t) (argb[channel] * argb[0] / 255);
    }

    // Writes one row. With an alpha plane the colour goes out straight and its alpha beside it;
    // without one the transparency has no place in the layout, so the colour is laid over black
    // first.
    void encodeRow(const HostExchangeImageInfo& info, const uint8_t* argb, const uint8_t* outside, int width,
                   uint8_t* pixel)
    {
        const SampleWriter samples(info);
        const int bytesPerPixel = info.bytesPerPixel(), alpha = alphaPlane(info);
        const bool grey = isGrey(info), selection = hasSelectionPlane(info);
        for (int x = 0; x < width; ++x, argb += 4, pixel += bytesPerPixel)
        {
            // A channel of 200 with alpha 128 becomes 200 × 128 / 255 = 100 when there is no alpha
            // plane.
            uint8_t colour[3];
            for (int c = 0; c < 3; ++c)
                colour[c] = alpha >= 0 ? argb[1 + c] : overBlack(argb, 1 + c);
            // Grey is the plain average of the three channels, rounded down: 200, 100 and 30 give
            // 110.
            if (grey)
                samples.write(pixel, 0, (uint8_t) ((colour[0] + colour[1] + colour[2]) / 3));
            else
                for (int c = 0; c < 3; ++c)
                    samples.write(pixel, c, colour[c]);
            if (alpha >= 0)
                samples.write(pixel, alpha, argb[0]);
            // Undoes the inversion made when decoding: a mask value of 55 goes back to the host as
            // 200.
            if (selection)
                samples.write(pixel, 4, (uint8_t) (255 - outside[x]));
        }
    }

    // Closes the profile when its handle goes out of scope, on early returns too. unique_ptr does
    // not call it for null, so a failed open needs no extra test.
    struct ProfileCloser
    {
        void operator()(void* profile) const { cmsCloseProfile(profile); }
    };
    using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

    ProfileHandle openProfile(const juce::MemoryBlock& profile)
    {
        // An empty block gives a null handle and therefore counts as unreadable. readHostRequest
        // tests for it beforehand, because a request without a profile is valid.
        if (profile.isEmpty())
            return {};
        return ProfileHandle(cmsOpenProfileFromMem(profile.getData(), (cmsUInt32Number) profile.getSize()));
    }
}

DecodedHostImage decodeHostImage(const HostExchangeImageInfo& info, const juce::MemoryBlock& pixelData,
                                 const juce::MemoryBlock& maskData)
{
    DecodedHostImage decoded { SxHeldImage<SxImageRgbaBytes>(new SxImageRgbaBytes(info.width(), info.height())),
                               SxHeldImage<SxImageAlphaByte>(new SxImageAlphaByte(info.width(), info.height())) };
    jassert((int64_t) pixelData.getSize() >= info.pixelDataLength());
    // The length is tested again beside the assertion, since jassert does nothing in a release
    // build and a short block would be read past its end.
    if (isKnownLayout(info) && (int64_t) pixelData.getSize() >= info.pixelDataLength())
        decodePixels(info, static_cast<const uint8_t*>(pixelData.getData()), *decoded.image, *decoded.hostSelectionMask);
    // Comes after the pixels on purpose: placeMaskBlock refills the whole mask, so a separate mask
    // block replaces what a selection plane gave.
    if (info.hasMask() && (int64_t) maskData.getSize() >= info.maskDataLength())
        placeMaskBlock(info, static_cast<const uint8_t*>(maskData.getData()), *decoded.hostSelectionMask);
    return decoded;
}

// The exchange and the image are put into the result only at the very end, so every early return
// leaves them null and carries the reason in error.
HostRequestRead readHostRequest(const juce::File& imageFile, const juce::File& actionDataFile)
{
    HostRequestRead read;
    auto request = readHostExchangeRequest(imageFile);
    if (! request)
    {
        read.error = request.error;
        return read;
    }
    auto exchange = std::make_unique<HostImageExchange>();
    exchange->imageInfo = request->imageInfo;
    // Moved, not copied: the toolkit's copy hands memcpy the null data of an empty block.
    exchange->iccProfile = std::move(request.record->iccProfile);

    // Everything that can refuse the request is checked before anything is decoded.
    if (! exchange->iccProfile.isEmpty() && ! isReadableIccProfile(exchange->iccProfile))
    {
        read.error = "the colour profile of \"" + imageFile.getFileName() + "\" cannot be read";
        return read;
    }
    const int actionDataLength = (int) request->actionData.getSize();
    // The request's own action data only signals, by its length, that an action is replayed; the
    // settings come from actionDataFile. With length 0 that file is not opened and actionSettings
    // stays null.
    if (actionDataLength != 0)
    {
        exchange->actionSettings = readHostActionSettings(actionDataFile, read.error);
        if (exchange->actionSettings == nullptr)
            return read;
    }

    auto decoded = decodeHostImage(request->imageInfo, request->pixelData, request->maskData);
    exchange->hostSelectionMask = std::move(decoded.hostSelectionMask);
    read.appKey = request->appKey;
    read.actionDataLength = actionDataLength;
    read.exchange = std::move(exchange);
    read.image = std::move(decoded.image);
    return read;
}

juce::MemoryBlock encodeHostPixels(const SxImageRgbaBytes& result, const SxImageAlphaByte& hostSelectionMask,
                                   const HostExchangeImageInfo& info)
{
    // Cleared to zero from the start: this gives the row padding its value, and a mismatch or an
    // unknown layout still returns a block of the expected length.
    juce::MemoryBlock pixels((size_t) info.pixelDataLength(), true);
    const bool sizesMatch = result.width == info.width() && result.height == info.height()
                            && hostSelectionMask.width == result.width && hostSelectionMask.height == result.height;
    jassert(sizesMatch);
    if (! sizesMatch || ! isKnownLayout(info))
        return pixels;
    auto* rows = static_cast<uint8_t*>(pixels.getData());
    for (int y = 0; y < result.height; ++y)
        encodeRow(info, result.getLinePointer(y), hostSelectionMask.getLinePointer(y), result.width,
                  rows + (size_t) y * (size_t) info.inRowBytes);
    return pixels;
}

void maskWithHostSelection(SxImageRgbaBytes& result, const SxImageRgbaBytes& hostImage, const SxImageAlphaByte& mask)
{
    compositeImageOverThroughMask(result, hostImage, mask);
    // Comes last, so that a pixel fully transparent in the host's image ends up transparent
    // whatever the effect made of it.
    result.multiplyAlphaByImage(hostImage);
}

bool isReadableIccProfile(const juce::MemoryBlock& profile)
{
    return openProfile(profile) != nullptr;
}

SxHeldImage<SxImageRgbaBytes> convertWithHostProfile(const SxImageRgbaBytes& image, const juce::MemoryBlock& profile,
                                                     HostProfileDirection direction)
{
    ProfileHandle host = openProfile(profile);
    ProfileHandle srgb(cmsCreate_sRGBProfile());
    if (host == nullptr || srgb == nullptr || image.isEmpty())
        return {};

    // The direction only swaps the two profiles; the pixel layout is the same on both sides, so
    // source and copy share one row format.
    const bool toSrgb = direction == HostProfileDirection::toSrgb;
    cmsHTRANSFORM transform = cmsCreateTransform(toSrgb ? host.get() : srgb.get(), TYPE_ARGB_8,
                                                 toSrgb ? srgb.get() : host.get(), TYPE_ARGB_8, INTENT_PERCEPTUAL, 0);
    if (transform == nullptr)
        return {};
    // The copy keeps the alpha bytes, which the transform leaves alone.
    SxHeldImage<SxImageRgbaBytes> converted(image.clone());
    for (int y = 0; y < image.height; ++y)
        cmsDoTransform(transform, image.getLinePointer(y), converted->getLinePointer(y), (cmsUInt32Number) image.width);
    // The transform is a bare handle, unlike the two profiles, so a return added between its
    // creation and this line would leak it.
    cmsDeleteTransform(transform);
    return converted;
}

std::unique_ptr<SxPropertySet> readHostActionSettings(const juce::File& file, juce::String& error)
{
    juce::String text;
    // The text is loaded only when the file exists, and an empty file is refused like a missing
    // one. error is written only on failure.
    if (! file.existsAsFile() || (text = file.loadFileAsString()).isEmpty())
    {
        error = "\"" + file.getFileName() + "\" is missing or empty";
        return nullptr;
    }
    const auto xml = parsePlistText(text);
    // Text that does not parse and a plist without any element are both refused here, before
    // restoreFromPlist dereferences the result.
    if (xml == nullptr || xml->getFirstChildElement() == nullptr)
    {
        error = "\"" + file.getFileName() + "\" holds no recorded settings";
        return nullptr;
    }
    auto settings = std::make_unique<SxPropertySet>();
    settings->restoreFromPlist(*xml);
    return settings;
}

juce::String createHostActionText(const SxPropertySet& settings)
{
    const auto xml = settings.createPlistXml();
    // The toolkit's default form: an XML header with UTF-8, indented lines wrapped at 60.
    return xml != nullptr ? xml->toString() : juce::String();
}
