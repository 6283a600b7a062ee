#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The document canvas, a child of the main component.
//
// A small first form: it registers the main document and paints an empty canvas; the picture,
// zoom, tools and paint callbacks come with the canvas itself.
class GenericAppDocument : public juce::Component
{
public:
    explicit GenericAppDocument(bool isMainDocument);
    ~GenericAppDocument() override;

    void paint(juce::Graphics& g) override;

    // The canvas of the main component while it exists.
    static inline GenericAppDocument* mainDocument = nullptr;

    const bool isMainDocument;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppDocument)
};
