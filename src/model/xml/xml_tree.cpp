/*
 * Stores the parsed document's names and values and looks them up. Intern turns each distinct name
 * into a number, and Store copies values into large blocks, so nodes and attributes hold only
 * numbers and views. An element's attributes form one run in a shared array, which the searches
 * scan in order. Clear drops everything together, because the parts point into each other.
 */
#include "model/xml/xml_tree.h"

#include <algorithm>
#include <cstring>

namespace {

// Values go into blocks of at least this size; a longer value gets a block of its own.
constexpr size_t kBlockSize = size_t(1) << 20;

}  // namespace

bool TXMLTree::FindAttribute(uint32_t node, const char* name, std::string_view& value) const {
    const TNode& element = Node(node);
    const TAttribute* first = m_attributes.data() + element.firstAttribute;
    for (const TAttribute* attribute = first; attribute != first + element.attributeCount;
         ++attribute) {
        if (std::strcmp(m_names[attribute->name].get(), name) == 0) {
            value = std::string_view(attribute->value, attribute->size);
            return true;
        }
    }
    return false;
}

// Passing kNone finds nothing, so a result of FindName can be used unchecked.
bool TXMLTree::FindAttribute(uint32_t node, uint32_t name, std::string_view& value) const {
    const TNode& element = Node(node);
    const TAttribute* first = m_attributes.data() + element.firstAttribute;
    for (const TAttribute* attribute = first; attribute != first + element.attributeCount;
         ++attribute) {
        if (attribute->name == name) {
            value = std::string_view(attribute->value, attribute->size);
            return true;
        }
    }
    return false;
}

uint32_t TXMLTree::FindName(std::string_view name) const {
    auto found = m_nameIndex.find(name);
    return found == m_nameIndex.end() ? kNone : found->second;
}

void TXMLTree::Clear() {
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    m_attributes.clear();
    m_attributes.shrink_to_fit();
    m_blocks.clear();
    // The shared block is gone; with no room left, the next Store allocates a new one.
    m_block = nullptr;
    m_blockLeft = 0;
    m_blockBytes = 0;
    m_names.clear();
    m_nameIndex.clear();
    m_root = kNone;
}

uint32_t TXMLTree::Intern(const char* name) {
    auto found = m_nameIndex.find(name);
    if (found != m_nameIndex.end())
        return found->second;
    const size_t size = std::strlen(name);
    auto copy = std::make_unique<char[]>(size + 1);
    // The terminator is copied too, because Name hands this text out as a C string.
    std::memcpy(copy.get(), name, size + 1);
    const uint32_t index = uint32_t(m_names.size());
    // The key views the copy, not the caller's text. Moving the pointer into m_names leaves the
    // characters where they are.
    m_nameIndex.emplace(std::string_view(copy.get(), size), index);
    m_names.push_back(std::move(copy));
    return index;
}

std::string_view TXMLTree::Store(std::string_view value) {
    if (value.empty())
        return {};
    char* at = nullptr;
    // The limit is 262144 bytes. A value of 200000 with 100000 left starts a new shared block and
    // abandons that rest, so less than a quarter of a block is ever lost.
    if (value.size() > kBlockSize / 4) {
        // A long value gets a block of its own, and the shared block keeps its room.
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(value.size()));
        m_blockBytes += value.size();
        at = m_blocks.back().get();
    } else {
        if (m_blockLeft < value.size()) {
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
            m_blockBytes += kBlockSize;
            m_block = m_blocks.back().get();
            m_blockLeft = kBlockSize;
        }
        at = m_block;
        m_block += value.size();
        m_blockLeft -= value.size();
    }
    // No terminator is added; readers rely on the size.
    std::memcpy(at, value.data(), value.size());
    return {at, value.size()};
}
