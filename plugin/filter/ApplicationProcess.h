#pragma once
#include "platform/SxProcesses.h"

#include <juce_core/juce_core.h>

#include <memory>

// The application the plug-in starts and watches. Only the process it started is ever looked at
// or ended, never another copy the user runs.
class ApplicationProcess
{
public:
    virtual ~ApplicationProcess() = default;

    // Starts the program with the arguments; false (with startError saying why) when it cannot.
    virtual bool start(const juce::File& program, const juce::StringArray& arguments) = 0;
    virtual juce::String startError() const = 0;
    // Whether the started process has appeared (running, or already ended).
    virtual bool hasShownUp() = 0;
    virtual bool isRunning() = 0;
    // Asks it to end (it answers with the exit code the exchange expects) and waits for it.
    virtual void end() = 0;
    // Lets go of the process: the next start is a new one.
    virtual void forget() = 0;
};

// The application started with posix_spawn, waited for on its own pid.
class SpawnedApplicationProcess : public ApplicationProcess
{
public:
    bool start(const juce::File& program, const juce::StringArray& arguments) override;
    juce::String startError() const override { return error; }
    bool hasShownUp() override;
    bool isRunning() override;
    void end() override;
    void forget() override;

private:
    std::unique_ptr<SxPlatform::SxChildProcess> child;
    juce::String error;
};
