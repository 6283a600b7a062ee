#include "Infrared.h"

Infrared::Infrared()
{
    // The base constructor already reset and randomized; the style draws its look once more,
    // as it always has, so a seed gives the look it always gave.
    NIR::resetToDefaults();
}

void Infrared::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    NIR::saveProperties(set, options);
    const_cast<Infrared*>(this)->updateControls();
}
