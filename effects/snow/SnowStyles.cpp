/*
 * Installs the preset bundle, then registers Snow with the app shell.
 */
#include "SnowStyles.h"

#include "app/EffectRegistration.h"

void registerSnowClasses()
{
    installSnowPresetBundles();
    EffectRegistration::registerLayerClass<Snow>("Snow");
}
