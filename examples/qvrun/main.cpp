// qvrun: reads a point file through a format plug-in and writes it back through the same plug-in.
//
//   qvrun <input.csv> <output.csv> [plug-in folder]
//
// The plug-in is the sample libqvsamplepoints.so (examples/pointsplugin), looked up in the plug-in
// folder: the third argument, else QV_PLUGIN_DIR, else the folder of libqvLibrary.so.
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvUtils/IParser.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/QVParsersLoader.h"
#include "zvlutils/DynLib.h"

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
    // Never called by the library; a listener defines them all the same.
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}
};

// Receives what the importer passes through CallHost: code 1, rows read, rows passed over.
class RowCounter : public QVImporterCallback
{
public:
    QVOptionsHandler* Clone() const override { return new RowCounter; }
    void Notify(std::uint32_t code, std::intptr_t first, std::intptr_t second) override
    {
        if (code == 1)
            std::printf("rows read %ld, passed over %ld\n", static_cast<long>(first), static_cast<long>(second));
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <input.csv> <output.csv> [plug-in folder]\n", argv[0]);
        return 2;
    }
    if (argc == 4)
        QVParsersLoader::SetPluginFolder(zvl::WString::FromUtf8(argv[3]));

    // A format of our own: an id the catalogue does not use, one library for both directions.
    const QVFormatDescriptor format(900, L"SampleCsvPoints", L"Sample CSV points", DIRECTION_BOTH,
                                    L"qvsamplepoints", L"qvsamplepoints", L"Sample", L"csv",
                                    L"Point files (*.csv)|*.csv", 7, 1, 0, 0, QVFeatureSet(), 0);
    PrintingListener listener;
    QVParsersLoader loader;
    loader.SetListener(&listener);
    QVDataOptions options;
    options.SetHandler3(new RowCounter);   // the options own it
    loader.InitData(options);

    int result = loader.Import(zvl::WString::FromUtf8(argv[1]), &format, nullptr);
    std::printf("import result %d\n", result);
    if (result != QV_RESULT_OK) {
        if (!loader.HasImporter())
            std::printf("plug-in not loaded: %s\n", zvl::DynLib::GetLastError().ToUtf8().c_str());
        return 1;
    }
    QVData* data = loader.GetData();
    std::printf("%d object(s) read\n", data->GetCurrentDataset()->GetObjectCount());

    result = loader.Export(zvl::WString::FromUtf8(argv[2]), &format, nullptr);
    std::printf("export result %d\n", result);
    return result == QV_RESULT_OK ? 0 : 1;
}
