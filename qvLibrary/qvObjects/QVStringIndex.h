#pragma once

#include "QVExport.h"
#include "zvlutils/Trie.h"
#include "zvlutils/WString.h"

#include <cstdint>
#include <optional>

namespace zvl::qv {

// Trie node: one owned child per character slot and the index of the key ending here.
struct QV_API QVTrieNode
{
    static constexpr std::uint16_t kNoValue = 0xFFFF;

    QVTrieNode() = default;
    QVTrieNode(const QVTrieNode&) = delete;
    QVTrieNode& operator=(const QVTrieNode&) = delete;
    ~QVTrieNode();

    QVTrieNode* children[zvl::TrieSlotCount] = {};
    std::uint16_t value = kNoValue;
};

// Gives each distinct text a 16-bit number: 0 for the first, counting up, the same text always
// getting the same number. Texts may hold only the characters that have a trie slot.
class QV_API QVStringIndex
{
public:
    // The no-value answer of Add once every index 0..65534 has been handed out.
    static constexpr std::uint16_t kNoIndex = QVTrieNode::kNoValue;

    QVStringIndex();
    QVStringIndex(const QVStringIndex&) = delete;
    QVStringIndex& operator=(const QVStringIndex&) = delete;
    virtual ~QVStringIndex();

    // Index of key, given the next free index when it is new. A key with a character that has
    // no slot is not stored, yet uses up an index. Once all indices are used up a new key is
    // refused: logged and kNoIndex.
    virtual std::uint16_t Add(const zvl::WString& key);
    // Index of key, or no value.
    virtual std::optional<std::uint16_t> Find(const zvl::WString& key) const;

private:
    std::uint16_t m_nextIndex = 0;
    QVTrieNode* m_root;
};

} // namespace zvl::qv
