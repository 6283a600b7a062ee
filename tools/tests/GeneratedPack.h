#pragma once
// The resource pack the tests read: the one the build generates, or none at all.
#include <gtest/gtest.h>
#include <memory>
#include <juce_core/juce_core.h>
#include "SxResourcePack.h"

inline void useGeneratedPack()
{
    const juce::File file(CORVELLA_RESOURCE_PACK_PATH);
    ASSERT_TRUE(file.existsAsFile());
    setResourcePackStreamSource([file] { return std::make_unique<juce::FileInputStream>(file); });
}

inline void useEmptyPack()
{
    setResourcePackStreamSource([] { return std::make_unique<juce::MemoryInputStream>(nullptr, 0, false); });
}
