#pragma once
#include "foundation/SxSmartPtr.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>
#include <vector>

class GenericAppComponent;
class Layer;
class SxImageRgbaBytes;

// Renders a thumbnail of each effect preset of the current style on a 300 × 300 copy of the
// work image, in a private layer stack, and hands each one to the main component on the message
// thread. Everything it reads is copied when it is made (on the message thread), so the worker
// never touches the document, the style being edited or the preset browser.
class RenderPresetImagePreviewsThread : public juce::Thread
{
public:
    static constexpr int previewSize = 300;
    // max(300, 300) / 1024.
    static constexpr float previewRenderScale = (float) previewSize / 1024.0f;

    struct Preview
    {
        juce::File file;
        SxHeldImage<SxImageRgbaBytes> image;
    };

    // prototype is the current style; only its class is used (fresh instances render).
    RenderPresetImagePreviewsThread(GenericAppComponent& owner, const SxImageRgbaBytes& workImage,
                                    const Layer& prototype, const juce::Array<juce::File>& presetFiles,
                                    const juce::StringArray& alreadyRendered);
    ~RenderPresetImagePreviewsThread() override;

    void run() override;

    // On the message thread: the previews finished since the last call.
    std::vector<Preview> takeFinishedPreviews();

private:
    SxHeldImage<SxImageRgbaBytes> renderPreset(const juce::File& file);
    bool needsPreview(const juce::File& file) const;

    juce::Component::SafePointer<juce::Component> owner;
    SxHeldImage<SxImageRgbaBytes> image;
    std::unique_ptr<Layer> styleTemplate;
    juce::Array<juce::File> files;
    juce::StringArray rendered;

    std::mutex finishedLock;
    std::vector<Preview> finished;
};

// Posted by the preview thread after each thumbnail; the main component takes what is finished.
class RenderPresetImagePreviewsCallbackMessage : public juce::CallbackMessage
{
public:
    RenderPresetImagePreviewsCallbackMessage(RenderPresetImagePreviewsThread* thread, juce::Component* mainComponent)
        : previewThread(thread), owner(mainComponent) {}

    void messageCallback() override;

private:
    RenderPresetImagePreviewsThread* previewThread; // compared, never used, until the owner confirms it
    juce::Component::SafePointer<juce::Component> owner;
};
