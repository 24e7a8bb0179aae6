#include "qvUtils/QVGeometryUtils.h"

namespace zvl::qv {

// ---- observation reduction ----

} // namespace zvl::qv
