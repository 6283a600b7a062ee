#pragma once
// A row of the tables of apps whose strips the window tests drive: the app and the style shown.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <ostream>
#include <string>

namespace stylecase
{
    struct StyleCase
    {
        const char* app;
        const char* style;
    };

    inline void PrintTo(const StyleCase& row, std::ostream* out) { *out << row.app << " " << row.style; }
    // The test's name: the app's.
    inline std::string nameOf(const ::testing::TestParamInfo<StyleCase>& row) { return row.param.app; }
    // Where its screenshots go, under the window tests' artefacts.
    inline juce::String folderOf(const StyleCase& row) { return juce::String(row.app).toLowerCase(); }
}
