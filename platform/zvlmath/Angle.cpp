#include "zvlmath/Angle.h"
