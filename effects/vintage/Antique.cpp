/*
 * Draws the antique look by handing the shared tinted-paper chain a tint and a flat colour made
 * from the paper age.
 */
#include "Antique.h"

#include "VintageRender.h"

namespace
{
    const PatinaraStyleRules antiqueRules {
        "Antique Rozev", "Antique Rozev", true, vintage::TintTable::imageAge, vintage::PresetTail::antique, 255,
        true, false, true, "Change the image age and color.", "Texture Strength",
    };
}

Antique::Antique() : PatinaraStyle(antiqueRules) {}

void Antique::renderEffect(RenderRequest& renderRequest)
{
    VintageSettings look;
    if (! beginRender(renderRequest, look))
        return;
    // Even at paper age 0 the tint keeps a quarter of its strength; at 0.6 it is 0.70.
    renderOnTintedPaper(renderRequest, look,
                        { look.paperAgeColor, 0.75f * look.paperAge + 0.25f,
                          vintage::vintagePaperColor(look.paperAgeColor, look.paperAge) });
}
