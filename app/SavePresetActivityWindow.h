#pragma once
// Writes a preset file on a worker thread behind the busy panel. The settings and the
// thumbnail are taken on the GUI thread before it starts: the worker only encodes and writes
// them (through a temporary file), and never touches the stack, which the GUI thread keeps.
#include "ThreadedActivityWindow.h"

class SxImageRgbaBytes;
class SxPropertySet;

class SavePresetActivityWindow : public ThreadedActivityWindow
{
public:
    SavePresetActivityWindow(const juce::File& target, const SxPropertySet& settings, bool compress,
                             const SxImageRgbaBytes* thumbnail, juce::Component* parent);

    void run() override;
    // Whether the file was written; false too when the job did not end.
    bool wasWritten() const noexcept { return written.load(); }
    // Why not, for the user; read once the job has ended.
    const juce::String& getFailure() const noexcept { return failure; }

private:
    const juce::File target;
    const SxPropertySet& settings;
    const bool compress;
    const SxImageRgbaBytes* thumbnail;
    std::atomic<bool> written { false };
    juce::String failure;
};
