// qvrun: reads a point file through a format plug-in and writes it back through the same plug-in.
//
//   qvrun <input> <output> [plug-in folder [library [format id]]]
//
// The plug-in is the library named by the fourth argument, by default the sample qvsamplepoints
// (examples/pointsplugin), loaded as lib<library>.so from the plug-in folder: the third argument
// when it is not empty, else QV_PLUGIN_DIR, else the folder of libqvLibrary.so. The format record
// has the id of the fifth argument, by default 900.
//
// The guide (docs/PLUGINS.md) quotes the regions between the "[guide:name]" and "[/guide]" lines.
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVDataset.h"
#include "qvUtils/IParser.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/QVParsersLoader.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

using namespace zvl::qv;

namespace {

// [guide:listener]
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
// [/guide]

// [guide:row-counter]
// Receives what the sample's importer passes through CallHost: code 1, rows read, rows passed over.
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
// [/guide]

// A format id: a decimal number from 1 to 4294967295.
bool ReadFormatId(const char* text, std::uint32_t& id)
{
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, id);
    return error == std::errc() && stop == end && id > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 6) {
        std::fprintf(stderr, "usage: %s <input> <output> [plug-in folder [library [format id]]]\n", argv[0]);
        return 2;
    }
    // [guide:plugin-folder]
    if (argc > 3)
        QVParsersLoader::SetPluginFolder(zvl::WString::FromUtf8(argv[3]));   // empty: the default
    // [/guide]
    const zvl::WString library = zvl::WString::FromUtf8(argc > 4 ? argv[4] : "qvsamplepoints");
    std::uint32_t formatId = 900;
    if (argc > 5 && !ReadFormatId(argv[5], formatId)) {
        std::fprintf(stderr, "%s: the format id must be a number from 1 to 4294967295\n", argv[0]);
        return 2;
    }

    // [guide:format-record]
    // A format of our own: an id the catalogue does not use, one library for both directions,
    // points and lines, in no availability group (always offered), in any distance unit the host
    // chooses, with no angle unit, no feature flag and no limit on point names.
    const QVFormatDescriptor format(formatId, L"SampleCsvPoints", L"Sample CSV points (*.csv)", DIRECTION_BOTH,
                                    library, library, L"Sample", L"csv", L"Point files (*.csv)|",
                                    QVMask::None(), QVMask::Bit(DATA_KIND_POINTS) | QVMask::Bit(DATA_KIND_LINES),
                                    QVMask::Bit(QVDataOptions::DistanceUnitNotSet), QVMask::None(),
                                    QVFeatureSet::None(), -1);
    // [/guide]

    // [guide:host-run]
    PrintingListener listener;
    QVParsersLoader loader;
    loader.SetListener(&listener);
    QVDataOptions options;
    options.SetHandler3(new RowCounter);   // the options own it
    loader.InitData(options);

    int result = loader.Import(zvl::WString::FromUtf8(argv[1]), &format, nullptr);
    std::printf("import result %d\n", result);
    // [guide:load-failure]
    if (result != QV_RESULT_OK) {
        // Why no importer could be had: empty when the plug-in's own run failed.
        const zvl::WString why = QVParsersLoader::GetLastError();
        if (!why.IsEmpty())
            std::printf("no importer: %s\n", why.ToUtf8().c_str());
        return 1;
    }
    // [/guide]
    // [/guide]
    QVData* data = loader.GetData();
    std::printf("%u object(s) read\n", data->GetTotalObjectCount());

    result = loader.Export(zvl::WString::FromUtf8(argv[2]), &format, nullptr);
    std::printf("export result %d\n", result);
    return result == QV_RESULT_OK ? 0 : 1;
}
