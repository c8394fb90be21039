/*
 * Turns a truth table's cell texts and the minimal-sum captions into the report's head and memo
 * lines. BuildReportContent sorts rows into 1s and 0s by their trimmed value text, then MemoLines
 * wraps each list. The SolvedFunction overload first renders values, indices and captions as text,
 * then hands them to the cell-text version.
 */
#include "reportcontent.h"

#include "notation.h"

namespace quintora {

QStringList MemoLines(const QString &start, const QStringList &items, const QString &separator,
                      const QString &closing)
{
    QStringList lines;
    QString line = start;
    for (const QString &item : items) {
        line += item + separator;
        // The length is checked after the separator is added, so every closed line keeps its
        // trailing separator.
        if (line.size() > 85) {
            lines << line;
            line.clear();
        }
    }
    // Only the open line loses its trailing character; when the last item closed a line, the final
    // line is just `closing`.
    if (!line.isEmpty())
        line.chop(1);
    lines << line + closing;
    return lines;
}

QString FunctionHead(int numVar, const VarNames &names)
{
    QStringList used;
    for (int i = 0; i < numVar; ++i)
        used << names[i];
    return QStringLiteral("f( ") + used.join(QLatin1Char(',')) + QStringLiteral(" )");
}

ReportContent BuildReportContent(int numVar, const VarNames &names, const QStringList &valueCells,
                                 const QStringList &indexCells, const std::optional<QStringList> &karnaughTerms)
{
    ReportContent report;
    report.funcion = FunctionHead(numVar, names);
    QStringList values, ones, zeros;
    for (qsizetype r = 0; r < valueCells.size(); ++r) {
        const QString value = valueCells[r].trimmed();
        values << value;
        // A row with no index cell falls back to its row number.
        const QString index = r < indexCells.size() ? indexCells[r].trimmed() : QString::number(r);
        // Only the exact texts "1" and "0" enter the lists; any other value appears only in the
        // truth memo.
        if (value == QLatin1String("1"))
            ones << index;
        else if (value == QLatin1String("0"))
            zeros << index;
    }
    report.verdad = MemoLines(QStringLiteral("f=( "), values, QStringLiteral(","), QStringLiteral(" )"));
    report.sop = MemoLines(QStringLiteral("( "), ones, QStringLiteral(","), QStringLiteral(" )"));
    report.pos = MemoLines(QStringLiteral("( "), zeros, QStringLiteral(","), QStringLiteral(" )"));
    if (karnaughTerms) {
        QStringList sum, nands;
        for (const QString &term : *karnaughTerms) {
            sum << QStringLiteral("(") + term + QStringLiteral(")");
            nands << QStringLiteral("|(") + term + QStringLiteral(")");
        }
        report.karnaugh = MemoLines(QString(), sum, QStringLiteral("+"), QString());
        // The NAND memo joins each "|(term)" with a middle dot inside one outer "|( ... )".
        report.nand = MemoLines(QStringLiteral("|( "), nands, QString(QChar(0x00B7)), QStringLiteral(" )"));
    }
    return report;
}

ReportContent BuildReportContent(const SolvedFunction &solved)
{
    QStringList values, indices, terms;
    // The loop stops at whichever is smaller, the variable count's rows or the values held, so a
    // short values list gives a short table.
    for (int m = 0; m < RowCount(solved.numVar) && m < int(solved.values.size()); ++m) {
        values << TruthValueText(ValueText(solved.values[m]));
        indices << TruthIndexText(m);
    }
    for (const SolvedTerm &term : solved.karnaugh)
        terms << term.caption;
    return BuildReportContent(solved.numVar, solved.names, values, indices, terms);
}

} // namespace quintora
