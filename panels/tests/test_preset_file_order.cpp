/*
 * Checks the presetorder functions that sort preset files, store favourites as one string and list
 * favourites ahead of other files. The cases are mostly tables, and the files are only paths, so
 * nothing has to exist on disk. The favourites tests depend on each other's rules: what
 * canBeFavourite accepts must survive joinFavourites followed by parseFavourites.
 */
#include "PresetFileOrder.h"

#include <gtest/gtest.h>

namespace
{
juce::Array<juce::File> filesNamed(std::initializer_list<const char*> names)
{
    juce::Array<juce::File> files;
    for (auto* name : names)
        files.add(juce::File("/presets").getChildFile(name));
    return files;
}

juce::StringArray namesOf(const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add(file.getFileName());
    return names;
}

struct OrderCase
{
    const char* name;
    const char* a;
    const char* b;
    bool aBeforeB, bBeforeA;
};

TEST(PresetFileOrder, NaturalOrderTable)
{
    // Each pair is compared both ways, and two false results mean the names rank as equal. In "Mix
    // 7b" against "Mix 07a" the numbers tie at 7, so b against a decides. The huge number does not
    // fit in 64 bits and must still rank above 1 instead of wrapping.
    const OrderCase cases[] = {
        { "numbers by value", "Preset 2.pre", "Preset 10.pre", true, false },
        { "case ignored", "soft.pre", "SOFT.pre", false, false },
        { "case ignored before letters", "apple.pre", "Banana.pre", true, false },
        { "equal numbers continue", "Mix 7b.pre", "Mix 07a.pre", false, true },
        { "digit before letter", "1x.pre", "ax.pre", true, false },
        { "shorter name first", "Warm", "Warm Light", true, false },
        { "folder ignored", "/z/Alpha.pre", "/a/Beta.pre", true, false },
        { "huge run saturates", "P 99999999999999999999999.pre", "P 1.pre", false, true },
    };
    for (const auto& c : cases)
    {
        const juce::File a = juce::File::isAbsolutePath(c.a) ? juce::File(c.a) : juce::File("/p").getChildFile(c.a);
        const juce::File b = juce::File::isAbsolutePath(c.b) ? juce::File(c.b) : juce::File("/p").getChildFile(c.b);
        EXPECT_EQ(presetorder::compareFileNamesNaturally(a, b), c.aBeforeB) << c.name;
        EXPECT_EQ(presetorder::compareFileNamesNaturally(b, a), c.bBeforeA) << c.name;
    }
}

TEST(PresetFileOrder, SortsAListing)
{
    // Plain character order would fail here twice: "Preset 10" would precede "Preset 2", and the
    // lower-case "preset 1" would come last.
    auto files = filesNamed({ "Preset 10.pre", "preset 1.pre", "Preset 2.pre", "Alpha.pre" });
    presetorder::sortNaturally(files);
    EXPECT_EQ(namesOf(files).joinIntoString("|"), "Alpha.pre|preset 1.pre|Preset 2.pre|Preset 10.pre");
}

struct FavouritesCase
{
    const char* stored;
    std::vector<juce::String> expected;
};

TEST(PresetFileOrder, ParsesStoredFavourites)
{
    // A name counts only when a semicolon ends it, so "A;B" yields just A. Outer spaces and empty
    // entries are dropped, while the space inside "Warm Light" stays.
    const FavouritesCase cases[] = {
        { "A;AB;", { "A", "AB" } },
        { "A;B", { "A" } },
        { "Soft;Warm Light;", { "Soft", "Warm Light" } },
        { "  Soft;;Warm;  ", { "Soft", "Warm" } },
        { "", {} },
        { "NoSeparator", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(presetorder::parseFavourites(c.stored), c.expected) << c.stored;
}

TEST(PresetFileOrder, JoinedFavouritesReadBackUnchanged)
{
    const std::vector<juce::String> favourites { "A", "AB", "Warm Light" };
    // The last name needs its semicolon too, or parsing would lose "Warm Light".
    EXPECT_EQ(presetorder::joinFavourites(favourites), "A;AB;Warm Light;");
    EXPECT_EQ(presetorder::parseFavourites(presetorder::joinFavourites(favourites)), favourites);
}

TEST(PresetFileOrder, NameWithSeparatorCannotBeFavoured)
{
    EXPECT_TRUE(presetorder::canBeFavourite("Warm Light"));
    // Once stored, this name would read back as two favourites, "Warm" and "Light".
    EXPECT_FALSE(presetorder::canBeFavourite("Warm;Light"));
    EXPECT_FALSE(presetorder::canBeFavourite(""));
}

TEST(PresetFileOrder, FavouritesFirstInFileOrder)
{
    const auto files = filesNamed({ "A.pre", "B.pre", "C.pre", "D.pre", "E.prel" });
    // Chosen as D, then B, then E; a favourite without a file changes nothing.
    const auto placed = presetorder::favouritesFirst(files, { "D", "Gone", "B", "E" });
    // Favourites match the file name without its extension, so "E" finds E.prel. Both groups keep
    // the order of the input files, not the order in which favourites were chosen.
    EXPECT_EQ(namesOf(placed).joinIntoString("|"), "B.pre|D.pre|E.prel|A.pre|C.pre");
    EXPECT_EQ(namesOf(presetorder::favouritesFirst(files, {})), namesOf(files));
}
} // namespace
