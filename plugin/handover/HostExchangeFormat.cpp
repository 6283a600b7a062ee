/*
 * Fixes the order of fields in the request and result files and moves them between records and
 * HostExchangeFile. Readers run through their fields without checking each one, relying on the
 * file keeping its first error, and finish() turns that state into either a record or a message.
 * In a request, the image information has to pass checkGeometry() before it decides the size of
 * the pixel and mask blocks. Writers go through a temporary file, and handBackHostExchangeResult()
 * writes the marker only after the result is in place.
 */
#include "HostExchangeFormat.h"

#include "foundation/SxImageCodec.h"

#include <cstring>
#include <limits>

namespace
{
    // The message in checkGeometry() and the bound worked out there both spell this number out, so
    // they change together with it.
    constexpr int maxPlanes = 5;

    bool fitsInt16(int32_t value) noexcept
    {
        return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
    }

    // Block lengths are stored as signed int32, so 2147483647 bytes is the most a block can hold.
    bool fitsBlock(int64_t length) noexcept
    {
        return length >= 0 && length <= std::numeric_limits<int32_t>::max();
    }

    // Returns an empty string for a usable rectangle, otherwise the problem. Right and bottom lie
    // just outside it: left 10 and right 110 make a width of 100.
    juce::String checkRectangle(const char* what, int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        for (int32_t edge : { left, top, right, bottom })
            if (! fitsInt16(edge))
                return juce::String(what) + " has an edge outside the 16-bit range";
        // Edges within 16 bits can still lie 32767 - (-32768) = 65535 apart, so the side needs a
        // limit of its own. Subtracting in 64 bits keeps the difference exact.
        const int64_t width = (int64_t) right - left, height = (int64_t) bottom - top;
        if (width <= 0 || height <= 0)
            return juce::String(what) + " is empty or inverted";
        if (width > HostExchangeLimits::maxImageSide || height > HostExchangeLimits::maxImageSide)
            return juce::String(what) + " is too large";
        return {};
    }

    // The list is the file layout, with the high plane before the low one, and must stay in step
    // with writeImageInfo(). After a failed read the remaining fields become 0, so the caller
    // checks ok() before using them.
    void readImageInfo(HostExchangeFile& file, HostExchangeImageInfo& info)
    {
        for (int32_t* field : { &info.inHiPlane, &info.inLoPlane, &info.inRectLeft, &info.inRectTop, &info.inRectRight,
                                &info.inRectBottom, &info.imageMode, &info.inRowBytes, &info.haveMask, &info.maskRectLeft,
                                &info.maskRectTop, &info.maskRectRight, &info.maskRectBottom, &info.maskRowBytes })
            *field = file.readInt32("image information");
    }

    void writeImageInfo(HostExchangeFile& file, const HostExchangeImageInfo& info)
    {
        for (int32_t field : { info.inHiPlane, info.inLoPlane, info.inRectLeft, info.inRectTop, info.inRectRight,
                               info.inRectBottom, info.imageMode, info.inRowBytes, info.haveMask, info.maskRectLeft,
                               info.maskRectTop, info.maskRectRight, info.maskRectBottom, info.maskRowBytes })
            file.writeInt32(field);
    }

    // A block whose length the geometry fixes.
    juce::MemoryBlock readSizedBlock(HostExchangeFile& file, const char* what, int64_t expectedLength)
    {
        const int32_t length = file.readLength(what, expectedLength);
        // The expected length is also the cap passed above. If 1200 bytes are expected, a length
        // of 1300 already fails in readLength() and 1100 fails here.
        if (file.ok() && length != expectedLength)
            file.fail("has a " + juce::String(what) + " of " + juce::String(length) + " bytes where the image needs "
                      + juce::String(expectedLength));
        juce::MemoryBlock block;
        if (! file.ok() || length == 0)
            return block;
        block.setSize((size_t) length);
        if (! file.readBytes(block.getData(), block.getSize(), what))
            block.reset();
        return block;
    }

    // Hands the record out only if each step, the close included, went well, so a caller never
    // gets a half-filled one. Callers pass it with std::move; an lvalue would make Record a
    // reference type that does not match their return type.
    template <typename Record>
    HostExchangeRead<Record> finish(HostExchangeFile& file, Record&& record)
    {
        file.close();
        if (! file.ok())
            return { std::nullopt, file.getError() };
        return { std::forward<Record>(record), {} };
    }

    template <typename Record>
    HostExchangeRead<Record> cannotOpen(const HostExchangeFile& file)
    {
        return { std::nullopt, file.getError() };
    }
}

int HostExchangeImageInfo::bytesPerSample() const noexcept
{
    return imageMode == HostExchangeMode::grey16 || imageMode == HostExchangeMode::rgb16 ? 2 : 1;
}

// Returns an empty string when the geometry is usable. The order matters: the planes and the
// rectangle are bounded first, so the products in the later checks work with small factors.
juce::String HostExchangeImageInfo::checkGeometry() const
{
    // Both ends of the range count, so equal values mean one plane and 0 to 4 is the widest range
    // starting at 0.
    if (inLoPlane < 0 || inHiPlane < inLoPlane || span(inLoPlane, inHiPlane) + 1 > maxPlanes)
        return "the plane range " + juce::String(inLoPlane) + " to " + juce::String(inHiPlane) + " is not 1 to 5 planes";
    if (auto problem = checkRectangle("the image rectangle", inRectLeft, inRectTop, inRectRight, inRectBottom);
        problem.isNotEmpty())
        return problem;
    // The program works on images of at most this many pixels; a larger one cannot be opened.
    if ((int64_t) width() * height() > SxImageCodec::maxStoredPixels)
        return "the image rectangle holds more pixels than the program can work on";
    // Both factors are bounded by now: 32767 · 5 · 2.
    if (inRowBytes < (int64_t) width() * bytesPerPixel())
        return "the row stride " + juce::String(inRowBytes) + " is smaller than a row of the image";
    // The stride has only a lower bound so far, so even a small image could still claim a block
    // beyond what an int32 length can express.
    if (! fitsBlock(pixelDataLength()))
        return "the pixel block would be too large";
    // Without a mask its rectangle and stride are not looked at and may hold anything.
    if (! hasMask())
        return {};
    if (auto problem = checkRectangle("the mask rectangle", maskRectLeft, maskRectTop, maskRectRight, maskRectBottom);
        problem.isNotEmpty())
        return problem;
    // A mask has one byte per pixel whatever the image mode, so a mask 100 wide needs a stride of
    // at least 100.
    if (maskRowBytes < maskWidth())
        return "the mask row stride " + juce::String(maskRowBytes) + " is smaller than a row of the mask";
    if (! fitsBlock(maskDataLength()))
        return "the mask block would be too large";
    return {};
}

bool HostExchangeImageInfo::operator==(const HostExchangeImageInfo& other) const noexcept
{
    // Compares raw memory, which works only while the struct consists of plain integers without
    // padding; a string or pointer member would need a comparison field by field.
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

// Opens for reading and writing, so it needs both permissions, yet changes nothing. The content is
// not looked at.
bool canOpenForUpdate(const juce::File& file)
{
    HostExchangeFile handle;
    return handle.openExisting(file) && handle.close();
}

HostExchangeRead<HostExchangeHeader> readHostExchangeHeader(const juce::File& imageFile)
{
    HostExchangeFile file;
    if (! file.openExisting(imageFile))
        return cannotOpen<HostExchangeHeader>(file);
    HostExchangeHeader header;
    header.appKey = file.readString("application key", HostExchangeLimits::maxTextBytes);
    // Only the length is read and checked against the rest of the file; the action data and
    // everything behind it stay unread, so this is cheap for large images too.
    header.actionDataLength = file.readLength("action data", HostExchangeLimits::maxActionDataBytes);
    return finish(file, std::move(header));
}

HostExchangeRead<HostExchangeRequest> readHostExchangeRequest(const juce::File& imageFile)
{
    HostExchangeFile file;
    if (! file.openExisting(imageFile))
        return cannotOpen<HostExchangeRequest>(file);

    HostExchangeRequest request;
    request.appKey = file.readString("application key", HostExchangeLimits::maxTextBytes);
    request.actionData = file.readBlock("action data", HostExchangeLimits::maxActionDataBytes);
    readImageInfo(file, request.imageInfo);
    if (file.ok())
        if (const auto problem = request.imageInfo.checkGeometry(); problem.isNotEmpty())
            file.fail("describes no usable image: " + problem);
    request.iccProfile = file.readBlock("colour profile", HostExchangeLimits::maxIccProfileBytes);
    // The geometry sizes the blocks only once it has been found sound.
    if (! file.ok())
        return finish(file, std::move(request));
    request.pixelData = readSizedBlock(file, "pixel block", request.imageInfo.pixelDataLength());
    // Without a mask the plug-in sends an empty block; anything else there is not used.
    if (request.imageInfo.hasMask())
        request.maskData = readSizedBlock(file, "mask block", request.imageInfo.maskDataLength());
    else
        file.readBlock("mask block", file.getBytesRemaining());
    return finish(file, std::move(request));
}

HostExchangeRead<HostExchangeResult> readHostExchangeResult(const juce::File& imageFile)
{
    HostExchangeFile file;
    if (! file.openExisting(imageFile))
        return cannotOpen<HostExchangeResult>(file);

    HostExchangeResult result;
    result.name = file.readString("application name", HostExchangeLimits::maxTextBytes);
    const auto action = file.readBlock("action data", HostExchangeLimits::maxActionDataBytes);
    // Action data may be empty, unlike the name, which is why readString() is not used: it would
    // treat an empty block as a failure.
    if (! action.isEmpty())
    {
        const auto* text = static_cast<const char*>(action.getData());
        result.actionText = juce::String::fromUTF8(text, (int) strnlen(text, action.getSize()));
    }
    // The result file carries no geometry, so the only bound is the rest of the file. Whether the
    // length suits the image is for the caller to decide.
    result.pixelData = file.readBlock("pixel block", file.getBytesRemaining());
    return finish(file, std::move(result));
}

juce::Result writeHostExchangeRequest(const juce::File& imageFile, const HostExchangeRequest& request)
{
    return writeHandOverFileReplacing(imageFile, [&request](HostExchangeFile& file)
    {
        writeHostExchangeRequestFields(file, request);
    });
}

// The order must match readHostExchangeRequest(). The geometry is not checked on this side, and an
// empty block is written as just its length of 0.
void writeHostExchangeRequestFields(HostExchangeFile& file, const HostExchangeRequest& request)
{
    file.writeString(request.appKey);
    file.writeBlock(request.actionData.getData(), request.actionData.getSize());
    writeImageInfo(file, request.imageInfo);
    file.writeBlock(request.iccProfile.getData(), request.iccProfile.getSize());
    file.writeBlock(request.pixelData.getData(), request.pixelData.getSize());
    file.writeBlock(request.maskData.getData(), request.maskData.getSize());
}

juce::Result writeHostExchangeResult(const juce::File& imageFile, const HostExchangeResult& result)
{
    return writeHandOverFileReplacing(imageFile, [&result](HostExchangeFile& file)
    {
        file.writeString(result.name);
        // An empty text is written as length 1 and a zero byte, which the reader turns back into
        // an empty text.
        file.writeString(result.actionText);
        file.writeBlock(result.pixelData.getData(), result.pixelData.getSize());
    });
}

juce::Result writeHostExchangeMarker(const juce::File& file)
{
    return writeHandOverFileReplacing(file, [](HostExchangeFile& handle) { handle.writeInt32(hostExchangeMarker); });
}

// Unlike the blocks of an image file, this is bare UTF-8 with neither length nor closing zero:
// "abc" gives a file of three bytes.
juce::Result writeHostExchangeActionData(const juce::File& file, const juce::String& actionText)
{
    return writeHandOverFileReplacing(file, [&actionText](HostExchangeFile& handle)
    {
        handle.writeBytes(actionText.toRawUTF8(), actionText.getNumBytesAsUTF8());
    });
}

juce::Result handBackHostExchangeResult(const juce::File& imageFile, const juce::File& doneFile,
                                        const HostExchangeResult& result)
{
    // A done file left from an earlier apply must not announce this result before it is whole.
    if (! doneFile.deleteFile())
        return juce::Result::fail("\"" + doneFile.getFileName() + "\" could not be removed");
    // On failure it returns without a marker, so whoever waits for the done file is not told of a
    // result that was not written.
    if (auto written = writeHostExchangeResult(imageFile, result); written.failed())
        return written;
    return writeHostExchangeMarker(doneFile);
}
