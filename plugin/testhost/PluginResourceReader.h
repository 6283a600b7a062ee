#pragma once
#include "plugin/sdk/PluginInterface.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

// A host's reading of a plug-in's resources. Every read is checked against the resource's size;
// a resource that does not parse gives no record.
struct FilterCaseInfo
{
    uint8_t inputHandling = 0, outputHandling = 0, flags = 0, reserved = 0;
};

struct PluginPropertyList
{
    std::vector<uint32_t> keys;   // in stored order
    uint32_t kind = 0;
    std::string name, category, entryPoint, enableExpression;
    int32_t version = 0;
    std::array<uint8_t, 2> modeBytes {};
    int32_t terminologyVersion = 0;
    uint32_t terminologyClass = 0, terminologyEvent = 0;
    int16_t terminologyResource = 0;
    std::string scope;
    int32_t maxHeight = 0, maxWidth = 0;
    std::array<uint8_t, 4> layerBytes {};
    std::array<FilterCaseInfo, 7> filterCases {};
};

struct PluginTerminology
{
    std::string suiteName, suiteDescription, eventName, eventDescription, replyDescription, directDescription;
    uint32_t suiteId = 0, eventClass = 0, eventId = 0, replyType = 0, directType = 0;
    int16_t level = 0, suiteVersion = 0, eventCount = 0;
    std::array<uint8_t, 2> directFlags {};
    size_t size = 0;
};

struct PluginVersionInfo
{
    std::array<int16_t, 4> fileVersion {};
    std::vector<std::pair<std::string, std::string>> strings;   // name, value, in stored order

    std::string get(const std::string& name) const;
};

std::optional<PluginPropertyList> readPropertyList(const uint8_t* data, size_t size, juce::String& error);
std::optional<PluginTerminology> readTerminology(const uint8_t* data, size_t size, juce::String& error);
std::optional<PluginVersionInfo> readVersionInfo(const uint8_t* data, size_t size, juce::String& error);

// The filter case the host is in for an image of these planes and selection.
int filterCaseFor(int16_t mode, int planes, bool hasSelection);

// Whether the enabling expression offers the filter for the image mode. Only the form the
// plug-in uses is understood, "in (PSHOP_ImageMode, <mode names>)"; anything else disables it.
bool isEnabledForMode(const std::string& expression, int16_t mode);

std::string fourCharText(uint32_t code);
