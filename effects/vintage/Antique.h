#pragma once
#include "PatinaraStyle.h"

// "Antique Rozev": the aged photograph on a worn paper tinted by its own paper age, with an
// optional old border; the photograph's texture bleeds in by the merge style.
class Antique : public PatinaraStyle
{
public:
    Antique();

    Layer* createInstance() const override { return new Antique(); }
    void renderEffect(RenderRequest& renderRequest) override;
};
