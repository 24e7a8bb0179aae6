#pragma once

#include "zvlutils/Export.h"
#include "zvlutils/Log.h"
#include "zvlutils/WString.h"

#include <optional>
#include <vector>

namespace zvl {

// Number of child slots of a trie node.
constexpr int TrieSlotCount = 64;

// Slot of a character in a trie node: '0'-'9' 0..9, 'A'-'Z' 10..35, 'a'-'z' 36..61, '_' 62,
// '-' 63; -1 for any other character (it cannot be stored).
ZVLUTILS_API int TrieSlotOfChar(wchar_t ch) noexcept;

// Character trie over a node type with
//   Node* children[TrieSlotCount];   // owned, null when absent
//   ValueType value;                 // Node::kNoValue when the node ends no key
template <class Node>
class trie
{
public:
    using Value = decltype(Node::value);

    // Stores value at the node of key, creating the nodes on the way. A character without a
    // slot is logged and stops the insertion; nodes made so far stay, the value is not stored (false).
    static bool Insert(Node& root, const WString& key, Value value)
    {
        Node* node = &root;
        for (int i = 0; i < key.GetLength(); ++i)
        {
            const int slot = TrieSlotOfChar(key.GetAt(i));
            if (slot < 0)
            {
                zvl_err_log("trie", 61, "");
                return false;
            }
            Node*& child = node->children[slot];
            if (!child)
                child = new Node();
            node = child;
        }
        node->value = value;
        return true;
    }

    // Value of key; no value when a node is missing, ends no key, or a character has no slot
    // (logged).
    static std::optional<Value> Find(const Node& root, const WString& key)
    {
        const Node* node = &root;
        for (int i = 0; i < key.GetLength(); ++i)
        {
            const int slot = TrieSlotOfChar(key.GetAt(i));
            if (slot < 0)
            {
                zvl_err_log("trie", 86, "");
                return std::nullopt;
            }
            node = node->children[slot];
            if (!node)
                return std::nullopt;
        }
        if (node->value == Node::kNoValue)
            return std::nullopt;
        return node->value;
    }

    // Deletes every descendant of node and clears its child slots. Iterative, so that the
    // depth of a long key cannot exhaust the stack.
    static void FreeChildren(Node& node) noexcept
    {
        std::vector<Node*> pending;
        TakeChildren(node, pending);
        while (!pending.empty())
        {
            Node* current = pending.back();
            pending.pop_back();
            TakeChildren(*current, pending);
            delete current;
        }
    }

private:
    static void TakeChildren(Node& node, std::vector<Node*>& pending) noexcept
    {
        for (Node*& child : node.children)
        {
            if (child)
            {
                pending.push_back(child);
                child = nullptr;
            }
        }
    }
};

} // namespace zvl
