/*
 * Splits what the changed weight leaves between the other two, by their old ratio.
 */
#include "GreyMixWeights.h"

#include <algorithm>
#include <cmath>

void greyMix::rebalanceWeights(float changed, float& a, float& b) noexcept
{
    const auto share = [](float part, float sum) {
        const float s = part / sum;
        // Two zero weights give 0 / 0, a NaN.
        return std::isnan(s) ? 0.01f : std::max(s, 0.01f);
    };
    // With changed 0.5, a 0.5 and b 0, pass one gives 0.5 and 0.005, pass two about 0.495 and
    // 0.005.
    for (int pass = 0; pass < 2; ++pass)
    {
        const float oldA = a, oldB = b;
        a = (1.0f - changed) * share(oldA, oldA + oldB);
        b = (1.0f - changed) * share(oldB, oldA + oldB);
    }
}
