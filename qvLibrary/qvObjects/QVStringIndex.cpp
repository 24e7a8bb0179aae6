#include "qvObjects/QVStringIndex.h"

#include "zvlutils/Log.h"

namespace zvl::qv {

namespace {
constexpr const char* kSource = "qvObjects/QVStringIndex";
constexpr int kLogIndicesUsedUp = 30;

using Trie = zvl::trie<QVTrieNode>;
} // namespace

QVTrieNode::~QVTrieNode()
{
    Trie::FreeChildren(*this);
}

QVStringIndex::QVStringIndex() : m_root(new QVTrieNode()) {}

QVStringIndex::~QVStringIndex()
{
    delete m_root;
}

std::uint16_t QVStringIndex::Add(const zvl::WString& key)
{
    if (const std::optional<std::uint16_t> known = Trie::Find(*m_root, key))
        return *known;
    if (m_nextIndex == kNoIndex)
    {
        zvl_err_log(kSource, kLogIndicesUsedUp, "");
        return kNoIndex;
    }
    const std::uint16_t index = m_nextIndex++;
    try
    {
        Trie::Insert(*m_root, key, index);
    }
    catch (...)
    {
        // Out of memory: nodes made so far stay, unmarked; the index is spent as for a
        // key that cannot be stored.
    }
    return index;
}

std::optional<std::uint16_t> QVStringIndex::Find(const zvl::WString& key) const
{
    return Trie::Find(*m_root, key);
}

} // namespace zvl::qv
