// Plug-ins that fail half way, chosen by the format id:
//   71 the export writes the first half of its points, then throws std::runtime_error;
//   72 the same with an exception of no std type;
//   73 the export writes every point (a host may cancel it when told "half written");
//   74 as 71, written beside the target and renamed over it only when complete;
//   75 as 73, written beside the target.
// The in-place exports open the target at once and list it as written; those written beside list
// the target only once the complete file has been renamed over it. Each export posts the message
// "half written" after the first half. The importer reads one point, then throws as its export would
// (71, 74: std::runtime_error; 72: no std type); for 73 and 75 it reads every point.
#include "qvDefinitions/QVFormats.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVObjects.h"
#include "qvUtils/IExporter.h"
#include "qvUtils/IImporter.h"
#include "qvUtils/QVNotifier.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace zvl::qv;

namespace {

constexpr const char* kExceptionText = "instrument link lost half way";
// Thrown by the plug-ins of id 72: no std::exception.
struct LinkLost
{
    int code;
};

enum class Failure
{
    None,
    StdException,
    OtherException,
};

Failure FailureOf(const QVFormatDescriptor* format)
{
    switch (format->GetId())
    {
    case 71:
    case 74:
        return Failure::StdException;
    case 72:
        return Failure::OtherException;
    default:
        return Failure::None;
    }
}

bool WritesBeside(const QVFormatDescriptor* format)
{
    return format->GetId() == 74 || format->GetId() == 75;
}

void Fail(Failure failure)
{
    if (failure == Failure::StdException)
        throw std::runtime_error(kExceptionText);
    if (failure == Failure::OtherException)
        throw LinkLost{7};
}

class HalfwayExporter : public IExporter
{
public:
    HalfwayExporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
        : IExporter(data, fileName, format), m_target(fileName.ToUtf8()),
          m_written(WritesBeside(format) ? m_target + ".part" : m_target), m_failure(FailureOf(format))
    {
    }
    ~HalfwayExporter() override
    {
        if (m_out)
            std::fclose(m_out);
        if (m_written != m_target && !m_committed)
            std::remove(m_written.c_str());
    }

    void Reserved() override {}

    bool Step() override
    {
        const QVDataset* dataset = m_data->GetCurrentDataset();
        const int count = dataset->GetObjectCount();
        switch (m_step++)
        {
        case 0:
            m_out = std::fopen(m_written.c_str(), "wb");
            if (!m_out)
            {
                SetStatus(4);
                return false;
            }
            if (m_written == m_target)
                m_data->AddWrittenFile(m_fileName);
            return true;
        case 1:
            WritePoints(*dataset, 0, count / 2);
            std::fflush(m_out);
            QVNotifier::PostMessage(false, zvl::WString(L"half written"));
            return true;
        case 2:
            Fail(m_failure);
            WritePoints(*dataset, count / 2, count);
            return true;
        default:
            return Commit();
        }
    }

private:
    void WritePoints(const QVDataset& dataset, int from, int to)
    {
        for (int i = from; i < to; ++i)
        {
            const QVDataObject* object = dataset.GetObject(i);
            const QVCoordRecord* record = object->GetCoordRecord();
            std::fprintf(m_out, "%s %.4f %.4f %.4f\n", object->GetName().ToUtf8().c_str(), record->x, record->y,
                         record->z);
        }
    }

    bool Commit()
    {
        const bool closed = std::fclose(m_out) == 0;
        m_out = nullptr;
        if (!closed || (m_written != m_target && std::rename(m_written.c_str(), m_target.c_str()) != 0))
        {
            SetStatus(4);
            return false;
        }
        m_committed = true;
        if (m_written != m_target)
            m_data->AddWrittenFile(m_fileName);
        SetState(0);
        return false;
    }

    std::string m_target;
    std::string m_written;
    Failure m_failure;
    std::FILE* m_out = nullptr;
    int m_step = 0;
    bool m_committed = false;
};

class HalfwayImporter : public IImporter
{
public:
    using IImporter::IImporter;

    std::int32_t Run() override
    {
        std::ifstream in(m_fileName.ToUtf8());
        if (!in)
            return 3;
        std::string line;
        bool first = true;
        while (std::getline(in, line))
        {
            std::istringstream fields(line);
            std::string name;
            double x = 0, y = 0, z = 0;
            if (!(fields >> name >> x >> y >> z))
                continue;
            auto* point = new QVPoint();
            point->SetName(zvl::WString::FromUtf8(name));
            point->GetCoordinates().SetXYZ(x, y, z);
            if (!m_data->GetCurrentDataset()->AddObject(point))
                delete point;
            if (first)
                Fail(FailureOf(m_format));
            first = false;
        }
        return QV_RESULT_OK;
    }
};

} // namespace

QV_PLUGIN_EXPORT IExporter* MakeExporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
{
    return new HalfwayExporter(data, fileName, format);
}

QV_PLUGIN_EXPORT IImporter* MakeImporter(QVData* data, const zvl::WString& fileName, const QVFormatDescriptor* format)
{
    return new HalfwayImporter(data, fileName, format);
}
