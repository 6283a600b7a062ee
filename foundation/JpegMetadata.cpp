/*
 * Walks the header sections of a JPEG, from a file or from memory, and turns them into a
 * JpegMetadata record plus a list of kept sections. Both readJpegMetadata overloads wrap their
 * input in a ByteSource for readSections, which checks the signature and calls readOneSection
 * until the start of scan or a fatal condition. A section ahead of the scan is stored first and
 * then given to interpretSection, which fills the record and decides whether the stored copy
 * stays. finishRead turns the outcome into the return code. Sections pile up across successful
 * reads, so a reader that is used again needs resetJpegMetadata in between.
 */
#include "JpegMetadata.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include "JpegMetadataExif.h"

using JpegMetadataDetail::reportNonfatal;

// Where the walk reads its bytes from: an open file or a block of memory.
class JpegMetadataReader::ByteSource
{
public:
    virtual ~ByteSource() = default;
    // The next byte, or -1 at the end.
    virtual int next() = 0;
    // Fills the buffer; false when the data ends first.
    virtual bool read(uint8_t* destination, size_t count) = 0;
    // Everything that is left.
    virtual void readRest(std::vector<uint8_t>& destination) = 0;
};

namespace
{
    class FileSource final : public JpegMetadataReader::ByteSource
    {
    public:
        // Borrows the open file; closing it stays with the caller, so the file must outlive this
        // source.
        explicit FileSource(std::FILE* openFile) : file(openFile) {}
        int next() override { return std::fgetc(file); }
        bool read(uint8_t* destination, size_t count) override { return std::fread(destination, 1, count, file) == count; }
        void readRest(std::vector<uint8_t>& destination) override
        {
            uint8_t buffer[65536];
            // Reads until fread delivers nothing, so a short last block is still appended: 100000
            // bytes arrive as 65536 and 34464.
            for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
                destination.insert(destination.end(), buffer, buffer + got);
        }

    private:
        std::FILE* file;
    };

    class MemorySource final : public JpegMetadataReader::ByteSource
    {
    public:
        MemorySource(const uint8_t* bytes, size_t numBytes) : data(bytes), size(numBytes) {}
        int next() override { return position < size ? data[position++] : -1; }
        bool read(uint8_t* destination, size_t count) override
        {
            // position never exceeds size, so this subtraction cannot wrap, while position + count
            // could. A failed read consumes nothing.
            if (count > size - position)
                return false;
            if (count > 0)
                std::memcpy(destination, data + position, count);
            position += count;
            return true;
        }
        void readRest(std::vector<uint8_t>& destination) override
        {
            destination.insert(destination.end(), data + position, data + size);
            position = size;
        }

    private:
        const uint8_t* data;
        size_t size;
        size_t position = 0;
    };

    struct FileCloser
    {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };

    enum Marker : int
    {
        markerStartOfScan = 0xDA,
        markerEndOfImage = 0xD9,
        markerHuffmanTables = 0xC4,
        markerQuantisationTables = 0xDB,
        markerApp0 = 0xE0,
        markerApp1 = 0xE1,
        markerApp13 = 0xED,
        markerComment = 0xFE
    };

    // The frame headers: 0xC0 … 0xCF without 0xC4 (Huffman), 0xC8 (reserved) and 0xCC (arithmetic).
    bool isStartOfFrame(int marker) noexcept
    {
        return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    }

    // The payload follows the two length bytes, hence the offset 2. The size test comes first, so
    // memcmp does not read past a short section.
    bool payloadStartsWith(const JpegSection& section, const char* text, size_t count) noexcept
    {
        return section.data.size() >= 2 + count && std::memcmp(section.data.data() + 2, text, count) == 0;
    }

    constexpr size_t maxCommentLength = 2000;   // the section length counted, payload 1998
    constexpr int maxPaddingBytes = 10;

    // The example quantisation tables of the JPEG standard (ITU-T T.81 Annex K), in the
    // zig-zag order in which a quantisation section stores its values.
    struct ReferenceTables
    {
        int luminance[64];
        int chrominance[64];
    };

    // Runs at compile time. Entry 2 of the stored order is natural index 8, so luminance[2] is 12,
    // the first value of the second row.
    constexpr ReferenceTables makeReferenceTables()
    {
        constexpr int naturalLuminance[64] = {
            16, 11, 10, 16, 24, 40, 51, 61,      12, 12, 14, 19, 26, 58, 60, 55,
            14, 13, 16, 24, 40, 57, 69, 56,      14, 17, 22, 29, 51, 87, 80, 62,
            18, 22, 37, 56, 68, 109, 103, 77,    24, 35, 55, 64, 81, 104, 113, 92,
            49, 64, 78, 87, 103, 121, 120, 101,  72, 92, 95, 98, 112, 100, 103, 99
        };
        constexpr int naturalChrominance[64] = {
            17, 18, 24, 47, 99, 99, 99, 99,  18, 21, 26, 66, 99, 99, 99, 99,
            24, 26, 56, 99, 99, 99, 99, 99,  47, 66, 99, 99, 99, 99, 99, 99,
            99, 99, 99, 99, 99, 99, 99, 99,  99, 99, 99, 99, 99, 99, 99, 99,
            99, 99, 99, 99, 99, 99, 99, 99,  99, 99, 99, 99, 99, 99, 99, 99
        };
        constexpr int zigZagToNatural[64] = {
            0,  1,  8, 16,  9,  2,  3, 10, 17, 24, 32, 25, 18, 11,  4,  5,
            12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,  6,  7, 14, 21, 28,
            35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
            58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63
        };
        ReferenceTables tables {};
        for (int i = 0; i < 64; ++i)
        {
            tables.luminance[i] = naturalLuminance[zigZagToNatural[i]];
            tables.chrominance[i] = naturalChrominance[zigZagToNatural[i]];
        }
        return tables;
    }

    constexpr ReferenceTables referenceTables = makeReferenceTables();

    void writeToStandardError(const char* text) { std::fputs(text, stderr); }
}

//==============================================================================
JpegMetadataReader::JpegMetadataReader() : metadata(), messageSink(writeToStandardError)
{
    sections.reserve(5);
}

// The record is not touched, and neither is the message sink. Without this call the sections of an
// earlier read stay in front of the new ones, and haveAll() may still speak of the earlier file.
void JpegMetadataReader::resetJpegMetadata()
{
    sections.clear();
    haveAllData = false;
}

void JpegMetadataReader::report(const char* text) const
{
    if (messageSink)
        messageSink(text);
}

int JpegMetadataReader::readJpegMetadata(const char* path, int mode)
{
    std::unique_ptr<std::FILE, FileCloser> file(path != nullptr ? std::fopen(path, "rb") : nullptr);
    if (file == nullptr)
    {
        char message[1100];
        std::snprintf(message, sizeof(message), "can't open '%s'\n", path != nullptr ? path : "");
        report(message);
        return 0;
    }

    FileSource source(file.get());
    return finishRead(readSections(source, mode), mode, path);
}

int JpegMetadataReader::readJpegMetadata(const uint8_t* bytes, size_t numBytes, int mode, const char* name)
{
    MemorySource source(bytes, bytes != nullptr ? numBytes : 0);
    return finishRead(readSections(source, mode), mode, name);
}

// In mode any, a walk that failed part way still gives 1, and what it had gathered by then is
// kept. In the other modes the record is zeroed, so no half-filled values remain.
int JpegMetadataReader::finishRead(bool walked, int mode, const char* name)
{
    if (walked || mode == JpegReadMode::any)
        return 1;

    char message[1100];
    std::snprintf(message, sizeof(message), "Not JPEG: %s\n", name);
    report(message);
    resetJpegMetadata();
    metadata = JpegMetadata();
    return 0;
}

//==============================================================================
bool JpegMetadataReader::readSections(ByteSource& in, int mode)
{
    commentTaken = false;
    if (in.next() != 0xFF || in.next() != 0xD8)
        return false;

    // Set only once the signature has matched, so other data leaves the record alone. A JFIF
    // header or an EXIF orientation found later replaces these defaults; the orientation is
    // cleared so that a previous picture's value is not applied to this one.
    metadata.jfifResolutionUnits = 1;
    metadata.jfifXDensity = 300;
    metadata.jfifYDensity = 300;
    metadata.orientation = 0;

    try
    {
        for (bool finished = false; ! finished;)
            if (! readOneSection(in, mode, finished))
                return false;
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// Reads the next marker and its section. False at the fatal conditions (the data ends, a length
// below 2) and at the end of the image; `finished` at the start of the scan.
bool JpegMetadataReader::readOneSection(ByteSource& in, int mode, bool& finished)
{
    int marker = 0;
    int count = 0;
    // Runs past fill bytes: the marker is the first byte other than 0xFF after a 0xFF. For FF FF
    // FF E1 the loop ends with marker E1 and count 3, which means two padding bytes.
    for (int previous = 0;; ++count)
    {
        marker = in.next();
        if (marker < 0)
            return false;
        if (marker != 0xFF && previous == 0xFF)
            break;
        previous = marker;
    }
    if (count > maxPaddingBytes)
        reportNonfatal(messageSink, "Extraneous %d padding bytes before section %02X", count - 1, marker);

    const int high = in.next();
    const int low = in.next();
    if (high < 0 || low < 0)
        return false;
    // The length is big-endian and counts its own two bytes: 00 10 means 16, so 14 payload bytes
    // follow. With a length below 2 the size passed to read() would wrap.
    const int length = (high << 8) | low;
    if (length < 2)
        return false;

    JpegSection section;
    section.type = marker;
    section.size = length;
    section.data.resize((size_t) length);
    section.data[0] = (uint8_t) high;
    section.data[1] = (uint8_t) low;
    if (! in.read(section.data.data() + 2, (size_t) length - 2))
        return false;

    if (marker == markerEndOfImage)
    {
        report("No image in jpeg!\n");
        return false;
    }

    // Stored before it is interpreted, so that interpretSection works on the kept copy: a changed
    // type and the EXIF reader's edits to the bytes show up in getSections().
    sections.push_back(std::move(section));
    if (marker == markerStartOfScan)
    {
        if ((mode & JpegReadMode::imageData) != 0)
        {
            // Takes everything up to the end of the source, including what follows the picture.
            // size is limited to the int32_t range, while data keeps its full length.
            JpegSection imageData;
            imageData.type = JpegSectionType::imageData;
            in.readRest(imageData.data);
            imageData.size = (int32_t) std::min<size_t>(imageData.data.size(), 0x7fffffff);
            sections.push_back(std::move(imageData));
            haveAllData = true;
        }
        finished = true;
        return true;
    }

    bool keep = true;
    interpretSection(sections.back(), mode, keep);
    if (! keep)
        sections.pop_back();
    return true;
}

// keep comes in true, so frame headers, quantisation tables and sections not named here stay in
// the list in every mode. Clearing it makes readOneSection drop the section again.
void JpegMetadataReader::interpretSection(JpegSection& section, int mode, bool& keep)
{
    const bool takeMetadata = (mode & JpegReadMode::metadata) != 0;
    const int marker = section.type;

    if (isStartOfFrame(marker))
        readFrameHeader(section);
    else if (marker == markerQuantisationTables)
        estimateQuality(section);
    else if (marker == markerApp0)
    {
        // The JFIF header is rebuilt by writers; its copy is not kept.
        readJfifHeader(section);
        keep = false;
    }
    else if (marker == markerApp1)
    {
        // EXIF and XMP share the APP1 marker and are told apart by their first payload bytes. The
        // separate type lets a search of the list tell them apart later.
        if (takeMetadata && payloadStartsWith(section, "Exif", 4))
            JpegMetadataDetail::readExifBlock(metadata, section.data.data(), section.data.size(), messageSink);
        else if (takeMetadata && payloadStartsWith(section, "http:", 5))
            section.type = JpegSectionType::xmp;
        else
            keep = false;
    }
    else if (marker == markerApp13)
        keep = takeMetadata;
    else if (marker == markerComment)
    {
        // The first comment counts; later ones leave the list and do not overwrite its text.
        keep = takeMetadata && ! commentTaken;
        if (keep)
        {
            readComment(section);
            commentTaken = true;
        }
    }
}

void JpegMetadataReader::readJfifHeader(const JpegSection& section)
{
    // The count is given explicitly because the identifier contains a zero byte. A wrong
    // identifier is only reported, and the fields are still read.
    if (! payloadStartsWith(section, "JFIF\0", 5))
        report("Header missing JFIF marker\n");

    if (section.data.size() < 16)
    {
        report("Jfif header too short\n");
        return;
    }

    // Offsets count from the length field: 2 length bytes, 5 of identifier and 2 of version put
    // the unit at 9 and the big-endian densities at 10 and 12.
    const uint8_t* data = section.data.data();
    metadata.jfifPresent = 1;
    metadata.jfifResolutionUnits = (char) data[9];
    metadata.jfifXDensity = (int16_t) ((data[10] << 8) | data[11]);
    metadata.jfifYDensity = (int16_t) ((data[12] << 8) | data[13]);
}

void JpegMetadataReader::readFrameHeader(const JpegSection& section)
{
    // Precision, height, width and the component count follow the length.
    if (section.data.size() < 8)
        return;

    const uint8_t* data = section.data.data();
    metadata.height = (uint32_t) ((data[3] << 8) | data[4]);
    metadata.width = (uint32_t) ((data[5] << 8) | data[6]);
    metadata.isColor = data[7] == 3 ? 1 : 0;
    metadata.process = section.type;
}

void JpegMetadataReader::readComment(const JpegSection& section)
{
    // At most 1998 payload bytes are looked at and each gives at most one character, so the
    // terminator still fits in the 2000 bytes. The text replaces a comment that an earlier EXIF
    // section supplied.
    const size_t length = std::min(section.data.size(), maxCommentLength);
    const uint8_t* data = section.data.data();
    size_t count = 0;

    for (size_t i = 2; i < length; ++i)
    {
        const uint8_t c = data[i];
        // CR LF becomes LF by skipping the CR; a lone CR turns into '?' like other control
        // characters.
        if (c == '\r' && i + 1 < length && data[i + 1] == '\n')
            continue;
        metadata.comments[count++] = (c >= 32 || c == '\n' || c == '\t') ? (char) c : '?';
    }
    metadata.comments[count] = 0;
    metadata.commentWidthChars = 0;
}

// Compares tables 0 and 1 with the standard's example tables: libjpeg scales those by the
// quality setting, so the mean ratio gives the setting back.
void JpegMetadataReader::estimateQuality(const JpegSection& section)
{
    const uint8_t* data = section.data.data();
    const size_t length = section.data.size();

    // One section may hold several tables, each an info byte and 64 values. Info 0x00 is table 0
    // with one-byte values, 0x11 is table 1 with two-byte values. A table that is cut short ends
    // the loop.
    for (size_t position = 2; position < length;)
    {
        const int info = data[position++];
        const int table = info & 0x0f;
        const size_t valueBytes = info < 16 ? 1 : 2;
        if (length - position < 64 * valueBytes)
            return;

        const int* reference = table == 0 ? referenceTables.luminance
                             : table == 1 ? referenceTables.chrominance : nullptr;
        double sum = 0.0;
        bool allOnes = true;
        for (int i = 0; i < 64; ++i, position += valueBytes)
        {
            const int value = valueBytes == 1 ? data[position] : (data[position] << 8) | data[position + 1];
            if (reference != nullptr)
                sum += 100.0 * value / reference[i];
            allOnes = allOnes && value == 1;
        }

        if (reference == nullptr)
            continue;

        const double mean = sum / 64.0;
        // Inverts libjpeg's scaling, which is 5000 / quality below 50 and 200 - 2 * quality from
        // there on: a mean of 50 gives 75, a mean of 200 gives 25. At quality 100 the values are
        // all clamped to 1, which leaves a mean above zero and a result below 100, so allOnes is
        // handled separately.
        const double quality = allOnes ? 100.0 : mean <= 100.0 ? (200.0 - mean) / 2.0 : 5000.0 / mean;
        if (table == 0)
            metadata.qualityGuess = (int32_t) (quality + 0.5);
    }
}
