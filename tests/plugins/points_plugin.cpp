// Reads and writes point files: one point a line, "name x y z" separated by blanks, then an
// optional code string in the style of preset 1. A point that repeats a localization point of the
// current dataset is skipped.
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVLocalization.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/QVAsciiFields.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace zvl::qv;

namespace {

// Result of an import whose file cannot be opened (the plug-in's own code).
constexpr std::int32_t kCannotOpen = 3;
// CallHost code sent after a file was read: first value = number of points read.
constexpr std::uint32_t kHostPointsRead = 1;

class PointImporter : public DuplicateCheckImporter
{
public:
    using DuplicateCheckImporter::DuplicateCheckImporter;

    std::int32_t Run() override
    {
        std::ifstream in(m_fileName.ToUtf8());
        if (!in)
            return kCannotOpen;
        QVDataset* dataset = m_data->GetCurrentDataset();
        if (const QVLocalization* localization = m_data->GetLocalization()) {
            for (int i = 0; i < localization->GetPairCount(); ++i)
                Remember(localization->GetPair(i));
        }
        QVCodeStringSettings codeStyle;
        GetCodeStringPreset(1, codeStyle);
        std::intptr_t count = 0;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name;
            double x = 0, y = 0, z = 0;
            if (!(fields >> name >> x >> y >> z))
                continue;
            const zvl::WString pointName = zvl::WString::FromUtf8(name);
            if (IsDuplicate(pointName, QVCoordTriple(x, y, z)))
                continue;
            std::string codes;
            std::getline(fields >> std::ws, codes);
            auto* point = new QVPoint();
            point->SetName(pointName);
            point->GetCoordinates().SetXYZ(x, y, z);
            ParseCodeString(point, zvl::WString::FromUtf8(codes), &codeStyle);
            if (!dataset->AddObject(point))
                delete point;
            else
                ++count;
        }
        CallHost(kHostPointsRead, count, 0);
        return 42;
    }
};

// Writes one point a step; the first step opens the file.
class PointExporter : public IExporter
{
public:
    using IExporter::IExporter;

    void Reserved() override {}

    bool Step() override
    {
        if (!m_out.is_open()) {
            m_out.open(m_fileName.ToUtf8(), std::ios::trunc);
            if (!m_out) {
                SetStatus(kCannotOpen);
                return false;
            }
            m_data->AddWrittenFile(m_fileName);
            m_dataset = m_data->GetDatasetCount() > 0 ? m_data->GetCurrentDataset() : nullptr;
            return true;
        }
        while (m_dataset && m_next < m_dataset->GetObjectCount()) {
            const QVDataObject* object = m_dataset->GetObject(m_next++);
            const QVCoordRecord* record = object ? object->GetCoordRecord() : nullptr;
            if (!record)
                continue;
            char line[128];
            std::snprintf(line, sizeof line, " %.3f %.3f %.3f\n", record->x, record->y, record->z);
            m_out << object->GetName().ToUtf8() << line;
            return true;
        }
        m_out.close();
        m_state = m_out ? 0 : -1;
        return false;
    }

private:
    std::ofstream m_out;
    QVDataset* m_dataset = nullptr;
    std::int32_t m_next = 0;
};

} // namespace

QV_PLUGIN_EXPORT IExporter* MakeExporter(QVData* data, const zvl::WString& fileName,
                                               const QVFormatDescriptor* format)
{
    return new PointExporter(data, fileName, format);
}

QV_PLUGIN_EXPORT IImporter* MakeImporter(QVData* data, const zvl::WString& fileName,
                                               const QVFormatDescriptor* format)
{
    return new PointImporter(data, fileName, format);
}
