#pragma once
// The three channel weights of a grey mix, kept summing to 1 when the user moves one of them.

namespace greyMix
{
    // The other two weights re-split so that the three sum to 1 while keeping their ratio
    // (each share at least 0.01, a share of nothing counting as 0.01), applied twice so the
    // floor's excess is spread again.
    void rebalanceWeights(float changed, float& a, float& b) noexcept;
}
