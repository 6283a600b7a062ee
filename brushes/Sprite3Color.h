#pragma once
#include "Sprite.h"

// A dab that also names two cells of a fade atlas, for the two-colour brushes: they fill the
// two coordinate sets from the fade sheet before each draw.
class Sprite3Color : public Sprite
{
public:
    juce::String getTypeName() const override { return "Sprite3Color"; }
    // The 26 values of a dab, then the two fade cells, whatever the version.
    void writeToStream(juce::OutputStream& stream, int version) const override;
    // The dab's values as the version holds them, then the two fade cells (read whatever the
    // version). False, and the dab unchanged, when the stream ends early.
    bool readFromStream(juce::InputStream& stream, int version) override;

    virtual void setFadeCell1(int32_t cell) { fadeCell1 = cell; }
    virtual void setFadeCell2(int32_t cell) { fadeCell2 = cell; }
    virtual int32_t getFadeCell1() const { return fadeCell1; }
    virtual int32_t getFadeCell2() const { return fadeCell2; }

    int32_t fadeCell1 = 0;
    int32_t fadeCell2 = 0;
    float fade1TexCoords[8] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    float fade2TexCoords[8] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
};
