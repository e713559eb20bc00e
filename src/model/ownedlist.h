#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

// A list that owns its records; the records' addresses stay stable while the list changes.
//
// It reads and changes like a std::vector of unique_ptr (contiguous slots, random-access
// iterators), but almost every list of a large schedule holds one record (an item's one line, its
// one chart) or none, so the list is one word: while it has room for one record that word is the
// record's slot itself, and a list that grew past one points to a block of slots that starts with
// the size and capacity. Such a list allocates nothing, where a vector is three words and a block.
template <class T>
class OwnedList
{
public:
    using value_type = std::unique_ptr<T>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = value_type &;
    using const_reference = const value_type &;
    using iterator = value_type *;
    using const_iterator = const value_type *;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    OwnedList() noexcept { setWord(kEmpty); }
    ~OwnedList() { releaseStorage(); }
    OwnedList(const OwnedList &) = delete;
    OwnedList &operator=(const OwnedList &) = delete;
    OwnedList(OwnedList &&other) noexcept { takeSlotsOf(other); }
    OwnedList &operator=(OwnedList &&other) noexcept
    {
        if (this != &other) {
            releaseStorage();
            takeSlotsOf(other);
        }
        return *this;
    }

    size_type size() const
    {
        const uintptr_t w = word();
        return holdsBlock(w) ? blockOf(w)->size : w != kEmpty;
    }
    bool empty() const { return size() == 0; }
    size_type capacity() const
    {
        const uintptr_t w = word();
        return holdsBlock(w) ? blockOf(w)->capacity : 1;
    }

    value_type *data()
    {
        const uintptr_t w = word();
        return holdsBlock(w) ? blockOf(w)->firstSlot() : oneSlot();
    }
    const value_type *data() const { return const_cast<OwnedList *>(this)->data(); }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    reference operator[](size_type k) { return data()[k]; }
    const_reference operator[](size_type k) const { return data()[k]; }
    reference at(size_type k)
    {
        checkIndex(k);
        return data()[k];
    }
    const_reference at(size_type k) const
    {
        checkIndex(k);
        return data()[k];
    }
    reference front() { return data()[0]; }
    const_reference front() const { return data()[0]; }
    reference back() { return data()[size() - 1]; }
    const_reference back() const { return data()[size() - 1]; }

    void reserve(size_type count)
    {
        if (count <= capacity())
            return;
        Block *grown = Block::make(count);
        const size_type held = size();
        std::move(begin(), end(), grown->firstSlot());
        grown->size = uint32_t(held);
        releaseStorage();
        setWord(reinterpret_cast<uintptr_t>(grown) | kBlockTag);
    }

    reference push_back(value_type &&record)
    {
        if (word() == kEmpty) {
            value_type *slot = new (m_word) value_type(std::move(record));
            return *slot;
        }
        if (size() == capacity())
            reserve(capacity() * 2);
        Block *block = blockOf(word());
        value_type &slot = block->firstSlot()[block->size++];
        slot = std::move(record);
        return slot;
    }
    void pop_back()
    {
        const uintptr_t w = word();
        if (holdsBlock(w)) {
            Block *block = blockOf(w);
            block->firstSlot()[--block->size].reset();
        } else {
            oneSlot()->~value_type();
            setWord(kEmpty);
        }
    }

    iterator insert(const_iterator position, value_type &&record)
    {
        const difference_type at = position - begin();
        push_back(std::move(record));
        std::rotate(begin() + at, end() - 1, end());
        return begin() + at;
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const difference_type from = first - begin();
        const difference_type count = last - first;
        std::move(begin() + from + count, end(), begin() + from);
        for (difference_type k = 0; k < count; ++k)
            pop_back();
        return begin() + from;
    }
    // Destroys every record; the slots stay for the records to come, as with a vector.
    void clear()
    {
        while (!empty())
            pop_back();
    }
    void swap(OwnedList &other) noexcept
    {
        OwnedList held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

private:
    static_assert(sizeof(value_type) == sizeof(uintptr_t) && alignof(T) > 1,
                  "the slot doubles as the list's word; a record's address has its lowest bit free");

    // The slots of a list that grew past one, all of them made, after the size and capacity.
    struct Block
    {
        uint32_t size = 0;
        uint32_t capacity = 0;

        value_type *firstSlot() { return std::launder(reinterpret_cast<value_type *>(this + 1)); }
        static Block *make(size_type capacity)
        {
            void *memory = ::operator new(sizeof(Block) + capacity * sizeof(value_type));
            auto *block = new (memory) Block{0, uint32_t(capacity)};
            std::uninitialized_value_construct_n(block->firstSlot(), capacity);
            return block;
        }
        static void destroy(Block *block)
        {
            std::destroy_n(block->firstSlot(), block->capacity);
            block->~Block();
            ::operator delete(block);
        }
    };

    // The word: kEmpty when the list has room for one record and holds none; a block's address
    // with kBlockTag set; otherwise the one slot, a record's address or null.
    static constexpr uintptr_t kEmpty = 1;
    static constexpr uintptr_t kBlockTag = 1;
    alignas(value_type) unsigned char m_word[sizeof(value_type)];

    uintptr_t word() const
    {
        uintptr_t w;
        std::memcpy(&w, m_word, sizeof w);
        return w;
    }
    void setWord(uintptr_t w) { std::memcpy(m_word, &w, sizeof w); }
    static bool holdsBlock(uintptr_t w) { return (w & kBlockTag) && w != kEmpty; }
    static Block *blockOf(uintptr_t w) { return reinterpret_cast<Block *>(w & ~kBlockTag); }
    value_type *oneSlot() { return std::launder(reinterpret_cast<value_type *>(m_word)); }

    void checkIndex(size_type k) const
    {
        if (k >= size())
            throw std::out_of_range("OwnedList::at");
    }
    // Frees the slots (and so the records) and ends the record's slot or the block.
    void releaseStorage()
    {
        const uintptr_t w = word();
        if (holdsBlock(w))
            Block::destroy(blockOf(w));
        else if (w != kEmpty)
            oneSlot()->~value_type();
    }
    // Called with no storage of its own: takes `other`'s and leaves it empty with room for one.
    void takeSlotsOf(OwnedList &other) noexcept
    {
        const uintptr_t w = other.word();
        if (holdsBlock(w) || w == kEmpty) {
            setWord(w);
        } else {
            new (m_word) value_type(std::move(*other.oneSlot()));
            other.oneSlot()->~value_type();
        }
        other.setWord(kEmpty);
    }
};

// Removes the records `remove(const std::unique_ptr<T> &)` picks; returns how many it removed.
template <class T, class Pred>
typename OwnedList<T>::size_type erase_if(OwnedList<T> &list, Pred remove)
{
    const auto kept = std::remove_if(list.begin(), list.end(), remove);
    const auto removed = typename OwnedList<T>::size_type(list.end() - kept);
    list.erase(kept, list.end());
    return removed;
}
