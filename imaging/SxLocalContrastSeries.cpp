#include "SxLocalContrastSeries.h"
#include <algorithm>
#include <cmath>

namespace localcontrast
{
    namespace
    {
        constexpr double pi = 3.14159265358979323846;
        constexpr double floatPi = 3.1415927410125732; // the pass-through series uses π in single precision
        constexpr double tolerance = 0.0025;

        // 2 ∫₀¹ (2x)^α sin((k − ½)πx) dx, after x = t⁴ so that the integrand is smooth at 0,
        // by Simpson's rule (far more accurate than the 1e-6 the series needs).
        double quarterWaveCoefficient(int k, double alpha)
        {
            constexpr int intervals = 4096;
            const double omega = (k - 0.5) * pi;
            const auto f = [&](double t) {
                const double x = t * t * t * t;
                return x <= 0.0 ? 0.0 : std::pow(2.0 * x, alpha) * std::sin(omega * x) * 4.0 * t * t * t;
            };
            const double step = 1.0 / intervals;
            double sum = f(0.0) + f(1.0);
            for (int i = 1; i < intervals; ++i)
                sum += f(i * step) * (i % 2 == 1 ? 4.0 : 2.0);
            return 2.0 * sum * step / 3.0;
        }

        // Hamming window over the series, then a Gaussian of the smoother width in grey levels.
        double termWeight(int k, int terms, double smootherWidth)
        {
            const double odd = 2.0 * k - 1.0;
            return (0.54 + 0.46 * std::cos(pi * odd / (2.0 * terms)))
                 * std::exp(-1.8972712322919827e-05 * smootherWidth * smootherWidth * odd * odd);
        }

        // Drops the highest terms while the sum of the dropped ones stays below the tolerance.
        void dropNegligibleTerms(std::vector<double>& a)
        {
            double dropped = 0.0;
            while (a.size() > 1)
            {
                dropped += std::abs(a.back());
                if (dropped >= tolerance)
                    break;
                a.pop_back();
            }
        }
    }

    std::vector<double> seriesCoefficients(int terms, float alpha, float passFactor, double smootherWidth)
    {
        std::vector<double> a;
        for (int k = 1; k <= terms; ++k)
        {
            const double sign = k % 2 == 1 ? 1.0 : -1.0;
            const double odd = 2.0 * k - 1.0;
            double c = quarterWaveCoefficient(k, alpha);
            c -= passFactor * 16.0 / (floatPi * floatPi) * sign / (odd * odd);
            const double weighted = c * termWeight(k, terms, smootherWidth);
            a.push_back(1.0 - (double) (float) (1.0 - weighted));
        }
        if (!a.empty())
            dropNegligibleTerms(a);
        return a;
    }
}
