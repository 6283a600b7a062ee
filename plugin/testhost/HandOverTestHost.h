#pragma once
#include "plugin/handover/HostExchangeFormat.h"
#include "platform/SxProcesses.h"

// Plays the host and its plug-in around one run of the application: Start writes the request
// (and, for a replayed action, the action-data file) and then the flag; the application runs
// while the done file is watched; Continue reads the result; Finish deletes the files.
class HandOverTestHost
{
public:
    explicit HandOverTestHost(const juce::File& profileFolder);

    juce::File getImageFile() const { return folder.getChildFile(HandOverFileName::image); }
    juce::File getFlagFile() const { return folder.getChildFile(HandOverFileName::flag); }
    juce::File getDoneFile() const { return folder.getChildFile(HandOverFileName::done); }
    juce::File getActionDataFile() const { return folder.getChildFile(HandOverFileName::actionData); }

    // Start: with an action text the request announces it and the action-data file holds it.
    juce::Result start(HostExchangeRequest request, const juce::String& replayedActionText = {});

    // Starts the program, waits up to timeoutMs (then kills it) and watches for the done file.
    SxPlatform::ProcessExit runApplication(const SxPlatform::ProcessLaunch& launch, int timeoutMs);
    bool sawDoneFile() const noexcept { return doneSeen; }
    // Whether the result could already be read in full when the done file was first seen.
    bool resultWasCompleteWhenDoneAppeared() const noexcept { return resultCompleteAtDone; }

    // Continue: the result, or the reason there is none ("cancelled" without a done file).
    HostExchangeRead<HostExchangeResult> readResult() const;

    // Finish: the image, flag and done files go; the action-data file stays.
    void finish();

private:
    void checkDoneFile();

    juce::File folder;
    bool doneSeen = false;
    bool resultCompleteAtDone = false;
};

// A request for an image of the given size and layout with a simple gradient: red across,
// green down, blue constant, transparency (and selection) full.
HostExchangeRequest makeGradientRequest(const juce::String& appKey, int mode, int planes, int width, int height,
                                        int rowPadding);
