// Reading a generated job-history file: the library's loader and record reader against a bare
// libxml2 reader pass that touches every node's name, value and attributes; and the whole import
// with the records applied.
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataOptions.h"
#include "qvObjects/QVJobHistory.h"
#include "qvUtils/QVXmlDocument.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace zvl::qv;

namespace {

// A file of the given number of records: point and raw records in pairs (a shot or a GNSS
// observation with its "PointAdded"), with a context change every 1,000 records.
const std::string& HistoryFile(int records)
{
    // The files are removed when the program ends.
    static struct Files : std::map<int, std::string>
    {
        // Runs during static destruction at normal program end, so a file can serve all runs that
        // ask for its size.
        ~Files()
        {
            for (const auto& entry : *this)
                std::remove(entry.second.c_str());
        }
    } files;
    // Each size is written once. The returned reference stays valid while further sizes are added,
    // because a std::map does not move its entries.
    auto found = files.find(records);
    if (found != files.end())
        return found->second;
    // mkstemp replaces the six X in place, so this has to be a writable array and not a pointer to
    // a literal.
    char name[] = "/tmp/qv_bench_jobhistory_XXXXXX";
    const int fd = mkstemp(name);
    // Only the unique name is needed; the stream below opens the file again by that name.
    if (fd >= 0)
        close(fd);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KestrumJobHistory>\n";
    // Writes one record. The minute depends on the number of records, not on the position, so all
    // records of a file carry the same time: 100000 % 60 = 40 gives 10:40:05.
    auto table = [&](const char* type, const std::string& content) {
        out << "  <Table>\n    <Date>06/15/2021 10:" << (records % 60) << ":05</Date>\n    <Type>" << type
            << "</Type>\n    <Content>\n      " << content << "\n    </Content>\n  </Table>\n";
    };
    // Here i counts records, and each pass writes a pair, hence the step of 2.
    for (int i = 0; i < records; i += 2)
    {
        if (i % 1000 == 0)
        {
            table("OccupationChanged", "<Station Name=\"OCC" + std::to_string(i) + "\" X=\"1000.5\" Y=\"2000.25\" Z=\"10\"/>");
            table("JobUnits", "<Units Distance=\"Meters\" Angles=\"Degrees\" Pressure=\"hPa\" Temperature=\"Celsius\"/>");
            // The context change has used up two record numbers, so i moves on before the usual
            // pair follows. The first pass writes OCC0 and the units as records 0 and 1, then P2
            // and its raw record as 2 and 3. With 100000 asked for, exactly 100000 are written.
            i += 2;
        }
        table("PointAdded", "<Station Name=\"P" + std::to_string(i) + "\" X=\"" + std::to_string(1000.0 + i * 0.01) +
                                "\" Y=\"2000.125\" Z=\"12.5\"/>");
        // Switches between the two raw kinds from pair to pair: i = 2 gives GPS, i = 4 gives TS.
        if ((i / 2) % 2 == 0)
            table("RawTSAdded", "<Type>ERawMeasShotTsSideShot</Type><Data Shot=\"e_HVS\" X=\"123.4567\" "
                                "Y=\"89.1234\" Z=\"45.678\" RodHt=\"1.8\"/>");
        else
            table("RawGPSAdded", "<Content ANT=\"TRM55971.00 NONE\" ANH=\"1.25\"/>");
    }
    out << "</KestrumJobHistory>\n";
    // Writes out what is still buffered before the name is handed to a reader.
    out.close();
    return files.emplace(records, name).first->second;
}

void BM_JobHistoryRead(benchmark::State& state)
{
    // Asking for the path before the loop keeps the writing of the file out of the measured time.
    const zvl::WString path = zvl::WString::FromUtf8(HistoryFile(static_cast<int>(state.range(0))));
    QVDataOptions options;
    QVData data(options);
    for (auto _ : state)
    {
        QVJobHistory history(&data);
        QVXmlDocument* document = nullptr;
        // Any result other than 42 is reported as a failed load.
        if (LoadDocument(path, document) != 42)
            state.SkipWithError("load failed");
        // The loaded document belongs to the caller. It is freed at the end of each iteration, so
        // its release is timed too.
        std::unique_ptr<QVXmlDocument> owned(document);
        benchmark::DoNotOptimize(history.ReadJobHistoryXml(*owned));
        benchmark::DoNotOptimize(history.GetRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JobHistoryRead)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_JobHistoryRead_Baseline(benchmark::State& state)
{
    const std::string& path = HistoryFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // The null encoding leaves it to libxml2 to detect it from the file, and XML_PARSE_NONET
        // forbids network access while parsing.
        xmlTextReaderPtr reader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
        std::size_t touched = 0;
        // The read returns 1 for a node, 0 at the end and -1 on an error, so the loop stops in
        // both latter cases.
        while (xmlTextReaderRead(reader) == 1)
        {
            const xmlChar* name = xmlTextReaderConstName(reader);
            const xmlChar* value = xmlTextReaderConstValue(reader);
            // Looking at the first byte makes the pass really touch each string. The value is null
            // for nodes without text of their own, such as elements.
            touched += (name ? name[0] : 0) + (value ? value[0] : 0);
            while (xmlTextReaderMoveToNextAttribute(reader) == 1)
            {
                const xmlChar* attributeName = xmlTextReaderConstName(reader);
                const xmlChar* attributeValue = xmlTextReaderConstValue(reader);
                touched += attributeName[0] + (attributeValue ? attributeValue[0] : 0);
            }
            // The inner loop leaves the cursor on the last attribute; this puts it back on the
            // element that holds it.
            xmlTextReaderMoveToElement(reader);
        }
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(touched);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JobHistoryRead_Baseline)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole import, records applied, at two sizes to show linear growth.
void BM_JobHistoryImport(benchmark::State& state)
{
    const zvl::WString path = zvl::WString::FromUtf8(HistoryFile(static_cast<int>(state.range(0))));
    QVDataOptions options;
    for (auto _ : state)
    {
        // The import changes the data it is given, so each iteration starts with an empty one. It
        // is declared before the history that points to it and so outlives it.
        QVData data(options);
        QVJobHistory history(&data);
        benchmark::DoNotOptimize(history.ImportJobHistory(path));
        benchmark::DoNotOptimize(history.GetRawRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// With linear growth the larger file takes about ten times as long, and the items per second stay
// level.
BENCHMARK(BM_JobHistoryImport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
