#pragma once

#include "QVExport.h"
#include "qvUtils/IParser.h"
#include "zvlutils/DynLib.h"
#include "zvlutils/Thread.h"
#include "zvlutils/WString.h"

#include <cstdint>

namespace zvl::qv {

// Runs imports and exports for a host: owns the data they fill or read, keeps at most one
// plug-in library loaded (reused while the same library name is asked for) and resolves its
// factories "MakeExporter" and "MakeImporter".
//
// A format names its library without folder or extension: "name" is loaded as lib<name>.so from
// the plug-in folder only, which is the folder given to SetPluginFolder, else the environment
// variable QV_PLUGIN_DIR, else the folder of the library holding this class. A name holding a
// path separator or ".." is refused like a missing library.
//
// Whenever a library is unloaded (UnloadLibrary, a switch to another library in either
// direction, destruction) both factories and the library name are forgotten, so no factory of
// an unloaded library can be called. The library's code itself stays mapped (zvl::DynLib), so data
// holding objects of the plug-in's own classes stays valid after the switch, and after the loader
// is gone (TakeData).
//
// Log lines (source "qvUtils/QVParsersLoader"): 65 export factory not resolved; 112 import
// factory not resolved (both with an empty message); 155 GetData without data. Beside 65 or 112,
// one record says why, naming the direction and the format id: 160 library name refused (empty,
// a path separator, ".."), 161 no plug-in folder, 162 library file not found, 163 library found
// but not loaded (a library it needs is missing, a symbol it uses is undefined, not a shared
// object; the system's reason follows), 164 no factory in the library (missing, or hidden for
// want of QV_PLUGIN_EXPORT; a factory the library holds under its C++ name only is named, as
// lacking extern "C"), 165 a run not started for want of data. A run whose factory makes no
// object logs its own record (qvUtils/IExporter 154, qvUtils/IImporter 136).
class QV_API QVParsersLoader
{
public:
    QVParsersLoader();
    QVParsersLoader(const QVParsersLoader&) = delete;
    QVParsersLoader& operator=(const QVParsersLoader&) = delete;
    // Deletes the data (unless taken), then unloads the library.
    virtual ~QVParsersLoader();

    // Creates the data from a copy of the options, or gives the existing data a copy of them.
    void InitData(const QVDataOptions& options);
    QVData* GetData() const;
    // Hands the data to the caller, who owns it from then on.
    QVData* TakeData();

    void SetListener(QVListener* listener) { m_listener = listener; }
    QVListener* GetListener() const { return m_listener; }

    void UnloadLibrary();
    bool LoadExporter(const QVFormatDescriptor* format);
    bool LoadImporter(const QVFormatDescriptor* format);

    // The library is loaded first; then the data argument, else the loader's data, is used.
    // -9993 without data or without factory.
    std::int32_t Export(const zvl::WString& fileName, const QVFormatDescriptor* format, QVData* data);
    std::int32_t Import(const zvl::WString& fileName, const QVFormatDescriptor* format, QVData* data);
    // As Export and Import on a new thread: its handle (owned by the caller), 0 where the
    // synchronous forms answer -9993, -1 when no thread could be created.
    zvl::ThreadHandle ExportInThread(const zvl::WString& fileName, const QVFormatDescriptor* format,
                                     QVData* data);
    zvl::ThreadHandle ImportInThread(const zvl::WString& fileName, const QVFormatDescriptor* format,
                                     QVData* data);

    const zvl::WString& GetLibraryName() const { return m_libraryPath; }
    bool HasExporter() const { return m_makeExporter != nullptr; }
    bool HasImporter() const { return m_makeImporter != nullptr; }

    // Why the calling thread's last plug-in load or run failed: the text of the reason's record,
    // the first one when a call had several. LoadExporter, LoadImporter, Export, Import,
    // ExportInThread and ImportInThread clear it when they start, and so does every run on this
    // thread (the run functions too, also when called directly; a threaded run on its worker,
    // where its finished callback can read it). After a run ended by an exception it names who
    // threw and holds the exception's text. Empty when that call succeeded or failed for a reason
    // of the plug-in's own (its result code).
    static zvl::WString GetLastError();

    // The plug-in folder for every loader of the process; an empty folder restores the default.
    static void SetPluginFolder(const zvl::WString& folder);
    static zvl::WString GetPluginFolder();
    // The file that a library name stands for in the plug-in folder; false for a name that is
    // empty or holds a path separator or "..".
    static bool ResolvePluginLibrary(const zvl::WString& name, zvl::WString& path);

private:
    bool LoadFactory(const QVFormatDescriptor* format, bool forExport);

    zvl::DynLib::Handle m_library = nullptr;
    MakeExporterFunction* m_makeExporter = nullptr;
    MakeImporterFunction* m_makeImporter = nullptr;
    zvl::WString m_libraryPath;
    QVData* m_data = nullptr;
    QVListener* m_listener = nullptr;
};

} // namespace zvl::qv
