/*
 * Installs the family's preset bundles and then registers eleven style classes, each under a
 * string spelled exactly like its class. The template argument and the string are separate, so
 * nothing in the compiler notices when they drift apart. A style added to the family needs its own
 * line here to be registered with the others.
 */
#include "SoftGlowStyles.h"

#include "app/EffectRegistration.h"

// Apart from the styles, so the preset tool links them without the tables it makes.
void registerSoftGlowClasses()
{
    installSoftGlowPresetBundles();
    EffectRegistration::registerLayerClass<CM_BLUR_OVERLAY>("CM_BLUR_OVERLAY");
    EffectRegistration::registerLayerClass<CM_UM_BLUR_OVERLAY>("CM_UM_BLUR_OVERLAY");
    EffectRegistration::registerLayerClass<Color_Filter>("Color_Filter");
    EffectRegistration::registerLayerClass<Color_Glow>("Color_Glow");
    EffectRegistration::registerLayerClass<Hard_Glow>("Hard_Glow");
    EffectRegistration::registerLayerClass<Hard_Light>("Hard_Light");
    EffectRegistration::registerLayerClass<HDR_Tint>("HDR_Tint");
    EffectRegistration::registerLayerClass<Shadow_Medium_Hardlight>("Shadow_Medium_Hardlight");
    EffectRegistration::registerLayerClass<Shadow_Medium_SoftLight>("Shadow_Medium_SoftLight");
    EffectRegistration::registerLayerClass<Soft_Glow>("Soft_Glow");
    EffectRegistration::registerLayerClass<Soft_Vibrancy>("Soft_Vibrancy");
}
