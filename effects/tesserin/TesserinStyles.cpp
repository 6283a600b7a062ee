/*
 * Connects the effect to the shell: registerTesserinClasses installs the preset bundles first,
 * then registers each layer class under a name spelled like its type.
 */
#include "TesserinStyles.h"

#include "app/EffectRegistration.h"

void registerTesserinClasses()
{
    installTesserinPresetBundles();
    EffectRegistration::registerLayerClass<RozevGrid>("RozevGrid");
    EffectRegistration::registerLayerClass<TessrinShapes>("TessrinShapes");
    EffectRegistration::registerLayerClass<Blokkan>("Blokkan");
    EffectRegistration::registerLayerClass<Tesserin_Plane>("Tesserin_Plane");
    EffectRegistration::registerLayerClass<Tesslapping>("Tesslapping");
}
