// Several functions over the same inputs solved together: the fewest distinct
// product terms that realise every output, each term feeding one or more of
// them (what a PLA's shared AND plane pays for), then the fewest literals.
#pragma once

#include "exactstep.h"
#include "model.h"
#include "pattern.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace quintora {

inline const QString kSharedCaption = QStringLiteral("Karnaugh multisalida");

// A product term and the outputs it feeds, one character per output ("1" fed).
struct SharedTerm {
    QString pattern;
    QString outputs;
    QString text;
};
struct SharedCover {
    QList<SharedTerm> terms;
    int literals = 0;
    bool proven = false; // no cover has fewer terms, or as many and fewer literals
};

// A multi-output implicant: a cube and every output whose 1s and don't cares
// hold all its rows (bit k for output k). Prime when no larger cube is an
// implicant of all those outputs too.
struct OutputImplicant {
    Pattern cube;
    uint32_t outputs = 0;
};
// The prime multi-output implicants that cover some output's 1, in a fixed
// order; `outputs` holds each output's values (ValueZero, ValueOne, or a
// don't care), all of 2^numVar rows.
std::vector<OutputImplicant> MultiOutputPrimes(const std::vector<RowValues> &outputs, int numVar);

SharedCover SolveSharedCover(const std::vector<RowValues> &outputs, int numVar, const VarNames &names,
                             const ExactLimits &limits = {});

} // namespace quintora
