/*
 * Loads an XML file into a new document and turns the loader's answer into the library's result
 * codes; the document class adds nothing to its base.
 */
#include "qvUtils/QVXmlDocument.h"

#include <new>

namespace zvl::qv {

QVXmlDocument::QVXmlDocument(int options)
    : zvl::Document(options)
{
}

QVXmlDocument::QVXmlDocument(const QVXmlDocument& other) = default;
QVXmlDocument::QVXmlDocument(QVXmlDocument&& other) noexcept = default;
QVXmlDocument& QVXmlDocument::operator=(const QVXmlDocument& other) = default;
QVXmlDocument& QVXmlDocument::operator=(QVXmlDocument&& other) noexcept = default;
QVXmlDocument::~QVXmlDocument() = default;

std::int32_t LoadDocument(const zvl::WString& path, QVXmlDocument*& out)
{
    QVXmlDocument* document = new (std::nothrow) QVXmlDocument(0);
    if (!document)
        return -10000;
    int answer = -1;
    try {
        answer = zvl::Document::Load(path, *document);
    } catch (...) {
        // An exception counts as a general failure, so control reaches the delete below and the
        // new document does not leak.
        answer = -1;
    }
    if (answer == 0) {
        out = document;
        return 42;
    }
    delete document;
    switch (answer) {
    case 1:
        return -9992;
    case 2:
        return -9990;
    default:
        return -10000;
    }
}

} // namespace zvl::qv
