#pragma once

#include "zvlutils/Export.h"

namespace zvl {

// Validity interface: whether an object holds a planar position (first query) and a height
// (second query). Both answer false unless a derived class says otherwise.
class ZVLUTILS_API UtilBase
{
public:
    UtilBase() = default;
    UtilBase(const UtilBase&) = default;
    UtilBase& operator=(const UtilBase&) = default;

    virtual bool IsFirstValid() const;
    virtual bool IsSecondValid() const;
    virtual ~UtilBase();
};

} // namespace zvl
