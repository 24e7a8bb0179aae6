// A format plug-in for comma-separated point files, the sample of docs/PLUGINS.md.
//
//   # a comment
//   name,easting,northing,height,code[,attribute=value]...
//   LINE,name,point,point[,point]...
//
// A point row makes a point with its code and the code's attributes (the height and the code may be
// empty); a LINE row makes a line through points read before it. Distances are in the data's
// distance unit (metres when it is not set). The importer answers 42, or 3 when the file cannot be
// opened; rows it cannot read are counted and reported to the host through CallHost(1, read, bad).
// The exporter writes the points and lines of the current dataset in the same form.
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"
#include "qvUtils/QVUtils.h"
#include "zvlutils/TextReader.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zvl::qv;
using zvl::WString;

namespace {

// The plug-in's own result when the file cannot be opened (any code but 42 and 0 is a failure).
constexpr std::int32_t kCannotOpen = 3;
// CallHost code after an import: first value = rows read, second value = rows passed over.
constexpr std::uint32_t kHostRowsRead = 1;
// Longest row read; longer rows are passed over.
constexpr int kMaxRowLength = 4096;

// A finite number in the unit, as metres.
bool ReadDistance(std::uint32_t unit, const WString& text, double& metres)
{
    bool ok = false;
    metres = ParseDistanceChecked(unit, text, ok);
    return ok && std::isfinite(metres);
}

class CsvImporter : public IImporter
{
public:
    using IImporter::IImporter;

    std::int32_t Run() override
    {
        zvl::TextReader reader(kMaxRowLength);
        if (!reader.Open(m_fileName))
            return kCannotOpen;
        // The constructor of IImporter made sure there is a dataset to read into.
        QVDataset* dataset = m_data->GetCurrentDataset();
        const std::uint32_t unit = m_data->GetDistanceUnit();

        std::intptr_t read = 0;
        std::intptr_t bad = 0;
        WString row;
        // ReadLine answers false at the end of the file and for a row longer than the limit; only
        // AtEnd tells them apart.
        while (!reader.AtEnd()) {
            if (!reader.ReadLine(row)) {
                ++bad;   // too long, passed over
                continue;
            }
            row.Trim();
            if (row.IsEmpty() || row[0] == L'#')
                continue;
            std::vector<WString> fields = row.Split(L",");
            for (WString& field : fields)
                field.Trim();
            const bool ok = fields[0].Compare(L"LINE") == 0 ? ReadLineRow(fields, *dataset)
                                                            : ReadPointRow(fields, unit, *dataset);
            ok ? ++read : ++bad;
        }
        CallHost(kHostRowsRead, read, bad);
        return QV_RESULT_OK;
    }

private:
    bool ReadPointRow(const std::vector<WString>& fields, std::uint32_t unit, QVDataset& dataset)
    {
        if (fields.size() < 3 || fields[0].IsEmpty())
            return false;
        double easting = 0, northing = 0, height = QVUnsetValue;
        if (!ReadDistance(unit, fields[1], easting) || !ReadDistance(unit, fields[2], northing))
            return false;
        if (fields.size() > 3 && !fields[3].IsEmpty() && !ReadDistance(unit, fields[3], height))
            return false;

        auto* point = new QVPoint;
        point->SetName(fields[0]);
        // x is the northing, y the easting.
        point->SetXYZ(northing, easting, height);
        if (fields.size() > 4 && !fields[4].IsEmpty())
            point->AddCode(MakeCode(fields, 4));
        if (!dataset.AddObject(point)) {
            delete point;
            return false;
        }
        m_points[fields[0]] = point;
        return true;
    }

    // The code named by fields[at], with the attributes of the fields after it.
    QVPointCode* MakeCode(const std::vector<WString>& fields, std::size_t at)
    {
        // The data dictionary owns the feature code; the point code only refers to it.
        QVFeatureCode* definition = m_data->GetOrCreateDataDictionary()->GetOrCreateFeatureCode(fields[at]);
        auto* code = new QVPointCode(definition);
        for (std::size_t i = at + 1; i < fields.size(); ++i) {
            const int equals = fields[i].Find(L'=');
            if (equals > 0)
                code->SetAttributeValue(fields[i].Left(equals), fields[i].Mid(equals + 1));
        }
        return code;
    }

    bool ReadLineRow(const std::vector<WString>& fields, QVDataset& dataset)
    {
        if (fields.size() < 4 || fields[1].IsEmpty())
            return false;
        auto* line = new QVLine;
        line->SetName(fields[1]);
        for (std::size_t i = 2; i < fields.size(); ++i) {
            const auto found = m_points.find(fields[i]);
            if (found == m_points.end()) {
                delete line;
                return false;
            }
            // A line of own vertices keeps copies of the points' records.
            line->AddVertex(found->second->GetCoordinates());
        }
        // AddVertex merges a vertex equal to the last one: a line needs two left.
        if (line->GetVertexCount() < 2 || !dataset.AddObject(line)) {
            delete line;
            return false;
        }
        return true;
    }

    struct NameLess
    {
        bool operator()(const WString& a, const WString& b) const { return a.Compare(b) < 0; }
    };
    std::map<WString, QVPoint*, NameLess> m_points;
};

// Writes one object a step; the first step opens the file, the last one closes it.
class CsvExporter : public IExporter
{
public:
    using IExporter::IExporter;
    ~CsvExporter() override
    {
        if (m_out)
            std::fclose(m_out);
    }

    // Never called by the library; it must be defined all the same.
    void Reserved() override {}

    bool Step() override
    {
        if (!m_out) {
            m_out = std::fopen(m_fileName.ToUtf8().c_str(), "w");
            if (!m_out) {
                SetStatus(kCannotOpen);
                return false;
            }
            // Listed files are deleted again when the host cancels the export.
            m_data->AddWrittenFile(m_fileName);
            m_dataset = m_data->GetDatasetCount() > 0 ? m_data->GetCurrentDataset() : nullptr;
            std::fputs("# name,easting,northing,height,code\n", m_out);
            return true;
        }
        while (m_dataset && m_next < m_dataset->GetObjectCount()) {
            const QVDataObject* object = m_dataset->GetObject(m_next++);
            if (object->IsPointLike()) {
                WritePoint(*object);
                return true;
            }
            if (object->GetObjectType() == QVKindLine) {
                WriteLine(static_cast<const QVLine&>(*object));
                return true;
            }
        }
        SetState(std::fclose(m_out) == 0 ? 0 : -1);
        m_out = nullptr;
        return false;
    }

private:
    WString Distance(double value) const
    {
        // The data keeps metres; the file takes the data's distance unit.
        return value == QVUnsetValue ? WString() : FormatDistance(GetDistanceUnit(), value, 3, false);
    }

    void WriteRow(const WString& row)
    {
        const std::string text = row.ToUtf8() + "\n";
        std::fwrite(text.data(), 1, text.size(), m_out);
    }

    void WritePoint(const QVDataObject& object)
    {
        const QVCoordRecord& record = *object.GetCoordRecord();
        WString row = object.GetName() + L"," + Distance(record.y) + L"," + Distance(record.x) + L"," +
                      Distance(record.z);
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
        WriteRow(row);
    }

    void WriteLine(const QVLine& line)
    {
        WString row = WString(L"LINE,") + line.GetName();
        for (int i = 0; i < line.GetVertexCount(); ++i)
            row += WString(L",") + line.GetVertex(i)->GetName();
        WriteRow(row);
    }

    std::FILE* m_out = nullptr;
    QVDataset* m_dataset = nullptr;
    std::int32_t m_next = 0;
};

} // namespace

QV_PLUGIN_EXPORT IImporter* MakeImporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
{
    return new CsvImporter(data, fileName, format);
}

QV_PLUGIN_EXPORT IExporter* MakeExporter(QVData* data, const WString& fileName, const QVFormatDescriptor* format)
{
    return new CsvExporter(data, fileName, format);
}
