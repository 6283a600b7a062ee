#include "SxPropertySet.h"
#include "SxReplacingFile.h"
#include <zlib.h>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace
{
    constexpr int plainCompressionLevel = 6;
    constexpr int fileCompressionLevel = 9;

    // A read-ahead view of a stream that it does not own. A byte read through it is a buffer
    // index rather than a call into the source, which matters for values megabytes long.
    // The source is left wherever the last refill stopped.
    class BufferedView final : public juce::InputStream
    {
    public:
        BufferedView(juce::InputStream& sourceStream, int bufferSize)
            : source(sourceStream), capacity(bufferSize), buffer((size_t) bufferSize),
              bufferStart(juce::jmax((juce::int64) 0, sourceStream.getPosition()))
        {
        }

        juce::int64 getTotalLength() override { return source.getTotalLength(); }
        juce::int64 getPosition() override { return bufferStart + readPos; }
        bool isExhausted() override { return readPos >= filled && source.isExhausted(); }

        bool setPosition(juce::int64 newPosition) override
        {
            if (newPosition >= bufferStart && newPosition <= bufferStart + filled)
            {
                readPos = (int) (newPosition - bufferStart);
                return true;
            }
            bufferStart = newPosition;
            readPos = filled = 0;
            return source.setPosition(newPosition);
        }

        char readByte() override
        {
            if (readPos == filled && ! refill())
                return 0;
            return buffer[(size_t) readPos++];
        }

        int read(void* destination, int maxBytesToRead) override
        {
            auto* out = static_cast<char*>(destination);
            int done = 0;
            while (done < maxBytesToRead && (readPos < filled || refill()))
            {
                const int count = juce::jmin(maxBytesToRead - done, filled - readPos);
                std::memcpy(out + done, buffer.get() + readPos, (size_t) count);
                readPos += count;
                done += count;
            }
            return done;
        }

    private:
        bool refill()
        {
            bufferStart += filled;
            readPos = filled = 0;
            filled = juce::jmax(0, source.read(buffer.get(), capacity));
            return filled > 0;
        }

        juce::InputStream& source;
        const int capacity;
        juce::HeapBlock<char> buffer;
        juce::int64 bufferStart;
        int readPos = 0;
        int filled = 0;
    };

    // Inflates a zlib stream read from a source it does not own, and knows how the stream
    // ended: the toolkit's decompressor stops alike at the end, at damage and at a cut.
    class InflatingView final : public juce::InputStream
    {
    public:
        explicit InflatingView(juce::InputStream& sourceStream) : source(sourceStream)
        {
            failed = inflateInit(&stream) != Z_OK;
        }
        ~InflatingView() override { inflateEnd(&stream); }

        // True once the stream's end and its checksum were read and matched.
        bool endedCleanly() const noexcept { return ended && ! failed; }

        juce::int64 getTotalLength() override { return -1; }
        juce::int64 getPosition() override { return position; }
        bool setPosition(juce::int64) override { return false; }
        bool isExhausted() override { return ended || failed; }

        int read(void* destination, int maxBytesToRead) override
        {
            stream.next_out = static_cast<Bytef*>(destination);
            stream.avail_out = (uInt) juce::jmax(0, maxBytesToRead);
            while (stream.avail_out > 0 && ! ended && ! failed)
            {
                if (stream.avail_in == 0)
                {
                    const int got = source.read(input, (int) sizeof(input));
                    if (got <= 0)
                    {
                        failed = true; // cut before its end
                        break;
                    }
                    stream.next_in = reinterpret_cast<Bytef*>(input);
                    stream.avail_in = (uInt) got;
                }
                const int status = inflate(&stream, Z_NO_FLUSH);
                ended = status == Z_STREAM_END;
                failed = status != Z_OK && status != Z_STREAM_END;
            }
            const int done = maxBytesToRead - (int) stream.avail_out;
            position += done;
            return done;
        }

    private:
        juce::InputStream& source;
        z_stream stream {};
        char input[16384];
        juce::int64 position = 0;
        bool ended = false, failed = false;
    };

    // The count of a body: false when the stream holds fewer than its four bytes.
    bool readCount(juce::InputStream& stream, int& count)
    {
        char bytes[4];
        if (stream.read(bytes, 4) != 4)
            return false;
        count = (int) juce::ByteOrder::littleEndianInt(bytes);
        return true;
    }

    // The toolkit's strings are sized by int.
    constexpr size_t maxStringBytes = (size_t) std::numeric_limits<int>::max();
    // The key reader's first buffer, as the toolkit's own string reader has.
    constexpr size_t keyFirstCapacity = 256;

    // The length of the well-formed UTF-8 sequence (RFC 3629) at p, or 0.
    size_t validSequenceLength(const uint8_t* p, const uint8_t* end) noexcept
    {
        const uint8_t lead = p[0];
        if (lead < 0x80)
            return 1;

        size_t length = 0;
        uint8_t low = 0x80, high = 0xbf; // the range of the second byte
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;  // no overlong forms
            high = lead == 0xed ? 0x9f : 0xbf; // no surrogates
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf; // nothing above U+10FFFF
        }
        else
            return 0;

        if ((size_t) (end - p) < length || p[1] < low || p[1] > high)
            return 0;
        for (size_t i = 2; i < length; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return 0;
        return length;
    }

    // The toolkit measures and copies a string's UTF-8 in different ways, and overruns its
    // buffer when the two disagree on malformed bytes: text read from a file must become
    // well-formed first. Each byte that starts no valid sequence becomes U+FFFD.
    void makeValidUtf8(std::string& bytes)
    {
        const auto* begin = reinterpret_cast<const uint8_t*>(bytes.data());
        const auto* end = begin + bytes.size();
        const auto* p = begin;
        for (size_t n; p < end && (n = validSequenceLength(p, end)) != 0;)
            p += n;
        if (p == end)
            return;

        std::string repaired(bytes.data(), (size_t) (p - begin));
        while (p < end && repaired.size() + 4 < maxStringBytes)
        {
            if (const size_t n = validSequenceLength(p, end))
            {
                repaired.append(reinterpret_cast<const char*>(p), n);
                p += n;
            }
            else
            {
                repaired.append("\xef\xbf\xbd");
                ++p;
            }
        }
        bytes.swap(repaired);
    }

    // Doubling keeps long texts linear; a stream that knows its length bounds the buffer by
    // what it still holds, so a long value costs its own size and not twice that.
    size_t nextCapacity(size_t size, size_t firstCapacity, juce::int64 bytesRemaining)
    {
        size_t capacity = std::max(firstCapacity, size * 2);
        if (bytesRemaining > 0)
            capacity = std::min(capacity, size + 1 + (size_t) bytesRemaining);
        return std::min(capacity, maxStringBytes);
    }
}

juce::String readZeroTerminatedString(juce::InputStream& stream, size_t firstCapacity)
{
    return readZeroTerminatedString(stream, firstCapacity, nullptr);
}

juce::String readZeroTerminatedString(juce::InputStream& stream, size_t firstCapacity, bool* terminated)
{
    // At the end of the data the reader gives zeros without moving on: a real terminator is a
    // zero that moved the position.
    const auto start = stream.getPosition();
    size_t consumed = 0;
    std::string bytes;
    for (char c = stream.readByte(); ++consumed, c != 0; c = stream.readByte())
    {
        if (bytes.size() == bytes.capacity())
            bytes.reserve(nextCapacity(bytes.size(), firstCapacity, stream.getNumBytesRemaining()));

        // A longer text cannot be held: the rest up to the terminator is skipped.
        if (bytes.size() < maxStringBytes)
            bytes.push_back(c);
    }
    if (terminated != nullptr)
        *terminated = stream.getPosition() - start == (juce::int64) consumed;
    makeValidUtf8(bytes);
    return juce::String::fromUTF8(bytes.data(), (int) bytes.size());
}

void SxPropertySet::writeBody(juce::OutputStream& stream) const
{
    const auto& pairs = getPairs();
    stream.writeInt(pairs.size());
    for (int i = 0; i < pairs.size(); ++i)
    {
        stream.writeString(pairs.getAllKeys()[i]);
        stream.writeString(pairs.getAllValues()[i]);
    }
}

void SxPropertySet::writeCompressed(juce::OutputStream& stream, int compressionLevel) const
{
    stream.writeInt(compressedStreamTag);
    juce::GZIPCompressorOutputStream compressor(stream, compressionLevel);
    writeBody(compressor);
    compressor.flush(); // finishes the zlib stream; the caller may write after it
}

void SxPropertySet::writeToStream(juce::OutputStream& stream) const
{
    writeBody(stream);
}

void SxPropertySet::writeCompressedToStream(juce::OutputStream& stream) const
{
    writeCompressed(stream, plainCompressionLevel);
}

bool SxPropertySet::readFromStream(juce::InputStream& stream)
{
    BufferedView view(stream, streamBufferSize);
    int countOrTag = 0;
    if (! readCount(view, countOrTag))
        return false;

    if (countOrTag != compressedStreamTag)
        return readPairs(view, countOrTag);

    // The inflated content is a plain body. It is not searched for a further tag: a crafted
    // body that inflates to itself would otherwise recurse without end.
    InflatingView inflater(view);
    BufferedView inflated(inflater, streamBufferSize);
    int count = 0;
    const bool pairsWhole = readCount(inflated, count) && readPairs(inflated, count);
    // Whole only when the zlib stream also ended with its checksum: a damaged stream can still
    // inflate to pairs that look right.
    char rest[256];
    while (inflated.read(rest, (int) sizeof(rest)) > 0) {}
    return pairsWhole && inflater.endedCleanly();
}

bool SxPropertySet::readPairs(juce::InputStream& stream, int count)
{
    // The count comes from the data: the loop ends with the data, whatever the count says.
    bool whole = count >= 0;
    for (int i = 0; i < count; ++i)
    {
        if (stream.isExhausted())
            return false;
        const auto start = stream.getPosition();
        bool keyEnded = false, valueEnded = false;
        const auto key = readZeroTerminatedString(stream, keyFirstCapacity, &keyEnded);
        const auto value = readZeroTerminatedString(stream, (size_t) streamBufferSize, &valueEnded);

        if (key.isNotEmpty())
            setStringValue(key, value);

        whole = whole && keyEnded && valueEnded;
        if (stream.getPosition() == start)
            return false; // a source that reads nothing yet never reports its end
    }
    return whole;
}

juce::MemoryBlock SxPropertySet::writeToMemory() const
{
    juce::MemoryOutputStream out;
    writeBody(out);
    return out.getMemoryBlock();
}

bool SxPropertySet::saveToFile(const juce::File& file, bool compress) const
{
    return SxReplacingFile::write(file, [&](juce::OutputStream& out) {
        if (compress)
            writeCompressed(out, fileCompressionLevel);
        else
        {
            out.writeInt(plainFileTag);
            writeBody(out);
        }
        return true;
    });
}

std::unique_ptr<SxPropertySet> SxPropertySet::loadFromFile(const juce::File& file)
{
    juce::FileInputStream in(file);
    if (! in.openedOk())
        return nullptr;

    const int tag = in.readInt();
    if (tag != plainFileTag && tag != compressedStreamTag)
        return nullptr;

    // The plain form's body follows its tag; the compressed form starts with its own.
    if (tag == compressedStreamTag)
        in.setPosition(0);

    auto set = std::make_unique<SxPropertySet>();
    set->readFromStream(in);
    return set;
}
