#pragma once
#include "SxJuce.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Images kept under string keys in one table of an SQLite 3 database file: a row holds the key
// (TEXT, the primary key) and the image as a PNG file whose bytes are scrambled with the stored
// bytes mask. Every call opens its own connection and closes it again.
//
// Reading never changes the file: values are read from a read-only connection, and a missing
// table reads as a store without keys. Listing keys creates the table when it is missing and
// the file can be written. The table name must be a plain identifier ([A-Za-z_][A-Za-z0-9_]*);
// keys and values always travel as bound parameters, so any key text is safe.
//
// Failures (an unopenable, read-only or damaged file, a bad table name, a duplicate key) come
// back as a failed juce::Result; the value-returning calls then give an empty list or a null
// image and, when asked, the reason through `outcome`.
class SxImageStore
{
public:
    SxImageStore(juce::File databaseFile, juce::String tableName);

    const juce::File& getFile() const noexcept { return file; }
    const juce::String& getTable() const noexcept { return table; }

    // All keys, in the order they were stored.
    juce::StringArray getKeys(juce::Result* outcome = nullptr) const;
    int getKeyCount(juce::Result* outcome = nullptr) const;

    // Replaces the block's content with the unscrambled value of the key; leaves it unchanged
    // when the key is missing or its value is empty (both succeed).
    juce::Result readBlob(const juce::String& key, juce::MemoryBlock& block) const;
    // The decoded image of the key; null when the key is missing, the value empty or undecodable.
    juce::Image loadImage(const juce::String& key, juce::Result* outcome = nullptr) const;
    // New images with one reference, held by the caller, or null as loadImage.
    SxImageRgbaBytes* loadColourImage(const juce::String& key, juce::Result* outcome = nullptr) const;
    // The grey (R + G + B) / 3 of the stored colour image.
    SxImageAlphaByte* loadAlphaImage(const juce::String& key, juce::Result* outcome = nullptr) const;

    // Stores a scrambled copy of the bytes under a new key. A key that is already stored keeps
    // its first value and the call fails.
    juce::Result storeBlob(const void* bytes, size_t length, const juce::String& key) const;
    // The image as a PNG file, then storeBlob.
    juce::Result storeColourImage(const SxImageRgbaBytes& image, const juce::String& key) const;
    juce::Result storeAlphaImage(const SxImageAlphaByte& image, const juce::String& key) const;
    // Removes the key's row; a key or table that is not there is not an error.
    juce::Result deleteImage(const juce::String& key) const;

    static bool isValidTableName(const juce::String& name);

private:
    juce::Result storePng(const juce::Image& image, const juce::String& key) const;

    juce::File file;
    juce::String table;
};

//==============================================================================
// The stores of the application's data folder, by file name inside it.

// The database file: the file name made legal, inside the application's data folder.
juce::File getImageStorePath(const juce::String& file);

juce::StringArray getImageStoreKeys(const juce::String& table, const juce::String& file, juce::Result* outcome = nullptr);
int getImageStoreKeyCount(const juce::String& table, const juce::String& file, juce::Result* outcome = nullptr);
juce::Result readStoredBlob(const juce::String& key, const juce::String& table, const juce::String& file, juce::MemoryBlock& block);
juce::Image loadStoredImage(const juce::String& key, const juce::String& table, const juce::String& file, juce::Result* outcome = nullptr);
SxImageRgbaBytes* loadStoredColourImage(const juce::String& key, const juce::String& table, const juce::String& file,
                                        juce::Result* outcome = nullptr);
SxImageAlphaByte* loadStoredAlphaImage(const juce::String& key, const juce::String& table, const juce::String& file,
                                       juce::Result* outcome = nullptr);
juce::Result storeBlob(const void* bytes, size_t length, const juce::String& key, const juce::String& table, const juce::String& file);
juce::Result storeColourImage(const SxImageRgbaBytes& image, const juce::String& key, const juce::String& table, const juce::String& file);
juce::Result storeAlphaImage(const SxImageAlphaByte& image, const juce::String& key, const juce::String& table, const juce::String& file);
juce::Result deleteStoredImage(const juce::String& key, const juce::String& table, const juce::String& file);
