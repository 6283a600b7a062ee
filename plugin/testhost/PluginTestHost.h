#pragma once
#include "HostDocument.h"
#include "PluginResourceReader.h"

#include "plugin/sdk/PluginInterface.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

// How a test host behaves for one run of a filter.
struct PluginRunOptions
{
    int rowPadding = 0;                  // bytes after each row of every buffer
    int largestPlaneCount = 5;           // more planes asked for are refused
    bool failHandleAllocation = false;   // every new handle fails
    bool withoutDisplayPixels = false;   // a host procedure is missing
    bool offerDescriptors = true;
    // Replays the action recorded by the previous run (or, when set, this text under 'aeSA').
    bool replay = false;
    juce::String replayText;
    int16_t playInfo = plugInDialogDontDisplay;
    // A document larger than 16-bit edges, described through the 32-bit fields.
    std::optional<VPoint> bigDocumentSize;
    int continueLoopCap = 16;
    // The plug-in waits without showing its window, even with a display.
    bool headlessWaitWindow = false;
};

// What a run did.
struct PluginRunResult
{
    bool offered = true;   // false: the enabling expression keeps the filter off for this image
    OSErr result = noErr;
    OSErr startResult = noErr;
    juce::String errorText;   // the plug-in's message with errReportString
    bool finishCalled = false;
    int continueCalls = 0;
    bool loopCapReached = false;
    int planesRequested = 0;   // the planes asked for when Start returned
    juce::String recordedActionText;
    int16_t recordInfo = -1;
};

// A host of our own: loads a filter module, reads its resources and drives its selectors with a
// filter record made from a document. The host's procedures are plain functions, so one host
// runs a filter at a time.
class PluginTestHost
{
public:
    // The module loaded with dlopen; null with the reason in error.
    static std::unique_ptr<PluginTestHost> load(const juce::File& module, juce::String& error);
    // The entry points of code linked into the test.
    PluginTestHost(PluginMainProc main, PluginWindowProc window, PluginResourcesProc resources);
    ~PluginTestHost();

    const PIResourceEntry* findResource(uint32_t type, int16_t id) const;
    std::optional<PluginPropertyList> readPropertyList(juce::String& error) const;
    std::optional<PluginTerminology> readTerminology(juce::String& error) const;
    std::optional<PluginVersionInfo> readVersionInfo(juce::String& error) const;
    bool isEnabledFor(int16_t mode) const;

    // About, Parameters, Prepare, Start, Continue while any rectangle is non-empty (up to the
    // cap), and Finish after a successful Start. The document changes only when the run succeeds.
    // A module whose property list does not enable it for the document's mode is not called.
    PluginRunResult run(HostDocument& document, const PluginRunOptions& options = {});
    OSErr about();

    // Presses Cancel in the plug-in's open wait window; false when none is open.
    bool pressCancel();

    PluginTestHost(const PluginTestHost&) = delete;
    PluginTestHost& operator=(const PluginTestHost&) = delete;

private:
    struct Run;

    OSErr call(int16_t selector, void* parameters);

    void* library = nullptr;
    PluginMainProc mainProc = nullptr;
    PluginWindowProc windowProc = nullptr;
    PluginResourcesProc resourcesProc = nullptr;
    intptr_t pluginData = 0;   // the plug-in's globals handle, kept between calls
    std::vector<uint8_t> recordedDescriptor;
};
