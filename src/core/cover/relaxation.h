// The linear relaxation of a node, solved exactly (DenseDualSimplex or Clp),
// and the floor that
// Gomory's cuts (Cgl) give a phase's root. The solvers' headers stay in
// relaxation.cpp.
#pragma once

#include "bounds.h"

#include <memory>
#include <vector>

namespace quintora {

// Columns as the solvers load them: each one's rows among `rows`, numbered
// in their order, and with `countRow` one more row that every column is in.
struct SparseColumns {
    std::vector<int> starts{0}, index;
    std::vector<double> value;
    int rows = 0; // the count row included
};
SparseColumns Sparse(const CoverProblem &problem, const RowSet &rows, const std::vector<int> &columns, bool countRow);

// A lower bound on the number of the columns that cover the rows: their
// relaxation, cut down by up to `rounds` rounds of Gomory's cuts, which every
// cover meets. Zero when the relaxation was not solved to the end.
double CutBound(const CoverProblem &problem, const RowSet &rows, const std::vector<int> &columns, int rounds);

// The distinct values strictly between 0 and 1.
int DistinctFractions(const std::vector<double> &values);

// The linear relaxation of a node, solved exactly by a dual simplex: one
// model over the whole problem, a node switching its rows and columns on and
// off by their bounds, so that each solve starts from its parent's basis.
// Clp's model keeps its work areas and factorization from one solve to the
// next: rebuilding them cost more than the simplex steps of a node.
// Its row duals are the best Lagrangian multipliers, which the subgradient
// steps only approach; the bound itself is then computed from them by the
// search (BoundAt), so it stays valid whatever the solver's rounding.
class LinearRelaxation {
public:
    // Over the rows and columns of a phase's root, which every node's are
    // among; with `cardinality`, one more row fixes the number of columns.
    // With `dense`, every solve is DenseDualSimplex's (simplex.h) instead of
    // Clp's, each from its parent's tableau.
    LinearRelaxation(const CoverProblem &p, const RowSet &rows, const std::vector<int> &columns,
                     const std::vector<double> &weight, bool cardinality, bool dense = false);
    ~LinearRelaxation();
    LinearRelaxation(const LinearRelaxation &) = delete;
    LinearRelaxation &operator=(const LinearRelaxation &) = delete;

    // After a solve that failed: no solution at all meets the rows and bounds.
    bool Infeasible() const;
    // After a solve that failed: it stopped once its bound passed the limit,
    // leaving the multipliers it had then, whose bound the caller computes.
    bool AboveLimit() const;
    // The last solution's value of each of the node's columns, in their order.
    const std::vector<double> &Values() const;

    // Solves the node's relaxation (its rows covered by its columns, exactly
    // `count` of them with the cardinality row) and leaves its duals as
    // multipliers. False when the solver did not end at an optimum.
    // `basis`, when the parent's, is where the solve starts; it is left as
    // this node's.
    // Past `limit`, where the caller drops the node anyway, the solve stops.
    bool Solve(const RowSet &rows, const std::vector<int> &columns, int count, Multipliers &u, double &lambda,
               RelaxationStart &basis, double limit = kNoLimit);

private:
    struct Model;
    std::unique_ptr<Model> m;
};

} // namespace quintora
