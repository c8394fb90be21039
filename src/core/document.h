// The function being edited, without widgets: its count, names and values,
// the lock, the insertion value, whether it changed since the last solve, its
// solutions and the term lit on the map, and the history of its edits. The
// window's grids and controls are views of it.
#pragma once

#include "model.h"
#include "solved.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace quintora {

class FunctionDocument : public QObject {
    Q_OBJECT

public:
    explicit FunctionDocument(QObject *parent = nullptr);
    ~FunctionDocument() override;

    int NumVar() const { return m_state.numVar; }
    const VarNames &Names() const { return m_state.names; }
    // Row m's value: '0', '1', 'X', or '_' for an empty row.
    QChar Value(int m) const { return m_state.values.at(m); }
    const FunctionState &State() const { return m_state; }
    // The rows as the minimiser reads them.
    RowValues SolverValues() const;

    // While locked, values, the count, undo and redo are refused. Borrar, the
    // names and Abrir replace the function whatever the lock: the window
    // hides or refuses their commands itself.
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked);
    // The value a click writes: '0', '1' or 'X'.
    QChar Insertion() const { return m_insertion; }
    void SetInsertion(QChar value);
    // True from an edit until the next solve: Imprimir waits meanwhile.
    bool DataChanged() const { return m_dataChanged; }
    void SetDataChanged(bool changed) { m_dataChanged = changed; }

    // The function solved last, while its solutions are shown.
    const std::optional<SolvedFunction> &Solved() const { return m_solved; }
    void SetSolved(SolvedFunction solved);
    // The solutions go, and with them the lit term.
    void ClearSolved();
    // The pattern of the term lit on the map; empty when none is. Lighting
    // one term puts out the loops of a whole branch, and the other way round.
    const QString &Lit() const { return m_lit; }
    void SetLit(const QString &pattern);
    // The terms of a whole branch drawn at once on the map, each a pattern.
    const QStringList &Loops() const { return m_loops; }
    void SetLoops(const QStringList &patterns);

    // Edits: each that changes the function is one step of the history.
    // `rows` take `value` ('0', '1', 'X' or '_'); false when locked.
    bool WriteRows(const QList<int> &rows, QChar value);
    // A new count, 3 to 8, with every row empty (also for the same count);
    // false when locked or out of range.
    bool SetCount(int numVar);
    // Borrar: every row empty, the solutions gone.
    void Clear();
    void Rename(const VarNames &names);
    // Abrir: the function of a file, with nothing unsaved afterwards. A
    // value missing at the end reads as an empty row.
    void Load(int numVar, const VarNames &names, const QString &values);
    // Resolver reads an empty row as 0, and shows it so; no step of the
    // history. The number of rows it filled.
    int FillEmptyWithZeros();

    bool CanUndo() const;
    bool CanRedo() const;
    // Undo and redo change the function, so the solutions go; false when
    // locked or when there is nothing to undo or redo.
    bool Undo();
    bool Redo();
    // Clean: nothing changed since the last save or open.
    bool IsClean() const { return m_index == m_cleanIndex; }
    void SetClean();

signals:
    void changed(const QList<int> &rows);
    // The views rebuild for the count; every row is empty at that moment.
    void countChanged(int numVar);
    void namesChanged();
    void lockChanged(bool locked);
    void insertionChanged(QChar value);
    void solvedChanged();
    void litChanged(const QString &pattern);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void cleanChanged(bool clean);

private:
    class Step;
    // Applies a whole state through the setters below, telling the views
    // what changed; shared by every step of the history.
    void Apply(const FunctionState &state);
    void Rebuild(int numVar);
    void SetValues(const QString &values);
    // Records a step from the current state to `after` and applies it.
    void Push(FunctionState after);
    // Emits what a move of the history index changed.
    void Moved(bool couldUndo, bool couldRedo, bool wasClean);

    FunctionState m_state;
    bool m_locked = false;
    QChar m_insertion = QLatin1Char('1');
    bool m_dataChanged = true;
    std::optional<SolvedFunction> m_solved;
    QString m_lit;
    QStringList m_loops;
    std::vector<std::unique_ptr<Step>> m_steps;
    int m_index = 0;      // steps done
    int m_cleanIndex = 0; // -1: the saved state can no longer be reached
};

} // namespace quintora
