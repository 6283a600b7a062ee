/*
 * Builds the main component lazily, so this object makes no UnihostComponent before it is asked.
 */
#include "Unihost.h"

#include "UnihostComponent.h"

GenericAppComponent* Unihost::getMainComponent()
{
    if (unihostComponent == nullptr)
        unihostComponent = new UnihostComponent();
    return unihostComponent;
}
