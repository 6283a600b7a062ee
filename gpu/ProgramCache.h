#pragma once
#include "GLProgram.h"
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The process-wide store of compiled programs, so that the many short-lived filters of the
// passes share one program per key instead of compiling it every time.
//
// An entry is found by its key (a filter's program name) together with a hash of the exact
// sources it was built from, so a filter never gets a program built from other text. Programs
// are shared: a filter keeps its program alive even when the entry is replaced meanwhile.
// Entries live until the process ends. Guarded by a lock; building a program needs the shared
// GL context on the calling thread.
class ProgramCache
{
public:
    static ProgramCache& shared();

    // The program kept under the key for exactly these sources, or null.
    std::shared_ptr<GLProgram> find(const juce::String& key, const juce::String& vertexSource,
                                     const juce::String& fragmentSource) const;

    // The kept program for the key and sources, else a new one (not yet linked) that is kept.
    // replaceOtherSources drops the key's programs built from other sources, so that a filter
    // whose text changes does not pile up programs.
    std::shared_ptr<GLProgram> obtain(const juce::String& key, const juce::String& vertexSource,
                                      const juce::String& fragmentSource, bool replaceOtherSources);

private:
    struct Entry
    {
        juce::String key;
        uint64_t sourceHash;
        juce::String vertexSource;
        juce::String fragmentSource;
        std::shared_ptr<GLProgram> program;

        bool matches(const juce::String& k, uint64_t hash, const juce::String& v, const juce::String& f) const
        {
            return sourceHash == hash && key == k && vertexSource == v && fragmentSource == f;
        }
    };

    static uint64_t hashSources(const juce::String& vertexSource, const juce::String& fragmentSource);
    std::shared_ptr<GLProgram> findLocked(const juce::String& key, uint64_t hash, const juce::String& vertexSource,
                                          const juce::String& fragmentSource) const;

    std::vector<Entry> entries;
    mutable std::mutex lock;
};
