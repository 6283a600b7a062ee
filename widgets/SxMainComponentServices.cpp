#include "SxMainComponentServices.h"

namespace
{
    // Set and read on the message thread only.
    SxMainComponentServices* registered = nullptr;
}

SxMainComponentServices* getMainComponentServices()
{
    return registered;
}

void setMainComponentServices(SxMainComponentServices* services)
{
    registered = services;
}
