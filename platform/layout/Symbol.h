#pragma once

// The solver's own unknowns. Every constraint brings some: the variables it mentions become
// external symbols, and its relation adds slack, error or dummy symbols. Only external symbols
// may take negative values; all others are restricted to be non-negative, and dummies are
// restricted to zero (they only mark which row belongs to an equality).

#include <cstdint>

namespace layout {

enum class SymbolKind : std::uint8_t {
    invalid,
    external,  // a caller's Variable; unrestricted
    slack,     // turns an inequality into an equality; also the artificial symbol of a new row
    error,     // how far a non-required constraint is from being satisfied
    dummy,     // marks a required equality; always zero
};

// An id and a kind packed into one word, ordered by id: symbols made earlier sort first, which
// gives the pivoting rules a fixed order to break ties with.
class Symbol {
public:
    Symbol() = default;
    Symbol(SymbolKind kind, std::uint64_t id) : bits_(id << kKindBits | static_cast<std::uint64_t>(kind)) {}

    SymbolKind kind() const { return static_cast<SymbolKind>(bits_ & kKindMask); }
    std::uint64_t id() const { return bits_ >> kKindBits; }
    std::uint64_t bits() const { return bits_; }

    bool isValid() const { return kind() != SymbolKind::invalid; }
    bool isExternal() const { return kind() == SymbolKind::external; }
    bool isDummy() const { return kind() == SymbolKind::dummy; }
    // Restricted symbols that the simplex may move: slacks and errors.
    bool isPivotable() const { return kind() == SymbolKind::slack || kind() == SymbolKind::error; }

    friend bool operator==(Symbol a, Symbol b) { return a.bits_ == b.bits_; }
    friend bool operator<(Symbol a, Symbol b) { return a.bits_ < b.bits_; }

private:
    static constexpr unsigned kKindBits = 3;
    static constexpr std::uint64_t kKindMask = (1u << kKindBits) - 1;

    std::uint64_t bits_ = 0;
};

}  // namespace layout
