/*
 * Checks how SxPropertySet keeps typed values as text, attaches images by reference count and goes
 * through plist XML and back. The helpers build images with predictable bytes, keep the creator's
 * reference alive and pass a set through createPlistXml and restoreFromPlist. Tests share no
 * state: each builds its own sets and images. Where a count is checked while a Held exists, that
 * reference is included, so an image attached to one set counts 2.
 */
#include <gtest/gtest.h>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

namespace
{
    // Holds the creator's reference of a test image for the length of a test.
    template <typename Image>
    struct Held
    {
        Image* image;
        explicit Held(Image* i) : image(i) {}
        // The constructor adopts the reference that comes with new and retains nothing, so one
        // Held must release exactly once. A copy would release a second time, which is why the
        // makers below build the Held right in their return statement.
        ~Held() { image->release(); }
        Image* operator->() const { return image; }
        Image* get() const { return image; }
    };

    Held<SxImageRgbaBytes> makeColourImage(int width, int height, uint8_t seed)
    {
        auto* image = new SxImageRgbaBytes(width, height);
        // Four bytes a pixel. The cast wraps at 256: for 5 by 3 pixels and seed 11 the last byte
        // is 11 + 59 * 7 = 424, stored as 168. Different seeds keep two images from matching by
        // chance.
        for (int i = 0; i < width * height * 4; ++i)
            image->data[i] = (uint8_t) (seed + i * 7);
        return Held<SxImageRgbaBytes>(image);
    }

    Held<SxImageAlphaByte> makeAlphaImage(int width, int height, uint8_t seed)
    {
        auto* image = new SxImageAlphaByte(width, height);
        // One byte a pixel, so a 3 by 1 image with seed 9 holds 9, 12, 15.
        for (int i = 0; i < width * height; ++i)
            image->data[i] = (uint8_t) (seed + i * 3);
        return Held<SxImageAlphaByte>(image);
    }

    template <typename Image>
    bool samePixels(const Image& a, const Image& b, int bytesPerPixel)
    {
        // The sizes are compared first, so memcmp runs only when both images have the same number
        // of bytes.
        return a.width == b.width && a.height == b.height
            && std::memcmp(a.data, b.data, (size_t) (a.width * a.height * bytesPerPixel)) == 0;
    }

    SxPropertySet restoredFromPlistOf(const SxPropertySet& set)
    {
        SxPropertySet restored;
        // Hands the element tree straight over without turning it into text, so a round trip here
        // does not exercise XML escaping or parsing.
        restored.restoreFromPlist(*set.createPlistXml());
        return restored;
    }

    std::unique_ptr<juce::XmlElement> parse(const char* text)
    {
        auto xml = juce::parseXML(juce::String(text));
        // ASSERT_NE needs a function returning void, so this one can only record the failure, with
        // the text that caused it.
        EXPECT_NE(xml, nullptr) << text;
        return xml;
    }
}

TEST(PropertySet, TypedSettersStoreTheirText)
{
    SxPropertySet set;
    set.setFloatValue("opacity", 0.1f);
    set.setFloatValue("tiny", 1.0e-7f);
    set.setFloatValue("large", 2.5e7f);
    set.setBoolValue("on", true);
    set.setBoolValue("off", false);
    set.setIntValue("count", -42);
    set.setStringValue("name", "Sketch");
    // An empty key is refused: the seven calls above account for the size of 7 expected below.
    set.setStringValue("", "ignored");

    // 0.1f widened to double is about 0.1000000015, so the short text shows that the value is
    // written at float precision. Very small and very large values take the exponent form.
    EXPECT_EQ(set.getValue("opacity"), "0.1");
    EXPECT_EQ(set.getValue("tiny"), "1e-07");
    EXPECT_EQ(set.getValue("large"), "2.5e+07");
    EXPECT_EQ(set.getValue("on"), "1");
    EXPECT_EQ(set.getValue("off"), "0");
    EXPECT_EQ(set.getValue("count"), "-42");
    EXPECT_EQ(set.getAllProperties().size(), 7);

    EXPECT_FLOAT_EQ((float) set.getDoubleValue("opacity", 0.0), 0.1f);
    EXPECT_TRUE(set.getBoolValue("on", false));
    EXPECT_EQ(set.getIntValue("count", 0), -42);
    // An absent key gives back the caller's default.
    EXPECT_EQ(set.getIntValue("missing", 9), 9);
}

TEST(PropertySet, SettingAKeyAgainReplacesItInPlace)
{
    SxPropertySet set;
    set.setIntValue("a", 1);
    set.setIntValue("b", 2);
    set.setIntValue("a", 3);

    // Had the second "a" been removed and appended, the order would be b, a.
    EXPECT_EQ(set.getAllProperties().getAllKeys(), juce::StringArray({ "a", "b" }));
    EXPECT_EQ(set.getValue("a"), "3");
    EXPECT_FALSE(set.containsKey("A")) << "keys are case-sensitive";
}

TEST(PropertySet, ColourValuesUseFourComponentKeys)
{
    SxPropertySet set;
    // The arguments run alpha, red, green, blue, so 200 ends up under "paper.a" and 10 under
    // "paper.r".
    set.setColourValue("paper", packed::make(200, 10, 20, 30));

    EXPECT_EQ(set.getValue("paper.r"), "10");
    EXPECT_EQ(set.getValue("paper.a"), "200");
    EXPECT_EQ(set.getColourValue("paper", 0), packed::make(200, 10, 20, 30));

    set.removeValue("paper.g");
    // Each component falls back on its own: with "paper.g" gone, green becomes the 3 of the
    // default, while 200, 10 and 30 still come from the set.
    EXPECT_EQ(set.getColourValue("paper", packed::make(1, 2, 3, 4)), packed::make(200, 10, 3, 30));
}

TEST(PropertySet, ChildSetsAreCopiesKeptInMemoryOnly)
{
    SxPropertySet child;
    child.setIntValue("depth", 1);

    SxPropertySet set;
    set.setStringValue("k", "v");
    set.addChildSet(child, "first");
    // Changing the original after adding it tells a copy from a link: the stored depth must stay
    // 1, both after this line and after the second add.
    child.setIntValue("depth", 2);
    set.addChildSet(child, "first"); // the name is taken: nothing changes

    EXPECT_EQ(set.getNumChildSets(), 1);
    EXPECT_EQ(set.getChildSet("first").getIntValue("depth", 0), 1);
    // Asking for an unknown name yields an empty set, not a failure.
    EXPECT_EQ(set.getChildSet("unknown").getAllProperties().size(), 0);

    SxPropertySet copy(set);
    EXPECT_EQ(copy.getChildSet("first").getIntValue("depth", 0), 1);

    auto restored = restoredFromPlistOf(set);
    EXPECT_EQ(restored.getNumChildSets(), 0);
    EXPECT_EQ(restored.getValue("k"), "v");

    juce::MemoryOutputStream out;
    set.writeToStream(out);
    // Four bytes of count, then "k" and "v" with a zero terminator each: 4 + 2 + 2 = 8. Anything
    // written for the child set would make it larger.
    EXPECT_EQ(out.getDataSize(), 8u); // count and the one pair
}

TEST(PropertySet, AttachedImagesAreRetainedByTheSetAndItsCopies)
{
    const auto image = makeColourImage(2, 2, 1);
    const auto other = makeColourImage(1, 1, 5);
    const auto mask = makeAlphaImage(3, 1, 9);
    {
        SxPropertySet set;
        set.addImage(image.get(), "photo");
        set.addAlphaImage(mask.get(), "mask");
        // One reference belongs to the Held and one to the set.
        EXPECT_EQ(image->getReferenceCount(), 2);
        EXPECT_EQ(mask->getReferenceCount(), 2);

        set.addImage(other.get(), "photo"); // name taken: neither set nor count changes
        EXPECT_EQ(set.getImage("photo"), image.get());
        EXPECT_EQ(other->getReferenceCount(), 1);
        EXPECT_EQ(set.getImageNames().size(), 1);
        EXPECT_EQ(set.getImage("none"), nullptr);
        EXPECT_EQ(set.getAlphaImage("mask"), mask.get());
        {
            SxPropertySet copy(set);
            EXPECT_EQ(image->getReferenceCount(), 3);
            EXPECT_EQ(mask->getReferenceCount(), 3);
        }
        EXPECT_EQ(image->getReferenceCount(), 2);

        SxPropertySet assigned;
        assigned.addImage(other.get(), "old");
        assigned = set;
        EXPECT_EQ(other->getReferenceCount(), 1) << "assignment releases what it replaces";
        // The holders are now the Held, `set` and `assigned`.
        EXPECT_EQ(image->getReferenceCount(), 3);
        EXPECT_EQ(assigned.getImage("photo"), image.get());
        EXPECT_EQ(assigned.getImage("old"), nullptr);

        // Self-assignment must neither drop the images nor retain them twice, so the count stays
        // at 3.
        assigned = assigned;
        EXPECT_EQ(image->getReferenceCount(), 3);

        // Removal goes by pointer, not by name, and gives up only this set's reference; the Held
        // and `assigned` remain.
        set.removeImage(image.get());
        EXPECT_EQ(set.getImage("photo"), nullptr);
        EXPECT_EQ(image->getReferenceCount(), 2);
        set.removeAlphaImage(mask.get());
        EXPECT_EQ(mask->getReferenceCount(), 2); // still held by `assigned`
    }
    // Both sets are destroyed by now, which leaves the creator's reference alone.
    EXPECT_EQ(image->getReferenceCount(), 1);
    EXPECT_EQ(mask->getReferenceCount(), 1);
}

TEST(PropertySet, AssigningASetThatSharesAnImageKeepsItAlive)
{
    // A plain pointer instead of a Held, because the creator's reference has to go before the
    // assignment under test.
    auto* image = new SxImageRgbaBytes(1, 1);
    SxPropertySet a, b;
    a.addImage(image, "x");
    b.addImage(image, "x");
    image->release(); // now held only by the two sets
    ASSERT_EQ(image->getReferenceCount(), 2);

    a = b;
    // `a` gives up one reference and takes one from `b`, so the count ends where it began. A lost
    // retain would show as 1, a lost release as 3.
    EXPECT_EQ(image->getReferenceCount(), 2);
    EXPECT_EQ(a.getImage("x")->data[0], b.getImage("x")->data[0]);
}

TEST(PropertySet, PlistFormListsKeysAndStrings)
{
    SxPropertySet set;
    set.setStringValue("layerName", "");
    set.setStringValue("layerOpacity", "1");
    set.setStringValue("text", "a<b & \"c\"");

    const auto xml = set.createPlistXml();
    // Single-line output without the header allows an exact comparison. An empty value is written
    // as an open and close pair, and the pairs follow the order in which they were set.
    EXPECT_EQ(xml->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()),
              juce::String("<plist><dict><key>layerName</key><string></string><key>layerOpacity</key><string>1</string>"
                           "<key>text</key><string>a&lt;b &amp; &quot;c&quot;</string></dict></plist>"));

    auto restored = restoredFromPlistOf(set);
    EXPECT_EQ(restored.getAllProperties(), set.getAllProperties());
}

TEST(PropertySet, RestoreFromPlistReadsAlternatingChildren)
{
    using Pairs = std::vector<std::pair<juce::String, juce::String>>;
    // Children of the root's first element are taken in twos, the first as key and the second as
    // value, whatever their names. A key left over gets an empty value, text is gathered from
    // nested elements too ("a" and "c" give "ac"), and a repeated key takes the later value but
    // keeps its first position.
    const struct
    {
        const char* name;
        const char* xml;
        Pairs expected;
    } cases[] = {
        { "odd children", "<plist><dict><key>a</key><string>1</string><key>last</key></dict></plist>",
          { { "a", "1" }, { "last", "" } } },
        { "any value element", "<plist><dict><key>n</key><integer>7</integer><key>r</key><real>0.5</real></dict></plist>",
          { { "n", "7" }, { "r", "0.5" } } },
        { "element names unchecked", "<x><y><k>a</k><v>b</v></y></x>", { { "a", "b" } } },
        { "whole text content", "<plist><dict><key>a<b>c</b></key><string>d</string></dict></plist>", { { "ac", "d" } } },
        { "no dict", "<plist/>", {} },
        { "duplicate key", "<plist><dict><key>a</key><string>1</string><key>b</key><string>2</string>"
                           "<key>a</key><string>3</string></dict></plist>",
          { { "a", "3" }, { "b", "2" } } },
    };

    for (const auto& c : cases)
    {
        SxPropertySet set;
        // Present beforehand so that each case also proves that restoring clears old values, even
        // when the plist has no dict.
        set.setStringValue("cleared", "first");
        set.restoreFromPlist(*parse(c.xml));

        Pairs pairs;
        // Collected by index, so the comparison covers order as well as content.
        for (int i = 0; i < set.getAllProperties().size(); ++i)
            pairs.emplace_back(set.getAllProperties().getAllKeys()[i], set.getAllProperties().getAllValues()[i]);
        EXPECT_EQ(pairs, c.expected) << c.name;
    }
}

TEST(PropertySet, PlistCarriesAttachedImagesAsCompressedText)
{
    const auto photo = makeColourImage(5, 3, 11);
    const auto paper = makeColourImage(2, 2, 99);
    const auto mask = makeAlphaImage(4, 4, 17);

    SxPropertySet set;
    set.setStringValue("style", "Watercolor");
    set.addImage(photo.get(), "photo.jpg");
    set.addImage(paper.get(), "paper");
    set.addAlphaImage(mask.get(), "mask");

    const auto xml = set.createPlistXml();
    EXPECT_EQ(set.getAllProperties().size(), 1) << "the set itself is left as it was";
    // Still the Held and the set: writing the plist leaves no extra reference behind.
    EXPECT_EQ(photo->getReferenceCount(), 2);

    SxPropertySet restored;
    restored.restoreFromPlist(*xml);

    auto* restoredPhoto = restored.getImage("photo.jpg");
    auto* restoredPaper = restored.getImage("paper");
    auto* restoredMask = restored.getAlphaImage("mask");
    // These stop the test on null, since the checks below dereference all three pointers.
    ASSERT_NE(restoredPhoto, nullptr);
    ASSERT_NE(restoredPaper, nullptr);
    ASSERT_NE(restoredMask, nullptr);
    EXPECT_TRUE(samePixels(*restoredPhoto, *photo.image, 4));
    EXPECT_TRUE(samePixels(*restoredPaper, *paper.image, 4));
    EXPECT_TRUE(samePixels(*restoredMask, *mask.image, 1));
    EXPECT_EQ(restoredPhoto->getReferenceCount(), 1) << "the set took over the loaded reference";
    EXPECT_EQ(restored.getImageNames(), juce::StringArray({ "photo.jpg", "paper" }));

    // The counts and data keys stay among the values; the paths are removed.
    EXPECT_EQ(restored.getValue("propertyImageCount"), "2");
    EXPECT_EQ(restored.getValue("propertyAlphaImageCount"), "1");
    EXPECT_TRUE(restored.containsKey("propertyImage0_data"));
    EXPECT_TRUE(restored.containsKey("propertyImage1_data"));
    EXPECT_TRUE(restored.containsKey("propertyAlphaImage0_data"));
    EXPECT_FALSE(restored.containsKey("propertyPath0"));
    EXPECT_FALSE(restored.containsKey("propertyAlphaPath0"));
    EXPECT_FALSE(restored.containsKey("propertyImage0_width")) << "compressed form only";
    EXPECT_EQ(restored.getValue("style"), "Watercolor");

    // Saving the restored set again does not attach the images twice.
    auto again = restoredFromPlistOf(restored);
    // The restored set carries both the attached images and the leftover count and data values.
    // Writing it must end with two names, not four.
    EXPECT_EQ(again.getImageNames().size(), 2);
}

TEST(PropertySet, PlistImagesThatCannotBeLoadedAreSkipped)
{
    SxPropertySet stored;
    // The count claims a billion images while only index 0 has any data, so the restore must not
    // spend time or memory in proportion to it.
    stored.setIntValue("propertyImageCount", 1000000000);
    stored.setStringValue("propertyImage0_data", "12.garbage");
    stored.setStringValue("propertyPath0", "broken");
    stored.setStringValue("other", "kept");

    SxPropertySet restored;
    restored.restoreFromPlist(*stored.createPlistXml());
    EXPECT_EQ(restored.getImageNames().size(), 0);
    EXPECT_EQ(restored.getValue("other"), "kept");
    // The path entry is removed even though its image could not be loaded.
    EXPECT_FALSE(restored.containsKey("propertyPath0"));
}

TEST(PropertySet, NestedSetsAsOneLineOfPlistText)
{
    SxPropertySet placement;
    placement.setFloatValue("x", 1.5f);
    placement.setStringValue("name", "a&b");

    SxPropertySet set;
    set.setPropertySetValue("placement", placement);
    // The nested set becomes an ordinary string value: the XML header, one space, then the plist,
    // with the ampersand already escaped inside it.
    EXPECT_EQ(set.getValue("placement"),
              juce::String("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <plist><dict><key>x</key><string>1.5</string>"
                           "<key>name</key><string>a&amp;b</string></dict></plist>"));

    auto read = set.getPropertySetValue("placement");
    EXPECT_EQ(read.getAllProperties(), placement.getAllProperties());
}

TEST(PropertySet, NestedSetOfMissingOrBrokenTextIsEmpty)
{
    // Nesting this deep could exhaust the stack of a recursive reader. "deep" is never closed, but
    // "deepClosed" is well formed and by the pairing rule would give one pair with the key "x", so
    // an empty result means that the depth itself was refused.
    const auto deep = juce::String::repeatedString("<a>", 100000);
    const auto deepEnd = juce::String::repeatedString("</a>", 100000);

    SxPropertySet set;
    set.setStringValue("text", "not xml");
    set.setStringValue("truncated", "<plist><dict><key>a</key><str");
    set.setStringValue("deep", "<plist><dict>" + deep);
    set.setStringValue("deepClosed", "<plist>" + deep + "x" + deepEnd + "</plist>");

    // An absent key and unreadable text give the caller the same empty set.
    for (const char* key : { "missing", "text", "truncated", "deep", "deepClosed" })
        EXPECT_EQ(set.getPropertySetValue(key).getAllProperties().size(), 0) << key;
}
