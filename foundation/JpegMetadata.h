#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What the header sections of one JPEG file say: the JFIF header, the EXIF block (with its GPS
// directory and a Canon maker note), the comment, the frame header and the first quantisation
// table. Image loading reads `orientation`; opening a document reads the resolutions.
struct JpegMetadata
{
    char fileName[261];           // not filled by the reader
    int64_t fileDateTime;         // not filled by the reader
    char jfifPresent;
    char jfifResolutionUnits;
    int16_t jfifXDensity;
    int16_t jfifYDensity;
    uint32_t fileSize;            // not filled by the reader
    char cameraMake[32];
    char cameraModel[40];
    char dateTime[20];
    uint32_t height;
    uint32_t width;
    int32_t orientation;
    int32_t isColor;
    int32_t process;
    int32_t flashUsed;
    float focalLength;
    float exposureTime;
    float apertureFNumber;
    float distance;
    float ccdWidth;
    float exposureBias;
    float digitalZoomRatio;
    int32_t focalLength35mmEquiv;
    int32_t whiteBalance;
    int32_t meteringMode;
    int32_t exposureProgram;
    int32_t exposureMode;
    int32_t isoEquivalent;
    int32_t lightSource;
    int32_t distanceRange;
    float xResolution;
    float yResolution;
    int32_t resolutionUnit;       // EXIF: 1 none, 2 inch, 3 centimetre
    char comments[2000];
    int32_t commentWidthChars;    // characters of a UTF-16 comment, else 0
    uint32_t thumbnailOffset;
    uint32_t thumbnailSize;
    uint32_t largestExifOffset;
    char thumbnailAtEnd;
    int32_t thumbnailSizeOffset;
    int32_t dateTimeOffsets[10];
    int32_t numDateTimeTags;
    int32_t gpsInfoPresent;
    char gpsLat[31];
    char gpsLong[31];
    char gpsAlt[20];
    int32_t qualityGuess;
};

// One header section as read from the file: the two length bytes, then the payload.
struct JpegSection
{
    std::vector<uint8_t> data;
    int32_t type = 0;   // the marker byte, or one of JpegSectionType
    int32_t size = 0;   // the section's length field (payload + 2)
};

namespace JpegSectionType
{
    constexpr int32_t xmp = 0x10E1;        // an APP1 section that is not EXIF
    constexpr int32_t imageData = 0x123;   // the compressed data after the start of scan
}

namespace JpegReadMode
{
    constexpr int metadata = 1;   // take and interpret the metadata sections
    constexpr int imageData = 2;  // also keep the compressed image data
    // Metadata, and a file that is not a JPEG (or has no image data) still counts as read.
    constexpr int any = 5;
}

// Reads the header sections of a JPEG without decoding the picture. Each reader keeps its own
// record, sections and walking state, so two threads may read two files at once. Problems in
// the file are reported as text (on the standard error stream unless a sink is set) and never
// stop the read; every count and offset read from the file is checked against the bytes that
// hold it before it is used.
class JpegMetadataReader
{
public:
    using MessageSink = std::function<void (const char* text)>;

    JpegMetadataReader();

    // Zero at construction; a read sets the fields it finds and keeps the others.
    JpegMetadata metadata;

    // Frees the sections of the previous read. The record stays as it is.
    void resetJpegMetadata();
    // 1 on success. See JpegReadMode for the mode bits; with JpegReadMode::any a file that is
    // not a JPEG also gives 1 (and the record is left untouched). A failed read in any other
    // mode reports "Not JPEG", frees the sections and zeroes the record.
    int readJpegMetadata(const char* path, int mode);
    // The same for a file already in memory; `name` stands for it in messages.
    int readJpegMetadata(const uint8_t* bytes, size_t numBytes, int mode, const char* name = "");

    const std::vector<JpegSection>& getSections() const noexcept { return sections; }
    // The compressed image data was read too.
    bool haveAll() const noexcept { return haveAllData; }

    // Where messages go; null silences them.
    void setMessageSink(MessageSink sink) { messageSink = std::move(sink); }

    class ByteSource;

private:
    int finishRead(bool walked, int mode, const char* name);
    bool readSections(ByteSource& in, int mode);
    bool readOneSection(ByteSource& in, int mode, bool& finished);
    void interpretSection(JpegSection& section, int mode, bool& keep);
    void readJfifHeader(const JpegSection& section);
    void readFrameHeader(const JpegSection& section);
    void readComment(const JpegSection& section);
    void estimateQuality(const JpegSection& section);
    void report(const char* text) const;

    std::vector<JpegSection> sections;
    bool haveAllData = false;
    bool commentTaken = false;
    MessageSink messageSink;
};
