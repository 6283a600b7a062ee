#include "SxImageCodec.h"
#include "SxImageLoaderFormats.h"
#include "SxReplacingFile.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <zlib.h>

namespace
{
    using DecodedImage = SxImageCodec::DecodedImage;
    using Status = DecodedImage::Status;

    constexpr size_t headerBytes = 5; // flag, int16 width, int16 height
    constexpr int64_t unlimitedInput = std::numeric_limits<int64_t>::max();

    //==============================================================================
    // The toolkit's memory-block text alphabet: six bits per character, least significant
    // bit of each byte first.
    constexpr char textAlphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    constexpr int firstTextChar = '+', lastTextChar = 'z';

    // The value of each character from '+' to 'z'. Characters of that range outside the
    // alphabet read as 0 and still take six bits, characters beyond it are skipped: the
    // toolkit's reader does the same.
    const std::array<uint8_t, lastTextChar - firstTextChar + 1>& textDecodingTable()
    {
        static const auto table = [] {
            std::array<uint8_t, lastTextChar - firstTextChar + 1> t {};
            for (int i = 0; i < 64; ++i)
                t[(size_t) (textAlphabet[i] - firstTextChar)] = (uint8_t) i;
            return t;
        }();
        return table;
    }

    bool isTextChar(uint8_t c) noexcept { return c >= firstTextChar && c <= lastTextChar; }

    // The decimal count before the dot; -1 when it is not a plain decimal number.
    int64_t parseByteCount(const char* begin, const char* dot) noexcept
    {
        if (begin == dot || dot - begin > 18)
            return -1;

        int64_t count = 0;
        for (const char* c = begin; c < dot; ++c)
        {
            if (*c < '0' || *c > '9')
                return -1;
            count = count * 10 + (*c - '0');
        }
        return count;
    }

    //==============================================================================
    // zlib inflation from a stream, at most maxInputBytes of it, reporting whether the zlib
    // stream ended cleanly. The toolkit's decompressor cannot tell corrupt data from an end.
    class InflatingReader
    {
    public:
        InflatingReader(juce::InputStream& sourceStream, int64_t maxInputBytes) : source(sourceStream), inputLeft(maxInputBytes)
        {
            failed = inflateInit(&zs) != Z_OK;
            initialised = !failed;
        }

        ~InflatingReader()
        {
            if (initialised)
                inflateEnd(&zs);
        }

        InflatingReader(const InflatingReader&) = delete;
        InflatingReader& operator=(const InflatingReader&) = delete;

        // Up to numBytes inflated bytes; fewer at the end of the data or on an error.
        size_t read(void* dest, size_t numBytes)
        {
            auto* out = static_cast<uint8_t*>(dest);
            size_t done = 0;

            while (done < numBytes && !ended && !failed)
            {
                if (zs.avail_in == 0 && !refill())
                    break;

                const size_t chunk = std::min(numBytes - done, (size_t) 1 << 30);
                zs.next_out = out + done;
                zs.avail_out = (uInt) chunk;
                const int result = inflate(&zs, Z_NO_FLUSH);
                done += chunk - zs.avail_out;

                if (result == Z_STREAM_END)
                    ended = true;
                else if (result != Z_OK && !(result == Z_BUF_ERROR && zs.avail_in == 0))
                    failed = true;
            }
            return done;
        }

        bool hasEnded() const noexcept { return ended; }
        // Corrupt data, or the input ran out before the zlib stream ended.
        bool hasFailed() const noexcept { return failed; }

    private:
        bool refill()
        {
            const int wanted = (int) std::min<int64_t>((int64_t) input.size(), inputLeft);
            const int got = wanted > 0 ? source.read(input.data(), wanted) : 0;
            if (got <= 0)
            {
                failed = true;
                return false;
            }

            inputLeft -= got;
            zs.next_in = input.data();
            zs.avail_in = (uInt) got;
            return true;
        }

        juce::InputStream& source;
        int64_t inputLeft;
        z_stream zs {};
        std::array<Bytef, 32768> input {};
        bool initialised = false, ended = false, failed = false;
    };

    int16_t readInt16(const uint8_t* bytes) noexcept
    {
        return (int16_t) (uint16_t) (bytes[0] | (bytes[1] << 8));
    }

    // Every refusal of a picture that was there is counted for the thread's watches.
    DecodedImage unusable()
    {
        SxImageCodec::RefusalWatch::noteRefusal();
        return { Status::unusable, 0, 0, 0, {} };
    }

    thread_local SxImageCodec::RefusalWatch* innermostWatch = nullptr;

    // Reads up to `expected` pixel bytes. The block grows with the data that actually arrives,
    // so a size claimed by corrupt data never sizes an allocation by itself.
    size_t inflatePixels(InflatingReader& reader, juce::MemoryBlock& pixels, size_t expected)
    {
        constexpr size_t firstCapacity = 1 << 20;
        size_t filled = 0;

        while (filled < expected)
        {
            if (filled == pixels.getSize())
                pixels.setSize(std::min(expected, std::max(firstCapacity, filled * 2)), false);

            const size_t got = reader.read(static_cast<uint8_t*>(pixels.getData()) + filled, pixels.getSize() - filled);
            filled += got;
            if (got == 0)
                break;
        }
        return filled;
    }

    // Flag byte, sizes and pixels from an inflating reader.
    DecodedImage decodeBody(InflatingReader& reader, int bytesPerPixel)
    {
        uint8_t header[headerBytes] {};
        const size_t headerRead = reader.read(header, headerBytes);
        if (headerRead < headerBytes)
            return unusable();

        DecodedImage result;
        result.flag = header[0];
        result.width = readInt16(header + 1);
        result.height = readInt16(header + 3);
        if (!SxImageCodec::isValidStoredSize(result.width, result.height))
            return unusable();

        const size_t expected = (size_t) result.width * (size_t) result.height * (size_t) bytesPerPixel;
        const size_t filled = inflatePixels(reader, result.pixels, expected);

        // Reading on to the end checks the stream's trailer even when every pixel arrived.
        if (filled == expected && !reader.hasEnded())
        {
            uint8_t beyond = 0;
            reader.read(&beyond, 1);
        }

        // A body without all its pixels, or one that breaks off or fails its checks, is not
        // trusted at all: zero-filling what it lacks would let a few bytes claim gigabytes.
        if (reader.hasFailed() || filled < expected)
            return unusable();

        result.pixels.setSize(expected);
        result.status = Status::ok;
        return result;
    }

    // Reads until numBytes arrived or the stream ends; the toolkit reads at most an int at a time.
    size_t readFully(juce::InputStream& stream, uint8_t* dest, size_t numBytes)
    {
        size_t done = 0;
        while (done < numBytes)
        {
            const int got = stream.read(dest + done, (int) std::min<size_t>(numBytes - done, 1 << 30));
            if (got <= 0)
                break;
            done += (size_t) got;
        }
        return done;
    }

    bool writePixels(juce::OutputStream& stream, const uint8_t* pixels, size_t numBytes)
    {
        return numBytes == 0 || (pixels != nullptr && stream.write(pixels, numBytes));
    }
}

namespace SxImageCodec
{
    bool canStoreSize(int width, int height) noexcept
    {
        return width >= 0 && height >= 0 && width <= maxStoredSize && height <= maxStoredSize;
    }

    bool isValidStoredSize(int width, int height) noexcept
    {
        return width >= 1 && height >= 1 && width <= maxStoredSize && height <= maxStoredSize
            && (juce::int64) width * height <= maxStoredPixels;
    }

    RefusalWatch::RefusalWatch() noexcept : outer(innermostWatch)
    {
        innermostWatch = this;
    }

    RefusalWatch::~RefusalWatch()
    {
        jassert(innermostWatch == this);
        innermostWatch = outer;
    }

    void RefusalWatch::noteRefusal() noexcept
    {
        for (auto* watch = innermostWatch; watch != nullptr; watch = watch->outer)
            ++watch->refusals;
    }

    //==============================================================================
    juce::String toMemoryBlockText(const void* data, size_t numBytes)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        const juce::String count((juce::uint64) numBytes);
        const size_t numChars = (numBytes * 8 + 5) / 6;

        juce::HeapBlock<char> text((size_t) count.length() + 1 + numChars);
        char* out = text.get();
        std::memcpy(out, count.toRawUTF8(), (size_t) count.length());
        out += count.length();
        *out++ = '.';

        // Three bytes make four characters; the last group is padded with zero bits.
        for (size_t i = 0; i < numBytes; i += 3)
        {
            uint32_t group = bytes[i];
            if (i + 1 < numBytes) group |= (uint32_t) bytes[i + 1] << 8;
            if (i + 2 < numBytes) group |= (uint32_t) bytes[i + 2] << 16;

            const size_t charsHere = std::min<size_t>(4, numChars - (i / 3) * 4);
            for (size_t c = 0; c < charsHere; ++c)
                *out++ = textAlphabet[(group >> (6 * c)) & 63];
        }

        return juce::String(juce::CharPointer_UTF8(text.get()), juce::CharPointer_UTF8(out));
    }

    bool fromMemoryBlockText(const juce::String& text, juce::MemoryBlock& out)
    {
        out.reset();
        const char* begin = text.toRawUTF8();
        const char* end = begin + text.getNumBytesAsUTF8();
        const char* dot = std::find(begin, end, '.');
        if (dot == end)
            return false;

        const auto& table = textDecodingTable();
        const int64_t count = parseByteCount(begin, dot);
        const auto numChars = std::count_if(dot + 1, end, [](char c) { return isTextChar((uint8_t) c); });
        if (count < 0 || count > (int64_t) numChars * 6 / 8)
            return false;

        out.setSize((size_t) count, true);
        auto* bytes = static_cast<uint8_t*>(out.getData());
        uint64_t bitPosition = 0;
        const uint64_t totalBits = (uint64_t) count * 8;

        for (const char* c = dot + 1; c < end && bitPosition < totalBits; ++c)
        {
            if (!isTextChar((uint8_t) *c))
                continue;

            const uint32_t value = table[(size_t) ((uint8_t) *c - firstTextChar)];
            // Six bits at bitPosition, least significant first; bits beyond the count drop.
            const size_t byte = (size_t) (bitPosition >> 3);
            const int offset = (int) (bitPosition & 7);
            const uint32_t shifted = value << offset;
            bytes[byte] |= (uint8_t) shifted;
            if (offset > 2 && byte + 1 < (size_t) count)
                bytes[byte + 1] |= (uint8_t) (shifted >> 8);
            bitPosition += 6;
        }
        return true;
    }

    //==============================================================================
    juce::MemoryBlock encodeCompressedBody(const uint8_t* pixels, int width, int height, int bytesPerPixel,
                                           int compressionLevel)
    {
        juce::MemoryBlock body;
        if (!canStoreSize(width, height))
            return body;

        bool ok = true;
        {
            juce::MemoryOutputStream memory(body, false);
            juce::GZIPCompressorOutputStream zipped(memory, compressionLevel, 0); // 0: the zlib format
            ok = zipped.writeByte(0) && zipped.writeShort((short) width) && zipped.writeShort((short) height)
              && writePixels(zipped, pixels, (size_t) width * (size_t) height * (size_t) bytesPerPixel);
            zipped.flush();
        }

        if (!ok)
            body.reset();
        return body;
    }

    DecodedImage decodeCompressedBody(const void* body, size_t numBytes, int bytesPerPixel)
    {
        if (body == nullptr || numBytes == 0)
            return unusable();

        juce::MemoryInputStream stream(body, numBytes, false);
        InflatingReader reader(stream, (int64_t) numBytes);
        return decodeBody(reader, bytesPerPixel);
    }

    juce::String encodeCompressedText(const uint8_t* pixels, int width, int height, int bytesPerPixel)
    {
        const auto body = encodeCompressedBody(pixels, width, height, bytesPerPixel, propertySetCompressionLevel);
        return body.isEmpty() ? juce::String() : toMemoryBlockText(body.getData(), body.getSize());
    }

    DecodedImage decodeCompressedText(const juce::String& text, int bytesPerPixel)
    {
        if (text.isEmpty())
            return {};

        juce::MemoryBlock body;
        if (!fromMemoryBlockText(text, body))
            return unusable();
        return decodeCompressedBody(body.getData(), body.getSize(), bytesPerPixel);
    }

    DecodedImage decodeRawText(const juce::String& text, int width, int height, int bytesPerPixel)
    {
        if (text.isEmpty())
            return {};
        if (!isValidStoredSize(width, height))
            return unusable();

        // The text's count is checked against its characters before anything is allocated.
        DecodedImage result;
        const size_t expected = (size_t) width * (size_t) height * (size_t) bytesPerPixel;
        if (!fromMemoryBlockText(text, result.pixels) || result.pixels.getSize() < expected)
            return unusable();

        result.pixels.setSize(expected);
        result.width = width;
        result.height = height;
        result.status = Status::ok;
        return result;
    }

    juce::Image decodePicture(const void* data, size_t size, juce::int64 maxPixels)
    {
        int width = 0, height = 0;
        if (!readDeclaredPictureSize(data, size, width, height) || !isValidStoredSize(width, height)
            || (juce::int64) width * height > maxPixels)
        {
            RefusalWatch::noteRefusal();
            return {};
        }

        auto picture = decodeToolkitImage(data, size);
        // The decoder reads the size from the data again: a header that says one thing and a
        // frame another is damage.
        if (!picture.isValid() || picture.getWidth() != width || picture.getHeight() != height)
        {
            RefusalWatch::noteRefusal();
            return {};
        }
        return picture;
    }

    //==============================================================================
    bool writeImageRecord(juce::OutputStream& stream, const uint8_t* pixels, int width, int height)
    {
        const auto body = encodeCompressedBody(pixels, width, height, 4, streamRecordCompressionLevel);
        if (body.isEmpty() || body.getSize() > (size_t) std::numeric_limits<int32_t>::max())
            return false;

        return stream.writeInt(imageRecordMagic) && stream.writeInt((int) body.getSize())
            && stream.write(body.getData(), body.getSize());
    }

    DecodedImage readImageRecord(juce::InputStream& stream)
    {
        const auto start = stream.getPosition();
        if (stream.readInt() != imageRecordMagic)
        {
            stream.setPosition(start);
            return {};
        }

        // A length beyond the stream's end marks a truncated record.
        const int length = stream.readInt();
        const auto remaining = stream.getNumBytesRemaining();
        if (length <= 0 || (stream.getTotalLength() >= 0 && length > remaining))
            return unusable();

        // The length only bounds what is read: nothing is allocated from it.
        const auto bodyStart = stream.getPosition();
        InflatingReader reader(stream, length);
        auto result = decodeBody(reader, 4);
        stream.setPosition(bodyStart + length);
        return result;
    }

    DecodedImage readCompressedBodyFromStream(juce::InputStream& stream, int bytesPerPixel)
    {
        InflatingReader reader(stream, unlimitedInput);
        return decodeBody(reader, bytesPerPixel);
    }

    //==============================================================================
    bool writeRawImageFile(const juce::File& file, const uint8_t* pixels, int width, int height, int bytesPerPixel)
    {
        if (file == juce::File() || !canStoreSize(width, height) || !file.getParentDirectory().createDirectory())
            return false;

        return SxReplacingFile::write(file, [&](juce::OutputStream& out) {
            return out.writeShort((short) width) && out.writeShort((short) height)
                && writePixels(out, pixels, (size_t) width * (size_t) height * (size_t) bytesPerPixel);
        });
    }

    DecodedImage readRawImageFile(const juce::File& file, int bytesPerPixel)
    {
        if (file == juce::File())
            return {};

        juce::FileInputStream in(file);
        if (!in.openedOk())
            return {};

        DecodedImage result;
        result.width = in.readShort();
        result.height = in.readShort();
        const auto available = in.getTotalLength() - in.getPosition();
        if (!isValidStoredSize(result.width, result.height))
            return unusable();

        // The file must hold every pixel before a buffer is sized by what it declares.
        const size_t expected = (size_t) result.width * (size_t) result.height * (size_t) bytesPerPixel;
        if (available < (juce::int64) expected)
            return unusable();
        result.pixels.setSize(expected);
        if (readFully(in, static_cast<uint8_t*>(result.pixels.getData()), expected) != expected)
            return unusable();

        result.status = Status::ok;
        return result;
    }
}
