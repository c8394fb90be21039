// Implicant patterns: a cube over up to 8 variables, its text and its literals.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace quintora {

// An implicant pattern over NumVar variables. Bit v of a row index is variable
// NumVar - 1 - v; position 1 of the pattern's text is the most significant bit.
// A set bit in `dashes` is a "-"; elsewhere the variable stands as in `ones`.
struct Pattern {
    uint16_t ones = 0;
    uint16_t dashes = 0;
    bool operator==(const Pattern &) const = default;

    // The "R" marker of an entry that is to leave its list.
    static constexpr Pattern Removed() { return Pattern{0xFFFF, 0xFFFF}; }
    bool IsRemoved() const { return *this == Removed(); }
};

QString PatternText(Pattern p, int numVar);
// "0", "1", "-"; anything else reads as "-". At most 16 characters are read.
Pattern PatternOfText(const QString &text);
int LiteralCount(Pattern p, int numVar);
int LiteralCount(const std::vector<Pattern> &terms, int numVar);

bool TermCovers(int minterm, Pattern p);
// Text form, for patterns parsed back from the solutions: the pattern must have
// exactly numVar characters.
bool TermCovers(int minterm, const QString &pattern, int numVar);

// The pattern of two that differ in one fixed variable, that variable a dash.
std::optional<Pattern> CombineTerms(Pattern a, Pattern b);

} // namespace quintora
