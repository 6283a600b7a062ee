#pragma once
#include "Comic.h"

// "Halftone": the comic chain on the photograph's own colours, sharpened by the contrast only.
class Halftone : public Comic
{
public:
    Halftone() { Halftone::resetToDefaults(); }

    Layer* createInstance() const override { return new Halftone(); }
    juce::String getDisplayName() const override { return "Halftone"; }
    // The photograph keeps its own colours: no "Colors" row.
    void createControls() override;

protected:
    void reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                      const std::function<void()>& beside) override;
};
