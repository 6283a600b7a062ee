/*
 * Draws the plain look through the shared tinted-paper chain, with no paper age involved.
 */
#include "Vintage.h"

namespace
{
    const PatinaraStyleRules vintageRules {
        "Patinara", "Patinara", false, vintage::TintTable::paperAge, vintage::PresetTail::plain, 0,
        false, true, false, nullptr, "Paper Strength",
    };
}

Vintage::Vintage() : PatinaraStyle(vintageRules) {}

void Vintage::renderEffect(RenderRequest& renderRequest)
{
    VintageSettings look;
    if (! beginRender(renderRequest, look))
        return;
    // The age colour serves as both full-strength tint and flat colour.
    renderOnTintedPaper(renderRequest, look, { look.ageColor, 1.0f, look.ageColor });
}
