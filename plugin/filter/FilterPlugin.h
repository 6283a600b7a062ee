#pragma once
#include "HandOverRunLock.h"
#include "LaunchDialog.h"
#include "PluginPaths.h"

#include "plugin/handover/HostExchangeFormat.h"
#include "plugin/sdk/PluginInterface.h"

#include <cstdlib>
#include <mutex>

// What sets one of the plug-in's deliverables apart at run time.
struct Deliverable
{
    const char* appKey;          // the effect app the application opens
    const char* dialogCaption;   // the wait window's title
};

// Kept in a host handle from the first selector call on; the host hands it back every call.
struct PluginGlobals
{
    int16_t* result = nullptr;
    FilterRecord* filterRecord = nullptr;
    char* replayedActionText = nullptr;   // zero-terminated, plug-in heap, from Start to the run's end
    int32_t replayedActionLength = 0;     // without the terminator
    bool resultRead = false;
};

// The services the plug-in runs on; tests pass their own.
struct FilterPluginServices
{
    ApplicationProcess& process;
    LaunchClock& clock;
    void* (*allocate)(size_t) = std::malloc;
};

// The plug-in's module state and its selector handlers: it asks the host for the whole image,
// writes it into the hand-over files at Start, waits while the application runs, reads the
// result into the host's output at Continue, cleans up at Finish and records the action text.
class FilterPlugin
{
public:
    FilterPlugin(const Deliverable& deliverable, FilterPluginServices services);
    ~FilterPlugin();

    void main(int16_t selector, void* parameters, intptr_t* data, int16_t* result);
    // The wait window's procedure: a message for the open window (Cancel), as its click would be.
    intptr_t windowProc(void* window, uint32_t message, uintptr_t param1, intptr_t param2);

private:
    bool obtainGlobals(intptr_t* data);
    void handleFilterStart();
    void handleFilterContinue();
    void handleFilterFinish();

    bool hasRequiredProcedures() const;
    OSErr requestWholeImage(const Rect& rectangle, double scale);
    void clearFilterRects(OSErr code);
    void failWithMessage(const juce::String& message);
    void setResult(OSErr code) { *result = code; }

    bool hasDescriptorSuites() const;
    bool readRecordedAction();
    void recordActionText();
    // The text of a descriptor key into a new zero-terminated copy of the plug-in's.
    void readDescriptorText(Handle text);
    void writeDescriptorText(PIWriteDescriptor writer);

    bool writeRequest(bool replayed);
    void abandonRun();
    HostExchangeRequest makeRequest(bool replayed) const;
    bool copyResultToOutput(const HostExchangeResult& handedBack);
    bool keepActionText(const juce::String& text);
    void freeKeptActionText();
    void freeReplayedActionText();
    LaunchOutcome runLaunchDialog();

    const Deliverable deliverable;
    FilterPluginServices services;

    FilterRecord* record = nullptr;
    int16_t* result = nullptr;
    SPBasicSuite* basicSuite = nullptr;
    PluginGlobals* globals = nullptr;
    PluginPaths paths;

    char* keptActionText = nullptr;      // zero-terminated, from Continue to Finish
    int32_t keptActionLength = 0;        // terminator included

    LaunchDialog dialog;
    HandOverRunLock runLock;
    std::mutex windowLock;
    ModalWaitWindow* openWindow = nullptr;
};
