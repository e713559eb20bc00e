#pragma once

#include <cstring>
#include <limits>

// A `long double` kept in the bytes that hold its value and nothing more. On x86 an extended
// value has 10 significant bytes but takes 16 in memory and asks for 16-byte alignment, so a
// record with four positions carried 24 bytes of padding; a large schedule holds millions of
// charts. Reads and writes give back exactly the value stored, and the type reads as a
// `long double` wherever one is expected (comparisons too).
class PackedPosition
{
public:
    PackedPosition() = default;
    PackedPosition(long double value) { store(value); } // NOLINT: stands in for a long double

    operator long double() const // NOLINT: reads as a long double
    {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        // One x87 load of the ten bytes where they lie. Copying them into a long double first
        // would have the load wait for two stores to retire: a stall on every read in the
        // painters' loops.
        long double value;
        asm("fldt %1" : "=t"(value) : "m"(*reinterpret_cast<const unsigned char(*)[kBytes]>(m_bytes)));
        return value;
#else
        long double value = 0;
        std::memcpy(&value, m_bytes, kBytes);
        return value;
#endif
    }

    PackedPosition &operator=(long double value)
    {
        store(value);
        return *this;
    }
    PackedPosition &operator+=(long double value) { return *this = *this + value; }
    PackedPosition &operator-=(long double value) { return *this = *this - value; }

private:
    // x87 extended precision: 64 digits in the low 10 bytes, the rest padding. Elsewhere the whole.
    static constexpr std::size_t kBytes =
        std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    static_assert(kBytes <= sizeof(long double));

    void store(long double value)
    {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        asm("fstpt %0" : "=m"(*reinterpret_cast<unsigned char(*)[kBytes]>(m_bytes)) : "t"(value) : "st");
#else
        std::memcpy(m_bytes, &value, kBytes);
#endif
    }

    unsigned char m_bytes[kBytes] = {};
};
