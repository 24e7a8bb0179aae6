#pragma once

#include "QVExport.h"
#include "zvlutils/WString.h"
#include "zvlutils/Xml.h"

#include <cstdint>

namespace zvl::qv {

// The library's XML document: the platform document, read with zvl::XmlReader. Loading fetches
// nothing but the file itself (no document type definition, no external entity) and refuses
// documents nested deeper than zvl::Document::MaxDepth or with an element of more than
// zvl::Document::MaxAttributes attributes.
class QV_API QVXmlDocument : public zvl::Document
{
public:
    explicit QVXmlDocument(int options);
    QVXmlDocument(const QVXmlDocument& other);
    QVXmlDocument(QVXmlDocument&& other) noexcept;
    QVXmlDocument& operator=(const QVXmlDocument& other);
    QVXmlDocument& operator=(QVXmlDocument&& other) noexcept;
    ~QVXmlDocument() override;
};

// Loads the file into a new document. 42: out holds the document, which the caller deletes.
// Otherwise out is left as it was: -9992 the file cannot be opened or read, -9990 it is not a
// well-formed document (or nested too deep, or an element with too many attributes), -10000 any other failure.
QV_API std::int32_t LoadDocument(const zvl::WString& path, QVXmlDocument*& out);

} // namespace zvl::qv
