// An import plug-in built against the installed package alone: one point a line,
// "name easting northing height" separated by blanks; lines starting with '#' are comments.
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IImporter.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Result of an import whose file cannot be opened or holds a row that is not a point.
constexpr std::int32_t kCannotOpen = 3;
constexpr std::int32_t kBadRow = 4;

class ConsumerImporter : public zvl::qv::IImporter
{
public:
    using IImporter::IImporter;

    std::int32_t Run() override
    {
        std::ifstream in(m_fileName.ToUtf8());
        if (!in)
            return kCannotOpen;
        zvl::qv::QVDataset* dataset = m_data->GetCurrentDataset();
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string name;
            double easting = 0, northing = 0, height = 0;
            if (!(fields >> name >> easting >> northing >> height))
                return kBadRow;
            auto* point = new zvl::qv::QVPoint();
            point->SetName(zvl::WString::FromUtf8(name));
            point->GetCoordinates().SetXYZ(easting, northing, height);
            if (!dataset->AddObject(point))
                delete point;
        }
        return zvl::qv::QV_RESULT_OK;
    }
};

} // namespace

QV_PLUGIN_EXPORT zvl::qv::IImporter* MakeImporter(zvl::qv::QVData* data, const zvl::WString& fileName,
                                                  const zvl::qv::QVFormatDescriptor* format)
{
    return new ConsumerImporter(data, fileName, format);
}
