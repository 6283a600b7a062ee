#include "SnowStyles.h"

#include "app/EffectRegistration.h"

void registerSnowClasses()
{
    EffectRegistration::registerLayerClass<Snow>("Snow");
}
