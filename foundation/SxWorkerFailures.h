#pragma once
// Renders on worker threads (previews, full-size saves, preset thumbnails, the mask wizard) run
// their job through run(): what the job throws (out of memory, a library's exception) is caught
// on the thread where the render started, reported to the user once, and the worker finishes as
// if the render had given nothing, so the tool that started it can render again. An exception
// that left a worker would be swallowed by the toolkit's thread and leave its owner waiting.
#include <exception>
#include <functional>
#include <new>
#include <juce_core/juce_core.h>

namespace workerFailures
{
    // Shows the message to the user; the main component installs one that posts an alert to the
    // message thread. It may be called from any thread. Without one, the message goes to the
    // standard error stream.
    using Reporter = std::function<void(const juce::String& message)>;
    void setReporter(Reporter reporter);

    // "<task> failed: <reason>." to the reporter, unless the same text was reported before:
    // a failure that repeats on every render is told once.
    void report(const juce::String& task, const juce::String& reason);

    // The reason a caught exception gives the user.
    juce::String reasonOf(std::exception_ptr failure);

    // Runs the job; false when it threw, after reporting it.
    template <typename Job>
    bool run(const juce::String& task, Job&& job) noexcept
    {
        try
        {
            std::forward<Job>(job)();
            return true;
        }
        catch (...)
        {
            report(task, reasonOf(std::current_exception()));
            return false;
        }
    }

    // For the halves of a render split over plain threads: what the half threw is kept and thrown
    // again on the thread that joins it, so it reaches that render's run().
    class Carrier
    {
    public:
        template <typename Job>
        void runKeeping(Job&& job) noexcept
        {
            try
            {
                std::forward<Job>(job)();
            }
            catch (...)
            {
                failure = std::current_exception();
            }
        }
        // After the join.
        void rethrowIfFailed() const
        {
            if (failure != nullptr)
                std::rethrow_exception(failure);
        }

    private:
        std::exception_ptr failure;
    };

    // Tests: forget what was reported, so each test starts afresh.
    void forgetReported();
}
