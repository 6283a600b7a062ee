/*
 * Installs the preset bundles first, then registers each style class under the name string that
 * the shell's factories will know it by.
 */
#include "HdrStyles.h"

#include "app/EffectRegistration.h"

void registerHdrClasses()
{
    installHdrPresetBundles();
    EffectRegistration::registerLayerClass<SingleHDR>("SingleHDR");
    EffectRegistration::registerLayerClass<ContrastedLight>("ContrastedLight");
    EffectRegistration::registerLayerClass<HDRBlackWhite>("HDRBlackWhite");
    EffectRegistration::registerLayerClass<ShadowsAndHighlights>("ShadowsAndHighlights");
    EffectRegistration::registerLayerClass<ContrastedHDR>("ContrastedHDR");
}
