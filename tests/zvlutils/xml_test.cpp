/*
 * Tests XML loading and reading from real files: text is written to the temporary folder, loaded
 * into a Document, and walked node by node with XmlReader. The helpers at the top form that path,
 * and ReadAll turns the walk into a vector that can be compared as a whole. A Document carries its
 * own read position, so the result of a read depends on the reads before it. The later tests cover
 * failure codes, external entities, size limits, encodings and loading on several threads.
 */
#include "zvlutils/Xml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using zvl::Document;
using zvl::WString;
using zvl::XmlReader;

namespace {

// Binary mode keeps the bytes exact, which the UTF-16 and Latin-1 cases need. The temporary stream
// is destroyed at the end of its statement, so the file is flushed and closed before the path is
// returned. Reusing a name overwrites the earlier file.
std::string WriteFile(const std::string& name, const std::string& content)
{
    const std::string path = testing::TempDir() + "xml_test_" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// One step of the reader, copied out because ReadNext reuses its output strings. The defaulted
// comparison lets whole vectors be checked with one EXPECT_EQ.
struct Node
{
    std::wstring name;
    std::wstring attributes;
    std::wstring text;
    bool operator==(const Node&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print nodes when a comparison
// fails, so it has to stay in the same namespace as Node.
std::ostream& operator<<(std::ostream& os, const Node& n)
{
    return os << WString(n.name).ToUtf8() << " [" << WString(n.attributes).ToUtf8() << "] ["
              << WString(n.text).ToUtf8() << "]";
}

// Reads from the current position, not from the start, and leaves the document at its end. A
// second call without Rewind or a new load returns an empty vector.
std::vector<Node> ReadAll(Document& doc)
{
    std::vector<Node> nodes;
    WString name, attributes, text;
    while (XmlReader::ReadNext(doc, name, attributes, text))
        nodes.push_back({name.str(), attributes.str(), text.str()});
    return nodes;
}

int LoadText(const std::string& fileName, const std::string& content, Document& doc)
{
    return Document::Load(WString::FromUtf8(WriteFile(fileName, content)), doc);
}

// Yields 18 nodes when white space is dropped, as the declaration and the comment produce none.
// The thread test relies on that count too, so an edit here must update both places.
const char* const kJob =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- a comment -->\n"
    "<KestrumJobHistory>\n"
    "  <Table>\n"
    "    <Date>12/31/2015 23:10:05</Date>\n"
    "    <Type>PointAdded</Type>\n"
    "    <Content>\n"
    "      <Point Name=\"P&amp;1\" Code='A &quot;b&quot;'/>\n"
    "      <Note>caf\xC3\xA9 &lt;x&gt;<![CDATA[<raw>]]></Note>\n"
    "    </Content>\n"
    "  </Table>\n"
    "</KestrumJobHistory>\n";

} // namespace

TEST(Xml, ReadsNodesInDocumentOrder)
{
    Document doc(0);
    ASSERT_EQ(LoadText("job.xml", kJob, doc), zvl::XmlLoaded);
    // A text node carries the name of its enclosing element, and an end tag has a leading slash.
    // An empty element gives both a start and an end node. Attributes come back in double quotes
    // with entities still escaped, and are repeated in the text field, whereas element text is
    // already decoded. CDATA forms a node apart from the text before it.
    const std::vector<Node> expected = {
        {L"KestrumJobHistory", L"", L""},
        {L"Table", L"", L""},
        {L"Date", L"", L""},
        {L"Date", L"", L"12/31/2015 23:10:05"},
        {L"/Date", L"", L""},
        {L"Type", L"", L""},
        {L"Type", L"", L"PointAdded"},
        {L"/Type", L"", L""},
        {L"Content", L"", L""},
        {L"Point", L"Name=\"P&amp;1\" Code=\"A &quot;b&quot;\"", L"Name=\"P&amp;1\" Code=\"A &quot;b&quot;\""},
        {L"/Point", L"", L""},
        {L"Note", L"", L""},
        {L"Note", L"", L"caf\u00E9 <x>"},
        {L"Note", L"", L"<raw>"},
        {L"/Note", L"", L""},
        {L"/Content", L"", L""},
        {L"/Table", L"", L""},
        {L"/KestrumJobHistory", L"", L""},
    };
    EXPECT_EQ(ReadAll(doc), expected);

    // At the end the outputs stay as they were; Rewind starts again.
    WString name = L"x", attributes = L"y", text = L"z";
    EXPECT_FALSE(XmlReader::ReadNext(doc, name, attributes, text));
    EXPECT_EQ(name, WString(L"x"));
    doc.Rewind();
    ASSERT_TRUE(XmlReader::ReadNext(doc, name, attributes, text));
    EXPECT_EQ(name, WString(L"KestrumJobHistory"));

    // A copy reads on its own.
    Document copy(doc);
    // The copy takes over the read position: one of 18 nodes was consumed after Rewind, so 17
    // remain. Reading the copy to its end must leave the same 17 in the original.
    EXPECT_EQ(ReadAll(copy).size(), expected.size() - 1);
    EXPECT_EQ(ReadAll(doc).size(), expected.size() - 1);
}

TEST(Xml, WhiteSpaceIsKeptOnRequest)
{
    Document doc(zvl::XmlKeepWhiteSpace);
    ASSERT_EQ(LoadText("ws.xml", "<a>\n  <b> x </b>\n</a>", doc), zvl::XmlLoaded);
    // The line break after the inner element belongs to the outer one again, so "a" appears with
    // text twice.
    const std::vector<Node> expected = {
        {L"a", L"", L""}, {L"a", L"", L"\n  "}, {L"b", L"", L""}, {L"b", L"", L" x "},
        {L"/b", L"", L""}, {L"a", L"", L"\n"}, {L"/a", L"", L""},
    };
    EXPECT_EQ(ReadAll(doc), expected);
}

TEST(Xml, GetAttribute)
{
    // Ref mixes a hexadecimal and a decimal reference, 0x41 for A and 66 for B, with an unknown
    // entity that stays as written. Q ends at its second quote, giving "it".
    const WString list = L"Name=\"P&amp;1\" Code=\"A &quot;b&quot;\" Empty=\"\" Ref=\"&#x41;&#66;&bogus;\" Q='it''s'";
    struct Case
    {
        const wchar_t* name;
        const wchar_t* value;
    } cases[] = {
        {L"Name", L"P&1"}, {L"Code", L"A \"b\""}, {L"Empty", L""}, {L"Ref", L"AB&bogus;"},
        {L"Q", L"it"}, {L"Missing", L""}, {L"name", L""}, {L"", L""}, {L"Nam", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WString(c.name).ToUtf8());
        EXPECT_EQ(XmlReader::GetAttribute(list, c.name), WString(c.value));
    }
    // Broken lists give nothing rather than fail.
    for (const wchar_t* broken : {L"", L"=", L"b=", L"===\"\"", L"a b c", L"b", L"a=\"b=1"})
        EXPECT_TRUE(XmlReader::GetAttribute(broken, L"b").IsEmpty()) << WString(broken).ToUtf8();
    // A value with no closing quote runs to the end of the list.
    EXPECT_EQ(XmlReader::GetAttribute(L"a=\"open", L"a"), WString(L"open"));
}

TEST(Xml, LoadFailuresHaveTheirCodes)
{
    Document doc;
    // Filling the document first, with a, b, /b and /a, makes the zero count after the next failed
    // load prove that old nodes are discarded.
    ASSERT_EQ(LoadText("good.xml", "<a><b/></a>", doc), zvl::XmlLoaded);
    ASSERT_EQ(doc.GetNodeCount(), 4u);

    EXPECT_EQ(Document::Load(L"/nonexistent/folder/file.xml", doc), zvl::XmlCannotOpen);
    EXPECT_EQ(doc.GetNodeCount(), 0u);
    EXPECT_EQ(Document::Load(WString::FromUtf8(testing::TempDir()), doc), zvl::XmlCannotOpen);
    EXPECT_EQ(Document::Load(L"", doc), zvl::XmlInvalidPath);
    // The explicit length keeps the embedded null in the string; without it the path would end
    // after "a".
    EXPECT_EQ(Document::Load(WString(L"a\0b", 3), doc), zvl::XmlInvalidPath);

    const char* malformed[] = {
        "",
        "   ",
        "<a><b></a>",
        "<a>",
        "<a></a><b></b>",
        "<a x='1' x='2'/>",
        "<a>&undefined;</a>",
        "\xFF\xFE\x00garbage",
        "<?xml version=\"1.0\" encoding=\"NO-SUCH-ENCODING\"?><a/>",
        "<a>\x01</a>",
    };
    int i = 0;
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LoadText("bad" + std::to_string(i++) + ".xml", text, doc), zvl::XmlNotWellFormed);
        EXPECT_EQ(doc.GetNodeCount(), 0u);
    }
}

TEST(Xml, ExternalEntitiesAndDocumentTypesAreNotFetched)
{
    const std::string secret = WriteFile("secret.txt", "SECRET-CONTENT");
    const std::string docs[] = {
        "<!DOCTYPE a [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><a>&xxe;</a>",
        "<!DOCTYPE a [<!ENTITY xxe SYSTEM \"file://" + secret + "\">]><a>&xxe;</a>",
        "<!DOCTYPE a [<!ENTITY xxe SYSTEM \"" + secret + "\">]><a x=\"1\">&xxe;</a>",
        "<!DOCTYPE a SYSTEM \"" + secret + "\"><a>text</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + secret + "\"> %p;]><a>text</a>",
        "<!DOCTYPE a [<!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">]><a>&net;</a>",
    };
    int i = 0;
    for (const std::string& text : docs) {
        SCOPED_TRACE(text);
        Document doc;
        const int rc = LoadText("xxe" + std::to_string(i++) + ".xml", text, doc);
        // Either outcome is accepted, since a parser may reject the reference or load the document
        // without the entity's content. What matters is that no node text holds a marker from the
        // target files.
        EXPECT_TRUE(rc == zvl::XmlLoaded || rc == zvl::XmlNotWellFormed) << rc;
        for (const Node& n : ReadAll(doc)) {
            EXPECT_EQ(n.text.find(L"root:"), std::wstring::npos);
            EXPECT_EQ(n.text.find(L"SECRET"), std::wstring::npos);
        }
    }
}

TEST(Xml, EntityExpansionIsBounded)
{
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    laughs += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">";
    // Each level repeats the one before ten times, so lol12 stands for 10^12 copies of "lol", or 3
    // * 10^12 characters, from a file of only a few kilobytes.
    for (int k = 2; k <= 12; ++k) {
        laughs += "<!ENTITY lol" + std::to_string(k) + " \"";
        for (int j = 0; j < 10; ++j)
            laughs += "&lol" + std::to_string(k - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><lolz a=\"x\">&lol12;</lolz>";

    const auto start = std::chrono::steady_clock::now();
    Document doc;
    const int rc = LoadText("laughs.xml", laughs, doc);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The time is checked only after Load returns, so this reports a slow load but doesn't
    // interrupt one.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_TRUE(rc == zvl::XmlLoaded || rc == zvl::XmlNotWellFormed) << rc;
    std::size_t total = 0;
    for (const Node& n : ReadAll(doc))
        total += n.text.size();
    EXPECT_LT(total, 100000u);
}

TEST(Xml, NestingDepthIsBounded)
{
    auto nested = [](int depth) {
        std::string text;
        for (int k = 0; k < depth; ++k)
            text += "<e>";
        text += "x";
        for (int k = 0; k < depth; ++k)
            text += "</e>";
        return text;
    };
    Document doc;
    ASSERT_EQ(LoadText("deep_ok.xml", nested(100), doc), zvl::XmlLoaded);
    // 100 start nodes, one text node and 100 end nodes.
    EXPECT_EQ(doc.GetNodeCount(), 201u);
    EXPECT_EQ(LoadText("deep_limit.xml", nested(Document::MaxDepth + 1), doc), zvl::XmlNotWellFormed);
    EXPECT_EQ(LoadText("deep_huge.xml", nested(100000), doc), zvl::XmlNotWellFormed);
    EXPECT_EQ(LoadText("deep_open.xml", std::string(200000, '<'), doc), zvl::XmlNotWellFormed);
}

TEST(Xml, AttributesPerElementAreBounded)
{
    auto element = [](int attributes, const std::string& value = "v") {
        std::string text = "<r><e";
        for (int k = 0; k < attributes; ++k)
            text += " a" + std::to_string(k) + "=\"" + value + "\"";
        return text + "/></r>";
    };
    Document doc;
    ASSERT_EQ(LoadText("attrs_limit.xml", element(Document::MaxAttributes), doc), zvl::XmlLoaded);
    WString name, attributes, text;
    // The first read returns the root r; the second returns e, which holds the attributes.
    XmlReader::ReadNext(doc, name, attributes, text);
    XmlReader::ReadNext(doc, name, attributes, text);
    // Names count from a0, so this one exists only while MaxAttributes is at least 1024.
    EXPECT_EQ(XmlReader::GetAttribute(attributes, L"a1023"), WString(L"v"));

    EXPECT_EQ(LoadText("attrs_over.xml", element(Document::MaxAttributes + 1), doc), zvl::XmlNotWellFormed);
    EXPECT_EQ(doc.GetNodeCount(), 0u);
    EXPECT_EQ(LoadText("attrs_huge.xml", element(40000), doc), zvl::XmlNotWellFormed);

    // UTF-16 text is counted by its characters.
    std::string utf16 = "\xFF\xFE";
    // Each ASCII character becomes its own byte followed by a zero byte, which is UTF-16
    // little-endian, as the leading FF FE mark announces.
    for (char c : element(Document::MaxAttributes + 1)) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(LoadText("attrs_utf16.xml", utf16, doc), zvl::XmlNotWellFormed);

    // Only attributes count: '=' in values, comments, CDATA, processing instructions and the
    // document type are not attributes.
    const std::string many(3000, '=');
    const std::string quoted = "<!DOCTYPE r [<!ENTITY x \"" + many + "\">]><r a=\"" + many + "\" b='" + many + "'><!--" + many +
                               "--><?pi " + many + "?><![CDATA[<" + many + ">]]>" + many + "</r>";
    ASSERT_EQ(LoadText("attrs_text.xml", quoted, doc), zvl::XmlLoaded);
    EXPECT_EQ(LoadText("attrs_values.xml", element(Document::MaxAttributes, many), doc), zvl::XmlLoaded);
}

TEST(Xml, TextEncodingsAreDecoded)
{
    Document doc;
    // UTF-16 with a byte-order mark, and a declared single-byte encoding.
    std::string utf16 = "\xFF\xFE";
    // The same widening works for byte E9, because Latin-1 values equal the first 256 Unicode code
    // points: E9 00 is U+00E9.
    for (char c : std::string("<a>\xE9</a>")) {
        utf16 += c;
        utf16 += '\0';
    }
    ASSERT_EQ(LoadText("utf16.xml", utf16, doc), zvl::XmlLoaded);
    ASSERT_EQ(doc.GetNodeCount(), 3u);
    WString name, attributes, text;
    XmlReader::ReadNext(doc, name, attributes, text);
    XmlReader::ReadNext(doc, name, attributes, text);
    EXPECT_EQ(text, WString(L"\u00E9"));

    ASSERT_EQ(LoadText("latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\">\xE9</a>", doc),
              zvl::XmlLoaded);
    // One read is enough here, as the attribute sits on the root. The new load starts at its first
    // node although the previous document was left partly read.
    XmlReader::ReadNext(doc, name, attributes, text);
    EXPECT_EQ(XmlReader::GetAttribute(attributes, L"v"), WString(L"\u00E9"));
}

TEST(Xml, DocumentsLoadOnSeveralThreadsAtOnce)
{
    const WString path = WString::FromUtf8(WriteFile("shared.xml", kJob));
    std::vector<std::thread> threads;
    // Sized before the threads start and given one slot per thread, so the counters need no lock
    // and the vector never reallocates under them.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int k = 0; k < 25; ++k) {
                Document doc;
                if (Document::Load(path, doc) != zvl::XmlLoaded || doc.GetNodeCount() != 18u)
                    ++failures[t];
            }
        });
    }
    // All threads must be joined before the counters are read, and destroying a std::thread that
    // is still joinable would end the program.
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
