/*
 * Decodes the EXIF block of an APP1 section into the JpegMetadata record. readExifBlock checks the
 * TIFF header and starts an ExifWalker at the first directory; readDirectory then takes the
 * entries one by one, and tags that hold offsets lead into subdirectories, the GPS directory or a
 * Canon maker note. readEntry turns twelve raw bytes into an Entry whose value is known to lie
 * inside the block, and the apply and read methods build on that check. The directoryRead flags
 * and the level argument bound the walk whatever the links say. Damaged entries are reported
 * through the sink and skipped, and computeSensorWidth runs last, on values gathered along the
 * way.
 */
#include "JpegMetadataExif.h"
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace JpegMetadataDetail
{
    void reportNonfatal(const JpegMetadataReader::MessageSink& sink, const char* format, ...)
    {
        if (! sink)
            return;

        // Longer messages are cut at 255 characters, and the 300-byte line then has room for the
        // fixed text around them.
        char message[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(message, sizeof(message), format, args);
        va_end(args);

        char line[300];
        std::snprintf(line, sizeof(line), "\nNonfatal Error : %s\n", message);
        sink(line);
    }
}

namespace
{
    using JpegMetadataDetail::reportNonfatal;

    enum Format : uint16_t
    {
        formatByte = 1,
        formatString = 2,
        formatUnsignedShort = 3,
        formatUnsignedLong = 4,
        formatUnsignedRational = 5,
        formatSignedByte = 6,
        formatUndefined = 7,
        formatSignedShort = 8,
        formatSignedLong = 9,
        formatSignedRational = 10,
        formatSingle = 11,
        formatDouble = 12,
        numFormats = 13
    };

    // Indexed by Format, so the two must keep the same order. Format 0 has size 0, which makes its
    // value an empty inline one.
    constexpr uint32_t bytesPerFormat[numFormats] = { 0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8 };

    enum Tag : uint16_t
    {
        tagMake = 0x010F,
        tagModel = 0x0110,
        tagOrientation = 0x0112,
        tagXResolution = 0x011A,
        tagYResolution = 0x011B,
        tagResolutionUnit = 0x0128,
        tagDateTime = 0x0132,
        tagThumbnailOffset = 0x0201,
        tagThumbnailLength = 0x0202,
        tagExposureTime = 0x829A,
        tagFNumber = 0x829D,
        tagExifOffset = 0x8769,
        tagExposureProgram = 0x8822,
        tagGpsInfo = 0x8825,
        tagIsoEquivalent = 0x8827,
        tagDateTimeOriginal = 0x9003,
        tagDateTimeDigitized = 0x9004,
        tagShutterSpeed = 0x9201,
        tagAperture = 0x9202,
        tagExposureBias = 0x9204,
        tagMaxAperture = 0x9205,
        tagSubjectDistance = 0x9206,
        tagMeteringMode = 0x9207,
        tagLightSource = 0x9208,
        tagFlash = 0x9209,
        tagFocalLength = 0x920A,
        tagMakerNote = 0x927C,
        tagUserComment = 0x9286,
        tagXpComment = 0x9C9C,
        tagExifImageWidth = 0xA002,
        tagExifImageLength = 0xA003,
        tagInteropOffset = 0xA005,
        tagFocalPlaneXResolution = 0xA20E,
        tagFocalPlaneUnits = 0xA210,
        tagExposureIndex = 0xA215,
        tagExposureMode = 0xA402,
        tagWhiteBalance = 0xA403,
        tagDigitalZoomRatio = 0xA404,
        tagFocalLength35mm = 0xA405,
        tagDistanceRange = 0xA40C
    };

    enum GpsTag : uint16_t
    {
        gpsLatitudeRef = 1,
        gpsLatitude = 2,
        gpsLongitudeRef = 3,
        gpsLongitude = 4,
        gpsAltitudeRef = 5,
        gpsAltitude = 6
    };

    constexpr uint32_t maxComponents = 65536;
    constexpr int maxNesting = 5;
    constexpr int maxOrientations = 2;
    constexpr int maxDateTimeOffsets = 10;
    // A next-directory link that overshoots the end of the block by fewer bytes than this is
    // passed over without a message.
    constexpr uint32_t tolerableLinkOverrun = 20;
    constexpr size_t maxUserCommentBytes = 1999;
    // A UTF-16 comment keeps two zero bytes inside the record.
    constexpr size_t maxXpCommentBytes = sizeof(JpegMetadata::comments) - 2;
    // The text after the reference letter and blank, leaving room for the terminator.
    constexpr size_t maxGpsCoordinateChars = sizeof(JpegMetadata::gpsLat) - 3;

    // Values in files may be anything: integer fields saturate instead of overflowing.
    int32_t toInt(double v) noexcept
    {
        // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these
        // cases are caught first: NaN gives 0 and 1e12 gives 2147483647. Within range the fraction
        // is cut off, 2.9 to 2.
        if (! (v == v))
            return 0;
        if (v >= 2147483647.0)
            return std::numeric_limits<int32_t>::max();
        if (v <= -2147483648.0)
            return std::numeric_limits<int32_t>::min();
        return (int32_t) v;
    }

    uint32_t toUnsigned(double v) noexcept
    {
        // Written as a negated test so that NaN, for which the comparison is false, ends up at 0
        // together with the negative values.
        if (! (v > 0.0))
            return 0;
        if (v >= 4294967295.0)
            return std::numeric_limits<uint32_t>::max();
        return (uint32_t) v;
    }

    // Copies at most maxChars bytes of a text, up to its first zero byte, and ends it with a
    // zero inside the destination.
    void copyText(char* destination, size_t destinationSize, const uint8_t* source, size_t maxChars) noexcept
    {
        // Reading stops at maxChars, so a source without a closing zero is no problem. One byte is
        // held back for the terminator: the 20-byte dateTime takes at most 19 characters.
        // destinationSize must not be 0.
        const size_t limit = std::min(maxChars, destinationSize - 1);
        size_t i = 0;
        for (; i < limit && source[i] != 0; ++i)
            destination[i] = (char) source[i];
        // Clears the whole rest, so nothing of a longer earlier text is left behind the new one.
        std::memset(destination + i, 0, destinationSize - i);
    }

    bool isAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }

    // Where an entry's value lies in the block: `available` bytes from `offset` may be read
    // (the 4-byte slot of the entry, or the whole out-of-line value), `byteCount` of them are
    // the value.
    struct Value
    {
        uint32_t offset = 0;
        uint32_t available = 0;
        uint32_t byteCount = 0;
    };

    // One 12-byte directory entry: tag at byte 0, format at 2, component count at 4, and at 8
    // either the value itself or its offset.
    struct Entry
    {
        uint16_t tag = 0;
        uint16_t format = 0;
        uint32_t components = 0;
        Value value;
    };

    // How a kind of directory judges its entries, and what it says about bad ones.
    struct EntryRules
    {
        uint16_t firstLegalFormat;
        const char* illegalFormat;      // (format, tag)
        const char* tooManyComponents;  // (components, tag); null: no limit
        const char* illegalPointer;     // (tag)
    };

    constexpr EntryRules directoryRules { 0, "Illegal number format %d for tag %04x in Exif",
                                          "Too many components %d for tag %04x in Exif",
                                          "Illegal value pointer for tag %04x in Exif" };
    constexpr EntryRules gpsRules { 1, "Illegal number format %d for Exif gps tag %04x", nullptr,
                                    "Illegal value pointer for Exif gps tag %04x" };
    constexpr EntryRules makerNoteRules { 0, "Illegal Exif number format %d for maker tag %04x",
                                          "Too many components (%d) for Exif maker tag %04x",
                                          "Illegal value pointer for Exif maker tag %04x" };

    // One walk over one EXIF block. Offsets are relative to the block's start (the byte order
    // mark); every read is checked against the block's length first.
    class ExifWalker
    {
    public:
        // Keeps references to the record and the sink and a pointer into the section, so all three
        // must outlive the walker. There is one flag more than the block has bytes, because an
        // offset equal to the length passes the range test in wasRead.
        ExifWalker(JpegMetadata& recordToFill, uint8_t* blockStart, uint32_t blockLength, bool bigEndianOrder,
                   const JpegMetadataReader::MessageSink& messageSink)
            : record(recordToFill), block(blockStart), length(blockLength), bigEndian(bigEndianOrder),
              sink(messageSink), directoryRead((size_t) blockLength + 1, false)
        {
        }

        void readDirectory(uint32_t start, int level);
        void computeSensorWidth();

    private:
        struct DirectoryThumbnail
        {
            uint32_t offset = 0;
            uint32_t size = 0;
        };

        // Subtracts instead of adding, so that no sum can wrap; the first test keeps length -
        // offset from going below zero. The 64-bit parameters let callers pass sums and products
        // of file values unshortened.
        bool fits(uint64_t offset, uint64_t count) const noexcept { return offset <= length && count <= length - offset; }
        // Neither this nor get32 checks the range: the caller must already have shown that the
        // bytes lie in the block.
        uint16_t get16(uint32_t at) const noexcept
        {
            const uint8_t* p = block + at;
            return bigEndian ? (uint16_t) ((p[0] << 8) | p[1]) : (uint16_t) (p[0] | (p[1] << 8));
        }
        uint32_t get32(uint32_t at) const noexcept
        {
            const uint8_t* p = block + at;
            return bigEndian ? ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | p[3]
                             : ((uint32_t) p[3] << 24) | ((uint32_t) p[2] << 16) | ((uint32_t) p[1] << 8) | p[0];
        }
        const uint8_t* bytesOf(const Value& v) const noexcept { return block + v.offset; }
        // Also false for an offset beyond the block, so callers that follow a link test its range
        // separately.
        bool wasRead(uint32_t start) const noexcept { return start <= length && directoryRead[start]; }

        bool readEntry(uint32_t position, const EntryRules& rules, Entry& entry);
        double number(const Value& v, uint16_t format, uint32_t byteOffset = 0);
        // The 16-bit value at an index of the value, 0 when the value does not hold it.
        uint16_t unsignedShortAt(const Value& v, uint32_t index) const noexcept;

        void applyTag(const Entry& entry, int level, DirectoryThumbnail& thumbnail);
        bool applyStructureTag(const Entry& entry, int level, DirectoryThumbnail& thumbnail);
        bool applyTextTag(const Entry& entry);
        void applyNumberTag(const Entry& entry);
        void readSubdirectoryTag(const Entry& entry, int level);
        void readOrientation(const Entry& entry);
        void readDateTime(const Entry& entry, bool original);
        void readUserComment(const Entry& entry);
        void readXpComment(const Entry& entry);
        void readNextDirectoryLink(uint32_t linkPosition, int level);
        void applyThumbnail(const DirectoryThumbnail& thumbnail);

        void readGpsDirectory(uint32_t start);
        void readGpsCoordinate(const Entry& entry);
        void readCanonMakerNote(uint32_t start);

        JpegMetadata& record;
        uint8_t* block;
        uint32_t length;
        bool bigEndian;
        const JpegMetadataReader::MessageSink& sink;
        // One flag per offset: a directory of any kind is read once, so links can neither loop
        // nor make the walk read the same entries again and again.
        std::vector<bool> directoryRead;
        int orientationsSeen = 0;
        // These three are collected during the walk and combined afterwards by computeSensorWidth,
        // as no single tag gives the sensor width.
        double focalPlaneXResolution = 0.0;
        double focalPlaneUnitsMm = 0.0;
        int32_t exifImageWidth = 0;
    };

    // The 12 bytes at the position must lie in the block; callers check this for the whole table
    // or entry by entry. After a false return the problem has been reported and the entry's value
    // must not be used.
    bool ExifWalker::readEntry(uint32_t position, const EntryRules& rules, Entry& entry)
    {
        entry.tag = get16(position);
        entry.format = get16(position + 2);
        entry.components = get32(position + 4);

        if (entry.format < rules.firstLegalFormat || entry.format >= numFormats)
        {
            reportNonfatal(sink, rules.illegalFormat, (int) entry.format, (unsigned) entry.tag);
            return false;
        }
        if (rules.tooManyComponents != nullptr && entry.components > maxComponents)
        {
            reportNonfatal(sink, rules.tooManyComponents, (int) entry.components, (unsigned) entry.tag);
            return false;
        }

        // Computed in 64 bits because the GPS rules set no component limit: 0x20000001 components
        // of 8 bytes would wrap to 8 in 32 bits and pass the range check.
        const uint64_t byteCount = (uint64_t) entry.components * bytesPerFormat[entry.format];
        if (byteCount <= 4)
        {
            // A small value sits in the entry itself. All 4 bytes count as available even if the
            // value fills only two, and larger values have more than 4, so get32 at a value's
            // offset stays inside the block.
            entry.value = { position + 8, 4, (uint32_t) byteCount };
            return true;
        }

        // A larger value lies elsewhere, and the slot holds its offset from the start of the
        // block.
        const uint32_t offset = get32(position + 8);
        if (! fits(offset, byteCount))
        {
            reportNonfatal(sink, rules.illegalPointer, (unsigned) entry.tag);
            return false;
        }
        entry.value = { offset, (uint32_t) byteCount, (uint32_t) byteCount };
        return true;
    }

    // Reads one number at a byte offset within the value and widens it to double; GPS coordinates
    // use the offsets 0, 8 and 16. Text, undefined data and format 0 have no numeric reading, so
    // they are reported and give 0.
    double ExifWalker::number(const Value& v, uint16_t format, uint32_t byteOffset)
    {
        if (format >= numFormats || format == formatString || format == formatUndefined || format == 0)
        {
            reportNonfatal(sink, "Illegal format code %d in Exif header", (int) format);
            return 0.0;
        }

        const uint32_t size = bytesPerFormat[format];
        // Tested against the available bytes, not byteCount: a short with a component count of 0
        // is still read from its slot, while a rational with a count of 0 needs 8 bytes, finds 4
        // and gives 0.
        if (byteOffset > v.available || size > v.available - byteOffset)
            return 0.0;

        const uint32_t at = v.offset + byteOffset;
        switch (format)
        {
            case formatSignedByte:      return (double) (int8_t) block[at];
            case formatByte:            return (double) block[at];
            case formatUnsignedShort:   return (double) get16(at);
            case formatSignedShort:     return (double) (int16_t) get16(at);
            case formatUnsignedLong:    return (double) get32(at);
            case formatSignedLong:      return (double) (int32_t) get32(at);
            case formatUnsignedRational:
            case formatSignedRational:
            {
                const uint32_t numerator = get32(at);
                const uint32_t denominator = get32(at + 4);
                // A zero denominator gives 0 instead of infinity. Otherwise both parts become
                // doubles before the division, so 1/125 gives 0.008 and extreme signed values
                // cannot overflow.
                if (denominator == 0)
                    return 0.0;
                if (format == formatSignedRational)
                    return (double) (int32_t) numerator / (double) (int32_t) denominator;
                return (double) numerator / (double) denominator;
            }
            case formatSingle:
            {
                float f;
                std::memcpy(&f, block + at, sizeof(f));
                return (double) f;
            }
            case formatDouble:
            {
                double d;
                std::memcpy(&d, block + at, sizeof(d));
                return d;
            }
            default:
                return 0.0;
        }
    }

    uint16_t ExifWalker::unsignedShortAt(const Value& v, uint32_t index) const noexcept
    {
        // Index 16 covers bytes 32 and 33, so the value must have at least 34 bytes available. The
        // 64-bit product keeps a large index from wrapping.
        const uint64_t byteOffset = (uint64_t) index * 2;
        if (byteOffset + 2 > v.available)
            return 0;
        return get16(v.offset + (uint32_t) byteOffset);
    }

    //==============================================================================
    void ExifWalker::readDirectory(uint32_t start, int level)
    {
        // Levels 0 to 4 are read. A next-directory link adds a level just as a subdirectory does,
        // so a long chain of links ends here too.
        if (level >= maxNesting)
        {
            reportNonfatal(sink, "Maximum Exif directory nesting exceeded (corrupt Exif header)");
            return;
        }
        if (! fits(start, 2))
        {
            reportNonfatal(sink, "Illegally sized Exif subdirectory (%d entries)", 0);
            return;
        }
        // Marked before the entries are read, so that an entry pointing back at this directory is
        // refused.
        directoryRead[start] = true;

        const uint32_t numEntries = get16(start);
        // Two count bytes, then 12 per entry: a directory at 8 with 2 entries ends at 34, and its
        // link takes bytes 34 to 37. The checks on this end also give readEntry the range it
        // relies on.
        const uint64_t entriesEnd = (uint64_t) start + 2 + 12 * (uint64_t) numEntries;
        const bool linkFits = entriesEnd + 4 <= length;
        // Some writers cut the block right after the entries or inside the link.
        if (! linkFits && entriesEnd + 2 != length && entriesEnd != length)
        {
            reportNonfatal(sink, "Illegally sized Exif subdirectory (%d entries)", (int) numEntries);
            return;
        }

        DirectoryThumbnail thumbnail;
        for (uint32_t i = 0; i < numEntries; ++i)
        {
            Entry entry;
            if (! readEntry(start + 2 + 12 * i, directoryRules, entry))
                continue;
            // Remembers the highest start of an out-of-line value, against which readExifBlock
            // later compares the thumbnail's offset.
            if (entry.value.byteCount > 4)
                record.largestExifOffset = std::max(record.largestExifOffset, entry.value.offset);
            applyTag(entry, level, thumbnail);
        }

        // The linked directory is read first, so a thumbnail named by this directory is applied
        // after the linked one's and replaces it if its offset lies in the block.
        if (linkFits)
            readNextDirectoryLink((uint32_t) entriesEnd, level);
        applyThumbnail(thumbnail);
    }

    void ExifWalker::readNextDirectoryLink(uint32_t linkPosition, int level)
    {
        const uint32_t link = get32(linkPosition);
        if (link == 0)
            return;

        // A link inside the block is followed unless that directory was read before, which is
        // reported. A link up to 19 bytes past the end is ignored silently, one further out is
        // reported. In all these cases the link still counts for largestExifOffset.
        if (link < length && ! wasRead(link))
            readDirectory(link, level + 1);
        else if (link < length || (uint64_t) link >= (uint64_t) length + tolerableLinkOverrun)
            reportNonfatal(sink, "Illegal subdirectory link in Exif header");

        record.largestExifOffset = std::max(record.largestExifOffset, link);
    }

    // An offset of 0 means that the directory named no thumbnail. The size is cut to what the
    // block holds: offset 9000 and size 4000 in a block of 10000 give 1000. An offset past the end
    // leaves the earlier offset and size in place.
    void ExifWalker::applyThumbnail(const DirectoryThumbnail& thumbnail)
    {
        if (thumbnail.offset == 0)
            return;

        record.thumbnailAtEnd = 0;
        if (thumbnail.offset <= length)
        {
            record.thumbnailSize = std::min(thumbnail.size, length - thumbnail.offset);
            record.thumbnailOffset = thumbnail.offset;
        }
    }

    // The handlers are asked in turn, and the first two say whether the tag was theirs. The number
    // handler comes last and ignores tags it does not know, so an unknown tag passes without a
    // message.
    void ExifWalker::applyTag(const Entry& entry, int level, DirectoryThumbnail& thumbnail)
    {
        if (! applyStructureTag(entry, level, thumbnail) && ! applyTextTag(entry))
            applyNumberTag(entry);
    }

    bool ExifWalker::applyStructureTag(const Entry& entry, int level, DirectoryThumbnail& thumbnail)
    {
        const Value& v = entry.value;
        switch (entry.tag)
        {
            case tagExifOffset:
            case tagInteropOffset:
                readSubdirectoryTag(entry, level);
                return true;
            case tagGpsInfo:
            {
                // An offset equal to the length gets through this test and is then reported by
                // readGpsDirectory.
                const uint32_t start = get32(v.offset);
                if (start > length || wasRead(start))
                    reportNonfatal(sink, "Illegal GPS directory link in Exif");
                else
                    readGpsDirectory(start);
                return true;
            }
            case tagMakerNote:
                // Relies on the make having been read already. Entries are applied in stored
                // order, so a make that comes after the maker note is too late for it.
                if (std::strstr(record.cameraMake, "Canon") != nullptr && ! wasRead(v.offset))
                    readCanonMakerNote(v.offset);
                return true;
            case tagOrientation:
                readOrientation(entry);
                return true;
            case tagThumbnailOffset:
                // Offset and length are separate entries, so they are only collected here and
                // checked together once the directory's entries are done.
                thumbnail.offset = toUnsigned(number(v, entry.format));
                return true;
            case tagThumbnailLength:
                thumbnail.size = toUnsigned(number(v, entry.format));
                record.thumbnailSizeOffset = (int32_t) v.offset;
                return true;
            case tagXResolution:
            case tagYResolution:
                // Only the main picture's directory: the thumbnail's has resolutions too.
                if (level == 0)
                {
                    // One resolution stands in for the other until that one is read: X 72 sets
                    // both to 72, and a following Y 96 then changes only Y.
                    const auto value = (float) number(v, entry.format);
                    float& mine = entry.tag == tagXResolution ? record.xResolution : record.yResolution;
                    float& other = entry.tag == tagXResolution ? record.yResolution : record.xResolution;
                    mine = value;
                    if (other == 0.0f)
                        other = value;
                }
                return true;
            case tagResolutionUnit:
                if (level == 0)
                    record.resolutionUnit = toInt(number(v, entry.format));
                return true;
            default:
                return false;
        }
    }

    void ExifWalker::readSubdirectoryTag(const Entry& entry, int level)
    {
        // Read as 32 bits whatever format the entry declares; readEntry has made sure that at
        // least 4 bytes can be read there.
        const uint32_t start = get32(entry.value.offset);
        if (start > length || wasRead(start))
            reportNonfatal(sink, "Illegal Exif or interop ofset directory link");
        else
            readDirectory(start, level + 1);
    }

    // The first orientation counts. A second one, such as the thumbnail's in the linked directory,
    // is counted but not stored, and further ones are reported. A value outside 0 to 8 becomes 0,
    // and a later entry does not replace that.
    void ExifWalker::readOrientation(const Entry& entry)
    {
        if (orientationsSeen >= maxOrientations)
        {
            reportNonfatal(sink, "More than two orientation in Exif");
            return;
        }
        if (orientationsSeen == 0)
            record.orientation = toInt(number(entry.value, entry.format));
        if (record.orientation < 0 || record.orientation > 8)
        {
            reportNonfatal(sink, "Undefined rotation value %d in Exif", (int) record.orientation);
            record.orientation = 0;
        }
        ++orientationsSeen;
    }

    bool ExifWalker::applyTextTag(const Entry& entry)
    {
        const Value& v = entry.value;
        switch (entry.tag)
        {
            case tagMake:
                copyText(record.cameraMake, sizeof(record.cameraMake), bytesOf(v), v.byteCount);
                return true;
            case tagModel:
                copyText(record.cameraModel, sizeof(record.cameraModel), bytesOf(v), v.byteCount);
                return true;
            case tagDateTimeOriginal:
                readDateTime(entry, true);
                return true;
            case tagDateTime:
            case tagDateTimeDigitized:
                readDateTime(entry, false);
                return true;
            case tagUserComment:
                readUserComment(entry);
                return true;
            case tagXpComment:
                readXpComment(entry);
                return true;
            default:
                return false;
        }
    }

    void ExifWalker::readDateTime(const Entry& entry, bool original)
    {
        const Value& v = entry.value;
        // The original date wins; the others fill in only while no date is known.
        if (original || ! isAsciiDigit(record.dateTime[0]))
            copyText(record.dateTime, sizeof(record.dateTime), bytesOf(v), v.byteCount);

        // The limit protects the offset array. The date text above is not subject to it and may
        // still change after the array is full.
        if (record.numDateTimeTags >= maxDateTimeOffsets)
        {
            reportNonfatal(sink, "More than %d date fields in Exif.  This is nuts", maxDateTimeOffsets);
            return;
        }
        // The offset counts from the start of the block, not from the start of the file or the
        // section.
        record.dateTimeOffsets[record.numDateTimeTags++] = (int32_t) v.offset;
    }

    void ExifWalker::readUserComment(const Entry& entry)
    {
        // A comment that is already in the record stays, whichever section or tag it came from.
        if (record.comments[0] != 0)
            return;

        const Value& v = entry.value;
        // Not const, because the trailing blanks are overwritten with zeros in the block itself.
        // The section bytes that the reader keeps change with it.
        uint8_t* text = block + v.offset;
        // Writers pad the comment with blanks.
        for (uint32_t i = v.byteCount; i > 0 && text[i - 1] == ' '; --i)
            text[i - 1] = 0;

        const size_t count = std::min<size_t>(v.byteCount, maxUserCommentBytes);
        // The character code takes 8 bytes, the word ASCII and its filling. The text starts at the
        // first byte from 5 to 9 that is neither zero nor blank: with three zeros after ASCII that
        // is 8. If there is none, no comment is set.
        if (count > 5 && std::memcmp(text, "ASCII", 5) == 0)
        {
            for (size_t start = 5; start < 10 && start < count; ++start)
            {
                if (text[start] != 0 && text[start] != ' ')
                {
                    copyText(record.comments, sizeof(record.comments), text + start, count - start);
                    return;
                }
            }
            return;
        }
        copyText(record.comments, sizeof(record.comments), text, count);
    }

    void ExifWalker::readXpComment(const Entry& entry)
    {
        const Value& v = entry.value;
        if (record.comments[0] != 0 || v.byteCount < 2)
            return;

        // The UTF-16 bytes are copied as stored, without conversion. At most 1998 are taken, so
        // both closing zeros fit into the 2000 bytes; a 10-byte value gives a commentWidthChars of
        // 5.
        const size_t count = std::min<size_t>(v.byteCount, maxXpCommentBytes);
        std::memcpy(record.comments, bytesOf(v), count);
        record.comments[count] = 0;
        record.comments[count + 1] = 0;
        record.commentWidthChars = (int32_t) (count / 2);
    }

    // Tags that state a value directly overwrite the field, while those it can be derived from
    // fill it only as long as it is 0. A direct exposure time or f-number therefore wins in
    // whichever order the entries come.
    void ExifWalker::applyNumberTag(const Entry& entry)
    {
        const Value& v = entry.value;
        switch (entry.tag)
        {
            case tagExposureTime:       record.exposureTime = (float) number(v, entry.format); break;
            case tagFNumber:            record.apertureFNumber = (float) number(v, entry.format); break;
            case tagExposureProgram:    record.exposureProgram = toInt(number(v, entry.format)); break;
            case tagIsoEquivalent:      record.isoEquivalent = toInt(number(v, entry.format)); break;
            case tagShutterSpeed:
                // The tag holds the base-2 logarithm of the inverse exposure time: 7 gives 1/128
                // of a second.
                if (record.exposureTime == 0.0f)
                    record.exposureTime = (float) (1.0 / std::exp(number(v, entry.format) * std::log(2.0)));
                break;
            case tagAperture:
            case tagMaxAperture:
                // The tag holds the base-2 logarithm of the squared f-number, hence the factor
                // 0.5: 4 gives f/4 and 3 gives about f/2.83.
                if (record.apertureFNumber == 0.0f)
                    record.apertureFNumber = (float) std::exp(number(v, entry.format) * std::log(2.0) * 0.5);
                break;
            case tagExposureBias:       record.exposureBias = (float) number(v, entry.format); break;
            case tagSubjectDistance:    record.distance = (float) number(v, entry.format); break;
            case tagMeteringMode:       record.meteringMode = toInt(number(v, entry.format)); break;
            case tagLightSource:        record.lightSource = toInt(number(v, entry.format)); break;
            case tagFlash:              record.flashUsed = toInt(number(v, entry.format)); break;
            case tagFocalLength:        record.focalLength = (float) number(v, entry.format); break;
            case tagExifImageWidth:
            case tagExifImageLength:
                // Keeps the longer side, whichever of the two tags it comes in, so an upright
                // picture gives the same sensor width as a wide one.
                exifImageWidth = std::max(exifImageWidth, toInt(number(v, entry.format)));
                break;
            case tagFocalPlaneXResolution:
                focalPlaneXResolution = number(v, entry.format);
                break;
            case tagFocalPlaneUnits:
                // Millimetres per focal-plane unit, with code 1 treated as inches like code 2. An
                // unknown code leaves the earlier value.
                switch (toInt(number(v, entry.format)))
                {
                    case 1:
                    case 2: focalPlaneUnitsMm = 25.4; break;
                    case 3: focalPlaneUnitsMm = 10.0; break;
                    case 4: focalPlaneUnitsMm = 1.0; break;
                    case 5: focalPlaneUnitsMm = 0.001; break;
                    default: break;
                }
                break;
            case tagExposureIndex:
                // The exposure index is a substitute for a missing ISO value and does not replace
                // one that is known.
                if (record.isoEquivalent == 0)
                    record.isoEquivalent = toInt(number(v, entry.format));
                break;
            case tagExposureMode:       record.exposureMode = toInt(number(v, entry.format)); break;
            case tagWhiteBalance:       record.whiteBalance = toInt(number(v, entry.format)); break;
            case tagDigitalZoomRatio:   record.digitalZoomRatio = (float) number(v, entry.format); break;
            case tagFocalLength35mm:    record.focalLength35mmEquiv = toInt(number(v, entry.format)); break;
            case tagDistanceRange:      record.distanceRange = toInt(number(v, entry.format)); break;
            default: break;
        }
    }

    // Runs after the walk because its inputs may come in any order; without a resolution or a
    // width nothing is written. 4000 pixels at 10160 per inch are 10 mm. A 20 mm lens then gives
    // 20 / 10 * 36 + 0.5 = 72.5, stored as 72, where 36 mm is the width of a 35 mm film frame.
    void ExifWalker::computeSensorWidth()
    {
        if (focalPlaneXResolution == 0.0 || exifImageWidth == 0)
            return;

        record.ccdWidth = (float) (exifImageWidth * focalPlaneUnitsMm / focalPlaneXResolution);
        if (record.focalLength != 0.0f && record.focalLength35mmEquiv == 0)
            record.focalLength35mmEquiv = toInt(record.focalLength / record.ccdWidth * 36.0 + 0.5);
    }

    //==============================================================================
    void ExifWalker::readGpsDirectory(uint32_t start)
    {
        if (! fits(start, 2))
        {
            reportNonfatal(sink, "GPS info directory goes past end of exif");
            return;
        }

        directoryRead[start] = true;
        record.gpsInfoPresent = 1;
        // Position 0 is for the reference letter, 1 stays blank and the coordinate starts at 2.
        // Reference and coordinate can so arrive in either order, and a question mark remains for
        // the one that is absent.
        std::strcpy(record.gpsLat, "? ?");
        std::strcpy(record.gpsLong, "? ?");
        record.gpsAlt[0] = 0;

        const uint32_t numEntries = get16(start);
        for (uint32_t i = 0; i < numEntries; ++i)
        {
            const uint64_t position = (uint64_t) start + 2 + 12 * (uint64_t) i;
            // Checked entry by entry, so the entries that fit are still used when the count claims
            // more than the block holds. It also meets readEntry's need for 12 readable bytes.
            if (! fits(position, 12))
            {
                reportNonfatal(sink, "GPS info directory goes past end of exif");
                return;
            }

            Entry entry;
            if (! readEntry((uint32_t) position, gpsRules, entry))
                continue;

            const Value& v = entry.value;
            switch (entry.tag)
            {
                case gpsLatitudeRef:    record.gpsLat[0] = (char) block[v.offset]; break;
                case gpsLongitudeRef:   record.gpsLong[0] = (char) block[v.offset]; break;
                case gpsLatitude:
                case gpsLongitude:      readGpsCoordinate(entry); break;
                // The sign takes position 0 and the number starts at position 1, so the two
                // altitude entries do not overwrite each other.
                case gpsAltitudeRef:    record.gpsAlt[0] = block[v.offset] != 0 ? '-' : ' '; break;
                case gpsAltitude:
                    std::snprintf(record.gpsAlt + 1, sizeof(record.gpsAlt) - 1, "%.2fm", number(v, entry.format));
                    break;
                default: break;
            }
        }
    }

    void ExifWalker::readGpsCoordinate(const Entry& entry)
    {
        // A wrong format is only reported; the coordinate is still decoded if its value is long
        // enough.
        if (entry.format != formatUnsignedRational)
            reportNonfatal(sink, "Inappropriate format (%d) for Exif GPS coordinates!", (int) entry.format);

        // Degrees, minutes and seconds, each read as 8 bytes whatever the format.
        const Value& v = entry.value;
        // Three pairs of 4-byte numbers take 24 bytes. readEntry has checked only the declared
        // count, and an entry with two rationals has just 16.
        if (v.available < 24)
        {
            reportNonfatal(sink, "Illegal value pointer for Exif gps tag %04x", (unsigned) entry.tag);
            return;
        }

        double values[3];
        int precision[3];
        for (uint32_t a = 0; a < 3; ++a)
        {
            // Each number gets as many decimals as its denominator has digits.
            auto denominator = (int32_t) get32(v.offset + 4 + a * 8);
            int digits = 0;
            // A denominator of 100 passes twice and gives 2 decimals, a denominator of 1 gives
            // none. Zero, and values that are negative as int32_t, give none either; the largest
            // ones are held at 6 below.
            while (denominator > 1 && digits <= 6)
            {
                denominator /= 10;
                ++digits;
            }
            precision[a] = std::min(digits, 6);
            values[a] = number(v, entry.format, a * 8);
        }

        char text[50];
        // Each width allows for two digits, the point and the decimals: 48/1, 5130/100 and 0/1
        // become "48d 51.30m  0s". snprintf cuts off what extreme values would add beyond the
        // buffer.
        std::snprintf(text, sizeof(text), "%*.*fd %*.*fm %*.*fs",
                      2 + precision[0] + (precision[0] > 0 ? 1 : 0), precision[0], values[0],
                      2 + precision[1] + (precision[1] > 0 ? 1 : 0), precision[1], values[1],
                      2 + precision[2] + (precision[2] > 0 ? 1 : 0), precision[2], values[2]);

        char* destination = entry.tag == gpsLatitude ? record.gpsLat : record.gpsLong;
        // Starts at 2 to leave the reference letter and the blank alone. gpsLat and gpsLong have
        // the same size, so one limit serves both.
        copyText(destination + 2, sizeof(record.gpsLat) - 2, (const uint8_t*) text, maxGpsCoordinateChars);
    }

    //==============================================================================
    void ExifWalker::readCanonMakerNote(uint32_t start)
    {
        // Canon writes its note in Intel order whatever the block's order.
        const bool blockOrder = bigEndian;
        // get16 and get32 follow this member, so it has to be restored on both ways out; otherwise
        // the rest of the block would be read in the wrong byte order.
        bigEndian = false;

        if (fits(start, 2))
            directoryRead[start] = true;
        const uint32_t numEntries = fits(start, 2) ? get16(start) : 0;
        // Covers the whole entry table at once, so the loop may call readEntry without further
        // checks. Value offsets in the note count from the start of the EXIF block, like those of
        // the other directories.
        if (! fits(start, 2) || ! fits((uint64_t) start + 2, 12 * (uint64_t) numEntries))
        {
            reportNonfatal(sink, "Illegally sized Exif makernote subdir (%d entries)", (int) numEntries);
            bigEndian = blockOrder;
            return;
        }

        for (uint32_t i = 0; i < numEntries; ++i)
        {
            Entry entry;
            if (! readEntry(start + 2 + 12 * i, makerNoteRules, entry))
                continue;

            // Code 16 stands for ISO 50 and each step doubles it, so 19 gives 50 << 3 = 400. Codes
            // outside 16 to 24 leave the earlier ISO value, and so does a value too short to hold
            // index 16, which reads as 0.
            if (entry.tag == 1 && entry.components > 16)
            {
                const uint16_t isoCode = unsignedShortAt(entry.value, 16);
                if (isoCode >= 16 && isoCode <= 24)
                    record.isoEquivalent = 50 << (isoCode - 16);
            }

            if (entry.tag == 4 && entry.format == formatUnsignedShort)
            {
                if (entry.components > 7)
                {
                    // Renumbers Canon's code for the record: 4 becomes 2 and 5 becomes 4. A code
                    // not listed keeps the light source found so far.
                    switch (unsignedShortAt(entry.value, 7))
                    {
                        case 1:
                        case 2: record.lightSource = 1; break;
                        case 3: record.lightSource = 3; break;
                        case 4: record.lightSource = 2; break;
                        case 5: record.lightSource = 4; break;
                        default: break;
                    }
                }
                // Fills in the distance only while no positive one is known. The number is in
                // hundredths, so 250 gives 2.5, and 65535 is stored as -1.
                if (entry.components > 19 && record.distance <= 0.0f)
                {
                    const uint16_t focusDistance = unsignedShortAt(entry.value, 19);
                    record.distance = focusDistance != 65535 ? (float) focusDistance / 100.0f : -1.0f;
                }
            }
        }
        bigEndian = blockOrder;
    }
}

//==============================================================================
namespace JpegMetadataDetail
{
    void readExifBlock(JpegMetadata& record, uint8_t* section, size_t sectionSize,
                       const JpegMetadataReader::MessageSink& sink)
    {
        // The section: two length bytes, "Exif", two zero bytes, then the TIFF-structured block.
        constexpr size_t blockStart = 8;
        // The order of the tests matters: bytes 6 and 7 are looked at only once the section is
        // known to hold 8.
        if (sectionSize < blockStart || section[6] != 0 || section[7] != 0)
        {
            reportNonfatal(sink, "Incorrect Exif header");
            return;
        }

        uint8_t* block = section + blockStart;
        const auto length = (uint32_t) (sectionSize - blockStart);
        const bool intel = length >= 2 && block[0] == 'I' && block[1] == 'I';
        const bool motorola = length >= 2 && block[0] == 'M' && block[1] == 'M';
        if (! intel && ! motorola)
        {
            reportNonfatal(sink, "Invalid Exif alignment marker.");
            return;
        }

        auto get16 = [&](size_t at) { return motorola ? (block[at] << 8) | block[at + 1] : block[at] | (block[at + 1] << 8); };
        // The length is tested first because the lambda does no checking of its own. Eight bytes
        // cover the order mark, the number 42 and the offset of the first directory.
        if (length < 8 || get16(2) != 42)
        {
            reportNonfatal(sink, "Invalid Exif start (1)");
            return;
        }

        // Put together from two 16-bit halves: the high half comes first in Motorola order and
        // second in Intel order.
        const uint32_t firstOffset = motorola ? ((uint32_t) get16(4) << 16) | (uint32_t) get16(6)
                                              : ((uint32_t) get16(6) << 16) | (uint32_t) get16(4);
        // Offsets from 8 to 16 pass silently. One below 8 would point into the header and is
        // refused, as is one greater than the section size less 16. Anything between is reported
        // and still followed, such as 200 in a section of 1000 bytes.
        if (firstOffset < 8 || firstOffset > 16)
        {
            if (firstOffset < 16 || (int64_t) firstOffset > (int64_t) sectionSize - 16)
            {
                reportNonfatal(sink, "invalid offset for first Exif IFD value");
                return;
            }
            reportNonfatal(sink, "Suspicious offset of first Exif IFD value");
        }

        ExifWalker walker(record, block, length, motorola, sink);
        walker.readDirectory(firstOffset, 0);
        // Needs the finished walk, because directories read late can still raise largestExifOffset
        // or replace the thumbnail.
        record.thumbnailAtEnd = record.thumbnailOffset >= record.largestExifOffset ? 1 : 0;
        walker.computeSensorWidth();
    }
}
