/*
 * Delivers each distinct failure text once and puts caught exceptions into words. The reporter and
 * the texts already told share one state behind one mutex, since several workers may fail
 * together.
 */
#include "SxWorkerFailures.h"

#include <cstdio>
#include <mutex>

namespace workerFailures
{
    namespace
    {
        struct State
        {
            std::mutex lock;
            Reporter reporter;
            juce::StringArray reported;
        };

        State& state()
        {
            static State s;
            return s;
        }
    }

    void setReporter(Reporter reporter)
    {
        auto& s = state();
        const std::lock_guard<std::mutex> held(s.lock);
        s.reporter = std::move(reporter);
    }

    void report(const juce::String& task, const juce::String& reason)
    {
        const juce::String message = task + " failed: " + reason + ".";
        Reporter reporter;
        {
            auto& s = state();
            const std::lock_guard<std::mutex> held(s.lock);
            if (s.reported.contains(message))
                return;
            s.reported.add(message);
            // Copied so that the call happens after the lock is released: a slow reporter then
            // holds up no other worker, and one that itself calls report does not deadlock.
            reporter = s.reporter;
        }
        if (reporter)
            reporter(message);
        else
            std::fprintf(stderr, "%s\n", message.toRawUTF8());
    }

    juce::String reasonOf(std::exception_ptr failure)
    {
        try
        {
            if (failure != nullptr)
                std::rethrow_exception(failure);
        }
        catch (const std::bad_alloc&)
        {
            // This handler must come before the std::exception one, which would otherwise catch
            // bad_alloc as its base class.
            return "there is not enough memory";
        }
        catch (const std::exception& e)
        {
            return juce::String::fromUTF8(e.what());
        }
        catch (...)
        {
        }
        // Reached for a null pointer and for thrown values not derived from std::exception.
        return "an unexpected error";
    }

    void forgetReported()
    {
        auto& s = state();
        const std::lock_guard<std::mutex> held(s.lock);
        s.reported.clear();
    }
}
