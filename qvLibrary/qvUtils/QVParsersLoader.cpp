#include "qvUtils/QVParsersLoader.h"

#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"
#include "zvlutils/Files.h"
#include "zvlutils/Log.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace zvl::qv {

namespace {

constexpr const char* kLogSource = "qvUtils/QVParsersLoader";
constexpr int kLineNoExporter = 65;
constexpr int kLineNoImporter = 112;
constexpr int kLineNoData = 155;

std::mutex& FolderMutex()
{
    static std::mutex mutex;
    return mutex;
}

zvl::WString& FolderSetting()
{
    static zvl::WString folder;
    return folder;
}

zvl::WString WithoutTrailingSeparator(zvl::WString folder)
{
    while (folder.GetLength() > 1 && zvl::IsPathSeparator(folder[folder.GetLength() - 1]))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// The folder of the shared library that holds this code.
zvl::WString OwnLibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&QVParsersLoader::GetPluginFolder), &info) == 0 || !info.dli_fname)
        return zvl::WString();
    const zvl::WString path = zvl::GetFullPath(zvl::WString::FromUtf8(info.dli_fname));
    return WithoutTrailingSeparator(zvl::GetFolderPart(path));
}

} // namespace

QVParsersLoader::QVParsersLoader() = default;

QVParsersLoader::~QVParsersLoader()
{
    delete m_data;
    m_data = nullptr;
    UnloadLibrary();
}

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
    m_makeExporter = nullptr;
    m_makeImporter = nullptr;
    m_libraryPath = zvl::WString();
}

bool QVParsersLoader::LoadFactory(const QVFormatDescriptor* format, bool forExport)
{
    if (!format)
        return false;
    const zvl::WString name = format->GetPluginLibrary(forExport);
    const bool held = forExport ? m_makeExporter != nullptr : m_makeImporter != nullptr;
    if (held && name.Compare(m_libraryPath) == 0)
        return true;
    if (held)
        UnloadLibrary();

    bool ok = false;
    void* function = nullptr;
    const zvl::DynLib::Handle previous = m_library;
    zvl::WString path;
    if (ResolvePluginLibrary(name, path)) {
        zvl::DynLib::LoadSymbol(ok, m_library, function,
                                zvl::WString(forExport ? L"MakeExporter" : L"MakeImporter"), path,
                                zvl::DynLib::LoadSymbolReplace);
    }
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
    if (forExport)
        m_makeExporter = reinterpret_cast<MakeExporterFunction*>(function);
    else
        m_makeImporter = reinterpret_cast<MakeImporterFunction*>(function);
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

std::int32_t QVParsersLoader::Export(const zvl::WString& fileName, const QVFormatDescriptor* format, QVData* data)
{
    LoadExporter(format);
    QVData* target = data ? data : m_data;
    if (!target || !m_makeExporter)
        return QV_RESULT_NO_FACTORY;
    return RunExportSync(target, fileName, format, m_listener, m_makeExporter);
}

std::int32_t QVParsersLoader::Import(const zvl::WString& fileName, const QVFormatDescriptor* format, QVData* data)
{
    LoadImporter(format);
    QVData* target = data ? data : m_data;
    if (!target || !m_makeImporter)
        return QV_RESULT_NO_FACTORY;
    return RunImportSync(target, fileName, format, m_listener, m_makeImporter);
}

zvl::ThreadHandle QVParsersLoader::ExportInThread(const zvl::WString& fileName, const QVFormatDescriptor* format,
                                                  QVData* data)
{
    LoadExporter(format);
    QVData* target = data ? data : m_data;
    if (!target || !m_makeExporter)
        return 0;
    return StartExportThread(target, fileName, format, m_listener, m_makeExporter);
}

zvl::ThreadHandle QVParsersLoader::ImportInThread(const zvl::WString& fileName, const QVFormatDescriptor* format,
                                                  QVData* data)
{
    LoadImporter(format);
    QVData* target = data ? data : m_data;
    if (!target || !m_makeImporter)
        return 0;
    return StartImportThread(target, fileName, format, m_listener, m_makeImporter);
}

void QVParsersLoader::SetPluginFolder(const zvl::WString& folder)
{
    std::lock_guard<std::mutex> lock(FolderMutex());
    FolderSetting() = folder;
}

zvl::WString QVParsersLoader::GetPluginFolder()
{
    {
        std::lock_guard<std::mutex> lock(FolderMutex());
        if (!FolderSetting().IsEmpty())
            return WithoutTrailingSeparator(FolderSetting());
    }
    if (const char* fromEnvironment = std::getenv("QV_PLUGIN_DIR"); fromEnvironment && *fromEnvironment)
        return WithoutTrailingSeparator(zvl::WString::FromUtf8(fromEnvironment));
    return OwnLibraryFolder();
}

bool QVParsersLoader::ResolvePluginLibrary(const zvl::WString& name, zvl::WString& path)
{
    if (name.IsEmpty() || name.Find(L"..") >= 0 || name.Find(L'\0') >= 0)
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        if (zvl::IsPathSeparator(name[i]))
            return false;
    }
    const zvl::WString folder = GetPluginFolder();
    if (folder.IsEmpty())
        return false;
    path = zvl::WithTrailingSeparator(folder) + zvl::WString(L"lib") + name + zvl::WString(L".so");
    return true;
}

} // namespace zvl::qv
