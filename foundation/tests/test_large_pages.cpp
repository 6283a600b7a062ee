#include <gtest/gtest.h>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <thread>
#include "LargePageTestSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLargePages.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
    size_t residentBytes()
    {
        size_t pages = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        return resident * 4096;
    }
}

TEST(ThreadHeapReserve, KeepsNoMemoryForAnySize)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the reserve works on glibc's own heaps";
#else
    // The programs fix the large-block threshold at 2 MB first thing (see returnLargeBlocksWhenFreed).
    mallopt(M_MMAP_THRESHOLD, 2 << 20);
    // On a thread of its own, so the reserve grows a heap nobody has touched yet: it must hand
    // every block back and leave the room unwritten, whatever size is asked.
    for (const size_t asked : { (size_t) 0, (size_t) 1, (size_t) 5 << 20, (size_t) 48 << 20, SIZE_MAX })
        std::thread([asked] {
            residentBytes(); // the thread's own heap and cache are made here, before the counts
            const size_t inUse = mallinfo2().uordblks, resident = residentBytes();
            reserveThreadHeap(asked);
            EXPECT_EQ(mallinfo2().uordblks, inUse) << asked;
            EXPECT_LT(residentBytes(), resident + ((size_t) 1 << 20)) << asked;
            // The heap still serves blocks after it.
            void* block = std::malloc(4000);
            ASSERT_NE(block, nullptr);
            std::free(block);
        }).join();
#endif
}

TEST(LargePageAdvice, ReachesPicturesAndMasksOfTwoLargePagesAndMore)
{
    if (! largepages::kernelHasLargePages())
        GTEST_SKIP() << "the kernel gives no large pages";
    // A preview's mask and picture are 4 – 8 MB: each holds at least one whole large page.
    const SxImageAlphaByte mask(2000, 2100);
    const SxImageRgbaBytes preview(1500, 1000), full(4000, 3000);
    EXPECT_TRUE(largepages::asksForLargePages(largepages::firstWholePage(mask.data)));
    EXPECT_TRUE(largepages::asksForLargePages(largepages::firstWholePage(preview.getLinePointer(0))));
    EXPECT_TRUE(largepages::asksForLargePages(largepages::firstWholePage(full.getLinePointer(0))));
}
