#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/WString.h"

#include <cstddef>
#include <vector>

namespace zvl {

// One node of a document as the reader delivers it.
//  - element start: name is the element name; attributes and text are its attribute list
//    (name="value" pairs separated by one blank, values with &, < and " escaped), which
//    XmlReader::GetAttribute reads. An element written empty (<a/>) is followed by its end.
//  - character data (CDATA included): name is the enclosing element's name, attributes is
//    empty, text is the data. Runs of white space only are left out unless the document was
//    created with XmlKeepWhiteSpace.
//  - element end: name is "/" followed by the element name; attributes and text are empty.
// Comments, processing instructions and the document type are not delivered, nor are references
// to entities that a document type declares (they are never expanded); the predefined entities
// and character references are resolved.
struct ZVLUTILS_API XmlNode
{
    WString name;
    WString attributes;
    WString text;
};

enum XmlDocumentOptions : int
{
    XmlDefault = 0,
    XmlKeepWhiteSpace = 1,
};

// Results of Document::Load.
enum XmlLoadResult : int
{
    XmlLoaded = 0,
    XmlCannotOpen = 1,     // the file cannot be opened or read
    XmlNotWellFormed = 2,  // not a well-formed document, or refused (nested too deep, too many attributes)
    XmlInvalidPath = 3,    // empty path or a path holding NUL
};

// An XML document read whole into its list of nodes, with a reading position. Loading never
// fetches anything but the file itself: no document type definition, no external entity, no
// network access; entities are not expanded.
class ZVLUTILS_API Document
{
public:
    // Elements may nest this deep; deeper documents are refused.
    static constexpr int MaxDepth = 256;
    // An element may carry this many attributes (namespace declarations included); a document with
    // an element that carries more is refused as XmlNotWellFormed.
    static constexpr int MaxAttributes = 1024;

    explicit Document(int options = XmlDefault);
    virtual ~Document();
    Document(const Document&);
    Document(Document&&) noexcept;
    Document& operator=(const Document&);
    Document& operator=(Document&&) noexcept;

    // Loads the file into the document (its earlier nodes are dropped, the position goes to the
    // first node). Answers an XmlLoadResult; on failure the document is left empty.
    static int Load(const WString& path, Document& document);

    std::size_t GetNodeCount() const noexcept { return m_nodes.size(); }
    // Back to the first node.
    void Rewind() noexcept { m_position = 0; }

private:
    friend class XmlReader;

    int m_options;
    std::vector<XmlNode> m_nodes;
    std::size_t m_position = 0;
};

class ZVLUTILS_API XmlReader
{
public:
    // Delivers the document's next node and moves past it; false (outputs left alone) when no
    // node is left.
    static bool ReadNext(Document& document, WString& name, WString& attributes, WString& text);
    // Value of the named attribute in an attribute list (as delivered for element starts, single
    // or double quotes, entity and character references resolved); empty when absent.
    static WString GetAttribute(const WString& attributes, const WString& name);
};

} // namespace zvl
