#pragma once
// A fixed table of texts whose copy assignment passes over the entries that already hold the very
// same text as the source's (the same characters at the same place: both null, or sharing one
// buffer or literal). A record that is set back to its fresh values for every employee finds most
// of its tables untouched since the last time, and assigning each entry would only move reference
// counts. Everything else is std::array's.
#include <QString>
#include <array>
#include <cstddef>
#include <cstring>

namespace qv {

template <std::size_t N>
struct TextTable : std::array<QString, N> {
    TextTable() = default;
    TextTable(const TextTable&) = default;
    TextTable(TextTable&&) noexcept = default;
    TextTable& operator=(TextTable&&) noexcept = default;
    ~TextTable() = default;

    TextTable& operator=(const TextTable& other)
    {
        // A run of entries whose bytes all agree (the same text pointers and sizes) holds the same
        // texts: it is passed over in one comparison.
        constexpr std::size_t kRun = 16;
        for (std::size_t first = 0; first < N; first += kRun) {
            const std::size_t end = first + kRun < N ? first + kRun : N;
            if (std::memcmp(static_cast<const void*>(this->data() + first), static_cast<const void*>(other.data() + first),
                            (end - first) * sizeof(QString))
                == 0)
                continue;
            for (std::size_t i = first; i < end; ++i) {
                QString& to = (*this)[i];
                const QString& from = other[i];
                if (to.data_ptr().data() == from.data_ptr().data() && to.size() == from.size())
                    continue;
                to = from;
            }
        }
        return *this;
    }
};

} // namespace qv
