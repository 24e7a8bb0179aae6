/*
 * Gives both validity queries their default answer, false, for derived classes to override.
 */
#include "zvlutils/UtilBase.h"

namespace zvl {

bool UtilBase::IsFirstValid() const
{
    return false;
}

bool UtilBase::IsSecondValid() const
{
    return false;
}

UtilBase::~UtilBase() = default;

} // namespace zvl
