#pragma once
#include <array>

// What the relief brush needs of the light its shadows fall from: the direction towards it and
// the height a relief casts its shadow from. The brush takes it through this interface of its
// own, so brushes build on nothing above them; its creator may hand it any light (a canvas
// light, say), and without one the brush makes the record from its construction's angle and
// height.
class ReliefLight
{
public:
    virtual ~ReliefLight() = default;
    // Unit vector towards the light; z points out of the paper.
    virtual std::array<float, 3> directionTowardsLight() const noexcept = 0;
    // The height, in pixels at full depth, from which a relief's shadow is cast.
    virtual float castShadowHeight() const noexcept = 0;
};

// The light record a relief brush makes by itself: azimuth in turns (from +x towards +y),
// elevation a fraction of a quarter turn, and the shadow height every new light record starts
// with.
class DirectionalReliefLight : public ReliefLight
{
public:
    static constexpr float defaultShadowHeight = 10.0f;

    DirectionalReliefLight(float azimuth, float elevation) noexcept;

    std::array<float, 3> directionTowardsLight() const noexcept override { return direction; }
    float castShadowHeight() const noexcept override { return defaultShadowHeight; }

private:
    std::array<float, 3> direction;
};
