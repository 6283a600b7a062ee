/*
 * Works out the light's direction once, so later reads just copy it.
 */
#include "ReliefLight.h"
#include "SxLightDirection.h"

DirectionalReliefLight::DirectionalReliefLight(float azimuth, float elevation) noexcept
    : direction(lightDirectionVector(azimuth, elevation))
{
}
