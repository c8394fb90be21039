/*
 * Holds the edited function in one FunctionState and changes it only through Apply, Rebuild and
 * SetValues, which emit a signal for each part that differs so the views repaint just that part.
 * Edits build a whole new state and hand it to Push, which records a Step holding the states
 * before and after and applies it. Undo and Redo move m_index over m_steps and apply the stored
 * state. Moved compares the undo, redo and clean flags from before a move with those after it, and
 * emits only the flags that changed. m_cleanIndex marks the saved position in the history.
 */
#include "document.h"

namespace quintora {

namespace {

// A string of RowCount(numVar) underscores, the empty-row marker that Value, SolverValues and
// SetValues read.
QString EmptyValues(int numVar) { return QString(RowCount(numVar), QLatin1Char('_')); }

} // namespace

// One edit: the function before and after it. Both directions go through the
// document's own setters.
class FunctionDocument::Step {
public:
    Step(FunctionState before, FunctionState after) : m_before(std::move(before)), m_after(std::move(after)) {}
    void Redo(FunctionDocument &document) const { document.Apply(m_after); }
    void Undo(FunctionDocument &document) const { document.Apply(m_before); }

private:
    FunctionState m_before, m_after;
};

FunctionDocument::FunctionDocument(QObject *parent) : QObject(parent)
{
    // Sized to the default count, so Value(m) is valid for each row before any edit.
    m_state.values = EmptyValues(m_state.numVar);
}

FunctionDocument::~FunctionDocument() = default;

RowValues FunctionDocument::SolverValues() const
{
    RowValues values(RowCount(NumVar()));
    for (int m = 0; m < RowCount(NumVar()); ++m)
        values[m] = RowValueOfText(Value(m) == QLatin1Char('_') ? QString() : QString(Value(m)));
    return values;
}

void FunctionDocument::SetLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    emit lockChanged(locked);
}

void FunctionDocument::SetInsertion(QChar value)
{
    if (value == m_insertion)
        return;
    m_insertion = value;
    emit insertionChanged(value);
}

void FunctionDocument::SetSolved(SolvedFunction solved)
{
    m_solved = std::move(solved);
    emit solvedChanged();
}

void FunctionDocument::ClearSolved()
{
    m_solved.reset();
    emit solvedChanged();
    // SetLit also empties the loops, so both the lit term and a branch's loops go with the
    // solutions.
    SetLit(QString());
}

void FunctionDocument::SetLit(const QString &pattern)
{
    m_lit = pattern;
    m_loops.clear();
    emit litChanged(pattern);
}

void FunctionDocument::SetLoops(const QStringList &patterns)
{
    m_lit.clear();
    m_loops = patterns;
    emit litChanged(QString());
}

// ---------------------------------------------------------------- setters

void FunctionDocument::Apply(const FunctionState &state)
{
    // Rebuild comes first so that m_state.values has the new row count before SetValues indexes
    // it. Because Rebuild empties every row, SetValues then reports each row of `state` that is
    // not '_'.
    if (state.numVar != m_state.numVar)
        Rebuild(state.numVar);
    if (state.names != m_state.names) {
        m_state.names = state.names;
        emit namesChanged();
    }
    SetValues(state.values);
}

void FunctionDocument::Rebuild(int numVar)
{
    m_state.numVar = numVar;
    m_state.values = EmptyValues(numVar);
    // A new map lights no term; the views rebuilding repaint it.
    m_lit.clear();
    m_loops.clear();
    emit countChanged(numVar);
}

void FunctionDocument::SetValues(const QString &values)
{
    QList<int> rows;
    for (int m = 0; m < RowCount(NumVar()); ++m) {
        // Rows past the end of `values` read as empty, and characters beyond the row count are
        // ignored.
        const QChar v = m < values.size() ? values[m] : QLatin1Char('_');
        if (v != m_state.values[m]) {
            m_state.values[m] = v;
            rows << m;
        }
    }
    // Nothing is emitted when no row differs.
    if (!rows.isEmpty())
        emit changed(rows);
}

// ---------------------------------------------------------------- edits

bool FunctionDocument::WriteRows(const QList<int> &rows, QChar value)
{
    if (m_locked)
        return false;
    // Set even when Push finds the state unchanged and records no step.
    m_dataChanged = true;
    FunctionState after = m_state;
    for (int m : rows)
        if (m >= 0 && m < after.values.size())
            after.values[m] = value;
    Push(std::move(after));
    return true;
}

bool FunctionDocument::SetCount(int numVar)
{
    if (m_locked || numVar < kMinVars || numVar > kMaxVars)
        return false;
    m_dataChanged = true;
    const bool same = numVar == NumVar();
    Push(FunctionState{numVar, Names(), EmptyValues(numVar)});
    // With the same count, Apply never calls Rebuild, and Push may record nothing at all. Rebuild
    // is therefore called directly so that countChanged still reaches the views.
    if (same) // the views start over all the same
        Rebuild(numVar);
    return true;
}

void FunctionDocument::Clear()
{
    m_dataChanged = true;
    Push(FunctionState{NumVar(), Names(), EmptyValues(NumVar())});
    ClearSolved();
}

void FunctionDocument::Rename(const VarNames &names)
{
    m_dataChanged = true;
    Push(FunctionState{NumVar(), names, m_state.values});
    ClearSolved();
}

void FunctionDocument::Load(int numVar, const VarNames &names, const QString &values)
{
    QString padded = values.left(RowCount(numVar));
    // If RowCount(numVar) gives 8 and `values` is "01", then padded is "01" followed by six '_'.
    padded += EmptyValues(numVar).mid(padded.size());
    const bool same = numVar == NumVar();
    Push(FunctionState{numVar, names, padded});
    if (same) {
        // The views start over, then show the values again.
        Rebuild(numVar);
        // Rebuild has just emptied every row, so SetValues puts the loaded values back and emits
        // them.
        SetValues(padded);
    }
    // The function shown is no longer the one solved.
    m_dataChanged = true;
    ClearSolved();
    // Called after Push, so the step just recorded becomes the clean position.
    SetClean();
}

int FunctionDocument::FillEmptyWithZeros()
{
    QString values = m_state.values;
    const int filled = int(values.count(QLatin1Char('_')));
    values.replace(QLatin1Char('_'), QLatin1Char('0'));
    // Applied through SetValues directly, so no Step is pushed and m_index does not move.
    SetValues(values);
    return filled;
}

// ---------------------------------------------------------------- history

void FunctionDocument::Push(FunctionState after)
{
    if (after == m_state)
        return;
    const bool couldUndo = CanUndo(), couldRedo = CanRedo(), wasClean = IsClean();
    m_steps.resize(m_index); // what was undone can no longer be redone
    // The saved state sat in the steps just removed. For example, with m_index 2 and m_cleanIndex
    // 3, step 3 is about to be replaced, so the saved state can no longer be reached.
    if (m_cleanIndex > m_index)
        m_cleanIndex = -1;
    m_steps.push_back(std::make_unique<Step>(m_state, std::move(after)));
    // Applies `after` through the same Apply that a later Redo uses, so both paths emit the same
    // signals.
    m_steps.back()->Redo(*this);
    ++m_index;
    Moved(couldUndo, couldRedo, wasClean);
}

bool FunctionDocument::CanUndo() const { return m_index > 0; }
bool FunctionDocument::CanRedo() const { return m_index < int(m_steps.size()); }

bool FunctionDocument::Undo()
{
    if (m_locked || !CanUndo())
        return false;
    const bool couldUndo = CanUndo(), couldRedo = CanRedo(), wasClean = IsClean();
    // Step m_index - 1 is the last one done; its before state is restored.
    m_steps[--m_index]->Undo(*this);
    m_dataChanged = true;
    ClearSolved();
    Moved(couldUndo, couldRedo, wasClean);
    return true;
}

bool FunctionDocument::Redo()
{
    if (m_locked || !CanRedo())
        return false;
    const bool couldUndo = CanUndo(), couldRedo = CanRedo(), wasClean = IsClean();
    // Step m_index is the next one undone; its after state is applied again.
    m_steps[m_index++]->Redo(*this);
    m_dataChanged = true;
    ClearSolved();
    Moved(couldUndo, couldRedo, wasClean);
    return true;
}

void FunctionDocument::SetClean()
{
    const bool wasClean = IsClean();
    m_cleanIndex = m_index;
    if (!wasClean)
        emit cleanChanged(true);
}

void FunctionDocument::Moved(bool couldUndo, bool couldRedo, bool wasClean)
{
    if (CanUndo() != couldUndo)
        emit canUndoChanged(CanUndo());
    if (CanRedo() != couldRedo)
        emit canRedoChanged(CanRedo());
    if (IsClean() != wasClean)
        emit cleanChanged(IsClean());
}

} // namespace quintora
