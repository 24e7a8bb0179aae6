#include "zvlutils/Xml.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace zvl {

namespace {

void InitParserOnce()
{
    static std::once_flag once;
    // The parser's global state is set up once for every thread; it is never torn down here, as a
    // host may use the same parser.
    std::call_once(once, [] { xmlInitParser(); });
}

void IgnoreError(void*, xmlErrorPtr) {}

WString FromXml(const xmlChar* text)
{
    return text ? WString::FromUtf8(reinterpret_cast<const char*>(text)) : WString();
}

bool IsWhiteSpaceOnly(const WString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n')
            return false;
    }
    return true;
}

void AppendEscaped(WString& out, const WString& value)
{
    for (int i = 0; i < value.GetLength(); ++i) {
        const wchar_t c = value[i];
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'"': out += L"&quot;"; break;
        default: out += c; break;
        }
    }
}

// Reads the whole file; false when it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& data)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    char buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof(buffer), file.get());
        data.append(buffer, got);
        if (got < sizeof(buffer))
            return std::ferror(file.get()) == 0;
    }
}

bool IsNameChar(wchar_t c)
{
    return !(c == L'=' || c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'"' || c == L'\'');
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Resolves the predefined entities and character references of an attribute value; anything else
// is kept as written.
WString Unescape(const WString& raw)
{
    WString out;
    for (int i = 0; i < raw.GetLength(); ++i) {
        const wchar_t c = raw[i];
        const int semi = c == L'&' ? raw.Find(L';', i) : -1;
        if (semi < 0) {
            out += c;
            continue;
        }
        const WString ref = raw.Mid(i + 1, semi - i - 1);
        wchar_t resolved = 0;
        if (ref == L"amp")
            resolved = L'&';
        else if (ref == L"lt")
            resolved = L'<';
        else if (ref == L"gt")
            resolved = L'>';
        else if (ref == L"quot")
            resolved = L'"';
        else if (ref == L"apos")
            resolved = L'\'';
        else if (ref.GetLength() >= 2 && ref[0] == L'#') {
            const bool hex = ref[1] == L'x' || ref[1] == L'X';
            const WString digits = ref.Mid(hex ? 2 : 1);
            unsigned long value = 0;
            bool valid = !digits.IsEmpty() && digits.GetLength() <= 8;
            for (int k = 0; valid && k < digits.GetLength(); ++k) {
                const wchar_t d = digits[k];
                int v = -1;
                if (d >= L'0' && d <= L'9')
                    v = d - L'0';
                else if (hex && d >= L'a' && d <= L'f')
                    v = d - L'a' + 10;
                else if (hex && d >= L'A' && d <= L'F')
                    v = d - L'A' + 10;
                valid = v >= 0;
                value = value * (hex ? 16 : 10) + static_cast<unsigned long>(v < 0 ? 0 : v);
            }
            if (valid && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
                resolved = static_cast<wchar_t>(value);
        }
        if (resolved == 0) {
            out += c;
            continue;
        }
        out += resolved;
        i = semi;
    }
    return out;
}

// Reads the document's characters one code unit at a time, in the unit width and byte order the
// start of the document shows (as the parser detects them); only the ASCII markup characters
// matter, so every other single-byte encoding is read byte by byte.
class MarkupScanner
{
public:
    explicit MarkupScanner(const std::string& data) : m_data(data)
    {
        const auto b = [&](std::size_t i) { return i < data.size() ? static_cast<unsigned char>(data[i]) : 0x100; };
        if (b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) == 0x3C) {
            m_width = 4, m_bigEndian = true;
        } else if (b(0) == 0x3C && b(1) == 0 && b(2) == 0 && b(3) == 0) {
            m_width = 4;
        } else if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0 && b(1) == 0x3C && b(2) == 0 && b(3) == 0x3F)) {
            m_width = 2, m_bigEndian = true;
        } else if ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0x3C && b(1) == 0 && b(2) == 0x3F && b(3) == 0)) {
            m_width = 2;
        } else if (b(0) == 0x4C && b(1) == 0x6F && b(2) == 0xA7 && b(3) == 0x94) {
            m_ebcdic = true;
        }
        m_count = data.size() / m_width;
    }

    std::size_t Count() const { return m_count; }

    // The character at unit i (ASCII markup characters as themselves), -1 past the end.
    long At(std::size_t i) const
    {
        if (i >= m_count)
            return -1;
        unsigned long v = 0;
        for (std::size_t k = 0; k < m_width; ++k) {
            const auto byte = static_cast<unsigned char>(m_data[i * m_width + (m_bigEndian ? k : m_width - 1 - k)]);
            v = (v << 8) | byte;
        }
        return m_ebcdic ? FromEbcdic(v) : static_cast<long>(v);
    }

    bool Matches(std::size_t i, const char* text) const
    {
        for (; *text; ++text, ++i)
            if (At(i) != *text)
                return false;
        return true;
    }

    // The unit after the next occurrence of text from i, or Count() when there is none.
    std::size_t After(std::size_t i, const char* text) const
    {
        const std::size_t length = std::char_traits<char>::length(text);
        for (; i < m_count; ++i)
            if (Matches(i, text))
                return i + length;
        return m_count;
    }

private:
    static long FromEbcdic(unsigned long v)
    {
        switch (v) {
        case 0x4C: return '<';
        case 0x6E: return '>';
        case 0x7E: return '=';
        case 0x7F: return '"';
        case 0x7D: return '\'';
        case 0x5A: case 0x4F: return '!';
        case 0x6F: return '?';
        case 0x60: return '-';
        case 0x61: return '/';
        case 0xBA: case 0xAD: return '[';
        case 0xBB: case 0xBD: return ']';
        default: return static_cast<long>(v) + 0x100;   // nothing that is markup
        }
    }

    const std::string& m_data;
    std::size_t m_width = 1;
    bool m_bigEndian = false;
    bool m_ebcdic = false;
    std::size_t m_count = 0;
};

// True when no start tag carries more than Document::MaxAttributes attributes. The parser checks
// each attribute against all earlier ones of its element, so an element with tens of thousands of
// attributes would take seconds; this linear pass refuses it first. Comments, CDATA sections,
// processing instructions and declarations are skipped; in a start tag every '=' outside a quoted
// value begins one attribute's value.
bool AttributesWithinLimit(const std::string& data)
{
    const MarkupScanner scan(data);
    const std::size_t n = scan.Count();
    std::size_t i = 0;
    while (i < n) {
        if (scan.At(i) != '<') {
            ++i;
            continue;
        }
        const long next = scan.At(i + 1);
        if (scan.Matches(i, "<!--")) {
            i = scan.After(i + 4, "-->");
        } else if (scan.Matches(i, "<![CDATA[")) {
            i = scan.After(i + 9, "]]>");
        } else if (next == '?') {
            i = scan.After(i + 2, "?>");
        } else {
            // A declaration ends at '>' or opens its internal subset at '['; end tags and start
            // tags end at '>'. Quoted texts are passed over whole.
            const bool declaration = next == '!';
            long quote = 0;
            int attributes = 0;
            for (++i; i < n; ++i) {
                const long c = scan.At(i);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>' || (declaration && c == '[')) {
                    ++i;
                    break;
                } else if (c == '=' && !declaration && ++attributes > Document::MaxAttributes) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Fills nodes from the document text; an XmlLoadResult.
int Parse(const std::string& data, bool keepWhiteSpace, std::vector<XmlNode>& nodes)
{
    if (data.size() > static_cast<std::size_t>(INT32_MAX) || !AttributesWithinLimit(data))
        return XmlNotWellFormed;
    InitParserOnce();
    // No DTD loading, no entity expansion, no network: only the given text is read.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
        xmlReaderForMemory(data.data(), static_cast<int>(data.size()), nullptr, nullptr, options),
        &xmlFreeTextReader);
    if (!reader)
        return XmlNotWellFormed;
    xmlTextReaderSetStructuredErrorHandler(reader.get(), &IgnoreError, nullptr);

    std::vector<WString> open;
    bool sawElement = false;
    int rc;
    while ((rc = xmlTextReaderRead(reader.get())) == 1) {
        if (xmlTextReaderDepth(reader.get()) >= Document::MaxDepth)
            return XmlNotWellFormed;
        const int type = xmlTextReaderNodeType(reader.get());
        switch (type) {
        case XML_READER_TYPE_ELEMENT: {
            sawElement = true;
            XmlNode node;
            node.name = FromXml(xmlTextReaderConstName(reader.get()));
            const bool empty = xmlTextReaderIsEmptyElement(reader.get()) == 1;
            while (xmlTextReaderMoveToNextAttribute(reader.get()) == 1) {
                if (!node.attributes.IsEmpty())
                    node.attributes += L' ';
                node.attributes += FromXml(xmlTextReaderConstName(reader.get()));
                node.attributes += L"=\"";
                AppendEscaped(node.attributes, FromXml(xmlTextReaderConstValue(reader.get())));
                node.attributes += L'"';
            }
            xmlTextReaderMoveToElement(reader.get());
            node.text = node.attributes;
            nodes.push_back(node);
            if (empty)
                nodes.push_back(XmlNode{L"/" + node.name, WString(), WString()});
            else
                open.push_back(node.name);
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            nodes.push_back(XmlNode{L"/" + FromXml(xmlTextReaderConstName(reader.get())), WString(), WString()});
            if (!open.empty())
                open.pop_back();
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: {
            if (open.empty())
                break;
            WString text = FromXml(xmlTextReaderConstValue(reader.get()));
            if (!keepWhiteSpace && type != XML_READER_TYPE_CDATA && IsWhiteSpaceOnly(text))
                break;
            nodes.push_back(XmlNode{open.back(), WString(), std::move(text)});
            break;
        }
        default:
            break;
        }
    }
    if (rc != 0 || !sawElement)
        return XmlNotWellFormed;
    return XmlLoaded;
}

} // namespace

Document::Document(int options) : m_options(options) {}
Document::~Document() = default;
Document::Document(const Document&) = default;
Document& Document::operator=(const Document&) = default;

Document::Document(Document&& other) noexcept
    : m_options(other.m_options), m_nodes(std::move(other.m_nodes)), m_position(other.m_position)
{
    other.m_nodes.clear();
    other.m_position = 0;
}

Document& Document::operator=(Document&& other) noexcept
{
    if (this != &other) {
        m_options = other.m_options;
        m_nodes = std::move(other.m_nodes);
        m_position = other.m_position;
        other.m_nodes.clear();
        other.m_position = 0;
    }
    return *this;
}

int Document::Load(const WString& path, Document& document)
{
    document.m_nodes.clear();
    document.m_position = 0;
    if (path.IsEmpty() || path.Find(L'\0') >= 0)
        return XmlInvalidPath;
    try {
        std::string data;
        if (!ReadFile(path.ToUtf8(), data))
            return XmlCannotOpen;
        std::vector<XmlNode> nodes;
        const int result = Parse(data, (document.m_options & XmlKeepWhiteSpace) != 0, nodes);
        if (result == XmlLoaded)
            document.m_nodes = std::move(nodes);
        return result;
    } catch (const std::bad_alloc&) {
        return XmlNotWellFormed;
    }
}

bool XmlReader::ReadNext(Document& document, WString& name, WString& attributes, WString& text)
{
    if (document.m_position >= document.m_nodes.size())
        return false;
    const XmlNode& node = document.m_nodes[document.m_position++];
    name = node.name;
    attributes = node.attributes;
    text = node.text;
    return true;
}

WString XmlReader::GetAttribute(const WString& attributes, const WString& name)
{
    if (name.IsEmpty())
        return WString();
    const int length = attributes.GetLength();
    int i = 0;
    while (i < length) {
        while (i < length && IsBlank(attributes[i]))
            ++i;
        const int nameStart = i;
        while (i < length && IsNameChar(attributes[i]))
            ++i;
        const WString key = attributes.Mid(nameStart, i - nameStart);
        while (i < length && IsBlank(attributes[i]))
            ++i;
        if (i >= length || attributes[i] != L'=') {
            // Not a name="value" pair: skip the character and go on.
            if (i == nameStart)
                ++i;
            continue;
        }
        ++i;
        while (i < length && IsBlank(attributes[i]))
            ++i;
        if (i >= length)
            break;
        const wchar_t quote = attributes[i];
        int valueStart;
        int valueEnd;
        if (quote == L'"' || quote == L'\'') {
            valueStart = i + 1;
            valueEnd = attributes.Find(quote, valueStart);
            if (valueEnd < 0)
                valueEnd = length;
            i = valueEnd + 1;
        } else {
            valueStart = i;
            while (i < length && !IsBlank(attributes[i]))
                ++i;
            valueEnd = i;
        }
        if (key == name)
            return Unescape(attributes.Mid(valueStart, valueEnd - valueStart));
    }
    return WString();
}

} // namespace zvl
