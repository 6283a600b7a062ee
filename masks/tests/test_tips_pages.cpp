// The tips pages' own table and its lookups: exact names, the file-name cleaning, the decoded
// colour and alpha forms and the cached ones.
#include "SxTipsPages.h"

#include "EmbeddedResources.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // The lookups need the embedded resources, so the fixture installs them once, before the first
    // test of the suite.
    struct TipsPages : ::testing::Test
    {
        static void SetUpTestSuite() { installEmbeddedResources(); }
    };
}

TEST_F(TipsPages, TheThreePagesAreJpegsOfTheWindowsPageSize)
{
    for (const char* name : selectiveMaskTipsPageNames)
    {
        // Null and -1 are values a successful lookup must replace, and a size above 4 makes the
        // two byte reads below valid.
        const uint8_t* data = nullptr;
        int32_t size = -1;
        getTipsPageResource(name, data, size);
        ASSERT_NE(data, nullptr) << name;
        ASSERT_GT(size, 4) << name;
        EXPECT_EQ(data[0], 0xFF) << "JPEG";
        EXPECT_EQ(data[1], 0xD8);

        const SxHeldImage<SxImageRgbaBytes> page(loadTipsPageImage(name));
        ASSERT_NE(page, nullptr) << name;
        EXPECT_EQ(page->width, 680);
        EXPECT_EQ(page->height, 477);
        const SxHeldImage<SxImageAlphaByte> alpha(loadTipsPageAlphaImage(name));
        ASSERT_NE(alpha, nullptr);
        EXPECT_EQ(alpha->width, 680);
        EXPECT_EQ(alpha->data[0], page->data[0]) << "the alpha byte of each pixel";

        // Comparing pointers shows that the second call returns the same image object. Unlike the
        // loaded images, cached ones are not put in an SxHeldImage here.
        EXPECT_EQ(getCachedTipsPageImage(name), getCachedTipsPageImage(name)) << "decoded once";
        ASSERT_NE(getCachedTipsPageAlphaImage(name), nullptr);
        EXPECT_EQ(getCachedTipsPageAlphaImage(name)->height, 477);
    }
}

TEST_F(TipsPages, UnknownNamesGiveNothingAndFileNamesAreCleanedFirst)
{
    for (const char* name : { "selectivemask_wizardpage_01", "SelectiveMask_WizardPage_04", "", "SelectiveMask" })
    {
        // The outputs start non-null and non-zero, so the checks pass only if a failed lookup
        // clears both.
        const uint8_t* data = reinterpret_cast<const uint8_t*>(name);
        int32_t size = 7;
        getTipsPageResource(name, data, size);
        EXPECT_EQ(data, nullptr) << "names compare exactly: " << name;
        EXPECT_EQ(size, 0);
        EXPECT_EQ(loadTipsPageImage(name), nullptr);
        EXPECT_EQ(loadTipsPageAlphaImage(name), nullptr);
        EXPECT_EQ(getCachedTipsPageImage(name), nullptr);
    }

    // Names compare exactly after cleaning, so the found rows show what it does: the extension
    // goes, a space ends up as an underscore and the hyphen in "0-2" disappears. Page 09 has a
    // well-formed name but no entry.
    const struct { const char* file; bool found; } cases[] = {
        { "SelectiveMask_WizardPage_02.jpg", true },
        { "SelectiveMask WizardPage 02.jpeg", true },
        { "Selective-Mask_Wizard+Page_02.old.jpg", false },
        { "SelectiveMask_WizardPage_0-2", true },
        { "SelectiveMask_WizardPage_09.jpg", false },
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock untouched;
        juce::MemoryBlock* block = &untouched;
        getTipsPageResourceForFile(c.file, block);
        // A found page arrives as a new block that the caller must delete. The address of the
        // local block is filtered out, so the unique_ptr cannot delete an object on the stack.
        std::unique_ptr<juce::MemoryBlock> owned(block != &untouched ? block : nullptr);
        EXPECT_EQ(owned != nullptr, c.found) << c.file;
        if (owned != nullptr)
        {
            const uint8_t* data = nullptr;
            int32_t size = 0;
            // The rows marked as found all clean to page 02, so one reference page serves them.
            getTipsPageResource("SelectiveMask_WizardPage_02", data, size);
            EXPECT_EQ(owned->getSize(), (size_t) size);
            EXPECT_EQ(std::memcmp(owned->getData(), data, (size_t) size), 0);
        }
    }
}
