// Imports point files ("name x y z" lines) as objects of the plug-in's own classes: a point class,
// a feature code class that the data dictionary takes and a point style class. Their virtual
// tables and destructors live in this library, so the data needs its code for as long as it holds
// them.
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVDrawProperties.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IImporter.h"

#include <fstream>
#include <sstream>
#include <string>

using namespace zvl::qv;

namespace {

constexpr std::int32_t kCannotOpen = 3;

class SurveyedPoint : public QVPoint
{
public:
    explicit SurveyedPoint(std::string source) : m_source(std::move(source)) {}
    ~SurveyedPoint() override { m_source.clear(); }

private:
    std::string m_source;
};

class SurveyCode : public QVFeatureCode
{
public:
    SurveyCode() : QVFeatureCode(zvl::WString(L"SURVEYED")) { SetDescription(zvl::WString(L"surveyed point")); }
    ~SurveyCode() override = default;
};

class SurveyStyle : public QVPointDrawProperties
{
public:
    ~SurveyStyle() override = default;
};

class OwnClassImporter : public IImporter
{
public:
    using IImporter::IImporter;

    std::int32_t Run() override
    {
        std::ifstream in(m_fileName.ToUtf8());
        if (!in)
            return kCannotOpen;
        QVFeatureCode* code = m_data->GetOrCreateDataDictionary()->FindFeatureCode(zvl::WString(L"SURVEYED"));
        if (!code) {
            code = new SurveyCode;
            m_data->GetOrCreateDataDictionary()->AddFeatureCode(code);
        }
        QVDataset* dataset = m_data->GetCurrentDataset();
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name;
            double x = 0, y = 0, z = 0;
            if (!(fields >> name >> x >> y >> z))
                continue;
            auto* point = new SurveyedPoint(line);
            point->SetName(zvl::WString::FromUtf8(name));
            point->SetXYZ(x, y, z);
            auto* pointCode = new QVPointCode(code);
            pointCode->SetAttributeValue(zvl::WString(L"LINE"), zvl::WString::FromUtf8(line));
            point->AddCode(pointCode);
            auto* style = new SurveyStyle;
            style->SetColor(0xff0000);
            point->SetStyle(style);
            if (!dataset->AddObject(point))
                delete point;
        }
        return 42;
    }
};

} // namespace

QV_PLUGIN_EXPORT IImporter* MakeImporter(QVData* data, const zvl::WString& fileName,
                                          const QVFormatDescriptor* format)
{
    return new OwnClassImporter(data, fileName, format);
}
