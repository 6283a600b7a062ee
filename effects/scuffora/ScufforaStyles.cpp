/*
 * Installs the styles' preset bundles, then registers seven layer classes, each under its own
 * class name as text. A new style needs a line here, placed where it belongs in the order.
 */
#include "ScufforaStyles.h"

#include "app/EffectRegistration.h"

void registerScufforaClasses()
{
    installScufforaPresetBundles();
    EffectRegistration::registerLayerClass<PopArtGrunge>("PopArtGrunge");
    EffectRegistration::registerLayerClass<Bleach>("Bleach");
    EffectRegistration::registerLayerClass<Grunge>("Grunge");
    EffectRegistration::registerLayerClass<GrungeDistressed>("GrungeDistressed");
    EffectRegistration::registerLayerClass<GrungeGritty>("GrungeGritty");
    EffectRegistration::registerLayerClass<GrungeWorn>("GrungeWorn");
    EffectRegistration::registerLayerClass<GrungeWornPop>("GrungeWornPop");
}
