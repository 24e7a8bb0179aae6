/*
 * Loads plug-in libraries for import and export formats and starts runs with the factories found
 * in them. The run methods first call LoadFactory, which checks the library name, builds the path
 * from the plug-in folder and fetches the factory, then pick the data and pass both on. One
 * library handle serves both directions, so loading for one direction can drop the factory of the
 * other. The loader owns its data until TakeData is called. The plug-in folder setting is shared
 * by all loaders and guarded by a mutex, while the loader's own members have no lock.
 */
#include "qvUtils/QVParsersLoader.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"
#include "qvUtils/detail/PluginFailure.h"
#include "zvlutils/Files.h"
#include "zvlutils/Log.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace zvl::qv {

namespace {

constexpr const char* kLogSource = "qvUtils/QVParsersLoader";
constexpr int kLineNoExporter = 65;
constexpr int kLineNoImporter = 112;
constexpr int kLineNoData = 155;
// Why a factory is not there (beside the records of lines 65 and 112) or a run is not started.
constexpr int kLineNameRefused = 160;
constexpr int kLineNoPluginFolder = 161;
constexpr int kLineLibraryMissing = 162;
constexpr int kLineLibraryNotLoaded = 163;
constexpr int kLineFactoryMissing = 164;
constexpr int kLineNoRunData = 165;

// A function-local static is built on first use, in a thread-safe way, so the folder can be set
// even while other static objects are still being initialised.
std::mutex& FolderMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hold FolderMutex for as long as the returned reference is in use.
zvl::WString& FolderSetting()
{
    static zvl::WString folder;
    return folder;
}

zvl::WString WithoutTrailingSeparator(zvl::WString folder)
{
    // The length check keeps a root folder: "/opt/qv//" becomes "/opt/qv", but "/" stays "/" and
    // does not turn into the empty string that means no folder.
    while (folder.GetLength() > 1 && zvl::IsPathSeparator(folder[folder.GetLength() - 1]))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// The folder of the shared library that holds this code.
zvl::WString OwnLibraryFolder()
{
    // The address of a function in this library is enough to find the library's file, whatever
    // program has loaded it.
    const zvl::WString file = zvl::DynLib::GetPathOf(reinterpret_cast<const void*>(&QVParsersLoader::GetPluginFolder));
    if (file.IsEmpty())
        return zvl::WString();
    return WithoutTrailingSeparator(zvl::GetFolderPart(zvl::GetFullPath(file)));
}

// Why a library name cannot stand for a file of the plug-in folder; null when it can.
const wchar_t* NameRefusal(const zvl::WString& name)
{
    if (name.IsEmpty())
        return L"it is empty";
    if (name.Find(L'\0') >= 0)
        return L"it holds a NUL character";
    if (name.Find(L"..") >= 0)
        return L"it holds \"..\"";
    for (int i = 0; i < name.GetLength(); ++i) {
        if (zvl::IsPathSeparator(name[i]))
            return L"it holds a path separator";
    }
    return nullptr;
}

// "export for format 7", the start of every reason.
zvl::WString Subject(const QVFormatDescriptor& format, bool forExport)
{
    return zvl::WString::Format(L"%ls for format %u", forExport ? L"export" : L"import", format.GetId());
}

// The hint of a factory that was not found: the library may hold it under its C++ name only.
zvl::WString FactoryHint(const zvl::WString& path, const wchar_t* factory)
{
    const std::vector<zvl::WString> cxxNames = zvl::DynLib::FindCxxFunctions(path, zvl::WString(factory));
    if (cxxNames.empty())
        return zvl::WString(L"the factory is missing or not exported: mark it QV_PLUGIN_EXPORT");
    return zvl::WString::Format(L"the library has %ls only under its C++ name %ls: it lacks extern \"C\"; mark "
                                L"it QV_PLUGIN_EXPORT",
                                factory, cxxNames.front().c_str());
}

// Gives the reason why the factory could not be had from the library file.
void ReportLoadFailure(const zvl::WString& subject, const zvl::WString& path, const wchar_t* factory)
{
    // Copied first, so that the file check and the symbol search below cannot replace the reason
    // for the failed load.
    const zvl::WString reason = zvl::DynLib::GetLastError();
    // A load failure is split by whether the file exists, because a file that is present can still
    // fail to load. Other failures are reported as a missing factory, with the hint.
    if (zvl::DynLib::GetLastFailure() == zvl::DynLib::Failure::Load) {
        if (!zvl::FileExists(path)) {
            detail::ReportPluginFailure(kLogSource, kLineLibraryMissing,
                                        zvl::WString::Format(L"%ls: library \"%ls\" not found", subject.c_str(),
                                                             path.c_str()));
        } else {
            detail::ReportPluginFailure(kLogSource, kLineLibraryNotLoaded,
                                        zvl::WString::Format(L"%ls: %ls", subject.c_str(), reason.c_str()));
        }
        return;
    }
    detail::ReportPluginFailure(kLogSource, kLineFactoryMissing,
                                zvl::WString::Format(L"%ls: %ls (%ls)", subject.c_str(), reason.c_str(),
                                                     FactoryHint(path, factory).c_str()));
}

// The start of a run without data.
void ReportNoData(const QVFormatDescriptor* format, bool forExport)
{
    // The format may be null here, in which case the message names only the direction.
    const zvl::WString subject = format ? Subject(*format, forExport)
                                        : zvl::WString(forExport ? L"export" : L"import");
    detail::ReportPluginFailure(kLogSource, kLineNoRunData,
                                zvl::WString::Format(L"%ls refused: no data", subject.c_str()));
}

} // namespace

QVParsersLoader::QVParsersLoader() = default;

QVParsersLoader::~QVParsersLoader()
{
    // The data goes while the library is still loaded: if a plug-in has put objects of its own
    // classes into it, their destructors need the library's code.
    delete m_data;
    m_data = nullptr;
    UnloadLibrary();
}

// Existing data is kept and only its options change, so pointers from GetData stay valid.
void QVParsersLoader::InitData(const QVDataOptions& options)
{
    if (!m_data)
        m_data = new QVData(options);
    else
        m_data->SetOptions(options);
}

QVData* QVParsersLoader::GetData() const
{
    if (!m_data)
        zvl_err_log(kLogSource, kLineNoData, "");
    return m_data;
}

// Ownership passes to the caller, who must delete the object. The loader is then without data
// until InitData makes a new one, and a second call returns null.
QVData* QVParsersLoader::TakeData()
{
    QVData* data = m_data;
    m_data = nullptr;
    return data;
}

void QVParsersLoader::UnloadLibrary()
{
    if (m_library)
        zvl::DynLib::Unload(m_library);
    m_library = nullptr;
    // Both factories point into the unloaded library, so they are cleared with the handle. Calling
    // this again with nothing loaded does no harm.
    m_makeExporter = nullptr;
    m_makeImporter = nullptr;
    m_libraryPath = zvl::WString();
}

// Makes the factory for one direction ready and returns true, or records a reason and returns
// false. A factory already held from the library of the same name is reused.
bool QVParsersLoader::LoadFactory(const QVFormatDescriptor* format, bool forExport)
{
    // Old reasons are cleared before anything else, so that GetLastError speaks of this attempt.
    // Whoever wants to add a reason must do so after the load.
    detail::ClearPluginFailure();
    zvl::DynLib::ClearLastError();
    if (!format) {
        detail::KeepPluginFailure(forExport ? zvl::WString(L"export refused: no format")
                                            : zvl::WString(L"import refused: no format"));
        return false;
    }
    const zvl::WString subject = Subject(*format, forExport);
    const zvl::WString name = format->GetPluginLibrary(forExport);
    const bool held = forExport ? m_makeExporter != nullptr : m_makeImporter != nullptr;
    // The member holds the bare library name and not a full path. A change of the plug-in folder
    // therefore has no effect on a factory already held under that name.
    if (held && name.Compare(m_libraryPath) == 0)
        return true;
    // Another library is wanted for this direction, so the present one goes, together with the
    // other direction's factory. If both came from library A and the exporter is now wanted from
    // B, the importer must be loaded again later.
    if (held)
        UnloadLibrary();

    bool ok = false;
    void* function = nullptr;
    // Remembered because LoadSymbol takes the handle by reference and can replace it. It is null
    // when nothing was loaded or when the library was unloaded just above.
    const zvl::DynLib::Handle previous = m_library;
    zvl::WString path;
    if (const wchar_t* refusal = NameRefusal(name)) {
        detail::ReportPluginFailure(
            kLogSource, kLineNameRefused,
            zvl::WString::Format(L"%ls: library name \"%ls\" refused: %ls", subject.c_str(), name.c_str(), refusal));
    } else if (!ResolvePluginLibrary(name, path)) {
        detail::ReportPluginFailure(
            kLogSource, kLineNoPluginFolder,
            zvl::WString::Format(L"%ls: library \"%ls\" not looked for: no plug-in folder", subject.c_str(),
                                 name.c_str()));
    } else {
        const wchar_t* factory = forExport ? L"MakeExporter" : L"MakeImporter";
        zvl::DynLib::LoadSymbol(ok, m_library, function, zvl::WString(factory), path,
                                zvl::DynLib::LoadSymbolReplace);
        if (!ok || !function)
            ReportLoadFailure(subject, path, factory);
    }
    // A refused name and a missing folder also arrive here with ok still false. Each failure on
    // this path thus leaves its reason and, in addition, the general record for the direction.
    if (!ok || !function) {
        zvl_err_log(kLogSource, forExport ? kLineNoExporter : kLineNoImporter, "");
        return false;
    }
    // The library the other direction's factory came from is gone when the handle changed.
    if (previous && previous != m_library) {
        if (forExport)
            m_makeImporter = nullptr;
        else
            m_makeExporter = nullptr;
    }
    // The cast cannot check the signature, so the plug-in's factory must match the function type
    // declared for it.
    if (forExport)
        m_makeExporter = reinterpret_cast<MakeExporterFunction*>(function);
    else
        m_makeImporter = reinterpret_cast<MakeImporterFunction*>(function);
    // Set only after success, so the name always belongs to a factory that was really obtained.
    m_libraryPath = name;
    return true;
}

bool QVParsersLoader::LoadExporter(const QVFormatDescriptor* format)
{
    return LoadFactory(format, true);
}

bool QVParsersLoader::LoadImporter(const QVFormatDescriptor* format)
{
    return LoadFactory(format, false);
}

// Data passed by the caller takes precedence over the loader's own and stays the caller's. The
// result for a missing factory is also returned when there is no data.
std::int32_t QVParsersLoader::Export(const zvl::WString& fileName, const QVFormatDescriptor* format, QVData* data)
{
    LoadExporter(format);
    QVData* target = data ? data : m_data;
    // Reported after the load, because LoadFactory starts by clearing the stored reason and would
    // wipe out an earlier report.
    if (!target)
        ReportNoData(format, true);
    // The return value of the load is not needed: when loading a format's library fails, the
    // pointer is null, either because none was held or because UnloadLibrary cleared it.
    if (!target || !m_makeExporter)
        return QV_RESULT_NO_FACTORY;
    return RunExportSync(target, fileName, format, m_listener, m_makeExporter);
}

std::int32_t QVParsersLoader::Import(const zvl::WString& fileName, const QVFormatDescriptor* format, QVData* data)
{
    LoadImporter(format);
    QVData* target = data ? data : m_data;
    if (!target)
        ReportNoData(format, false);
    if (!target || !m_makeImporter)
        return QV_RESULT_NO_FACTORY;
    return RunImportSync(target, fileName, format, m_listener, m_makeImporter);
}

// Chooses data and factory as Export does, but returns 0 when no thread was started. The call gets
// plain pointers to data and factory, so keep the loader alive, and load no other library with it,
// until the thread has ended.
zvl::ThreadHandle QVParsersLoader::ExportInThread(const zvl::WString& fileName, const QVFormatDescriptor* format,
                                                  QVData* data)
{
    LoadExporter(format);
    QVData* target = data ? data : m_data;
    if (!target)
        ReportNoData(format, true);
    if (!target || !m_makeExporter)
        return 0;
    return StartExportThread(target, fileName, format, m_listener, m_makeExporter);
}

// The same lifetime rule as for ExportInThread applies to the data, the listener and the loaded
// library.
zvl::ThreadHandle QVParsersLoader::ImportInThread(const zvl::WString& fileName, const QVFormatDescriptor* format,
                                                  QVData* data)
{
    LoadImporter(format);
    QVData* target = data ? data : m_data;
    if (!target)
        ReportNoData(format, false);
    if (!target || !m_makeImporter)
        return 0;
    return StartImportThread(target, fileName, format, m_listener, m_makeImporter);
}

// An empty folder removes the setting, and GetPluginFolder falls back to its other sources.
void QVParsersLoader::SetPluginFolder(const zvl::WString& folder)
{
    std::lock_guard<std::mutex> lock(FolderMutex());
    FolderSetting() = folder;
}

zvl::WString QVParsersLoader::GetPluginFolder()
{
    {
        // The copy to return is made while the lock is held, so a concurrent SetPluginFolder
        // cannot change it halfway. The fallbacks below do not need the lock.
        std::lock_guard<std::mutex> lock(FolderMutex());
        if (!FolderSetting().IsEmpty())
            return WithoutTrailingSeparator(FolderSetting());
    }
    // The environment comes second, after the explicit setting, and is read on every call. An
    // empty variable counts as not set, and the folder of this library is the last resort.
    if (const char* fromEnvironment = std::getenv("QV_PLUGIN_DIR"); fromEnvironment && *fromEnvironment)
        return WithoutTrailingSeparator(zvl::WString::FromUtf8(fromEnvironment));
    return OwnLibraryFolder();
}

zvl::WString QVParsersLoader::GetLastError()
{
    return detail::GetPluginFailure();
}

// Builds the path without checking that the file exists: folder "/opt/qv" and name "Abc" give
// "/opt/qv/libAbc.so". On false the path argument is left unchanged.
bool QVParsersLoader::ResolvePluginLibrary(const zvl::WString& name, zvl::WString& path)
{
    // LoadFactory has already tested the name to obtain the reason; testing it here keeps the rule
    // for a direct call as well.
    if (NameRefusal(name))
        return false;
    const zvl::WString folder = GetPluginFolder();
    if (folder.IsEmpty())
        return false;
    path = zvl::WithTrailingSeparator(folder) + zvl::WString(L"lib") + name + zvl::WString(L".so");
    return true;
}

} // namespace zvl::qv
