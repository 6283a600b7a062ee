#pragma once
#include "PatinaraStyle.h"

// "Patinara": the aged photograph on a worn paper tinted by the image age colour itself, with
// an optional old border. It has no paper age of its own. The vintage rain keeps a private one
// and drives it through its fields and invalidate.
class Vintage : public PatinaraStyle
{
public:
    Vintage();

    Layer* createInstance() const override { return new Vintage(); }
    void renderEffect(RenderRequest& renderRequest) override;
};
