#pragma once

#include <QtGlobal>

#include <initializer_list>
#include <memory>

// A text or list most records leave empty (a chart's remarks, key code, linked files, links):
// one pointer while empty, the value out of line once it has one. A large schedule holds millions
// of records, most without these values. Reads give the value, an empty one when unset, and
// copies are deep, so a record with rare values still copies and compares as one value.
template <class T>
class RareValue
{
public:
    using value_type = typename T::value_type;

    RareValue() = default;
    RareValue(const T &value) { assign(value); } // NOLINT: stands in for a T
    RareValue(std::initializer_list<value_type> values) { assign(T(values)); }
    RareValue(const RareValue &other) { assign(other.get()); }
    RareValue(RareValue &&) noexcept = default;
    RareValue &operator=(const RareValue &other)
    {
        if (this != &other)
            assign(other.get());
        return *this;
    }
    RareValue &operator=(RareValue &&) noexcept = default;
    RareValue &operator=(const T &value)
    {
        assign(value);
        return *this;
    }
    RareValue &operator=(std::initializer_list<value_type> values)
    {
        assign(T(values));
        return *this;
    }

    operator const T &() const { return get(); } // NOLINT: reads as a T
    const T &get() const { return m_value ? *m_value : empty(); }
    // The value to change in place.
    T &edit()
    {
        if (!m_value)
            m_value = std::make_unique<T>();
        return *m_value;
    }

    bool isEmpty() const { return !m_value || m_value->isEmpty(); }
    qsizetype size() const { return m_value ? m_value->size() : 0; }
    void clear() { m_value.reset(); }
    template <class V>
    bool contains(const V &value) const
    {
        return m_value && m_value->contains(value);
    }
    const value_type &at(qsizetype i) const { return get().at(i); }
    const value_type &operator[](qsizetype i) const { return get()[i]; }

    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    auto begin() { return m_value ? m_value->begin() : typename T::iterator(); }
    auto end() { return m_value ? m_value->end() : typename T::iterator(); }

    void append(const value_type &value) { edit().append(value); }
    RareValue &operator+=(const T &values)
    {
        if (!values.isEmpty())
            edit() += values;
        return *this;
    }
    RareValue &operator<<(const value_type &value)
    {
        append(value);
        return *this;
    }
    template <class V>
    qsizetype removeAll(const V &value)
    {
        return m_value ? m_value->removeAll(value) : 0;
    }
    template <class Predicate>
    qsizetype removeIf(Predicate predicate)
    {
        return m_value ? m_value->removeIf(predicate) : 0;
    }

    friend bool operator==(const RareValue &a, const RareValue &b) { return same(a.get(), b.get()); }
    friend bool operator==(const RareValue &a, const T &b) { return same(a.get(), b); }

private:
    // Two empty values are equal without asking T: a list emptied again keeps its buffer while an
    // unset one has none, and the list's own comparison would hand a null buffer to memcmp.
    static bool same(const T &a, const T &b) { return (a.isEmpty() && b.isEmpty()) || a == b; }
    void assign(const T &value)
    {
        if (value.isEmpty())
            m_value.reset();
        else if (m_value)
            *m_value = value;
        else
            m_value = std::make_unique<T>(value);
    }
    static const T &empty()
    {
        static const T value;
        return value;
    }

    std::unique_ptr<T> m_value;
};
