// Lines of the alignment tests: one with a start and a direction of its own, one chained to the
// element before it. The caller owns what they return (a part takes it with AddElement).
#pragma once

#include "qvObjects/QVAlignmentElements.h"
#include "zvlutils/WString.h"

namespace qvtest {

inline zvl::qv::QVAlignmentLine* LineFrom(double x, double y, double direction, double length,
                                          const zvl::WString& startName = zvl::WString())
{
    auto* line = new zvl::qv::QVAlignmentLine();
    line->SetStartPoint(x, y, startName);
    line->SetValue(0, direction);
    line->SetValue(1, length);
    return line;
}

inline zvl::qv::QVAlignmentLine* ChainedLine(double length)
{
    auto* line = new zvl::qv::QVAlignmentLine();
    line->SetChained();
    line->SetValue(1, length);
    return line;
}

} // namespace qvtest
