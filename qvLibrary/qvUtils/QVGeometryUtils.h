#pragma once

// Geometry utilities: observation reduction, alignments, arcs and lines to and from the
// mathematics library, and surface triangulation.

#include "QVExport.h"

namespace zvl::qv {

// ---- observation reduction ----

// ---- alignments, arcs, circles and lines ----

// A box: smallest and largest x, y and z.
class QV_API QVExtent3D
{
public:
    QVExtent3D() = default;
    QVExtent3D(double minX_, double minY_, double minZ_, double maxX_, double maxY_, double maxZ_)
    {
        Set(minX_, minY_, minZ_, maxX_, maxY_, maxZ_);
    }

    void Set(double minX_, double minY_, double minZ_, double maxX_, double maxY_, double maxZ_)
    {
        minX = minX_;
        minY = minY_;
        minZ = minZ_;
        maxX = maxX_;
        maxY = maxY_;
        maxZ = maxZ_;
    }
    // Answers IsValid.
    bool Get(double& minX_, double& minY_, double& minZ_, double& maxX_, double& maxY_, double& maxZ_) const
    {
        minX_ = minX;
        minY_ = minY;
        minZ_ = minZ;
        maxX_ = maxX;
        maxY_ = maxY;
        maxZ_ = maxZ;
        return IsValid();
    }
    // Every maximum above its minimum.
    bool IsValid() const { return maxX > minX && maxY > minY && maxZ > minZ; }

    double minX = 0.0;
    double minY = 0.0;
    double minZ = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double maxZ = 0.0;
};

// ---- surfaces ----

} // namespace zvl::qv
