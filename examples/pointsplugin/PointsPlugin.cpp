// A format plug-in for comma-separated point files, the sample of docs/PLUGINS.md.
//
//   # a comment
//   name,easting,northing,height,code[,attribute=value]...
//   LINE,name,point,point[,point]...
//
// A point row makes a point with its code and the code's attributes (the height and the code may be
// empty; the easting and the northing may not); a LINE row makes a line through points read before
// it. Distances are in the data's distance unit (metres when it is not set). The importer answers
// 42, or 3 when the file cannot be opened or a read fails before its end; each row it cannot read
// is passed over with a message on the run's notification hub that says why, and the counts go to
// the host through CallHost(1, read, bad). The exporter writes the points and lines of every dataset
// in the same form, into a new file that replaces the target only once it is whole; it answers 3
// when the file cannot be started and 4 when it cannot be written (a full disk, for one), and then
// leaves a file already at the name as it was.
//
// The guide quotes the regions between the "[guide:name]" and "[/guide]" lines; the test
// docs_guide_test keeps them and the guide equal.

// [guide:includes]
// Both sides: the data and its datasets, points, lines and codes, unit conversions, the
// notification hub (messages to the host).
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVNotifier.h"
#include "qvUtils/QVUtils.h"
// The importer: its base, the line reader.
#include "qvUtils/IImporter.h"
#include "zvlutils/TextReader.h"
// The exporter: its base, the file written beside its target.
#include "qvUtils/IExporter.h"
#include "zvlutils/StagedFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// The library's classes are in zvl::qv, the platform's (strings, files, logging) in zvl.
using namespace zvl::qv;
using zvl::WString;
// [/guide]

namespace {

// The plug-in's own results (any code but 42 and 0 is a failure): 3 the file cannot be opened (or,
// for an import, read to its end), 4 it cannot be written.
constexpr std::int32_t kCannotOpen = 3;
constexpr std::int32_t kCannotWrite = 4;
// CallHost code after an import: first value = rows read, second value = rows passed over.
constexpr std::uint32_t kHostRowsRead = 1;
// Longest row read; longer rows are passed over.
constexpr int kMaxRowLength = 4096;

// [guide:read-distance]
// A distance in the unit, as metres. ParseDistanceChecked answers ok with the unset value for blank
// text and for a number followed by '#' ("12#", "1.#INF"), as ParseDouble does: only IsValidValue
// tells a value from the unset value, NaN and the infinities.
bool ReadDistance(std::uint32_t unit, const WString& text, double& metres)
{
    bool ok = false;
    metres = ParseDistanceChecked(unit, text, ok);
    return ok && IsValidValue(metres);
}
// [/guide]

// [guide:importer-class]
class CsvImporter : public IImporter
{
public:
    using IImporter::IImporter;

    std::int32_t Run() override
    {
        zvl::TextReader reader(kMaxRowLength);
        if (!reader.Open(m_fileName))
            return CannotRead(reader);
        // The constructor of IImporter made sure there is a dataset to read into.
        QVDataset* dataset = m_data->GetCurrentDataset();
        const std::uint32_t unit = m_data->GetDistanceUnit();
        // [/guide]

        std::intptr_t read = 0;
        std::intptr_t bad = 0;
        int number = 0;
        // [guide:read-rows]
        WString row;
        // ReadLine answers false at the end of the file, after a read that failed and for a row
        // longer than the limit; AtEnd and HasError tell them apart. After a failed read AtEnd
        // stays false: a loop that tests AtEnd alone never ends.
        while (!reader.AtEnd() && !reader.HasError()) {
            ++number;
            if (!reader.ReadLine(row)) {
                if (!reader.HasError())
                    PassOver(number, WString::Format(L"longer than %d characters", kMaxRowLength), bad);
                continue;
            }
            row.Trim();
            if (row.IsEmpty() || row[0] == L'#')
                continue;
            std::vector<WString> fields = row.Split(L",");
            for (WString& field : fields)
                field.Trim();
            // [/guide]
            WString why;
            const bool ok = fields[0].Compare(L"LINE") == 0 ? ReadLineRow(fields, *dataset, why)
                                                            : ReadPointRow(fields, unit, *dataset, why);
            if (ok)
                ++read;
            else
                PassOver(number, why, bad);
        }
        // [guide:call-host]
        CallHost(kHostRowsRead, read, bad);
        // [/guide]
        // [guide:read-error]
        // A read that failed is not the end of the file: the import fails, and says why. The
        // objects read before it stay in the data.
        if (reader.HasError())
            return CannotRead(reader);
        return QV_RESULT_OK;
        // [/guide]
    }

private:
    // [guide:cannot-read]
    // The file cannot be opened, or not read to its end: the host is told why (the path and the
    // system's reason, "cannot read "/data/a.csv": Input/output error"), as an error.
    static std::int32_t CannotRead(const zvl::TextReader& reader)
    {
        QVNotifier::PostMessage(true, reader.GetError());
        return kCannotOpen;
    }
    // [/guide]

    // [guide:pass-over]
    // Counts a row that is passed over and tells the host why, through the notification hub of
    // the thread that runs the import (the host's listener is connected to it).
    static void PassOver(int number, const WString& why, std::intptr_t& bad)
    {
        ++bad;
        QVNotifier::PostMessage(false, WString(L"line ") + WString::FromInt(number) + L" passed over: " + why);
    }
    // [/guide]

    bool ReadPointRow(const std::vector<WString>& fields, std::uint32_t unit, QVDataset& dataset, WString& why)
    {
        // [guide:read-point]
        // A blank field is empty once trimmed: an empty easting or northing is a missing one.
        if (fields.size() < 3 || fields[0].IsEmpty() || fields[1].IsEmpty() || fields[2].IsEmpty()) {
            why = L"a point needs a name, an easting and a northing";
            return false;
        }
        double easting = 0, northing = 0, height = QVUnsetValue;
        if (!ReadDistance(unit, fields[1], easting) || !ReadDistance(unit, fields[2], northing)) {
            why = L"the easting or the northing is not a finite number";
            return false;
        }
        // The height may be empty, and then stays unset; any other text must be a value.
        if (fields.size() > 3 && !fields[3].IsEmpty() && !ReadDistance(unit, fields[3], height)) {
            why = L"the height is not a finite number";
            return false;
        }
        // [/guide]

        // [guide:make-point]
        auto* point = new QVPoint;
        point->SetName(fields[0]);
        // x is the northing, y the easting.
        point->SetXYZ(northing, easting, height);
        if (fields.size() > 4 && !fields[4].IsEmpty())
            point->AddCode(MakeCode(fields, 4));
        if (!dataset.AddObject(point)) {
            delete point;
            why = L"the dataset refused the point";
            return false;
        }
        // [/guide]
        m_points[fields[0]] = point;
        return true;
    }

    // The code named by fields[at], with the attributes of the fields after it.
    QVPointCode* MakeCode(const std::vector<WString>& fields, std::size_t at)
    {
        // [guide:make-code]
        // The data dictionary owns the feature code; the point code only refers to it.
        QVFeatureCode* definition = m_data->GetOrCreateDataDictionary()->GetOrCreateFeatureCode(fields[at]);
        auto* code = new QVPointCode(definition);
        for (std::size_t i = at + 1; i < fields.size(); ++i) {
            const int equals = fields[i].Find(L'=');
            if (equals > 0)
                code->SetAttributeValue(fields[i].Left(equals), fields[i].Mid(equals + 1));
        }
        // [/guide]
        return code;
    }

    // [guide:make-line]
    bool ReadLineRow(const std::vector<WString>& fields, QVDataset& dataset, WString& why)
    {
        if (fields.size() < 4 || fields[1].IsEmpty()) {
            why = L"a line needs a name and two points";
            return false;
        }
        auto* line = new QVLine;
        line->SetName(fields[1]);
        for (std::size_t i = 2; i < fields.size(); ++i) {
            const auto found = m_points.find(fields[i]);
            if (found == m_points.end()) {
                delete line;
                why = WString(L"no point ") + fields[i] + L" was read before the line";
                return false;
            }
            // A line of own vertices keeps copies of the points' records.
            line->AddVertex(found->second->GetCoordinates());
        }
        // AddVertex merges a vertex equal to the last one: a line needs two left.
        if (line->GetVertexCount() < 2 || !dataset.AddObject(line)) {
            delete line;
            why = L"the line has fewer than two distinct vertices";
            return false;
        }
        return true;
    }
    // [/guide]

    struct NameLess
    {
        bool operator()(const WString& a, const WString& b) const { return a.Compare(b) < 0; }
    };
    std::map<WString, QVPoint*, NameLess> m_points;
};

// [guide:exporter-class]
// Writes one object a step; the first step starts a new file beside the target, the last one puts
// it in the target's place.
class CsvExporter : public IExporter
{
public:
    using IExporter::IExporter;

    // Never called by the library; it must be defined all the same.
    void Reserved() override {}
    // [/guide]

    // [guide:exporter-step]
    bool Step() override
    {
        if (!m_out.IsOpen())
            return Open();
        // Every dataset in turn, one object a step.
        for (; m_dataset < m_data->GetDatasetCount(); ++m_dataset, m_next = 0) {
            const QVDataset* dataset = m_data->GetDataset(m_dataset);
            while (dataset && m_next < dataset->GetObjectCount()) {
                const QVDataObject* object = dataset->GetObject(m_next++);
                if (object->IsPointLike() && object->GetCoordRecord())
                    return WritePoint(*object);
                if (object->GetObjectType() == QVKindLine)
                    return WriteLine(static_cast<const QVLine&>(*object));
            }
        }
        return Finish();
    }
    // [/guide]

private:
    // [guide:exporter-open-close]
    // The rows go to a new file beside the target, which takes the target's name in the last step,
    // once every row is written. Until then a file already at the name stays as it was: after a
    // failure, a cancel or an exception, the StagedFile removes its new file (at the latest when
    // the exporter is deleted).
    bool Open()
    {
        if (!m_out.Open(m_fileName))
            return Fail(kCannotOpen);
        return WriteRow(L"# name,easting,northing,height,code");
    }

    // The last step. Commit writes what is still buffered, flushes the new file to the disk and
    // renames it over the target; a file that cannot be completed is not put in place.
    bool Finish()
    {
        if (!m_out.Commit())
            return Fail(kCannotWrite);
        // Listed only now that the new file stands under the name: a cancel or an exception deletes
        // the files listed during the run, which before the rename would have been the old file.
        m_data->AddWrittenFile(m_fileName);
        SetState(0);
        return false;
    }

    // False, with the export failed, when the row cannot be written (a full disk, for one).
    bool WriteRow(const WString& row) { return m_out.WriteText(row + L"\n") || Fail(kCannotWrite); }

    // Ends the export with the code and tells the host why (the path and the system's reason).
    bool Fail(std::int32_t code)
    {
        QVNotifier::PostMessage(true, m_out.GetError());
        SetStatus(code);
        return false;
    }
    // [/guide]

    // [guide:distance]
    WString Distance(double value) const
    {
        // The data keeps metres; the file takes the data's distance unit.
        return value == QVUnsetValue ? WString() : FormatDistance(GetDistanceUnit(), value, 3, false);
    }
    // [/guide]

    // [guide:write-point]
    bool WritePoint(const QVDataObject& object)
    {
        // x is the northing, y the easting; the file has the easting first.
        const QVCoordRecord& record = *object.GetCoordRecord();
        WString row = object.GetName() + L"," + Distance(record.y) + L"," + Distance(record.x) + L"," +
                      Distance(record.z);
        // The point code refers to its feature code, which has the name and the attributes.
        if (const QVPointCode* code = object.GetCodeCount() > 0 ? object.GetCode(0) : nullptr) {
            const QVFeatureCode* definition = code->GetDefinition();
            row += WString(L",") + (definition ? definition->GetName() : WString());
            for (int i = 0; definition && i < definition->GetAttributeDefinitionCount(); ++i) {
                const WString& name = definition->GetAttributeDefinition(i)->GetName();
                WString value;
                if (code->TryGetAttributeText(name, value))
                    row += WString(L",") + name + L"=" + value;
            }
        }
        return WriteRow(row);
    }
    // [/guide]

    bool WriteLine(const QVLine& line)
    {
        WString row = WString(L"LINE,") + line.GetName();
        for (int i = 0; i < line.GetVertexCount(); ++i)
            row += WString(L",") + line.GetVertex(i)->GetName();
        return WriteRow(row);
    }

    zvl::StagedFile m_out;
    std::int32_t m_dataset = 0;
    std::int32_t m_next = 0;
};

} // namespace

// [guide:factories]
QV_PLUGIN_EXPORT IImporter* MakeImporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
{
    return new CsvImporter(data, fileName, format);
}

QV_PLUGIN_EXPORT IExporter* MakeExporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
{
    return new CsvExporter(data, fileName, format);
}
// [/guide]
