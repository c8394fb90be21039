// Term notation and the captions of the solutions tree's branches.
#pragma once

#include "model.h"
#include "pattern.h"

#include <QString>
#include <cstdint>

namespace quintora {

QString MintermText(int m, int numVar, const VarNames &names);
QString MaxtermText(int m, int numVar, const VarNames &names);
QString ProductText(Pattern p, int numVar, const VarNames &names); // "1" for all dashes
// The sum that is 0 exactly on the cells of `p` (the zeros it groups), as a
// maxterm is written: "+" between literals, "|" for a 1 of the pattern.
QString SumText(Pattern p, int numVar, const VarNames &names); // "0" for all dashes
// A value's character as the truth table shows it: "0", "1" or "X".
QString ValueText(uint8_t value);

inline const QString kSopCaption = QStringLiteral("S.O.P. MinTerm");
inline const QString kPosCaption = QStringLiteral("P.O.S. MaxTerm");
inline const QString kKarnaughCaption = QStringLiteral("Karnaugh");
inline const QString kKarnaughPosCaption = QStringLiteral("Karnaugh P.O.S.");

} // namespace quintora
