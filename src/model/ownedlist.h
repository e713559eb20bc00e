#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

// A list that owns its records; the records' addresses stay stable while the list changes.
//
// It reads and changes like a std::vector of unique_ptr (contiguous slots, random-access
// iterators), but almost every list of a large schedule holds one record (an item's one line, its
// one chart) or none, so a list of capacity one keeps its slot in place of the pointer to the
// slots: such a list allocates nothing, and the list is two words where a vector is three.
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

    OwnedList() noexcept { new (&m_one) value_type(); }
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

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_type capacity() const { return m_capacity; }

    value_type *data() { return holdsOneSlot() ? &m_one : m_slots; }
    const value_type *data() const { return holdsOneSlot() ? &m_one : m_slots; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }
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
    reference back() { return data()[m_size - 1]; }
    const_reference back() const { return data()[m_size - 1]; }

    void reserve(size_type count)
    {
        if (count <= m_capacity)
            return;
        auto *grown = new value_type[count];
        std::move(begin(), end(), grown);
        releaseStorage();
        m_slots = grown;
        m_capacity = uint32_t(count);
    }

    reference push_back(value_type &&record)
    {
        if (m_size == m_capacity)
            reserve(size_type(m_capacity) * 2);
        value_type &slot = data()[m_size++];
        slot = std::move(record);
        return slot;
    }
    void pop_back() { data()[--m_size].reset(); }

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
        while (m_size > 0)
            pop_back();
    }
    void swap(OwnedList &other) noexcept
    {
        OwnedList held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

private:
    union {
        value_type m_one;   // while the capacity is one
        value_type *m_slots; // from a capacity of two on
    };
    uint32_t m_size = 0;
    uint32_t m_capacity = 1;

    bool holdsOneSlot() const { return m_capacity == 1; }

    void checkIndex(size_type k) const
    {
        if (k >= m_size)
            throw std::out_of_range("OwnedList::at");
    }
    // Frees the slots (and so the records) and ends the active member of the union.
    void releaseStorage()
    {
        if (holdsOneSlot())
            m_one.~value_type();
        else
            delete[] m_slots;
    }
    // Called with no storage of its own: takes `other`'s and leaves it empty with one slot.
    void takeSlotsOf(OwnedList &other) noexcept
    {
        if (other.holdsOneSlot()) {
            new (&m_one) value_type(std::move(other.m_one));
        } else {
            m_slots = other.m_slots;
            new (&other.m_one) value_type();
        }
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_size = 0;
        other.m_capacity = 1;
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
