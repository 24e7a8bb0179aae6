#pragma once

#include "QVExport.h"
#include "qvObjects/QVCoords.h"
#include "qvUtils/IParser.h"
#include "qvUtils/QVAsciiFields.h"
#include "zvlutils/Thread.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <map>
#include <vector>

namespace zvl::qv {

class QVDataObject;
class QVFeatureCode;
class QVLocalizationPair;

// One piece of a code-string segment: its text and the part (field id) it was read as; the part
// becomes 0 once the piece is used.
struct QV_API CodeStringItem
{
    zvl::WString text;
    std::uint32_t part = 0;
};

// Base of every importer a plug-in makes. The constructor makes sure the data has a dataset to
// import into: unless the format is one that brings its own datasets (ids 178, 179, 186, 202) or
// the data already holds one, it adds a dataset "Import dataset" (coordinate type 5 when the
// format has feature 10).
class QV_API IImporter : public IParser
{
public:
    IImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format);
    IImporter(const IImporter& other);
    IImporter& operator=(const IImporter& other);
    ~IImporter() override;

    // Reads the file into the data; answers the result code.
    std::int32_t Run() override = 0;

    // Passes the three values to the host's importer callback; nothing without one.
    void CallHost(std::uint32_t code, std::intptr_t first, std::intptr_t second);

    QVData* GetData() const { return m_data; }
    const zvl::WString& GetFileName() const { return m_fileName; }
    const QVFormatDescriptor* GetFormat() const { return m_format; }

    // Code strings read by importers.
    //
    // Adds the codes of a code string to a point-like object. The text after the first note
    // separator is the note, written into the object's coordinate record when its note is empty;
    // the rest is cut into segments at every code separator, one code each. A segment is read part
    // by part along the settings' elements, each piece ending at the earliest separator text of
    // the elements before the first note separator (on a tie the later element wins); when no
    // element is left for a piece the rest of the segment is dropped. A code the object already
    // has is not added again; a code the data dictionary does not know gets a feature code from
    // MakeCodeDefinition, which the dictionary takes. Attribute values go to the point code in
    // reading order; up to three control codes and every non-empty string lose their quotes, and
    // the values of "TEXT" and "LIST(...)" attributes do too while the data's
    // GetUnquoteTypedValues is set. Nothing happens for an empty text, a null object or settings,
    // or an importer without data. Empty separator texts are never searched for.
    // Log line (source "qvUtils/IImporter"): 412, a fourth or later control code of a code (dropped).
    void ParseCodeString(QVDataObject* object, const zvl::WString& codeString, const QVCodeStringSettings* settings);
    // A new feature code (owned by the caller, in no dictionary) with the description and one
    // attribute definition per name at the even positions of attributes (the values are not read).
    // While the data's GetTypedAttributeNames is set (also without data), a name "N.T" is named N
    // and typed by T: "REAL", "INT", "TEXT", "BOOL", "DATE" or "LIST(a#b#...)" with its values; any
    // other T gives a "String". Otherwise names stay whole and are "String"s.
    QVFeatureCode* MakeCodeDefinition(const zvl::WString& code, const std::vector<zvl::WString>& attributes,
                                      const zvl::WString& description);
    // Position of the first item at or after from (a negative from counts as 0) whose part is part,
    // whose part then becomes 0; -1 when there is none.
    static int FindItem(std::uint32_t part, std::vector<CodeStringItem>& items, int from);
    // The element to read after position (-1: the start of a segment): position + 1, and at the
    // start 1 when the first element is the general prefix.
    static int NextTokenIndex(int position, const QVCodeStringSettings* settings);

protected:
    QVData* m_data = nullptr;
    zvl::WString m_fileName;
    const QVFormatDescriptor* m_format = nullptr;
};

// An importer that remembers the localization points it meets, so that it can tell a point that
// repeats one of them. Abstract like IImporter.
class QV_API DuplicateCheckImporter : public IImporter
{
public:
    // Ordered by zvl::WString::Compare; a name may occur several times, later entries after
    // earlier ones.
    struct NameLess
    {
        bool operator()(const zvl::WString& a, const zvl::WString& b) const { return a.Compare(b) < 0; }
    };
    using KnownPoints = std::multimap<zvl::WString, QVCoordTriple, NameLess>;

    DuplicateCheckImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format);
    DuplicateCheckImporter(const DuplicateCheckImporter& other);
    DuplicateCheckImporter& operator=(const DuplicateCheckImporter& other);
    ~DuplicateCheckImporter() override;

    std::int32_t Run() override = 0;

    // Remembers the name and coordinates of the pair's GNSS point; nothing for a null pair or a
    // pair without observation. The same point may be remembered any number of times.
    void Remember(const QVLocalizationPair* pair);
    // True when the data's current dataset has a localization and a remembered point of that name
    // (case-sensitive) lies less than 0.001 from the coordinates on every axis (NaN never does).
    bool IsDuplicate(const zvl::WString& name, const QVCoordTriple& coordinates) const;

    const KnownPoints& GetKnownPoints() const { return m_knownPoints; }

protected:
    KnownPoints m_knownPoints;
};

// Import runs. The worker RunImport takes a job from ParserJob::Create and destroys it; it
// answers -10000 without job or data and -9993 without format (nothing else happens then).
// Otherwise it hands the current thread's hub to the listener, makes the importer, emits start,
// runs it, emits finish with Run's result and deletes it (-9993 and no notification when the
// factory makes none). Unless Run answered 0 the data is post-processed, whose answer replaces
// only a result of 42. A threaded run then calls the data's import-finished callback with the
// result. An exception from the plug-in, a handler or the callback ends the run with
// QV_RESULT_PLUGIN_EXCEPTION (the data keeps what the plug-in added and is not post-processed).
// Log lines (source "qvUtils/IImporter"): 65 no thread could be created; 135 threaded run without
// an import-finished callback; 136 the factory made no importer, or none was given (the message names
// the format id, the factory's library and the file); 137 an exception ended the run or came from
// the callback (the message names the format id, the file, the factory's library and what() of the
// exception, or "unknown exception"). QVParsersLoader::GetLastError gives the text of 136 and 137 on
// the run's thread.
QV_API std::int32_t RunImport(ParserJob* job);
QV_API std::int32_t RunImportSync(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format,
                                  QVListener* listener, MakeImporterFunction* factory);
// The handle of the new thread "ImportFunction" (owned by the caller), or -1.
QV_API zvl::ThreadHandle StartImportThread(QVData* data, const zvl::WString& fileName,
                                           const QVFormatDescriptor* format, QVListener* listener,
                                           MakeImporterFunction* factory);

} // namespace zvl::qv
