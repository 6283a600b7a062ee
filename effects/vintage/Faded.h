#pragma once
#include "PatinaraStyle.h"

// "Faded Time": a softened, aged photograph on a flat paper of its paper age, whose overlay
// and border come through only as grain; an optional old border cuts it out.
class Faded : public PatinaraStyle
{
public:
    Faded();

    Layer* createInstance() const override { return new Faded(); }
    void renderEffect(RenderRequest& renderRequest) override;

protected:
    bool usesTextureGrey() const override { return true; }
};
