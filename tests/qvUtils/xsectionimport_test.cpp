/*
 * Runs a whole import: a text file goes through a plug-in and the loader, and the test then
 * follows the result from the data set's alignment to its cross-section set, templates and parts.
 * The plug-in folder and the data options have to be set before Import. The folder is a static
 * setting and the notifier is shared, so both are reset at the end.
 */
#include "plugins/RunRecorder.h"
#include "qvObjects/QVAlignment.h"
#include "qvObjects/QVCrossSectionSet.h"
#include "qvObjects/QVData.h"
#include "qvObjects/QVDataset.h"
#include "qvObjects/QVXSectionTemplates.h"
#include "qvUtils/QVParsersLoader.h"
#include "qvUtils/QVNotifier.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace zvl::qv;
using qvtest::MakeFormat;
using zvl::WString;

// A plug-in reads cross-section lines and builds them through the library, end to end.
TEST(XSectionImport, PluginLinesBecomeTemplatesAndASet)
{
    const std::string input = ::testing::TempDir() + "qvxs_" + std::to_string(getpid()) + ".txt";
    // The last line cannot be read as a section and must not stop the import of the three before
    // it.
    std::ofstream(input) << "0 Top D -4 100 0 101 4 100\n"
                            "10 Top D -4 101 0 102 4 101\n"
                            "20 Top D -4 102 0 103 4 101.5\n"
                            "broken line\n";
    QVParsersLoader::SetPluginFolder(WString::FromUtf8(QV_TEST_PLUGIN_DIR));
    QVFormatDescriptor format = MakeFormat(9, L"", L"qvtestxsections");
    QVParsersLoader loader;
    loader.InitData(QVDataOptions());
    ASSERT_EQ(loader.Import(WString::FromUtf8(input), &format, nullptr), 42);
    QVData* data = loader.GetData();
    ASSERT_NE(data, nullptr);
    QVAlignment* alignment = data->GetCurrentDataset()->GetAlignment(0);
    ASSERT_NE(alignment, nullptr);
    ASSERT_EQ(alignment->GetCrossSectionSetCount(), 1);
    auto* set = dynamic_cast<QVCrossSectionSet*>(alignment->GetCrossSectionSet(0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetName(), WString(L"Road_Top"));
    // Left side equal at all three stations: one entry; right side changes at 20.
    std::vector<std::pair<int, double>> entries;
    for (int i = 0; i < set->GetEntryCount(); ++i)
        entries.emplace_back(set->GetEntry(i)->GetSide(), set->GetEntry(i)->GetStation());
    // Shapes are compared relative to the centre height. The left edge lies 1 below it at each
    // station, so one entry at 0 is enough. The right edge is 1 below at 0 and 10 but 1.5 below at
    // 20 (103 - 101.5). Station 10 keeps its entry as the last one with the old shape.
    EXPECT_EQ(entries, (std::vector<std::pair<int, double>>{{0, 0.0}, {1, 0.0}, {1, 10.0}, {1, 20.0}}));
    ASSERT_NE(data->GetXSectionTemplates(), nullptr);
    EXPECT_NE(data->GetXSectionTemplates()->Find(L"Road_Top_0.000"), nullptr);
    EXPECT_NE(data->GetAlignmentParts()->FindPart(QVPartCrossSectionSet, L"Road_Top"), nullptr);
    std::remove(input.c_str());
    QVParsersLoader::SetPluginFolder(WString());
    QVNotifier::CurrentNotifier()->DisconnectAll();
}
