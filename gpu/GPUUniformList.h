#pragma once
#include <algorithm>
#include <utility>
#include <vector>
#include <juce_core/juce_core.h>

// Named uniform values of one type that a filter sends before each draw, in the order they
// were last set. Setting a name again moves it to the end with its new value.
template <typename Value>
class GPUUniformList
{
public:
    void set(const juce::String& name, Value value)
    {
        const auto found = std::find_if(entries.begin(), entries.end(), [&name](const auto& e) { return e.first == name; });
        if (found != entries.end())
            entries.erase(found);
        entries.emplace_back(name, value);
    }

    auto begin() const noexcept { return entries.begin(); }
    auto end() const noexcept { return entries.end(); }
    size_t size() const noexcept { return entries.size(); }

private:
    std::vector<std::pair<juce::String, Value>> entries;
};
