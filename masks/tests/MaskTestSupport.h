#pragma once
#include <cstdint>
#include "SelectMaskData.h"
#include "SxImageAlphaByte.h"

namespace masktest
{
    // A closed outline of corners around the inclusive-exclusive box.
    inline SxBezierCurve rectangleCurve(float left, float top, float right, float bottom, bool positive = true)
    {
        SxBezierCurve curve;
        curve.closed = true;
        curve.positivePath = positive;
        for (const PathPoint& p : { PathPoint(left, top), PathPoint(right, top), PathPoint(right, bottom), PathPoint(left, bottom) })
            curve.anchors.push_back(BezierAnchor(p));
        return curve;
    }

    inline SxImageAlphaByte filled(const std::vector<SxBezierCurve>& curves, int width, int height)
    {
        SxImageAlphaByte mask(width, height);
        fillCurvesIntoMask(curves, mask);
        return mask;
    }

    inline int countValue(const SxImageAlphaByte& mask, uint8_t value)
    {
        int n = 0;
        for (int i = 0; i < mask.width * mask.height; ++i)
            n += mask.data[i] == value;
        return n;
    }

    inline bool sameBytes(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        return a.width == b.width && a.height == b.height
            && std::equal(a.data, a.data + (size_t) a.width * (size_t) a.height, b.data);
    }
}
