// A slow export for cancellation: the first step writes the target file and lists it as written,
// then every step waits a little; it ends by itself only after about twenty seconds.
#include "qvObjects/QVData.h"
#include "qvUtils/IExporter.h"

#include <chrono>
#include <fstream>
#include <thread>

using namespace zvl::qv;

namespace {

constexpr int kSteps = 4000;

class SlowExporter : public IExporter
{
public:
    using IExporter::IExporter;

    void Reserved() override {}

    bool Step() override
    {
        if (m_step++ == 0) {
            std::ofstream(m_fileName.ToUtf8()) << "partial\n";
            m_data->AddWrittenFile(m_fileName);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (m_step < kSteps)
            return true;
        m_state = 0;
        return false;
    }

private:
    int m_step = 0;
};

} // namespace

QV_PLUGIN_EXPORT IExporter* MakeExporter(QVData* data, const zvl::WString& fileName,
                                               const QVFormatDescriptor* format)
{
    return new SlowExporter(data, fileName, format);
}
