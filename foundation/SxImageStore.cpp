/*
 * Stores and fetches scrambled PNG bytes by key in an SQLite table. A store call checks the table
 * name, opens a Connection, finds or makes the table, then runs a Statement with the key bound.
 * Image loads all pass through readBlob and image stores through storePng and storeBlob, so
 * scrambling and its reversal happen in those two blob methods alone. A store holds just a file
 * and a table name; nothing stays open between calls. Inside a call the Connection must be
 * declared before its Statements, so that they are finalised before it closes.
 */
#include "SxImageStore.h"
#include <sqlite3.h>
#include "SxAppDataFolder.h"
#include "SxImageAdapters.h"
#include "SxImageAlphaByte.h"
#include "SxImageCodec.h"
#include "SxImageLoaderFormats.h"
#include "SxImageRgbaBytes.h"
#include "SxStoredBytesMask.h"

namespace
{
    // One statement, finalised when it goes. Statements are prepared once and never retried:
    // sqlite3_prepare_v2 re-prepares by itself when the schema changes under it.
    class Statement
    {
    public:
        Statement(sqlite3* db, const juce::String& sql)
        {
            // A failed prepare leaves a null statement, which callers detect with isValid before
            // they bind or step; the reason stays with the connection for Connection::error.
            if (sqlite3_prepare_v2(db, sql.toRawUTF8(), -1, &statement, nullptr) != SQLITE_OK)
                statement = nullptr;
        }
        // Not copyable, since two owners would finalise the same handle twice.
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        // Finalising a null statement does nothing, so a failed prepare needs no special case.
        ~Statement() { sqlite3_finalize(statement); }

        bool isValid() const noexcept { return statement != nullptr; }
        sqlite3_stmt* get() const noexcept { return statement; }

        // Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite take its own copy, so the
        // text need not outlive the call.
        bool bindText(int index, const juce::String& text)
        {
            return sqlite3_bind_text(statement, index, text.toRawUTF8(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
        }
        // A null pointer binds SQL NULL, which readBlob later treats like an empty value.
        bool bindBlob(int index, const void* bytes, size_t length)
        {
            return sqlite3_bind_blob64(statement, index, bytes, (sqlite3_uint64) length, SQLITE_TRANSIENT) == SQLITE_OK;
        }
        int step() { return sqlite3_step(statement); }

    private:
        sqlite3_stmt* statement = nullptr;
    };

    // One connection to a store's file, closed when it goes.
    class Connection
    {
    public:
        enum class Mode { read, write };

        Connection(const juce::File& file, Mode mode) : name(file.getFullPathName())
        {
            // SQLite takes an empty file name as a request for a temporary private database, where
            // stored images would vanish on closing, so it is refused here.
            if (file.getFullPathName().isEmpty())
            {
                failure = juce::Result::fail("No image store file");
                return;
            }
            // SQLite can create the file but not the folders above it.
            if (mode == Mode::write)
                file.getParentDirectory().createDirectory();
            // Without the create flag, reading a file that does not exist fails instead of leaving
            // an empty database behind.
            const int flags = mode == Mode::read ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            // A failed open usually still yields a handle: it carries the error text and has to be
            // closed like a good one.
            if (sqlite3_open_v2(file.getFullPathName().toRawUTF8(), &db, flags, nullptr) != SQLITE_OK)
                failure = error("cannot be opened");
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        // sqlite3_close refuses while a statement is still alive, hence the order of declaration
        // in the store's methods. A null handle is ignored.
        ~Connection() { sqlite3_close(db); }

        bool isOpen() const noexcept { return failure.wasOk(); }
        const juce::Result& getFailure() const noexcept { return failure; }
        sqlite3* get() const noexcept { return db; }
        // Can be true for a connection opened with Mode::write, when SQLite could only get read
        // access.
        bool isReadOnly() const noexcept { return sqlite3_db_readonly(db, "main") == 1; }

        // The database's own words for its last failure, with the file named.
        juce::Result error(const juce::String& what) const
        {
            // The message belongs to the most recent call on this connection, so build the error
            // before making another one. The handle is null only when SQLite could not allocate
            // it.
            const juce::String reason = db != nullptr ? juce::String::fromUTF8(sqlite3_errmsg(db)) : juce::String("out of memory");
            return juce::Result::fail("Image store " + name.quoted() + " " + what + ": " + reason);
        }

        // Whether the table exists; reading the schema also finds a file that is not a database.
        juce::Result findTable(const juce::String& table, bool& exists) const
        {
            Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
            if (!query.isValid() || !query.bindText(1, table))
                return error("cannot be read");
            const int status = query.step();
            if (status != SQLITE_ROW && status != SQLITE_DONE)
                return error("cannot be read");
            // Written only on success; after a failed result the caller's value is unchanged.
            exists = status == SQLITE_ROW;
            return juce::Result::ok();
        }

        // For statements that give no rows: a returned row counts as failure too, as only
        // SQLITE_DONE is accepted.
        juce::Result run(const juce::String& sql, const juce::String& what) const
        {
            Statement statement(db, sql);
            if (!statement.isValid() || statement.step() != SQLITE_DONE)
                return error(what);
            return juce::Result::ok();
        }

    private:
        juce::String name;
        sqlite3* db = nullptr;
        juce::Result failure = juce::Result::ok();
    };

    // The validated table name in double quotes, safe to place in statement text.
    juce::String quotedIdentifier(const juce::String& table) { return "\"" + table + "\""; }

    juce::Result invalidTableName(const juce::String& table)
    {
        return juce::Result::fail("Invalid image store table name " + table.quoted());
    }

    // Harmless to repeat, since an existing table is left as it is. Two callers depend on this
    // layout: storeBlob needs the primary key to reject duplicates, and getKeys needs the implicit
    // rowid for its order, so the table must not become WITHOUT ROWID.
    juce::Result ensureTable(const Connection& connection, const juce::String& table)
    {
        return connection.run("CREATE TABLE IF NOT EXISTS " + quotedIdentifier(table) + "(key TEXT PRIMARY KEY, value BLOB)",
                              "cannot hold the table " + table.quoted());
    }

    void report(juce::Result* outcome, const juce::Result& result)
    {
        if (outcome != nullptr)
            *outcome = result;
    }

    // An empty block, as left by a missing key or an empty value, gives a null image without
    // calling the decoder.
    juce::Image decodeStoredImage(const juce::MemoryBlock& bytes)
    {
        return bytes.isEmpty() ? juce::Image() : SxImageCodec::decodePicture(bytes.getData(), bytes.getSize());
    }
}

//==============================================================================
SxImageStore::SxImageStore(juce::File databaseFile, juce::String tableName)
    : file(std::move(databaseFile)), table(std::move(tableName))
{
}

// SQL cannot bind a table name as a parameter, so it is joined into the statement text, and this
// check is what keeps quotes and other syntax out of it. For example, icons_2 passes, 2icons fails
// on its first character and my-icons on the hyphen.
bool SxImageStore::isValidTableName(const juce::String& name)
{
    // Plain ASCII ranges, because the library's own letter tests also accept letters of other
    // alphabets.
    const auto isLetter = [](juce::juce_wchar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.isEmpty() || !isLetter(name[0]))
        return false;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (!isLetter(*p) && !(*p >= '0' && *p <= '9'))
            return false;
    return true;
}

juce::StringArray SxImageStore::getKeys(juce::Result* outcome) const
{
    juce::StringArray keys;
    // Each exit goes through here, so the outcome is reported on success as well as on failure.
    const auto finish = [&](const juce::Result& result) { report(outcome, result); return keys; };
    if (!isValidTableName(table))
        return finish(invalidTableName(table));

    // Opened for writing so that a missing table can be made; SQLite falls back to reading
    // alone when the file is write-protected.
    const Connection connection(file, Connection::Mode::write);
    if (!connection.isOpen())
        return finish(connection.getFailure());
    bool exists = false;
    if (auto found = connection.findTable(table, exists); found.failed())
        return finish(found);
    // A missing table means no keys yet. On a read-only connection that is already the answer;
    // otherwise the table is made now, and failing to make it is reported.
    if (!exists)
        return finish(connection.isReadOnly() ? juce::Result::ok() : ensureTable(connection, table));

    // Stored order, as a plain scan of the table gives it; without the ORDER BY the key's
    // index could answer instead, sorted.
    Statement query(connection.get(), "SELECT key FROM " + quotedIdentifier(table) + " ORDER BY rowid");
    if (!query.isValid())
        return finish(connection.error("cannot be listed"));
    int status;
    // The loop ends on SQLITE_DONE or on an error; the status is kept so that the last line can
    // tell them apart.
    while ((status = query.step()) == SQLITE_ROW)
    {
        // A key that is not UTF-8 text could never be asked for again, so it is not listed.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
        // Must follow sqlite3_column_text, which may convert the value: the length is then that of
        // the UTF-8 text. The text can be null, as SQLite allows NULL in a TEXT primary key.
        const int length = sqlite3_column_bytes(query.get(), 0);
        if (text != nullptr && juce::CharPointer_UTF8::isValidString(text, length))
            keys.add(juce::String::fromUTF8(text, length));
    }
    return finish(status == SQLITE_DONE ? juce::Result::ok() : connection.error("cannot be listed"));
}

// Counts by listing, so it agrees with getKeys, including the keys left out there, and likewise
// creates a missing table. The cost grows with the number of keys.
int SxImageStore::getKeyCount(juce::Result* outcome) const
{
    return getKeys(outcome).size();
}

juce::Result SxImageStore::readBlob(const juce::String& key, juce::MemoryBlock& block) const
{
    if (!isValidTableName(table))
        return invalidTableName(table);
    // A file that is not there fails at this point, whereas a missing table in an existing file
    // succeeds below with nothing read.
    const Connection connection(file, Connection::Mode::read);
    if (!connection.isOpen())
        return connection.getFailure();
    bool exists = false;
    // When only the table is missing, found is a success and is returned as such.
    if (auto found = connection.findTable(table, exists); found.failed() || !exists)
        return found;

    Statement query(connection.get(), "SELECT value FROM " + quotedIdentifier(table) + " WHERE key = ?");
    if (!query.isValid() || !query.bindText(1, key))
        return connection.error("cannot be read");
    // The key is the primary key, so there is at most one row and one step is enough.
    const int status = query.step();
    if (status == SQLITE_DONE)
        return juce::Result::ok();
    if (status != SQLITE_ROW)
        return connection.error("cannot be read");

    // The pointer belongs to the statement and dies with it, so the bytes are copied into the
    // block before being unscrambled there.
    const void* value = sqlite3_column_blob(query.get(), 0);
    const int length = sqlite3_column_bytes(query.get(), 0);
    if (value != nullptr && length > 0)
    {
        block.replaceAll(value, (size_t) length);
        // The same function scrambles in storeBlob, so applying it twice must give back the
        // original bytes. A change to it makes values already stored unreadable.
        scrambleStoredBytes(static_cast<uint8_t*>(block.getData()), block.getSize());
    }
    return juce::Result::ok();
}

// The outcome describes the read alone: a missing key gives a null image together with a
// successful outcome.
juce::Image SxImageStore::loadImage(const juce::String& key, juce::Result* outcome) const
{
    juce::MemoryBlock bytes;
    const auto result = readBlob(key, bytes);
    report(outcome, result);
    return result.wasOk() ? decodeStoredImage(bytes) : juce::Image();
}

SxImageRgbaBytes* SxImageStore::loadColourImage(const juce::String& key, juce::Result* outcome) const
{
    const auto image = loadImage(key, outcome);
    return image.isValid() ? new SxImageRgbaBytes(image) : nullptr;
}

SxImageAlphaByte* SxImageStore::loadAlphaImage(const juce::String& key, juce::Result* outcome) const
{
    const auto image = loadImage(key, outcome);
    // The grey image is built from a temporary colour image, which is gone when the call returns.
    return image.isValid() ? new SxImageAlphaByte(SxImageRgbaBytes(image)) : nullptr;
}

juce::Result SxImageStore::storeBlob(const void* bytes, size_t length, const juce::String& key) const
{
    if (!isValidTableName(table))
        return invalidTableName(table);
    const Connection connection(file, Connection::Mode::write);
    if (!connection.isOpen())
        return connection.getFailure();
    // Makes the table on first use, so a new store needs no set-up call.
    if (auto made = ensureTable(connection, table); made.failed())
        return made;

    // Scrambling works in place, so it is done on a copy and the caller's bytes stay as they were.
    juce::MemoryBlock scrambled(bytes, length);
    scrambleStoredBytes(static_cast<uint8_t*>(scrambled.getData()), scrambled.getSize());
    Statement insert(connection.get(), "INSERT INTO " + quotedIdentifier(table) + "(key, value) VALUES(?, ?)");
    if (!insert.isValid() || !insert.bindText(1, key) || !insert.bindBlob(2, scrambled.getData(), scrambled.getSize()))
        return connection.error("cannot be written");
    const int status = insert.step();
    // In a table made by ensureTable the key's uniqueness is the only constraint, so this status
    // means a duplicate. To replace an image, delete its key first.
    if (status == SQLITE_CONSTRAINT)
        return juce::Result::fail("Image store key " + key.quoted() + " is already stored");
    // No transaction is opened, so SQLite commits the insert by itself and SQLITE_DONE means that
    // the row is in the file.
    return status == SQLITE_DONE ? juce::Result::ok() : connection.error("cannot be written");
}

// The size given to the stream is a first allocation, not a limit: 200 × 100 pixels start with
// 5000 bytes and the stream grows if needed. A null image starts with 0 and is turned away before
// encoding.
juce::Result SxImageStore::storePng(const juce::Image& image, const juce::String& key) const
{
    // A PNG of a thumbnail is seldom more than a quarter of a byte per pixel.
    juce::MemoryOutputStream png((size_t) ((double) image.getWidth() * image.getHeight() * 0.25));
    if (!image.isValid() || !SxPngImageFormat().writeImageToStream(image, png))
        return juce::Result::fail("Image store key " + key.quoted() + ": the image cannot be encoded");
    return storeBlob(png.getData(), png.getDataSize(), key);
}

juce::Result SxImageStore::storeColourImage(const SxImageRgbaBytes& image, const juce::String& key) const
{
    juce::Image toolkitImage;
    createJuceImage(image, toolkitImage);
    return storePng(toolkitImage, key);
}

juce::Result SxImageStore::storeAlphaImage(const SxImageAlphaByte& image, const juce::String& key) const
{
    juce::Image toolkitImage;
    image.toJuceImage(toolkitImage);
    return storePng(toolkitImage, key);
}

juce::Result SxImageStore::deleteImage(const juce::String& key) const
{
    if (!isValidTableName(table))
        return invalidTableName(table);
    // Opening for writing would create the file, and a deletion should not leave a new empty store
    // behind.
    if (!file.existsAsFile())
        return juce::Result::ok();
    const Connection connection(file, Connection::Mode::write);
    if (!connection.isOpen())
        return connection.getFailure();
    bool exists = false;
    if (auto found = connection.findTable(table, exists); found.failed() || !exists)
        return found;

    Statement remove(connection.get(), "DELETE FROM " + quotedIdentifier(table) + " WHERE key = ?");
    // The tests run in order, so nothing is executed unless the key was bound. A DELETE that
    // matches no row also ends with SQLITE_DONE, which makes an absent key a success.
    if (!remove.isValid() || !remove.bindText(1, key) || remove.step() != SQLITE_DONE)
        return connection.error("cannot be written");
    return juce::Result::ok();
}

//==============================================================================
juce::File getImageStorePath(const juce::String& file)
{
    return SxAppDataFolder::getFile(file);
}

namespace
{
    // Takes the table first and the file second, the reverse of the constructor; both are strings
    // here, so swapping them would still compile.
    SxImageStore storeOf(const juce::String& table, const juce::String& file)
    {
        return { getImageStorePath(file), table };
    }
}

// This and the functions after it build a store for the one call, so they follow the rules of the
// method they forward to and share no connection.
juce::StringArray getImageStoreKeys(const juce::String& table, const juce::String& file, juce::Result* outcome)
{
    return storeOf(table, file).getKeys(outcome);
}

int getImageStoreKeyCount(const juce::String& table, const juce::String& file, juce::Result* outcome)
{
    return storeOf(table, file).getKeyCount(outcome);
}

juce::Result readStoredBlob(const juce::String& key, const juce::String& table, const juce::String& file, juce::MemoryBlock& block)
{
    return storeOf(table, file).readBlob(key, block);
}

juce::Image loadStoredImage(const juce::String& key, const juce::String& table, const juce::String& file, juce::Result* outcome)
{
    return storeOf(table, file).loadImage(key, outcome);
}

SxImageRgbaBytes* loadStoredColourImage(const juce::String& key, const juce::String& table, const juce::String& file,
                                        juce::Result* outcome)
{
    // The temporary store keeps no hold on the image; the caller's reference is the only one.
    return storeOf(table, file).loadColourImage(key, outcome);
}

SxImageAlphaByte* loadStoredAlphaImage(const juce::String& key, const juce::String& table, const juce::String& file,
                                       juce::Result* outcome)
{
    return storeOf(table, file).loadAlphaImage(key, outcome);
}

juce::Result storeBlob(const void* bytes, size_t length, const juce::String& key, const juce::String& table, const juce::String& file)
{
    return storeOf(table, file).storeBlob(bytes, length, key);
}

juce::Result storeColourImage(const SxImageRgbaBytes& image, const juce::String& key, const juce::String& table, const juce::String& file)
{
    return storeOf(table, file).storeColourImage(image, key);
}

juce::Result storeAlphaImage(const SxImageAlphaByte& image, const juce::String& key, const juce::String& table, const juce::String& file)
{
    return storeOf(table, file).storeAlphaImage(image, key);
}

// As with deleteImage, a file that does not exist is not created.
juce::Result deleteStoredImage(const juce::String& key, const juce::String& table, const juce::String& file)
{
    return storeOf(table, file).deleteImage(key);
}
