// Reads cross-section lines: one line a text line, "station name G|D offset elevation ...".
// The lines become cross sections along an alignment "Road" of the current dataset.
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvUtils/IImporter.h"
#include "qvUtils/XSectionUtils.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace zvl::qv;

namespace {

constexpr std::int32_t kCannotOpen = 3;

class XSectionImporter : public IImporter
{
public:
    using IImporter::IImporter;

    // Gathers all lines first and builds the sections once at the end. A file that cannot be
    // opened returns before the data is touched.
    std::int32_t Run() override
    {
        std::ifstream in(m_fileName.ToUtf8());
        if (!in)
            return kCannotOpen;
        std::vector<CrossSectionInputSet> inputs(1);
        std::string text;
        while (std::getline(in, text)) {
            std::istringstream fields(text);
            double station = 0.0;
            std::string name, kind;
            // Skips blank lines and those without a numeric station, a name and a kind.
            if (!(fields >> station >> name >> kind))
                continue;
            std::vector<QVCoord2D> points;
            double offset = 0.0, elevation = 0.0;
            // Stops at the first incomplete pair: "0 100 3.5 99.8 7" gives the points (0, 100) and
            // (3.5, 99.8), and the lone 7 is dropped.
            while (fields >> offset >> elevation)
                points.emplace_back(offset, elevation);
            const std::vector<zvl::WString> pointNames(points.size());
            const double slopes[4] = {0.0, 0.0, 0.0, 0.0};
            // Only "D" passes true; "G" and any other kind pass false. Lines with an equal station
            // share one entry of the single input set.
            AddCrossSectionLine(points, pointNames, zvl::WString::FromUtf8(name), station, kind == "D", false, 2,
                                slopes, inputs[0][station]);
        }
        auto* alignment = new QVAlignment();
        alignment->SetName(zvl::WString(L"Road"));
        // Runs even when no line was usable, so the dataset is still offered an alignment "Road".
        m_data->GetCurrentDataset()->AddAlignment(alignment);
        BuildCrossSections(m_data, alignment, inputs, false, nullptr);
        return 42;
    }
};

} // namespace

QV_PLUGIN_EXPORT IImporter* MakeImporter(QVData* data, const zvl::WString& fileName,
                                               const QVFormatDescriptor* format)
{
    return new XSectionImporter(data, fileName, format);
}
