// A render job that throws on a worker thread: caught there, reported once with a reason a user
// can read, and the thread that joined a half carries the half's failure on.
#include "SxWorkerFailures.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
    // Collects what the user is told, for the length of a test.
    struct Reports
    {
        Reports()
        {
            workerFailures::forgetReported();
            workerFailures::setReporter([this](const juce::String& message) { messages.add(message); });
        }
        ~Reports()
        {
            workerFailures::setReporter(nullptr);
            workerFailures::forgetReported();
        }
        juce::StringArray messages;
    };
}

TEST(WorkerFailures, EachKindOfFailureIsCaughtAndToldOnceWithItsReason)
{
    Reports reports;
    struct Case
    {
        const char* name;
        std::function<void()> job;
        const char* reason;
    };
    const Case cases[] = {
        { "out of memory", [] { throw std::bad_alloc(); }, "there is not enough memory" },
        { "a library's exception", [] { throw std::runtime_error("the tile is too large"); }, "the tile is too large" },
        { "anything else", [] { throw 42; }, "an unexpected error" },
    };
    for (const Case& c : cases)
    {
        // The same failure on every render is told the first time only.
        for (int render = 0; render < 3; ++render)
            EXPECT_FALSE(workerFailures::run("The preview render", c.job)) << c.name;
        ASSERT_FALSE(reports.messages.isEmpty()) << c.name;
        EXPECT_EQ(reports.messages[reports.messages.size() - 1],
                  juce::String("The preview render failed: ") + c.reason + ".")
            << c.name;
    }
    EXPECT_EQ(reports.messages.size(), 3);
    EXPECT_TRUE(workerFailures::run("The preview render", [] {}));
    EXPECT_EQ(reports.messages.size(), 3);
}

TEST(WorkerFailures, AHalfsFailureReachesTheThreadThatJoinsIt)
{
    Reports reports;
    workerFailures::Carrier carrier;
    std::thread half([&carrier] { carrier.runKeeping([] { throw std::bad_alloc(); }); });
    half.join();
    EXPECT_THROW(carrier.rethrowIfFailed(), std::bad_alloc);
    EXPECT_FALSE(workerFailures::run("Rendering the full-size picture", [&carrier] { carrier.rethrowIfFailed(); }));
    EXPECT_EQ(reports.messages.size(), 1);

    workerFailures::Carrier fine;
    fine.runKeeping([] {});
    EXPECT_NO_THROW(fine.rethrowIfFailed());
}
