/*
 * Turns solved functions into what quintora-cli prints: an indented tree of solution branches, or
 * indented JSON. One function's JSON carries its values, its four term lists as pattern and text,
 * and its term and literal counts. A multi-output file nests one such object per output, with its
 * name, beside the shared cover, whose terms list the outputs they feed.
 */
#include "render.h"

#include "notation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quintora {

namespace {

// The empty product (a function without a 0) is a term "1" that lights no
// cell in the window; a list of terms has none.
QList<SolvedTerm> RealTerms(const QList<SolvedTerm> &terms)
{
    QList<SolvedTerm> real;
    for (const SolvedTerm &t : terms)
        if (!t.cells.isEmpty())
            real.append(t);
    return real;
}

// Each term that lights a cell, as its pattern and its caption.
QJsonArray TermsJson(const QList<SolvedTerm> &terms)
{
    QJsonArray array;
    for (const SolvedTerm &t : RealTerms(terms))
        array.append(QJsonObject{{QStringLiteral("pattern"), t.cells}, {QStringLiteral("text"), t.caption}});
    return array;
}

QJsonArray NamesJson(const VarNames &names)
{
    QJsonArray array;
    for (const QString &name : names)
        array.append(name);
    return array;
}

QJsonObject FunctionJson(const SolvedFunction &f)
{
    // One character per row, from ValueText.
    QString values;
    for (uint8_t v : f.values)
        values += ValueText(v);
    // The term counts leave out the empty product, so a function without a 0 gives 0 sum terms
    // rather than 1.
    return QJsonObject{
        {QStringLiteral("numVar"), f.numVar},
        {QStringLiteral("names"), NamesJson(f.names)},
        {QStringLiteral("values"), values},
        {QStringLiteral("minterms"), TermsJson(f.minterms)},
        {QStringLiteral("maxterms"), TermsJson(f.maxterms)},
        {QStringLiteral("sum"), TermsJson(f.karnaugh)},
        {QStringLiteral("product"), TermsJson(f.sums)},
        {QStringLiteral("sumTerms"), int(RealTerms(f.karnaugh).size())},
        {QStringLiteral("sumLiterals"), LiteralCount(f.karnaugh)},
        {QStringLiteral("productTerms"), int(RealTerms(f.sums).size())},
        {QStringLiteral("productLiterals"), LiteralCount(f.sums)},
        {QStringLiteral("sumProven"), f.proven},
        {QStringLiteral("productProven"), f.productProven},
    };
}

// The outputs string has a '1' at position k for each output the term feeds, and a shorter string
// feeds none past its end; with outputs f, g, h and "101" the line reads "text: f, h".
QString TermWithOutputs(const SharedTerm &t, const QList<SolvedOutput> &outputs)
{
    QStringList fed;
    for (int k = 0; k < outputs.size(); ++k)
        if (k < t.outputs.size() && t.outputs[k] == QLatin1Char('1'))
            fed << outputs[k].name;
    return t.text + QStringLiteral(": ") + fed.join(QStringLiteral(", "));
}

} // namespace

// Branch and term captions come from SolutionBranches, and its terms are listed as given, without
// RealTerms filtering.
QString TreeText(const SolvedFunction &f)
{
    QString tree;
    for (const SolutionBranch &branch : SolutionBranches(f)) {
        tree += branch.caption + QLatin1Char('\n');
        for (const SolvedTerm &t : branch.terms)
            tree += QStringLiteral("  ") + t.caption + QLatin1Char('\n');
    }
    return tree;
}

QByteArray JsonText(const SolvedFunction &f) { return QJsonDocument(FunctionJson(f)).toJson(QJsonDocument::Indented); }

QString TreeText(const QList<SolvedOutput> &outputs, const SharedCover &shared)
{
    QString tree;
    for (const SolvedOutput &o : outputs)
        tree += QStringLiteral("Salida \u00ab%1\u00bb\n").arg(o.name) + TreeText(o.solved);
    // The shared cover follows every output, under kSharedCaption.
    tree += kSharedCaption + QLatin1Char('\n');
    for (const SharedTerm &t : shared.terms)
        tree += QStringLiteral("  ") + TermWithOutputs(t, outputs) + QLatin1Char('\n');
    return tree;
}

QByteArray JsonText(const QList<SolvedOutput> &outputs, const SharedCover &shared)
{
    QJsonArray list;
    for (const SolvedOutput &o : outputs) {
        QJsonObject object = FunctionJson(o.solved);
        object.insert(QStringLiteral("name"), o.name);
        list.append(object);
    }
    QJsonArray terms;
    for (const SharedTerm &t : shared.terms)
        terms.append(QJsonObject{{QStringLiteral("pattern"), t.pattern},
                                 {QStringLiteral("outputs"), t.outputs},
                                 {QStringLiteral("text"), t.text}});
    // Every output comes from one table, so numVar and names are taken from the first; with no
    // outputs, value(0) gives a default-constructed function.
    const SolvedFunction &first = outputs.value(0).solved;
    const QJsonObject o{
        {QStringLiteral("numVar"), first.numVar},
        {QStringLiteral("names"), NamesJson(first.names)},
        {QStringLiteral("outputs"), list},
        {QStringLiteral("shared"),
         QJsonObject{{QStringLiteral("terms"), terms},
                     {QStringLiteral("termCount"), int(shared.terms.size())},
                     {QStringLiteral("literals"), shared.literals},
                     {QStringLiteral("proven"), shared.proven}}},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace quintora
