/*
 * Loads small XML files from a scratch folder with LoadDocument and checks the returned code
 * together with the output pointer. A successful load answers 42 and hands over a document that
 * the caller reads through XmlReader::ReadNext and must delete. Reading moves a position kept with
 * the document, so a second pass needs Rewind first.
 */
#include "qvUtils/QVXmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using zvl::WString;
using zvl::XmlReader;
using zvl::qv::LoadDocument;
using zvl::qv::QVXmlDocument;

namespace {

class DocumentLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("qv_documentloading_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    WString Write(const std::string& name, const std::string& content)
    {
        const auto path = m_dir / name;
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return WString::FromUtf8(path.string());
    }

    // Text of every node, "name[text]" one after the other.
    static std::wstring Walk(QVXmlDocument& document)
    {
        std::wstring out;
        WString name, attributes, text;
        // Reads from the current position to the end, so the document has to be rewound before
        // another walk.
        while (XmlReader::ReadNext(document, name, attributes, text))
            out += name.str() + L"[" + text.str() + L"]";
        return out;
    }

    std::filesystem::path m_dir;
};

} // namespace

TEST_F(DocumentLoading, LoadedDocumentIsHandedToTheCaller)
{
    const WString path = Write("job.xml",
        "<?xml version=\"1.0\"?><history><entry when=\"today\">set up</entry></history>");
    QVXmlDocument* document = nullptr;
    ASSERT_EQ(LoadDocument(path, document), 42);
    ASSERT_NE(document, nullptr);

    WString name, attributes, text;
    ASSERT_TRUE(XmlReader::ReadNext(*document, name, attributes, text));
    EXPECT_EQ(name.str(), L"history");
    ASSERT_TRUE(XmlReader::ReadNext(*document, name, attributes, text));
    EXPECT_EQ(name.str(), L"entry");
    EXPECT_EQ(XmlReader::GetAttribute(attributes, L"when").str(), L"today");

    // Copies and moves keep the nodes; deleting through the base is the caller's way out.
    document->Rewind();
    QVXmlDocument copy(*document);
    const std::wstring walked = Walk(copy);
    // An opening tag yields its attributes as text, character data comes under the name of its
    // element, and a closing tag gets a leading slash: <entry when="today">set up</entry> gives
    // three nodes.
    EXPECT_EQ(walked, L"history[]entry[when=\"today\"]entry[set up]/entry[]/history[]");
    QVXmlDocument moved(std::move(copy));
    moved.Rewind();
    EXPECT_EQ(Walk(moved), walked);
    QVXmlDocument assigned(0);
    assigned = moved;
    assigned.Rewind();
    EXPECT_EQ(Walk(assigned), walked);

    zvl::Document* base = document;
    delete base;
}

TEST_F(DocumentLoading, FailuresKeepTheOutputAndMapTheirCodes)
{
    // Opening and closing tags balance, so only the depth, MaxDepth + 10, can make this file fail.
    const std::string deep = [] {
        std::string s;
        for (int i = 0; i < zvl::Document::MaxDepth + 10; ++i)
            s += "<a>";
        for (int i = 0; i < zvl::Document::MaxDepth + 10; ++i)
            s += "</a>";
        return s;
    }();
    struct { const char* what; WString path; int expected; } cases[] = {
        {"missing file", WString::FromUtf8((m_dir / "absent.xml").string()), -9992},
        {"folder", WString::FromUtf8(m_dir.string()), -9992},
        {"not well formed", Write("broken.xml", "<a><b></a>"), -9990},
        {"empty file", Write("empty.xml", ""), -9990},
        {"nested too deep", Write("deep.xml", deep), -9990},
        {"empty path", WString(), -10000},
    };
    // A non-null start value tells an untouched pointer from one that was reset to null.
    QVXmlDocument sentinel(0);
    for (const auto& c : cases) {
        QVXmlDocument* out = &sentinel;
        EXPECT_EQ(LoadDocument(c.path, out), c.expected) << c.what;
        EXPECT_EQ(out, &sentinel) << c.what;
    }
}

TEST_F(DocumentLoading, OutsideDefinitionsAreNeverFetched)
{
    const WString secretPath = Write("secret.txt", "TOPSECRET");
    const std::string secret = secretPath.ToUtf8();
    // The secret is referenced in three ways: a general entity used in the content, a parameter
    // entity expanded inside the DTD, and an external DTD subset.
    const std::string files[] = {
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + secret + "\">]><a>&x;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + secret + "\"> %p;]><a>text</a>",
        "<!DOCTYPE a SYSTEM \"" + secret + "\"><a>text</a>",
    };
    int n = 0;
    for (const auto& content : files) {
        QVXmlDocument* document = nullptr;
        const int result = LoadDocument(Write("xxe" + std::to_string(n++) + ".xml", content), document);
        // Refusing the file and loading it without the secret both pass; a refusal must leave the
        // pointer null.
        if (result != 42) {
            EXPECT_EQ(document, nullptr) << content;
            continue;
        }
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(Walk(*document).find(L"TOPSECRET"), std::wstring::npos) << content;
        delete document;
    }
}
