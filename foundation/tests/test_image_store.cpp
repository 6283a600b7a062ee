/*
 * Exercises SxImageStore against real SQLite files. The ImageStore fixture gives each of its tests
 * a temporary folder, and every call to store() builds a new store on the same database file, so
 * what one call sees of another has passed through that file. RawDatabase opens the file directly
 * with SQLite to check what was written, or to plant rows the store itself would not write. Result
 * variables start with the opposite of the expected state, so a call that forgets to set one fails
 * the test. The write-protection test does its checks in a child process, because the parent may
 * be root.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>
#include "SxAppDataFolder.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxImageStore.h"
#include "SxStoredBytesMask.h"

namespace
{
    using Bytes = std::vector<uint8_t>;

    Bytes bytesOf(const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const uint8_t*>(block.getData());
        return { data, data + block.getSize() };
    }

    // A direct connection, to look at a store's file the way another program would.
    struct RawDatabase
    {
        // Owned by this object. Most tests use a temporary RawDatabase, which closes the
        // connection at the end of its statement, before the next store call opens the file.
        sqlite3* db = nullptr;
        explicit RawDatabase(const juce::File& file) { sqlite3_open(file.getFullPathName().toRawUTF8(), &db); }
        ~RawDatabase() { sqlite3_close(db); }

        bool hasTable(const char* table) const
        {
            sqlite3_stmt* query = nullptr;
            // The table name is compared as a value here, so it can be bound like any other text.
            sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &query, nullptr);
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text has to stay
            // alive until the statement is finalized.
            sqlite3_bind_text(query, 1, table, -1, SQLITE_STATIC);
            const bool found = sqlite3_step(query) == SQLITE_ROW;
            sqlite3_finalize(query);
            return found;
        }

        Bytes storedValue(const char* table, const char* key) const
        {
            sqlite3_stmt* query = nullptr;
            // A table name in FROM cannot be a bound parameter, so it is pasted into the SQL. The
            // temporary string lives until the end of this statement, long enough for prepare to
            // read it.
            sqlite3_prepare_v2(db, (juce::String("SELECT value FROM ") + table + " WHERE key = ?").toRawUTF8(), -1, &query, nullptr);
            sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
            Bytes value;
            if (sqlite3_step(query) == SQLITE_ROW)
            {
                // SQLite owns this memory and frees it on finalize, so the bytes are copied out
                // first. A NULL or zero-length value gives a null pointer and a count of 0, hence
                // an empty result, the same as for a missing row.
                const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(query, 0));
                value.assign(data, data + sqlite3_column_bytes(query, 0));
            }
            sqlite3_finalize(query);
            return value;
        }

        // ASSERT_EQ returns from run() only. A failing statement marks the test as failed, but the
        // test body goes on.
        void run(const char* sql) const { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    };

    class ImageStore : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // createTempFile only picks an unused name in the system's temporary folder; the
            // directory itself is made on the next line.
            folder = juce::File::createTempFile("imagestore");
            ASSERT_TRUE(folder.createDirectory());
        }
        void TearDown() override { folder.deleteRecursively(); }

        juce::File databaseFile() const { return folder.getChildFile("thumbnails.db"); }
        SxImageStore store(const char* table = "thumbs") const { return { databaseFile(), table }; }

        juce::File folder;
    };

    // Bytes run alpha first, then three colour bytes that wrap at 256: pixel (7, 2) is 255, 3,
    // 106, 14, since 7 * 37 = 259. Alpha stays at 255 so that premultiplying changes no colour and
    // an exact comparison after loading is fair.
    SxImageRgbaBytes makeOpaqueImage(int width, int height)
    {
        SxImageRgbaBytes image(width, height);
        for (int y = 0; y < height; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < width; ++x, pixel += 4)
            {
                pixel[0] = 255;
                pixel[1] = (uint8_t) (x * 37);
                pixel[2] = (uint8_t) (y * 53);
                pixel[3] = (uint8_t) (x * y);
            }
        }
        return image;
    }

    // The sizes are compared first, so memcmp runs only when both buffers have the same length. It
    // reads the whole image from row 0 in one go, which relies on rows following each other
    // without padding.
    bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height
            && std::memcmp(a.getLinePointer(0), b.getLinePointer(0), (size_t) a.width * (size_t) a.height * 4) == 0;
    }
}

TEST_F(ImageStore, ListingAMissingTableCreatesItEmpty)
{
    juce::Result outcome = juce::Result::fail("not set");
    // Listing is the one read that creates a missing table; loadImage and readBlob do not, as the
    // next test shows.
    EXPECT_TRUE(store().getKeys(&outcome).isEmpty());
    EXPECT_TRUE(outcome.wasOk()) << outcome.getErrorMessage();
    EXPECT_TRUE(RawDatabase(databaseFile()).hasTable("thumbs"));
    EXPECT_EQ(store().getKeyCount(), 0);
}

TEST_F(ImageStore, ReadingCreatesNeitherFileNorTable)
{
    juce::MemoryBlock block;
    EXPECT_TRUE(store().readBlob("a", block).failed()) << "no file to read";
    // Checked before anything is stored: a failed read must not leave an empty database file
    // behind.
    EXPECT_FALSE(databaseFile().exists());

    // Storing into another table makes the file exist while "thumbs" is still missing, which is a
    // different case from having no file at all.
    ASSERT_TRUE(store("other").storeBlob("x", 1, "a").wasOk());
    juce::Result outcome = juce::Result::fail("not set");
    EXPECT_FALSE(store().loadImage("a", &outcome).isValid());
    EXPECT_TRUE(outcome.wasOk()) << "a missing table reads as an empty store";
    EXPECT_FALSE(RawDatabase(databaseFile()).hasTable("thumbs"));
}

TEST_F(ImageStore, MissingKeysAndEmptyValuesGiveNullImages)
{
    // A null pointer with size 0 is a valid empty value and makes a row.
    ASSERT_TRUE(store().storeBlob(nullptr, 0, "empty").wasOk());
    ASSERT_TRUE(store().storeBlob("not an image", 12, "garbage").wasOk());
    // The NULL value is written directly, to get a row that has a key but no bytes at all.
    RawDatabase(databaseFile()).run("INSERT INTO thumbs(key, value) VALUES('null', NULL)");

    // All four keys load as "no image" with a successful outcome. Bytes that do not decode count
    // as no image too, not as an error.
    for (const char* key : { "missing", "empty", "null", "garbage" })
    {
        juce::Result outcome = juce::Result::fail("not set");
        EXPECT_FALSE(store().loadImage(key, &outcome).isValid()) << key;
        EXPECT_TRUE(outcome.wasOk()) << key;
        EXPECT_EQ(SxHeldImage<SxImageRgbaBytes>(store().loadColourImage(key)), nullptr) << key;

        // The block starts with known content, so a read that clears or resizes it would show.
        juce::MemoryBlock block("kept", 4);
        EXPECT_TRUE(store().readBlob(key, block).wasOk()) << key;
        // The "garbage" row does hold 12 bytes, so reading it rightly replaces the block's
        // content.
        if (juce::String(key) != "garbage")
        {
            EXPECT_EQ(block, juce::MemoryBlock("kept", 4)) << key << ": nothing to read leaves the block alone";
        }
    }
}

TEST_F(ImageStore, BlobsRoundTripByteForByteAndAreStoredScrambled)
{
    Bytes bytes(1000);
    // i * 7 alone repeats every 256 bytes. Adding i / 256 shifts each run, so byte 256 is 1 where
    // byte 0 is 0, and a block put back at the wrong offset is noticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t) (i * 7 + i / 256);
    ASSERT_TRUE(store().storeBlob(bytes.data(), bytes.size(), "blob").wasOk());

    juce::MemoryBlock block;
    ASSERT_TRUE(store().readBlob("blob", block).wasOk());
    EXPECT_EQ(bytesOf(block), bytes);

    Bytes scrambled = bytes;
    // scrambleStoredBytes works in place, so it is run on a copy. The raw column must equal the
    // scrambled form of the entire value, which ties the file format to this function.
    scrambleStoredBytes(scrambled.data(), scrambled.size());
    EXPECT_EQ(RawDatabase(databaseFile()).storedValue("thumbs", "blob"), scrambled);
    EXPECT_EQ(store().getKeys(), juce::StringArray("blob"));
}

TEST_F(ImageStore, KeysThatAreNotTextAreLeftOutOfTheList)
{
    ASSERT_TRUE(store().storeBlob("a", 1, "first").wasOk());
    // C3 opens a two-byte UTF-8 sequence but 28 cannot continue it, and FF never occurs in UTF-8.
    // The cast keeps these bytes unchanged as a TEXT key.
    RawDatabase(databaseFile()).run("INSERT INTO thumbs(key, value) VALUES(CAST(X'C328FF' AS TEXT), X'00')");
    RawDatabase(databaseFile()).run("INSERT INTO thumbs(key, value) VALUES(NULL, X'00')");
    // Stored after the two bad rows, to show that the listing skips them and carries on instead of
    // stopping there.
    ASSERT_TRUE(store().storeBlob("b", 1, "last").wasOk());
    EXPECT_EQ(store().getKeys(), juce::StringArray("first", "last"));
}

TEST_F(ImageStore, ImagesAreStoredAsPngAndLoadBack)
{
    const auto colour = makeOpaqueImage(23, 17);
    ASSERT_TRUE(store().storeColourImage(colour, "colour").wasOk());
    SxImageAlphaByte grey(9, 5);
    // The largest value is 44 * 5 = 220, so all 45 mask bytes differ and none wraps.
    for (int i = 0; i < 45; ++i)
        grey.data[i] = (uint8_t) (i * 5);
    ASSERT_TRUE(store().storeAlphaImage(grey, "grey").wasOk());

    juce::MemoryBlock png;
    ASSERT_TRUE(store().readBlob("colour", png).wasOk());
    // Must hold before the comparison below, which reads 8 bytes for the PNG signature.
    ASSERT_GT(png.getSize(), 8u);
    EXPECT_EQ(std::memcmp(png.getData(), "\x89PNG\r\n\x1a\n", 8), 0);

    const SxHeldImage<SxImageRgbaBytes> loaded(store().loadColourImage("colour"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(samePixels(*loaded, colour));

    const SxHeldImage<SxImageAlphaByte> loadedGrey(store().loadAlphaImage("grey"));
    ASSERT_NE(loadedGrey, nullptr);
    ASSERT_EQ(loadedGrey->width, 9);
    ASSERT_EQ(loadedGrey->height, 5);
    EXPECT_EQ(std::memcmp(loadedGrey->data, grey.data, 45), 0);
}

TEST_F(ImageStore, ADuplicateKeyKeepsTheFirstValue)
{
    ASSERT_TRUE(store().storeBlob("first", 5, "key").wasOk());
    // Storing never overwrites: a key already in use is an error. A caller that wants to replace a
    // value has to delete the key first.
    EXPECT_TRUE(store().storeBlob("second", 6, "key").failed());

    juce::MemoryBlock block;
    ASSERT_TRUE(store().readBlob("key", block).wasOk());
    EXPECT_EQ(block, juce::MemoryBlock("first", 5));
    EXPECT_EQ(store().getKeyCount(), 1);
}

TEST_F(ImageStore, AnyKeyTextIsStoredReadAndDeleted)
{
    // Quotes, SQL fragments, non-ASCII text and the empty string are all ordinary keys. The letter
    // b is written as \x62 because a plain b after \xbc would be read as another hex digit of that
    // escape.
    const juce::StringArray keys { "it's", "say \"hi\"", "'); DROP TABLE thumbs; --", "x' OR '1'='1",
                                   juce::String::fromUTF8("\xc3\xbc\x62\xc3\xa9r"), "" };
    for (int i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(store().storeBlob(&i, sizeof i, keys[i]).wasOk()) << keys[i];
    // Keys come back in the order they were stored, not sorted.
    EXPECT_EQ(store().getKeys(), keys);

    for (int i = 0; i < keys.size(); ++i)
    {
        juce::MemoryBlock block;
        ASSERT_TRUE(store().readBlob(keys[i], block).wasOk()) << keys[i];
        EXPECT_EQ(block, juce::MemoryBlock(&i, sizeof i)) << keys[i];
    }

    // Pasted between quotes into a DELETE, this key would make the condition true for every row.
    // Five of the six keys must remain.
    ASSERT_TRUE(store().deleteImage("x' OR '1'='1").wasOk());
    auto expected = keys;
    expected.removeString("x' OR '1'='1");
    EXPECT_EQ(store().getKeys(), expected) << "only the one row goes";
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(store().deleteImage("not stored").wasOk());
}

TEST_F(ImageStore, TableNamesMustBePlainIdentifiers)
{
    for (const char* name : { "thumbs", "_t", "T_2" })
        EXPECT_TRUE(SxImageStore::isValidTableName(name)) << name;

    // Covers an empty name, a leading digit, a space, a quote, a hyphen, a dot and letters outside
    // ASCII.
    for (const char* name : { "", "2thumbs", "thumbs data", "t\"; DROP TABLE x; --", "t-1", "t.x", "\xc3\xa9t\xc3\xa9" })
    {
        // Constructing a store with a bad name does not fail. The error comes from each operation,
        // so callers learn of it only through the results.
        const SxImageStore bad(databaseFile(), juce::String::fromUTF8(name));
        EXPECT_FALSE(SxImageStore::isValidTableName(bad.getTable())) << name;
        juce::Result outcome = juce::Result::ok();
        EXPECT_TRUE(bad.getKeys(&outcome).isEmpty()) << name;
        EXPECT_TRUE(outcome.failed()) << name;
        EXPECT_TRUE(bad.storeBlob("x", 1, "k").failed()) << name;
        juce::MemoryBlock block;
        EXPECT_TRUE(bad.readBlob("k", block).failed()) << name;
        EXPECT_TRUE(bad.deleteImage("k").failed()) << name;
    }
    EXPECT_FALSE(databaseFile().exists()) << "nothing was run";
}

TEST_F(ImageStore, DamagedFilesGiveErrors)
{
    // A store of many rows, to be cut short or overwritten after its first page.
    Bytes large(3000, 0x55);
    // 40 rows of 3000 bytes come to about 120 kB, which spreads the table over many pages.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(store().storeBlob(large.data(), large.size(), "row" + juce::String(i)).wasOk());
    juce::MemoryBlock whole;
    ASSERT_TRUE(databaseFile().loadFileAsData(whole));

    // The schema on the first page stays readable, the table's pages do not.
    juce::MemoryBlock scribbled(whole);
    // 4096 is SQLite's default page size, so the first page with the file header and schema is
    // left intact.
    for (size_t i = 4096; i < scribbled.getSize(); ++i)
        scribbled[i] = (char) 0xEE;

    // 15 characters repeated 20 times give 300 bytes, more than SQLite's 100-byte file header, so
    // the header is present but wrong.
    const juce::String notADatabase = juce::String::repeatedString("not a database ", 20);
    const struct { const char* what; juce::MemoryBlock content; } cases[] = {
        { "not a database", juce::MemoryBlock(notADatabase.toRawUTF8(), notADatabase.getNumBytesAsUTF8()) },
        { "cut short", juce::MemoryBlock(whole.getData(), whole.getSize() / 3) },
        { "overwritten pages", scribbled },
    };
    // Each round replaces the whole file, so damage from one case does not carry over to the next.
    for (const auto& c : cases)
    {
        ASSERT_TRUE(databaseFile().replaceWithData(c.content.getData(), c.content.getSize())) << c.what;
        juce::Result listed = juce::Result::ok(), loaded = juce::Result::ok();
        EXPECT_TRUE(store().getKeys(&listed).isEmpty()) << c.what;
        EXPECT_TRUE(listed.failed()) << c.what;
        EXPECT_FALSE(store().loadImage("row30", &loaded).isValid()) << c.what;
        EXPECT_TRUE(loaded.failed()) << c.what;
    }

    // Relies on the first entry of the table being the one that is not a database.
    ASSERT_TRUE(databaseFile().replaceWithData(cases[0].content.getData(), cases[0].content.getSize()));
    juce::Result outcome = juce::Result::ok();
    store().getKeys(&outcome);
    EXPECT_TRUE(outcome.failed());
    // The message has to name the file, so a user can tell which store is damaged.
    EXPECT_TRUE(outcome.getErrorMessage().contains(databaseFile().getFullPathName())) << outcome.getErrorMessage();
    EXPECT_TRUE(store().storeBlob("x", 1, "k").failed());
    juce::MemoryBlock block;
    EXPECT_TRUE(store().readBlob("k", block).failed());
    EXPECT_TRUE(store().deleteImage("k").failed());
}

namespace
{
    // Write protection means nothing to root, so the checks run in a child process that gives
    // up its privileges first. Each check that fails prints itself; the exit code counts them.
    void expectWithoutPrivileges(const std::function<int()>& checks)
    {
        const auto run = [&]
        {
            // The group goes first: once the user id is no longer root, setgid would be refused. A
            // process that is not root skips both calls. Code 100 marks a failed drop and, like
            // any code but 0, fails the test.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                std::_Exit(100);
            // _Exit skips destructors and exit handlers, so the child does not clean up things
            // that belong to the parent. Messages from check() still appear because stderr is
            // unbuffered.
            std::_Exit(checks());
        };
        EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
    }

    // Returns 0 or 1 so that callers can add up failures. It prints instead of using EXPECT,
    // because the child reports back only through its exit code and stderr.
    int check(bool passed, const char* what)
    {
        if (!passed)
            fprintf(stderr, "failed: %s\n", what);
        return passed ? 0 : 1;
    }
}

TEST_F(ImageStore, AWriteProtectedFileIsReadButNotWritten)
{
    const auto colour = makeOpaqueImage(8, 8);
    ASSERT_TRUE(store().storeColourImage(colour, "picture").wasOk());
    ASSERT_EQ(chmod(databaseFile().getFullPathName().toRawUTF8(), 0444), 0);
    // The folder is locked as well, since SQLite creates its journal beside the database. Read and
    // execute rights stay, so the file can still be reached and opened.
    ASSERT_EQ(chmod(folder.getFullPathName().toRawUTF8(), 0555), 0);
    juce::MemoryBlock before;
    ASSERT_TRUE(databaseFile().loadFileAsData(before));

    expectWithoutPrivileges([&]
    {
        int failures = 0;
        juce::Result outcome = juce::Result::fail("not set");
        failures += check(store().getKeys(&outcome) == juce::StringArray("picture") && outcome.wasOk(), "listing");
        const SxHeldImage<SxImageRgbaBytes> loaded(store().loadColourImage("picture", &outcome));
        failures += check(loaded != nullptr && samePixels(*loaded, colour) && outcome.wasOk(), "loading");
        // On a writable file this listing would create the table. Here it cannot, and the result
        // must still be an empty list without an error.
        failures += check(store("absent").getKeys(&outcome).isEmpty() && outcome.wasOk(), "listing a missing table");
        failures += check(store().storeBlob("x", 1, "new").failed(), "storing fails");
        failures += check(store().deleteImage("picture").failed(), "deleting fails");
        return failures;
    });

    juce::MemoryBlock after;
    ASSERT_TRUE(databaseFile().loadFileAsData(after));
    EXPECT_EQ(after, before) << "the file is untouched";
    // Removing the file in TearDown takes write permission on the folder, not on the file, so only
    // the folder's mode is put back.
    chmod(folder.getFullPathName().toRawUTF8(), 0755);
}

TEST(ImageStorePath, StoresLieInTheApplicationDataFolder)
{
    const auto folder = SxAppDataFolder::getFolder();
    EXPECT_EQ(getImageStorePath("thumbs.db"), folder.getChildFile("thumbs.db"));
    // Parent steps in a name must not lead out of the data folder.
    EXPECT_TRUE(getImageStorePath("../../elsewhere.db").isAChildOf(folder));
    // A name that leaves no usable file name gives an empty File, which the listing below turns
    // into an error.
    EXPECT_EQ(getImageStorePath(".."), juce::File());

    juce::Result outcome = juce::Result::ok();
    EXPECT_TRUE(getImageStoreKeys("thumbs", "..", &outcome).isEmpty());
    EXPECT_TRUE(outcome.failed()) << "no file, no store";
}
