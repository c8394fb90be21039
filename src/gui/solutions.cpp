// The solutions view: the tree of a solved function's branches and terms,
// and the term a click lights on the map.
#include "main.h"

#include "formula.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeWidgetItemIterator>

namespace quintora {

void TForm1::ShowSolved()
{
    // The items go with the tree.
    m_loopBranch = m_legendBranch = nullptr;
    if (Doc->Solved())
        ShowSolutions(*Doc->Solved());
    else
        tvSolu->clear();
}

// The four branches of a solved function; each term keeps the cells it
// lights, so a click never reads its caption back.
void TForm1::ShowSolutions(const SolvedFunction &solved)
{
    tvSolu->setUpdatesEnabled(false);
    tvSolu->clear();
    // The minimal forms say, on their branch, whether the exact search proved
    // them minimal or stopped at its time limit with the best it had found.
    for (const SolutionBranch &branch : SolutionBranches(solved)) {
        auto *node = new QTreeWidgetItem(tvSolu, QStringList{branch.caption});
        node->setIcon(0, Imagenes[1]);
        node->setData(0, kSumsRole, branch.sums);
        if (!branch.proven)
            node->setToolTip(0, kUnprovenNote);
        for (const SolvedTerm &term : branch.terms) {
            auto *child = new QTreeWidgetItem(node, QStringList{term.caption});
            child->setIcon(0, Imagenes[branch.sums ? 2 : 0]);
            child->setToolTip(0, term.caption);
            child->setData(0, Qt::UserRole, term.cells);
        }
        // Expanded within the same batch, so the tree lays out once.
        node->setExpanded(true);
    }
    FitSolutionsColumn();
    tvSolu->setUpdatesEnabled(true);
    // The minimal sum is what was asked for: its branch at the top, its
    // terms in sight below it.
    tvSolu->scrollToItem(FindSolutionNode(tvSolu, kKarnaughCaption, false), QAbstractItemView::PositionAtTop);
}

// Ctrl+C and the context menu copy the branch of the current item whole,
// as one formula; the context menu also as LaTeX.
void TForm1::SetUpCopy()
{
    tvSolu->setToolTip(QString::fromUtf8("Soluciones (|a significa a negada, «no a»; Ctrl+C copia la fórmula de la rama)"));
    auto *copy = new QAction(QString::fromUtf8("Copiar fórmula"), tvSolu);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { CopyFormula(false); });
    auto *latex = new QAction(QStringLiteral("Copiar como LaTeX"), tvSolu);
    connect(latex, &QAction::triggered, this, [this] { CopyFormula(true); });
    tvSolu->addAction(copy);
    tvSolu->addAction(latex);
    tvSolu->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TForm1::CopyFormula(bool latex)
{
    QTreeWidgetItem *item = tvSolu->currentItem();
    if (!item || !Doc->Solved())
        return;
    // The formula is the solved value's branch, not the tree's texts.
    const int index = tvSolu->indexOfTopLevelItem(item->parent() ? item->parent() : item);
    const QList<SolutionBranch> branches = SolutionBranches(*Doc->Solved());
    if (index < 0 || index >= branches.size())
        return;
    QStringList terms;
    for (const SolvedTerm &term : branches[index].terms)
        terms << term.caption;
    const bool sums = branches[index].sums;
    QGuiApplication::clipboard()->setText(latex ? FormulaLatex(terms, sums) : FormulaText(terms, sums));
}

void TForm1::FitSolutionsColumn()
{
    tvSolu->resizeColumnToContents(0);
    if (tvSolu->header()->sectionSize(0) < tvSolu->viewport()->width())
        tvSolu->header()->resizeSection(0, tvSolu->viewport()->width());
}

QTreeWidgetItem *TForm1::FindSolutionNode(QTreeWidget *tree, const QString &caption, bool makeVisible)
{
    auto upper = [](const QString &text) {
        QString out = text;
        for (QChar &ch : out)
            if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
                ch = QChar(ch.unicode() - 'a' + 'A');
        return out;
    };
    const QString wanted = upper(caption);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (upper((*it)->text(0)) == wanted) {
            if (makeVisible)
                tree->scrollToItem(*it);
            return *it;
        }
    }
    return nullptr;
}

void TForm1::LightTerm()
{
    if (tvSolu->topLevelItemCount() == 0)
        return;
    sgKarna->SetCurrentCell(0, 0);
    Doc->SetLit(QString());
    QTreeWidgetItem *node = tvSolu->currentItem();
    if (!node || !node->isSelected())
        return;
    if (!node->parent()) {
        // A minimal form's branch draws every one of its terms at once.
        if (node->text(0) != kKarnaughCaption && node->text(0) != kKarnaughPosCaption)
            return;
        QStringList patterns;
        for (int i = 0; i < node->childCount(); ++i)
            patterns << node->child(i)->data(0, Qt::UserRole).toString();
        m_loopBranch = node;
        Doc->SetLoops(patterns);
        return;
    }
    // The empty product lights nothing: no cell is 0.
    const QString pattern = node->data(0, Qt::UserRole).toString();
    m_litCaption = node->text(0);
    if (!pattern.isEmpty())
        Doc->SetLit(pattern);
}

} // namespace quintora
