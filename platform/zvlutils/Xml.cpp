#include "zvlutils/Xml.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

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

void IgnoreGenericError(void*, const char*, ...) {}

// Keeps the parser's generic messages (encoder errors of the input layer) off the output while a
// document loads; the thread's earlier handler is put back afterwards.
class QuietGenericErrors
{
public:
    QuietGenericErrors() : m_function(xmlGenericError), m_context(xmlGenericErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, &IgnoreGenericError);
    }
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(m_context, m_function); }
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

private:
    xmlGenericErrorFunc m_function;
    void* m_context;
};

// Appends UTF-8 text (as libxml2 hands it out: already checked) as code points; a malformed
// sequence becomes U+FFFD. With escape, '&', '<' and '"' are written as entities.
void AppendUtf8(std::wstring& out, const xmlChar* text, bool escape = false)
{
    if (!text)
        return;
    const unsigned char* p = text;
    while (*p) {
        unsigned char c = *p;
        if (c < 0x80) {
            // Runs of ASCII are the common case.
            if (escape && (c == '&' || c == '<' || c == '"')) {
                out += c == '&' ? L"&amp;" : c == '<' ? L"&lt;" : L"&quot;";
            } else {
                out += static_cast<wchar_t>(c);
            }
            ++p;
            continue;
        }
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        std::uint32_t cp = extra == 3 ? (c & 0x07u) : extra == 2 ? (c & 0x0Fu) : (c & 0x1Fu);
        bool valid = extra > 0 && c < 0xF8;
        int used = 1;
        for (int k = 0; valid && k < extra; ++k) {
            const unsigned char next = p[1 + k];
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3Fu);
            ++used;
        }
        if (valid && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ||
                      (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)))
            valid = false;
        out += valid ? static_cast<wchar_t>(cp) : L'\xFFFD';
        p += valid ? used : 1;
    }
}

WString FromXml(const xmlChar* text)
{
    std::wstring out;
    AppendUtf8(out, text);
    return WString(std::move(out));
}

bool IsWhiteSpaceOnly(const xmlChar* text)
{
    for (const xmlChar* p = text; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    }
    return true;
}

// Reads the whole file; false when it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& data)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    struct stat info;
    if (::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size < static_cast<off_t>(INT32_MAX))
        data.reserve(static_cast<std::size_t>(info.st_size));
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
    // One byte per character, ASCII as itself.
    bool IsPlainBytes() const { return m_width == 1 && !m_ebcdic; }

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

    // The first unit at or after i that holds c, or Count() when there is none.
    std::size_t Find(std::size_t i, char c) const
    {
        while (i < m_count && At(i) != c)
            ++i;
        return i < m_count ? i : m_count;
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

// The same reading for a document of one byte per character with ASCII as itself (UTF-8 and the
// single-byte encodings), straight on the bytes.
class ByteScanner
{
public:
    explicit ByteScanner(const std::string& data) : m_data(data.data()), m_count(data.size()) {}

    std::size_t Count() const { return m_count; }

    long At(std::size_t i) const { return i < m_count ? static_cast<unsigned char>(m_data[i]) : -1; }

    bool Matches(std::size_t i, const char* text) const
    {
        for (; *text; ++text, ++i)
            if (At(i) != static_cast<unsigned char>(*text))
                return false;
        return true;
    }

    std::size_t Find(std::size_t i, char c) const
    {
        if (i >= m_count)
            return m_count;
        const void* found = std::memchr(m_data + i, c, m_count - i);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - m_data) : m_count;
    }

    std::size_t After(std::size_t i, const char* text) const
    {
        const std::size_t length = std::char_traits<char>::length(text);
        for (i = Find(i, text[0]); i < m_count; i = Find(i + 1, text[0]))
            if (Matches(i, text))
                return i + length;
        return m_count;
    }

private:
    const char* m_data;
    std::size_t m_count;
};

// True when no start tag carries more than Document::MaxAttributes attributes. The parser checks
// each attribute against all earlier ones of its element, so an element with tens of thousands of
// attributes would take seconds; this linear pass refuses it first. Comments, CDATA sections,
// processing instructions and declarations are skipped; in a start tag every '=' outside a quoted
// value begins one attribute's value.
template <class Scanner>
bool AttributesWithinLimitIn(const Scanner& scan, std::size_t& tags)
{
    const std::size_t n = scan.Count();
    std::size_t i = 0;
    while (i < n) {
        i = scan.Find(i, '<');
        if (i >= n)
            break;
        ++tags;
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

// As above; tags counts the markup openings seen ('<').
bool AttributesWithinLimit(const std::string& data, std::size_t& tags)
{
    const MarkupScanner scan(data);
    if (scan.IsPlainBytes())
        return AttributesWithinLimitIn(ByteScanner(data), tags);
    return AttributesWithinLimitIn(scan, tags);
}

// Element names, each held once per document with its end-tag form.
struct Names
{
    std::string raw;
    WString start;
    WString end;
};

// Fills nodes from the document text; an XmlLoadResult.
int ParseDocument(const std::string& data, bool keepWhiteSpace, std::vector<Document::StoredNode>& nodes,
                  std::wstring& pool, std::deque<Names>& store)
{
    std::size_t tags = 0;
    if (data.size() > static_cast<std::size_t>(INT32_MAX) || !AttributesWithinLimit(data, tags))
        return XmlNotWellFormed;
    InitParserOnce();
    QuietGenericErrors quiet;
    // No DTD loading, no entity expansion, no network: only the given text is read.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
        xmlReaderForMemory(data.data(), static_cast<int>(data.size()), nullptr, nullptr, options),
        &xmlFreeTextReader);
    if (!reader)
        return XmlNotWellFormed;
    xmlTextReaderSetStructuredErrorHandler(reader.get(), &IgnoreError, nullptr);

    // Element names come from the parser's dictionary, so one pointer is mostly one name: each
    // is converted once (the bytes are compared all the same).
    std::unordered_map<const xmlChar*, const Names*> known;
    auto lookup = [&known, &store](const xmlChar* raw) -> const Names& {
        const char* bytes = raw ? reinterpret_cast<const char*>(raw) : "";
        const Names*& slot = known[raw];
        if (!slot || slot->raw != bytes) {
            Names& names = store.emplace_back();
            names.raw = bytes;
            names.start = FromXml(raw);
            names.end = L"/" + names.start;
            slot = &names;
        }
        return *slot;
    };
    std::vector<const Names*> open;
    // A guess of the node count from the markup: most tags give one node, some an end or a text
    // besides.
    nodes.reserve(tags + tags / 2 + 16);
    bool sawElement = false;
    int rc;
    while ((rc = xmlTextReaderRead(reader.get())) == 1) {
        if (xmlTextReaderDepth(reader.get()) >= Document::MaxDepth)
            return XmlNotWellFormed;
        // Every text node is read alike, so the parser's sorting of white space is not asked for.
        const xmlNodePtr current = xmlTextReaderCurrentNode(reader.get());
        const int type = current && current->type == XML_TEXT_NODE ? XML_READER_TYPE_TEXT
                                                                     : xmlTextReaderNodeType(reader.get());
        switch (type) {
        case XML_READER_TYPE_ELEMENT: {
            sawElement = true;
            const Names& names = lookup(xmlTextReaderConstName(reader.get()));
            const std::size_t start = pool.size();
            const bool empty = xmlTextReaderIsEmptyElement(reader.get()) == 1;
            if (xmlTextReaderHasAttributes(reader.get()) == 1) {
                std::wstring& list = pool;
                while (xmlTextReaderMoveToNextAttribute(reader.get()) == 1) {
                    if (list.size() != start)
                        list += L' ';
                    AppendUtf8(list, xmlTextReaderConstName(reader.get()));
                    list += L"=\"";
                    AppendUtf8(list, xmlTextReaderConstValue(reader.get()), true);
                    list += L'"';
                }
                xmlTextReaderMoveToElement(reader.get());
            }
            nodes.push_back(Document::StoredNode{&names.start, start, pool.size() - start, 0});
            if (empty)
                nodes.push_back(Document::StoredNode{&names.end, 0, 0, 2});
            else
                open.push_back(&names);
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            if (!open.empty()) {
                nodes.push_back(Document::StoredNode{&open.back()->end, 0, 0, 2});
                open.pop_back();
            } else {
                nodes.push_back(Document::StoredNode{&lookup(xmlTextReaderConstName(reader.get())).end, 0, 0, 2});
            }
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: {
            if (open.empty())
                break;
            const xmlChar* value = xmlTextReaderConstValue(reader.get());
            if (!keepWhiteSpace && type != XML_READER_TYPE_CDATA && IsWhiteSpaceOnly(value))
                break;
            const std::size_t start = pool.size();
            AppendUtf8(pool, value);
            nodes.push_back(Document::StoredNode{&open.back()->start, start, pool.size() - start, 1});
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
    : m_options(other.m_options), m_nodes(std::move(other.m_nodes)), m_text(std::move(other.m_text)),
      m_names(std::move(other.m_names)), m_position(other.m_position)
{
    other.m_nodes.clear();
    other.m_text.clear();
    other.m_position = 0;
}

Document& Document::operator=(Document&& other) noexcept
{
    if (this != &other) {
        m_options = other.m_options;
        m_nodes = std::move(other.m_nodes);
        m_names = std::move(other.m_names);
        m_text = std::move(other.m_text);
        m_position = other.m_position;
        other.m_nodes.clear();
        other.m_text.clear();
        other.m_position = 0;
    }
    return *this;
}

int Document::Load(const WString& path, Document& document)
{
    document.m_nodes.clear();
    document.m_text.clear();
    document.m_names.reset();
    document.m_position = 0;
    if (path.IsEmpty() || path.Find(L'\0') >= 0)
        return XmlInvalidPath;
    try {
        std::string data;
        if (!ReadFile(path.ToUtf8(), data))
            return XmlCannotOpen;
        std::vector<StoredNode> nodes;
        std::wstring pool;
        pool.reserve(data.size() / 2);
        auto names = std::make_shared<std::deque<Names>>();
        const int result =
            ParseDocument(data, (document.m_options & XmlKeepWhiteSpace) != 0, nodes, pool, *names);
        if (result == XmlLoaded) {
            document.m_nodes = std::move(nodes);
            document.m_text = std::move(pool);
            document.m_names = std::move(names);
        }
        return result;
    } catch (const std::bad_alloc&) {
        return XmlNotWellFormed;
    }
}

bool XmlReader::ReadNext(Document& document, WString& name, WString& attributes, WString& text)
{
    if (document.m_position >= document.m_nodes.size())
        return false;
    const Document::StoredNode& node = document.m_nodes[document.m_position++];
    // Assigned into the callers' strings, so their storage is reused.
    name.str().assign(node.name->str());
    if (node.kind == 0)
        attributes.str().assign(document.m_text, node.offset, node.length);
    else
        attributes.str().clear();
    if (node.kind == 2)
        text.str().clear();
    else
        text.str().assign(document.m_text, node.offset, node.length);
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
