#include "qvDefinitions/QVFormatsData.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "zvlmath/Angle.h"
#include "zvlutils/WString.h"

#include <cstdio>

// Uses each installed library: a root container with a point, the catalogue and an angle.
int main()
{
    zvl::qv::QVDataOptions options;
    zvl::qv::QVData data(options);
    auto* point = new zvl::qv::QVPoint();
    point->SetName(zvl::WString(L"P1"));
    data.GetCurrentDataset()->AddObject(point);

    const bool ok = data.GetCurrentDataset()->GetObjectCount() == 1
        && zvl::qv::QVFormatsData::GetInstance()->GetFormatCount() == 224
        && zvl::math::ReduceAngle(370.0, true) == 10.0;
    std::printf("%s\n", ok ? "consumer ok" : "consumer failed");
    return ok ? 0 : 1;
}
