#pragma once
// The framed panels of the program: a title bar, a body and a bottom bar drawn from three-slice
// pictures, an inset frame and a dark fill inside, and a centred title.
#include "SxComponent.h"

// A horizontal strip of three pictures: the left cap, the centre stretched between the caps and
// the right cap. The pictures are double resolution, so the caps take half their pixel width.
class HorizontalTileComponent : public juce::Component
{
public:
    HorizontalTileComponent(const juce::Image& left, const juce::Image& centre, const juce::Image& right);
    // The three named UI pictures.
    HorizontalTileComponent(const juce::String& left, const juce::String& centre, const juce::String& right);

    void paint(juce::Graphics& g) override;

private:
    juce::Image left, centre, right;
};

class SxPanelComponent : public SxComponent
{
public:
    static constexpr int barHeight = 27;

    // Untitled: no title bar. Bottom gap: 10 more pixels below the body's inset.
    SxPanelComponent(bool untitled, bool bottomGap);

    // Shown in the title bar once it is built.
    void setTitle(const juce::String& text);
    const juce::String& getTitle() const noexcept { return title; }
    juce::Label* getTitleLabel() const noexcept { return titleLabel; }

    // Builds the frame into a "mainContainer" child. Call it once after sizing the panel and
    // before adding the content, which then lies above the frame.
    virtual void buildPanel();
    virtual void buildTitleBar(juce::Component& container);

private:
    const bool untitled, bottomGap;
    juce::String title;
    juce::Label* titleLabel = nullptr;
};

// The base of the program's dialogs: a titled panel without bottom gap.
class SxDialogPanelComponent : public SxPanelComponent
{
public:
    SxDialogPanelComponent();

    // A strip of the inset picture over the panel's top 27 pixels.
    virtual void buildBackdrop();
};
