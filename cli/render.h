// What quintora-cli prints: the solutions tree and the JSON object, of one
// function or of every output of a PLA file with their shared cover.
#pragma once

#include "multioutput.h"
#include "solved.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quintora {

// Each branch caption at the start of a line, each term below it indented by
// two blanks.
QString TreeText(const SolvedFunction &f);
QByteArray JsonText(const SolvedFunction &f);

// One solved output of a file of several.
struct SolvedOutput {
    QString name;
    SolvedFunction solved;
};
// A heading and the four branches per output, then the shared cover, each
// term with the outputs it feeds.
QString TreeText(const QList<SolvedOutput> &outputs, const SharedCover &shared);
QByteArray JsonText(const QList<SolvedOutput> &outputs, const SharedCover &shared);

} // namespace quintora
