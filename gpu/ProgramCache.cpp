/*
 * Keeps compiled programs in a flat list that is searched from the front. find and obtain both
 * take the lock, hash the sources and search through findLocked; obtain alone changes the list,
 * and only after a miss.
 */
#include "ProgramCache.h"
#include <algorithm>

ProgramCache& ProgramCache::shared()
{
    // Never destroyed: deleting GL programs while static objects are torn down at exit would
    // call into a GL implementation that may already be gone.
    static auto* const instance = new ProgramCache();
    return *instance;
}

uint64_t ProgramCache::hashSources(const juce::String& vertexSource, const juce::String& fragmentSource)
{
    // Multiplying one half by 31 makes the order of the two texts count. The sum may wrap, and two
    // sources may share a hash, since Entry::matches also compares the full texts.
    return (uint64_t) vertexSource.hashCode64() * 31u + (uint64_t) fragmentSource.hashCode64();
}

// The caller must already hold the lock; std::mutex is not recursive, so locking again here would
// hang.
std::shared_ptr<GLProgram> ProgramCache::findLocked(const juce::String& key, uint64_t hash,
                                                    const juce::String& vertexSource,
                                                    const juce::String& fragmentSource) const
{
    for (const auto& entry : entries)
        if (entry.matches(key, hash, vertexSource, fragmentSource))
            return entry.program;
    return nullptr;
}

std::shared_ptr<GLProgram> ProgramCache::find(const juce::String& key, const juce::String& vertexSource,
                                              const juce::String& fragmentSource) const
{
    std::lock_guard<std::mutex> guard(lock);
    return findLocked(key, hashSources(vertexSource, fragmentSource), vertexSource, fragmentSource);
}

std::shared_ptr<GLProgram> ProgramCache::obtain(const juce::String& key, const juce::String& vertexSource,
                                                const juce::String& fragmentSource, bool replaceOtherSources)
{
    std::lock_guard<std::mutex> guard(lock);
    const auto hash = hashSources(vertexSource, fragmentSource);
    if (auto kept = findLocked(key, hash, vertexSource, fragmentSource))
        return kept;

    // Reached only after a miss, so the entries dropped under this key were all built from other
    // sources.
    if (replaceOtherSources)
        entries.erase(std::remove_if(entries.begin(), entries.end(), [&key](const Entry& e) { return e.key == key; }),
                      entries.end());

    // Still under the lock, so two threads asking for the same sources cannot both add an entry.
    auto program = std::make_shared<GLProgram>(vertexSource, fragmentSource);
    entries.push_back({ key, hash, vertexSource, fragmentSource, program });
    return program;
}
