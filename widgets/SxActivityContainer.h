#pragma once
#include "SxComponent.h"

class ActivityIndicator;

// The busy display: a title over a spinning indicator on a dark backdrop. Its creator adds it
// as a child, centres it and owns it.
//
// A small first form: the title and the indicator work; the backdrop picture and the final
// layout come with the program's panels.
class SxActivityContainer : public SxComponent
{
public:
    static constexpr int indicatorBusy = 0;
    static constexpr int indicatorIdle = 1;

    SxActivityContainer();

    void setTitle(const juce::String& text);
    juce::String getTitle() const;
    // indicatorBusy or indicatorIdle.
    void setIndicatorImage(int index);
    // Restarts the spinner from its first frame, turning every 50 ms.
    void startIndicator();
    void stopIndicator();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label* title;
    ActivityIndicator* indicator;
};
