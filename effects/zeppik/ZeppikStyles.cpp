/*
 * Installs the preset bundles and then registers the four layer classes with the shell, each under
 * its own string name.
 */
#include "ZeppikStyles.h"

#include "app/EffectRegistration.h"

void registerZeppikClasses()
{
    installZeppikPresetBundles();
    EffectRegistration::registerLayerClass<Vectorize>("Vectorize");
    EffectRegistration::registerLayerClass<Cartoon>("Cartoon");
    EffectRegistration::registerLayerClass<RezOruz>("RezOruz");
    EffectRegistration::registerLayerClass<GreyStepped>("GreyStepped");
}
