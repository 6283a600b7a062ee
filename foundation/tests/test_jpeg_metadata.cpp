/*
 * Builds JPEG header streams in memory, runs JpegMetadataReader over them, and checks the record,
 * the messages and the kept sections that come back. Most tests assemble a TIFF block with the
 * fixture helpers, wrap it with jpegWithExif or jpegHeader, and hand the bytes to Read, whose
 * constructor does the whole read, so the assertions see a finished state. A directory's offset is
 * known only once it has been added, so entries and links that point to a later directory are
 * patched afterwards. Result code and messages are checked apart, because a damaged Exif block is
 * reported through the sink while the read still returns 1. A few tests drive the reader directly:
 * for a path on disk, for two threads, and for mutated inputs.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include "ExifFixtures.h"
#include "JpegMetadata.h"

using namespace ExifFixtures;

namespace
{
    // Reads a header stream from memory and keeps the messages the reader gives.
    struct Read
    {
        // The start record goes in before the read, so a test can tell the fields a read resets
        // from those it leaves alone. The sink must also be set first, since messages arrive
        // during the read. It captures this object's address, so a Read has to stay where it was
        // constructed.
        explicit Read(const Bytes& bytes, int mode = JpegReadMode::any, JpegMetadata start = JpegMetadata())
        {
            reader.metadata = start;
            reader.setMessageSink([this](const char* text) { messages += text; });
            result = reader.readJpegMetadata(bytes.data(), bytes.size(), mode, "memory.jpg");
        }

        const JpegMetadata& record() const { return reader.metadata; }
        // Searches the joined text of the messages, so other messages before or after do not
        // matter. Tests that demand silence compare messages with an empty string instead.
        bool said(const std::string& text) const { return messages.find(text) != std::string::npos; }

        JpegMetadataReader reader;
        std::string messages;
        int result = 0;
    };

    // For directories whose entries need no patching. Callers that encode numbers with shortEntry
    // give it a block of the same byte order as bigEndian here; otherwise the value bytes would
    // disagree with the header of the block built below.
    Bytes jpegWithDirectory(bool bigEndian, const std::vector<Entry>& entries)
    {
        TiffBlock b(bigEndian);
        addDirectory(b, entries);
        return jpegWithExif(b);
    }
}

// The seeded 7 is what makes the last check meaningful: with a default record, one that was
// cleared could not be told from one that was never touched.
TEST(JpegMetadata, ANonJpegInAnyModeReadsAsSuccessAndLeavesTheRecord)
{
    JpegMetadata start {};
    start.orientation = 7;
    const Read read(Bytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0 }, JpegReadMode::any, start);

    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(read.messages, "");
    EXPECT_EQ(read.record().orientation, 7);
}

// Both seeded fields are absent from the input but fare differently: orientation falls from 3 to
// 0, while xResolution keeps its 12.
TEST(JpegMetadata, AJpegWithoutExifHasOrientationZeroAndKeepsTheResolutions)
{
    JpegMetadata start {};
    start.orientation = 3;
    start.xResolution = 12.0f;
    // After the identifier and two version bytes comes the unit, 2, then two big-endian densities:
    // 0, 96 reads as 96 across and 0, 120 as 120 down. The closing zeros say that there is no
    // thumbnail.
    const Read read(jpegHeader({ section(0xE0, { 'J', 'F', 'I', 'F', 0, 1, 2, 2, 0, 96, 0, 120, 0, 0 }) }),
                    JpegReadMode::any, start);

    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(read.record().orientation, 0);
    EXPECT_EQ(read.record().xResolution, 12.0f);
    EXPECT_EQ(read.record().jfifPresent, 1);
    EXPECT_EQ(read.record().jfifResolutionUnits, 2);
    EXPECT_EQ(read.record().jfifXDensity, 96);
    EXPECT_EQ(read.record().jfifYDensity, 120);
    EXPECT_EQ(read.messages, "");
    // The JFIF header is not kept; the scan is.
    ASSERT_EQ(read.reader.getSections().size(), 1u);
    EXPECT_EQ(read.reader.getSections()[0].type, 0xDA);
}

// The value 6 is stored as 06 00 or 00 06. A reader that ignored the byte order mark would get
// 0x0600, that is 1536, for one of the two.
TEST(JpegMetadata, OrientationIsReadInBothByteOrders)
{
    for (bool bigEndian : { false, true })
    {
        TiffBlock b(bigEndian);
        addDirectory(b, { shortEntry(b, 0x0112, 6) });
        const Read read(jpegWithExif(b));
        EXPECT_EQ(read.record().orientation, 6) << "big endian " << bigEndian;
        EXPECT_EQ(read.messages, "");
    }
}

TEST(JpegMetadata, UndefinedAndSurplusOrientationsAreReported)
{
    // Serves only as an argument to shortEntry; jpegWithDirectory builds the block that ends up in
    // the stream.
    TiffBlock b(false);
    const Read undefined(jpegWithDirectory(false, { shortEntry(b, 0x0112, 9) }));
    EXPECT_EQ(undefined.record().orientation, 0);
    EXPECT_TRUE(undefined.said("\nNonfatal Error : Undefined rotation value 9 in Exif\n")) << undefined.messages;

    // Of 8, 3 and 6 the first one stays. The later entries must not overwrite it, and the surplus
    // is only reported.
    const Read three(jpegWithDirectory(false, { shortEntry(b, 0x0112, 8), shortEntry(b, 0x0112, 3), shortEntry(b, 0x0112, 6) }));
    EXPECT_EQ(three.record().orientation, 8);
    EXPECT_TRUE(three.said("More than two orientation in Exif"));
}

// The first directory gives X alone, and its 300 is expected to stand in for the absent Y. The
// second has 72 for both axes and unit 3, so a reader that took anything from it would show 72 in
// yResolution or 3 in resolutionUnit.
TEST(JpegMetadata, ResolutionsComeFromTheFirstDirectoryOnly)
{
    TiffBlock b(true);
    const uint32_t ifd0 = addDirectory(b, { rationalEntry(b, 0x011A, { { 300, 1 } }) });
    const uint32_t ifd1 = addDirectory(b, { rationalEntry(b, 0x011A, { { 72, 1 } }), rationalEntry(b, 0x011B, { { 72, 1 } }),
                                            shortEntry(b, 0x0128, 3) });
    setNextDirectory(b, ifd0, ifd1);
    const Read read(jpegWithExif(b));

    EXPECT_EQ(read.record().xResolution, 300.0f);
    EXPECT_EQ(read.record().yResolution, 300.0f);
    EXPECT_EQ(read.record().resolutionUnit, 0);
    EXPECT_EQ(read.messages, "");
}

TEST(JpegMetadata, DirectoryLinksCannotLoopOrNestWithoutEnd)
{
    {
        TiffBlock b(false);
        const uint32_t ifd0 = addDirectory(b, { shortEntry(b, 0x0112, 6) });
        // The directory names itself as its successor, the shortest possible loop.
        setNextDirectory(b, ifd0, ifd0);
        const Read read(jpegWithExif(b));
        EXPECT_EQ(read.record().orientation, 6);
        EXPECT_TRUE(read.said("Illegal subdirectory link in Exif header"));
        EXPECT_FALSE(read.said("More than two orientation")) << "the directory was read twice";
    }
    {
        // A chain of six directories: the sixth lies beyond the nesting limit.
        TiffBlock b(false);
        uint32_t previous = addDirectory(b, {});
        for (int i = 0; i < 5; ++i)
        {
            const uint32_t next = addDirectory(b, {});
            setNextDirectory(b, previous, next);
            // Moves on so that the next pass links from the newest directory. Without this step
            // each pass would rewrite the first directory's link and the chain would stay two
            // long.
            previous = next;
        }
        const Read read(jpegWithExif(b));
        EXPECT_TRUE(read.said("Maximum Exif directory nesting exceeded (corrupt Exif header)"));
    }
    {
        // Thousands of entries that all point back at their own directory: each is refused at
        // once instead of being walked again at every level.
        TiffBlock b(true);
        // Offsets count from the start of the TIFF header, which takes 8 bytes, so the first
        // directory lies at 8 and the value 8 points back at it. The check of ifd0 below guards
        // that premise; at another offset the entries would no longer refer to their own
        // directory.
        const uint32_t ifd0 = addDirectory(b, std::vector<Entry>(4000, longEntry(b, 0x8769, 8)));
        const auto begin = std::chrono::steady_clock::now();
        Read read(jpegWithExif(b), JpegReadMode::any);
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        EXPECT_EQ(ifd0, 8u);
        EXPECT_TRUE(read.said("Illegal Exif or interop ofset directory link"));
        // Walking the directory again would cost 4000 × 4000 = 16 million entries after one level
        // and 64 billion after two, so a loose bound still tells the cases apart and leaves room
        // for slow machines.
        EXPECT_LT(seconds, 5.0);
    }
    {
        // Thousands of links to one GPS directory of thousands of bad entries: it is read once.
        TiffBlock b(false);
        // At 12 bytes an entry, two directories of 2700 take 64800 bytes, just under the 65535
        // that a section's two-byte length can state. With 2800 entries each they would need 67200
        // and no longer fit. The zero value is a placeholder until the GPS directory's offset is
        // known.
        const uint32_t ifd0 = addDirectory(b, std::vector<Entry>(2700, longEntry(b, 0x8825, 0)));
        const uint32_t gps = addDirectory(b, std::vector<Entry>(2700, rawEntry(1, 99, 1, 0)));
        for (uint32_t i = 0; i < 2700; ++i)
            setEntryField(b, ifd0, i, gps);
        size_t messages = 0;
        JpegMetadataReader reader;
        // Counts calls, not text, so the total below also requires that each report reaches the
        // sink as exactly one call.
        reader.setMessageSink([&](const char*) { ++messages; });
        const Bytes jpeg = jpegWithExif(b);
        reader.readJpegMetadata(jpeg.data(), jpeg.size(), JpegReadMode::any);
        EXPECT_EQ(reader.metadata.gpsInfoPresent, 1);
        // The first link is followed and yields 2700 reports of format 99; the other 2699 links
        // are refused with one report each, 5399 in total.
        EXPECT_EQ(messages, 2700u + 2699u) << "each bad entry once, then each repeated link";
    }
}

TEST(JpegMetadata, CountsAndOffsetsOutsideTheBlockAreRefused)
{
    // Each stream is built by a function because it takes several statements. The message is
    // matched as a part of the output, so further reports from the same stream do no harm.
    struct Case
    {
        const char* what;
        std::function<Bytes()> make;
        const char* message;
    };
    const Case cases[] = {
        { "value past the end", [] {
              TiffBlock b(false);
              // Header, count, one entry and the next link make 8 + 2 + 12 + 4 = 26 bytes, while
              // the 40 claimed bytes starting at 30 would end at 70.
              addDirectory(b, { rawEntry(0x010F, 2, 40, 30) });
              return jpegWithExif(b);
          }, "Illegal value pointer for tag 010f in Exif" },
        { "value offset that wraps", [] {
              TiffBlock b(true);
              addDirectory(b, { rawEntry(0x010F, 2, 64, 0xFFFFFFF0u) });
              return jpegWithExif(b);
          }, "Illegal value pointer for tag 010f in Exif" },
        { "entry count beyond the block", [] {
              TiffBlock b(false);
              // 500 entries would need 6000 bytes, but only 20 follow the count.
              b.append16(500);
              b.append(Bytes(20, 0));
              return jpegWithExif(b);
          }, "Illegally sized Exif subdirectory (500 entries)" },
        { "directory with no room for its count", [] {
              TiffBlock b(false);
              // The directory starts at offset 8, where one byte is left of the two that its count
              // takes. The count cannot be read, and the message gives 0.
              b.append(Bytes(1, 0));
              b.setFirstDirectory(8);
              return jpegWithExif(b);
          }, "Illegally sized Exif subdirectory (0 entries)" },
        { "format beyond the table", [] {
              TiffBlock b(false);
              // TIFF formats run from 1 to 12, so 13 is the first value past the end.
              addDirectory(b, { rawEntry(0x0112, 13, 1, 0) });
              return jpegWithExif(b);
          }, "Illegal number format 13 for tag 0112 in Exif" },
        { "too many components", [] {
              TiffBlock b(false);
              addDirectory(b, { rawEntry(0x0112, 1, 70000, 0) });
              return jpegWithExif(b);
          }, "Too many components 70000 for tag 0112 in Exif" },
        { "sub-directory outside the block", [] {
              TiffBlock b(false);
              addDirectory(b, { longEntry(b, 0x8769, 100000) });
              return jpegWithExif(b);
          }, "Illegal Exif or interop ofset directory link" },
        { "GPS directory outside the block", [] {
              TiffBlock b(false);
              addDirectory(b, { longEntry(b, 0x8825, 100000) });
              return jpegWithExif(b);
          }, "Illegal GPS directory link in Exif" },
        { "GPS coordinate too short for three numbers", [] {
              TiffBlock b(false);
              const uint32_t ifd0 = addDirectory(b, { longEntry(b, 0x8825, 0) });
              // The new directory is appended while the arguments are evaluated, and its offset
              // then goes into entry 0 of the first directory. Tag 2, the latitude, takes three
              // rationals of 8 bytes; this entry supplies 8 of those 24.
              setEntryField(b, ifd0, 0, addDirectory(b, { rationalEntry(b, 2, { { 52, 1 } }) }));
              return jpegWithExif(b);
          }, "Illegal value pointer for Exif gps tag 0002" },
        { "maker note count beyond the block", [] {
              TiffBlock b(false);
              const uint32_t ifd0 = addDirectory(b, { asciiEntry(0x010F, "Canon"), rawEntry(0x927C, 7, 6, 0) });
              // Taken before the append, so it is the offset at which the note will start. The
              // note's first two bytes, FF 00, are a little-endian count of 255, which would need
              // 3060 bytes of entries.
              const uint32_t note = b.size();
              b.append({ 0xFF, 0x00, 0, 0, 0, 0 });
              setEntryField(b, ifd0, 1, note);
              return jpegWithExif(b);
          }, "Illegally sized Exif makernote subdir (255 entries)" },
        { "first directory offset below 8", [] {
              TiffBlock b(false);
              // Offsets 0 to 7 belong to the TIFF header itself, so 4 would make the header be
              // read as a directory.
              b.setFirstDirectory(4);
              addDirectory(b, {});
              return jpegWithExif(b);
          }, "invalid offset for first Exif IFD value" },
        { "no byte order mark", [] {
              TiffBlock b(false);
              b.bytes[0] = 'X';
              return jpegWithExif(b);
          }, "Invalid Exif alignment marker." },
        { "block too short for its header", [] {
              // After the six-byte Exif prefix only three bytes remain, where a TIFF header takes
              // eight.
              return jpegHeader({ section(0xE1, { 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42 }) });
          }, "Invalid Exif start (1)" },
    };

    for (const Case& c : cases)
    {
        const Read read(c.make());
        // Damage inside the Exif block never fails the read in this mode; the message is the only
        // sign of it.
        EXPECT_EQ(read.result, 1) << c.what;
        EXPECT_TRUE(read.said(c.message)) << c.what << ": " << read.messages;
    }
}

TEST(JpegMetadata, AFileEndingBeforeItsScanFailsWithoutHanging)
{
    Bytes jpeg = jpegWithDirectory(false, {});
    jpeg.resize(jpeg.size() / 2);

    const Read strict(jpeg, JpegReadMode::metadata);
    EXPECT_EQ(strict.result, 0);
    EXPECT_TRUE(strict.said("Not JPEG: memory.jpg\n"));
    EXPECT_TRUE(strict.reader.getSections().empty());
    EXPECT_EQ(strict.record().jfifXDensity, 0) << "a failed strict read zeroes the record";

    // The same bytes in the other mode: the read counts as a success, and the density is 300 where
    // the strict read left 0.
    const Read lenient(jpeg, JpegReadMode::any);
    EXPECT_EQ(lenient.result, 1);
    EXPECT_EQ(lenient.record().orientation, 0);
    EXPECT_EQ(lenient.record().jfifXDensity, 300);

    // A stream of 0xFF bytes never reaches a marker.
    Bytes padding { 0xFF, 0xD8 };
    // The new size includes the two bytes already there, so 4998 fill bytes follow the start
    // marker. Since 0xFF may be repeated before a marker, the search has to stop at the end of the
    // data by itself.
    padding.resize(5000, 0xFF);
    const Read onlyPadding(padding, JpegReadMode::metadata);
    EXPECT_EQ(onlyPadding.result, 0);
}

// The end marker D9 directly follows the start marker D8. The stream does begin as a JPEG, and so
// it gets another message than the truncated one above.
TEST(JpegMetadata, EndOfImageBeforeAnyScanIsNoImage)
{
    const Bytes jpeg { 0xFF, 0xD8, 0xFF, 0xD9, 0x00, 0x02 };
    const Read read(jpeg, JpegReadMode::metadata);
    EXPECT_EQ(read.result, 0);
    EXPECT_TRUE(read.said("No image in jpeg!\n"));
}

// The denominator sets the decimals: 3140/100 prints as 31.40, 6/1 as 6. Numbers below ten are
// padded to two places, hence the double spaces in the longitude. The altitude reference in tag 5
// is 1, below sea level, which turns 12345/100 into -123.45.
TEST(JpegMetadata, GpsCoordinatesAreFormattedByTheirDenominators)
{
    TiffBlock b(true);
    const uint32_t ifd0 = addDirectory(b, { longEntry(b, 0x8825, 0) });
    const uint32_t gps = addDirectory(b, { asciiEntry(1, "N"), rationalEntry(b, 2, { { 52, 1 }, { 22, 1 }, { 3140, 100 } }),
                                           asciiEntry(3, "W"), rationalEntry(b, 4, { { 4, 1 }, { 5, 1 }, { 6, 1 } }),
                                           Entry { 5, 1, 1, { 1 } }, rationalEntry(b, 6, { { 12345, 100 } }) });
    setEntryField(b, ifd0, 0, gps);
    const Read read(jpegWithExif(b));

    EXPECT_EQ(read.record().gpsInfoPresent, 1);
    EXPECT_STREQ(read.record().gpsLat, "N 52d 22m 31.40s");
    EXPECT_STREQ(read.record().gpsLong, "W  4d  5m  6s");
    EXPECT_STREQ(read.record().gpsAlt, "-123.45m");
}

TEST(JpegMetadata, TextFieldsEndInsideTheirBuffers)
{
    TiffBlock b(false);
    const std::string longMake(60, 'M');
    const Read read(jpegWithDirectory(false, { asciiEntry(0x010F, longMake), asciiEntry(0x9003, "2021:06:07 08:09:10 and more"),
                                               undefinedEntry(0x9C9C, Bytes(3000, 'x')) }));

    // Of 60 letters 31 remain, followed by the terminator. The date likewise stops after its 19
    // characters.
    EXPECT_EQ(std::string(read.record().cameraMake), std::string(31, 'M'));
    EXPECT_STREQ(read.record().dateTime, "2021:06:07 08:09:10");
    // Tag 0x9C9C holds two-byte characters. The 3000 bytes are cut to 999 characters, 1998 bytes,
    // and the two zero bytes checked next form the wide terminator.
    EXPECT_EQ(read.record().commentWidthChars, 999);
    EXPECT_EQ(read.record().comments[1998], 0);
    EXPECT_EQ(read.record().comments[1999], 0);
}

TEST(JpegMetadata, UserCommentDropsItsEncodingPrefixAndPadding)
{
    // The first eight bytes name the encoding and are not text. Of the remaining five, the two
    // spaces at the end are dropped.
    const Read read(jpegWithDirectory(true, { undefinedEntry(0x9286, Bytes { 'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'H', 'i', '!', ' ', ' ' }) }));
    EXPECT_STREQ(read.record().comments, "Hi!");
}

TEST(JpegMetadata, OnlyTheFirstCommentSectionIsTakenAndControlBytesBecomeQuestionMarks)
{
    const Read read(jpegHeader({ section(0xFE, { 'a', '\r', '\n', 'b', '\r', 'c', '\t', 1 }), section(0xFE, { 's', 'e', 'c' }) }));
    // A carriage return before a line feed disappears, and one on its own becomes a question mark,
    // as does the byte 1. Line feed and tab are kept.
    EXPECT_STREQ(read.record().comments, "a\nb?c\t?");
    size_t comments = 0;
    for (const JpegSection& s : read.reader.getSections())
        comments += s.type == 0xFE ? 1 : 0;
    // The second comment is missing from the kept sections too, not just from the record.
    EXPECT_EQ(comments, 1u);
}

TEST(JpegMetadata, FrameHeaderGivesSizeAndColour)
{
    // Sample precision comes first, then height before width, both big-endian: 0x012C is 300 and
    // 0x0258 is 600. The 3 is the number of components, each described by three bytes.
    const Read read(jpegHeader({ section(0xC2, { 8, 0x01, 0x2C, 0x02, 0x58, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1 }) }));
    EXPECT_EQ(read.record().height, 300u);
    EXPECT_EQ(read.record().width, 600u);
    EXPECT_EQ(read.record().isColor, 1);
    EXPECT_EQ(read.record().process, 0xC2);
}

TEST(JpegMetadata, QualityIsEstimatedFromTheLuminanceTable)
{
    // The standard's luminance table scaled as libjpeg does for quality 75 (scale 50 %).
    const int luminanceZigZag[64] = { 16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40, 26, 24, 22, 22, 24, 49,
                                      35, 37, 29, 40, 58, 51, 61, 60, 57, 51, 56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56,
                                      80, 109, 81, 87, 95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99 };
    // The leading zero byte selects table 0 with one-byte entries. Of the 64 values that follow,
    // the first becomes (16 × 50 + 50) / 100 = 8 and the second (11 × 50 + 50) / 100 = 6, with
    // integer division.
    Bytes table { 0x00 };
    for (int v : luminanceZigZag)
        table.push_back(uint8_t((v * 50 + 50) / 100));
    const Read quality75(jpegHeader({ section(0xDB, table) }));
    EXPECT_EQ(quality75.record().qualityGuess, 75);

    Bytes ones { 0x00 };
    // One selector byte and 64 ones, the finest steps a table can hold.
    ones.resize(65, 1);
    const Read quality100(jpegHeader({ section(0xDB, ones) }));
    EXPECT_EQ(quality100.record().qualityGuess, 100);

    // A table cut short is not read past its section.
    const Read cut(jpegHeader({ section(0xDB, Bytes { 0x10, 1, 2, 3 }) }));
    // The selector 0x10 announces two-byte entries, 128 bytes in all, of which three are present.
    // The guess stays at 0.
    EXPECT_EQ(cut.record().qualityGuess, 0);
}

TEST(JpegMetadata, ImageDataIsKeptOnlyWhenAskedFor)
{
    const Bytes jpeg = jpegHeader({});
    const Read headersOnly(jpeg, JpegReadMode::metadata);
    EXPECT_FALSE(headersOnly.reader.haveAll());

    // The modes are bit flags, so image data is asked for on top of the metadata.
    const Read everything(jpeg, JpegReadMode::metadata | JpegReadMode::imageData);
    EXPECT_TRUE(everything.reader.haveAll());
    // Has to stop the test on failure, since back() on an empty list is undefined.
    ASSERT_FALSE(everything.reader.getSections().empty());
    EXPECT_EQ(everything.reader.getSections().back().type, JpegSectionType::imageData);
    EXPECT_EQ(everything.reader.getSections().back().data.size(), 4u);
}

TEST(JpegMetadata, AMissingFileCannotBeOpened)
{
    JpegMetadataReader reader;
    std::string messages;
    reader.setMessageSink([&](const char* text) { messages += text; });
    EXPECT_EQ(reader.readJpegMetadata("/nonexistent/photo.jpg", JpegReadMode::any), 0);
    // Comparing the whole text also shows that nothing else was reported.
    EXPECT_EQ(messages, "can't open '/nonexistent/photo.jpg'\n");
}

// The two inputs differ only in byte order and orientation, so state shared between readers would
// show up as an 8 on the thread that expects 6, or the reverse. The many rounds make it likely
// that the reads overlap.
TEST(JpegMetadata, ReadersOnTwoThreadsKeepTheirOwnRecords)
{
    TiffBlock little(false), big(true);
    addDirectory(little, { shortEntry(little, 0x0112, 6) });
    addDirectory(big, { shortEntry(big, 0x0112, 8) });
    const Bytes six = jpegWithExif(little), eight = jpegWithExif(big);

    bool allSix = true, allEight = true;
    auto readMany = [](const Bytes& jpeg, int expected, bool& ok) {
        for (int i = 0; i < 2000; ++i)
        {
            JpegMetadataReader reader;
            reader.readJpegMetadata(jpeg.data(), jpeg.size(), JpegReadMode::any);
            // Once false, the flag stays false, so one wrong round among the 2000 is enough. Each
            // thread writes its own flag, and both are read only after the joins.
            ok = ok && reader.metadata.orientation == expected;
        }
    };
    // std::thread copies its arguments; the reference wrappers let the thread share the bytes and
    // write to the flag declared here.
    std::thread a(readMany, std::cref(six), 6, std::ref(allSix));
    std::thread b(readMany, std::cref(eight), 8, std::ref(allEight));
    a.join();
    b.join();
    EXPECT_TRUE(allSix);
    EXPECT_TRUE(allEight);
}

// Damaged variants of the seed headers: none may crash, hang or read outside its buffers (the
// sanitizer builds check the last). The libFuzzer target in fuzz/ runs the same walk for longer.
TEST(JpegMetadata, DamagedHeadersAreReadSafely)
{
    const std::vector<Bytes> seeds = makeSeedInputs();
    // The fixed seed gives the same sequence of mutations on each run, so a failing input can be
    // produced again.
    Mutator mutator(1234);
    for (int i = 0; i < 20000; ++i)
    {
        const Bytes input = mutator.mutate(seeds[(size_t) i % seeds.size()]);
        for (int mode : { JpegReadMode::any, JpegReadMode::metadata | JpegReadMode::imageData })
        {
            JpegMetadataReader reader;
            reader.setMessageSink(nullptr);
            reader.readJpegMetadata(input.data(), input.size(), mode);
            // Whatever the input, the orientation must stay within 0 to 8: 0 for none, 1 to 8 for
            // the defined values.
            ASSERT_LE(reader.metadata.orientation, 8);
            ASSERT_GE(reader.metadata.orientation, 0);
        }
    }
}
