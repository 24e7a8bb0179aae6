// qvrun: reads a point file through a plug-in and writes it back through the same plug-in.
//
//   qvrun <input.pts> <output.pts> [plug-in folder]
//
// A point file holds one point a line: "name x y z". The plug-in library is libqvtestpoints.so,
// looked up in the plug-in folder (the third argument, else QV_PLUGIN_DIR, else the folder of
// libqvLibrary.so).
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvUtils/IParser.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/QVParsersLoader.h"

#include <cstdio>

using namespace zvl::qv;

namespace {

// Prints what a run reports on the hub it is handed.
class PrintingListener : public QVListener
{
public:
    void SetNotifier(QVNotifier* notifier) override
    {
        if (!notifier)
            return;
        notifier->ConnectStart([](bool isImport, const int& formatId, const zvl::WString& fileName) {
            std::printf("%s %s (format %d)\n", isImport ? "importing" : "exporting", fileName.ToUtf8().c_str(),
                        formatId);
        });
        notifier->ConnectFinish([](int result) { std::printf("plug-in finished with %d\n", result); });
        notifier->ConnectMessage([](bool isError, const zvl::WString& text) {
            std::printf("%s%s\n", isError ? "error: " : "", text.ToUtf8().c_str());
        });
    }
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <input.pts> <output.pts> [plug-in folder]\n", argv[0]);
        return 2;
    }
    if (argc == 4)
        QVParsersLoader::SetPluginFolder(zvl::WString::FromUtf8(argv[3]));

    const QVFormatDescriptor format(900, L"TestPoints", L"Test points", DIRECTION_BOTH, L"qvtestpoints",
                                    L"qvtestpoints", L"Test", L"pts", L"Point files (*.pts)|*.pts", 7, 1, 0, 0,
                                    QVFeatureSet(), 0);
    PrintingListener listener;
    QVParsersLoader loader;
    loader.SetListener(&listener);
    loader.InitData(QVDataOptions());

    int result = loader.Import(zvl::WString::FromUtf8(argv[1]), &format, nullptr);
    std::printf("import result %d\n", result);
    if (result != QV_RESULT_OK)
        return 1;
    QVData* data = loader.GetData();
    std::printf("%d point(s) read\n", data->GetCurrentDataset()->GetObjectCount());

    result = loader.Export(zvl::WString::FromUtf8(argv[2]), &format, nullptr);
    std::printf("export result %d\n", result);
    return result == QV_RESULT_OK ? 0 : 1;
}
