// What the minimiser's suites share: functions given as text or drawn at
// random, the checks of a sum, and recorders of draws and progress.
#pragma once

#include "solver.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <chrono>

namespace quintora::testing {

// '1', '0' or 'X' per row.
inline RowValues ValuesOf(const QString &text)
{
    RowValues values;
    for (QChar c : text)
        values.push_back(c == QLatin1Char('1') ? ValueOne : c == QLatin1Char('0') ? ValueZero : ValueDontCare);
    return values;
}

inline RowValues ValuesWithOnes(int numVar, std::initializer_list<int> ones)
{
    RowValues values(RowCount(numVar), ValueZero);
    for (int r : ones)
        values[r] = ValueOne;
    return values;
}

inline QStringList CellsOf(const RowValues &values)
{
    QStringList cells;
    for (uint8_t v : values)
        cells << (v == ValueOne ? QStringLiteral("  1") : v == ValueZero ? QStringLiteral("  0") : QStringLiteral("  X"));
    return cells;
}

inline QStringList Texts(const std::vector<Pattern> &patterns, int numVar)
{
    QStringList texts;
    for (Pattern p : patterns)
        texts << PatternText(p, numVar);
    return texts;
}

inline QStringList LevelTexts(const SolverState &s, int k) { return Texts(s.Levels[k], s.NumVar); }

inline RowValues RandomFunction(QRandomGenerator &gen, int numVar)
{
    // Vary the density so that sparse, dense and don't-care-heavy functions all occur.
    const int onePercent = 10 + gen.bounded(70);
    const int dcPercent = gen.bounded(3) == 0 ? 0 : gen.bounded(30);
    RowValues values(RowCount(numVar));
    for (auto &v : values) {
        const int roll = gen.bounded(100);
        v = roll < onePercent ? ValueOne : roll < onePercent + dcPercent ? ValueDontCare : ValueZero;
    }
    return values;
}

inline bool HasOne(const RowValues &values) { return std::find(values.begin(), values.end(), ValueOne) != values.end(); }

// The sum must be 1 on every 1-row and 0 on every 0-row, and each term must be
// a prime implicant: no 0-row inside, and no widening by one dash stays so.
inline QString Unsound(const RowValues &values, int numVar, const std::vector<Pattern> &terms)
{
    const int rows = RowCount(numVar);
    for (int r = 0; r < rows; ++r) {
        const bool covered = std::any_of(terms.begin(), terms.end(), [&](Pattern p) { return TermCovers(r, p); });
        if (values[r] == ValueOne && !covered)
            return QStringLiteral("row %1 holds 1 but no term covers it").arg(r);
        if (values[r] == ValueZero && covered)
            return QStringLiteral("row %1 holds 0 but a term covers it").arg(r);
    }
    auto isImplicant = [&](Pattern p) {
        for (int r = 0; r < rows; ++r)
            if (values[r] == ValueZero && TermCovers(r, p))
                return false;
        return true;
    };
    for (Pattern p : terms) {
        for (int bit = 0; bit < numVar; ++bit) {
            if ((p.dashes >> bit) & 1)
                continue;
            const Pattern wider{static_cast<uint16_t>(p.ones & ~(1u << bit)), static_cast<uint16_t>(p.dashes | (1u << bit))};
            if (isImplicant(wider))
                return QStringLiteral("term %1 is not prime").arg(PatternText(p, numVar));
        }
    }
    return QString();
}

// Proofs here must not be cut short by a slow (sanitizer) build: the budget is
// the program's guard against waiting, not part of what is tested.
inline constexpr std::chrono::milliseconds kNoRush(10 * 60 * 1000);

// Counts the draws, so that a path meant to draw nothing shows it.
class CountingRandom : public LcgRandom {
public:
    CountingRandom() : LcgRandom(1) {}
    uint32_t Draw(uint32_t n) override
    {
        ++draws;
        return LcgRandom::Draw(n);
    }
    int draws = 0;
};

struct ProgressLog {
    QList<SearchProgress> events;
    ProgressFn fn()
    {
        return [this](const SearchProgress &p) { events << p; };
    }
    // What two runs that draw alike must both have reported, event for event.
    QList<QPair<int, bool>> Reported() const
    {
        QList<QPair<int, bool>> reported;
        for (const SearchProgress &e : events)
            reported << qMakePair(e.BestTermCount, e.BestCountChanged);
        return reported;
    }
};

} // namespace quintora::testing
