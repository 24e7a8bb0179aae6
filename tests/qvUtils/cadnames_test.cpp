/*
 * Checks how QVAutoCADUtils cleans layer and other names for export, and how point codes become
 * block attribute tags and attribute text. The name tests compare the cleaned string and the
 * messages logged on the way. The attribute tests build feature codes with definitions, attach
 * them to a point through point codes, and read the result back from QVBlockAttributeTags and
 * BuildAttributeText.
 */
#include "qvUtils/QVAutoCADUtils.h"

#include "qvObjects/QVDataDictionary.h"
#include "qvObjects/QVObjects.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using zvl::WString;
using namespace zvl::qv;

namespace {
const std::wstring kLayerMessage = L"The layer ";
}

TEST(CadNames, LayerNameLogsEachDistinctCharacter)
{
    qvtest::LogCapture log;
    // Characters are handled one kind at a time, and each message quotes the name as it stood just
    // before that replacement. The second one therefore already shows A_B>C.
    EXPECT_EQ(QVAutoCADUtils::MakeValidLayerName(L"A<B>C").str(), L"A_B_C");
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].message, L"Autocad DWG/DXF Export Error: The layer A<B>C contains invalid symbols!");
    EXPECT_EQ(records[1].message, L"Autocad DWG/DXF Export Error: The layer A_B>C contains invalid symbols!");
    log.Clear();
    // A vertical bar is replaced without a message, whereas spaces and dots are allowed in layer
    // names.
    EXPECT_EQ(QVAutoCADUtils::MakeValidLayerName(L"AB|C").str(), L"AB_C");
    EXPECT_EQ(QVAutoCADUtils::MakeValidLayerName(L"a b.c").str(), L"a b.c");
    EXPECT_EQ(log.Count(), 0u);
    // A name used as a message argument, never as a format.
    EXPECT_EQ(QVAutoCADUtils::MakeValidLayerName(L"%s%n:").str(), L"%s%n_");
    EXPECT_TRUE(log.HasMessage(L"The layer %s%n: contains"));
}

TEST(CadNames, MakeValidNameByKind)
{
    QVAutoCADUtils utils;
    // Kind 0 replaces the space, dot and semicolon but keeps the colon. Kind 1 does the reverse
    // with the last two, and kind 2 leaves spaces and dots alone.
    EXPECT_EQ(utils.MakeValidName(0, L"a b.c;d:e-f_g", true).str(), L"a_b_c_d:e-f_g");
    EXPECT_EQ(utils.MakeValidName(1, L"a b.c;d:e`f", true).str(), L"a_b_c;d_e`f");
    EXPECT_EQ(utils.MakeValidName(2, L"a b.c", true).str(), L"a b.c");
    EXPECT_EQ(utils.MakeValidName(L"x y").str(), L"x_y");
    // With the flag set an empty name becomes 0, and with it clear the name comes back untouched.
    EXPECT_EQ(utils.MakeValidName(0, L"", true).str(), L"0");
    EXPECT_EQ(utils.MakeValidName(0, L"", false).str(), L"");
    EXPECT_EQ(utils.MakeValidName(0, L"a b", false).str(), L"a b");
    qvtest::LogCapture log;
    EXPECT_EQ(utils.MakeValidName(5, L"a b", true).str(), L"a b");
    EXPECT_EQ(utils.MakeValidName(-1, L"", true).str(), L"0");
    // The two calls with unlisted kinds produce only one message between them.
    EXPECT_EQ(log.Count("qvUtils/QVAutoCADUtils", 331), 1u);
}

namespace {

class AttributeFixture : public ::testing::Test
{
protected:
    QVFeatureCode* AddCode(const wchar_t* name)
    {
        // The vector holds pointers, so its growth does not move the feature codes and addresses
        // handed out earlier stay valid. The fixture outlives the test body, so the codes also
        // outlive the points that refer to them.
        codes.push_back(std::make_unique<QVFeatureCode>(WString(name)));
        return codes.back().get();
    }
    std::vector<std::unique_ptr<QVFeatureCode>> codes;
};

} // namespace

TEST_F(AttributeFixture, TagsAndTextOfOneCodeWithAttributes)
{
    QVFeatureCode* tree = AddCode(L"TREE");
    tree->AddAttributeDefinition(new QVAttributeDefinition(L"Species", 0));
    auto* note = new QVAttributeDefinition(L"Data.Note", 0);
    note->SetDefaultValue(L"none");
    tree->AddAttributeDefinition(note);
    QVPoint point;
    auto* code = new QVPointCode(tree);
    code->AddValue(WString(L"Oak"));
    // Values pair with definitions by position, so this empty one belongs to Data.Note.
    code->AddValue(WString());
    point.AddCode(code);

    const QVBlockAttributeTags tags(&point);
    ASSERT_EQ(tags.GetAttributesCount(), 2);
    EXPECT_EQ(tags.GetAttributeTag(0).str(), L"Species:TREE:C016000");
    EXPECT_EQ(tags.GetAttributeValue(0).str(), L"Oak");
    // The tag drops the part of the name before the dot, while the attribute text below keeps the
    // full name.
    EXPECT_EQ(tags.GetAttributeTag(1).str(), L"Note:TREE:C016000");
    EXPECT_EQ(tags.GetAttributeValue(1).str(), L"");
    // The text falls back to the definition's default when a value is empty, whereas the tag value
    // stays empty.
    EXPECT_EQ(QVAutoCADUtils::BuildAttributeText(&point).str(), L"Species=Oak|Data.Note=none");
    for (const int i : {2, -1, 1000})
        EXPECT_TRUE(tags.GetAttributeTag(i).IsEmpty() && tags.GetAttributeValue(i).IsEmpty());
}

TEST_F(AttributeFixture, TypeSuffixesAndCodesWithoutAttributes)
{
    QVFeatureCode* pit = AddCode(L"PIT");
    pit->AddAttributeDefinition(new QVAttributeDefinition(L"Depth", 2));
    pit->AddAttributeDefinition(new QVAttributeDefinition(L"Height", 3));
    QVFeatureCode* a = AddCode(L"A");
    QVFeatureCode* b = AddCode(L"B");
    QVPoint point;
    point.AddCode(new QVPointCode(a));
    point.AddCode(new QVPointCode(pit));
    point.AddCode(new QVPointCode(b));
    point.AddCode(new QVPointCode(nullptr));

    QVBlockAttributeTags tags(&point);
    // One entry each for A, B and the null code plus two for PIT make five.
    ASSERT_EQ(tags.GetAttributesCount(), 5);
    EXPECT_EQ(tags.GetAttributeTag(0).str(), L"CODENAME");
    EXPECT_EQ(tags.GetAttributeValue(0).str(), L"A");
    EXPECT_EQ(tags.GetAttributeTag(1).str(), L"Depth:PIT:N003000");
    EXPECT_EQ(tags.GetAttributeTag(2).str(), L"Height:PIT:N006006");
    // Only codes without attributes advance the number, so PIT in between does not use one up and
    // B gets 2.
    EXPECT_EQ(tags.GetAttributeTag(3).str(), L"CODENAME2");
    EXPECT_EQ(tags.GetAttributeValue(3).str(), L"B");
    EXPECT_EQ(tags.GetAttributeTag(4).str(), L"CODENAME3");
    // A point code without a feature code still takes a numbered tag, with an empty value.
    EXPECT_EQ(tags.GetAttributeValue(4).str(), L"");

    QVBlockAttributeTags copy(tags);
    EXPECT_EQ(copy.GetAttributesCount(), 5);
    QVBlockAttributeTags moved(nullptr);
    moved = std::move(copy);
    EXPECT_EQ(moved.GetAttributesCount(), 5);
    // The moved-from object must report zero entries, which is more than the language promises by
    // default.
    EXPECT_EQ(copy.GetAttributesCount(), 0);
}

TEST_F(AttributeFixture, EmptyAndNullObjects)
{
    QVPoint point;
    EXPECT_EQ(QVBlockAttributeTags(&point).GetAttributesCount(), 0);
    EXPECT_EQ(QVBlockAttributeTags(nullptr).GetAttributesCount(), 0);
    EXPECT_EQ(QVAutoCADUtils::BuildAttributeText(&point).str(), L"");
    EXPECT_EQ(QVAutoCADUtils::BuildAttributeText(nullptr).str(), L"");
}
