#pragma once
// The one switch for the kernels' 256-bit roads (AVX2, chosen at run time): taken where the
// processor has them and they are not turned off. Every wide road gives its plain road's
// bytes; tests turn the switch off to compare the two.
namespace sx
{
    bool wideLanesTaken() noexcept;
    // Returns whether the wide roads are now taken.
    bool allowWideLanes(bool allowed) noexcept;
}
