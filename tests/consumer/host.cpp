/*
 * Runs one plug-in import end to end and turns the outcome into an exit code: 2 for wrong
 * arguments, 1 for a failed import or check, 0 for success. The folder and the loader's data are
 * set up before Import, which gets a descriptor built here by hand.
 */
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IParser.h"
#include "qvUtils/QVParsersLoader.h"
#include "zvlutils/DynLib.h"

#include <cstdio>

// host <plug-in folder> <points file>: imports the file through libqvconsumerpoints.so
// (tests/consumer/plugin) and checks the points it read.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <plug-in folder> <points file>\n", argv[0]);
        return 2;
    }
    using namespace zvl::qv;
    QVParsersLoader::SetPluginFolder(zvl::WString::FromUtf8(argv[1]));
    const QVFormatDescriptor format(900, L"ConsumerPoints", L"Consumer points", DIRECTION_IMPORT, L"",
                                    L"qvconsumerpoints", L"Consumer", L"txt", L"Point files (*.txt)|*.txt", 7, 1,
                                    0, 0, QVFeatureSet(), 0);
    QVParsersLoader loader;
    loader.InitData(QVDataOptions());
    const int result = loader.Import(zvl::WString::FromUtf8(argv[2]), &format, nullptr);
    if (result != QV_RESULT_OK) {
        std::printf("import failed with %d: %s\n", result, zvl::DynLib::GetLastError().ToUtf8().c_str());
        return 1;
    }
    const QVDataset* dataset = loader.GetData()->GetCurrentDataset();
    // A missing F2 leaves record null, and the && chain below then yields false before any
    // coordinate is read.
    const QVDataObject* f2 = dataset->FindObject(zvl::WString(L"F2"));
    const QVCoordRecord* record = f2 ? f2->GetCoordRecord() : nullptr;
    // Exact comparison works because the plug-in stores parsed values without arithmetic: 100.95
    // has no exact binary form, but text and literal round to the same double.
    const bool ok = dataset->GetObjectCount() == 3 && record && record->x == 512395.5 && record->y == 5001241.25
        && record->z == 100.95;
    std::printf("%s: %d point(s) imported\n", ok ? "host ok" : "host failed", dataset->GetObjectCount());
    return ok ? 0 : 1;
}
