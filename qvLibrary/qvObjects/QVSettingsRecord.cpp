#include "qvObjects/QVSettingsRecord.h"
