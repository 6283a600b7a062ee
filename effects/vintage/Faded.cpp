/*
 * Lays a blurred, aged photograph over a flat paper colour and adds the overlay and border texture
 * as grain, between the shared opening and closing steps.
 */
#include "Faded.h"

#include "VintageRender.h"
#include "app/RenderRequest.h"
#include "imaging/SxGrain.h"
#include "imaging/SxRadiusFilters.h"

namespace
{
    const PatinaraStyleRules fadedRules {
        "Faded Time", "Faded Time", true, vintage::TintTable::imageAge, vintage::PresetTail::faded, 255,
        true, false, false, "Controls the strength and tint of the paper", "Texture Strength",
    };

    // The photograph mixed 45 % towards its own blur.
    void soften(SxImageRgbaBytes& photograph, float scale)
    {
        const SxHeldImage<SxImageRgbaBytes> blurred(new SxImageRgbaBytes(photograph.width, photograph.height));
        // The radius follows the render scale: 18 at scale 1, 36 at scale 2.
        blurColorInterpolated(photograph, *blurred, 18.0f * scale);
        photograph.mixWith(*blurred, 0.45f);
    }
}

Faded::Faded() : PatinaraStyle(fadedRules) {}

void Faded::renderEffect(RenderRequest& renderRequest)
{
    VintageSettings look;
    if (! beginRender(renderRequest, look))
        return;
    SxImageRgbaBytes& work = *result;
    const Textures textures = loadTextures(look, work.width, work.height);
    SxHeldImage<SxImageRgbaBytes> photograph = agedPhotograph(renderRequest, look);
    soften(*photograph, renderRequest.scale);

    // Filled before the photograph goes on, so the paper shows wherever the photograph is
    // transparent.
    work.fill(vintage::vintagePaperColor(look.paperAgeColor, look.paperAge));
    compositeImageOver(work, *photograph);
    photograph.reset();
    // The paper's texture is only grain here, and without one the paper stays flat.
    if (textures.textureGrey != nullptr)
    {
        // At texture strength 0.5 the paper's grain is added at 0.35 and the support pack's at
        // 0.175.
        addGrainColor(work, textures.textureGrey, 0.0f, 1.0f, 0, 0.45f * look.textureStrength + 0.125f);
        addGrain(work, 0.25f * look.textureStrength + 0.05f, renderRequest);
    }
    finishRender(work, textures, look, renderRequest);
}
