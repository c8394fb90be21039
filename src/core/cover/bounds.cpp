#include "bounds.h"

#include "node.h"

#include "../hot.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quintora {

long LowerBound(const NodeData &d, const Pricing &pricing)
{
    std::array<long, kMaxRows> minCost;
    std::array<double, kMaxRows> share;
    minCost.fill(-1);
    share.fill(1e300);
    for (int j = 0; j < static_cast<int>(d.columns.size()); ++j) {
        const long c = pricing.Cost(d.columns[j]);
        const double s = static_cast<double>(c) / d.ColumnCount(j);
        for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i) {
            const int r = d.colRows[i];
            if (minCost[r] < 0 || c < minCost[r])
                minCost[r] = c;
            share[r] = std::min(share[r], s);
        }
    }
    std::vector<bool> used(d.columns.size(), false);
    long independent = 0;
    double fractional = 0;
    for (int r : d.rowOrder) {
        fractional += share[r];
        bool free = true;
        for (int i = d.rowStart[r]; i < d.rowStart[r + 1] && free; ++i)
            free = !used[d.rowCols[i]];
        if (free) {
            for (int i = d.rowStart[r]; i < d.rowStart[r + 1]; ++i)
                used[d.rowCols[i]] = true;
            independent += minCost[r];
        }
    }
    return std::max(independent, static_cast<long>(std::ceil(fractional - kWholeTolerance)));
}

namespace {

// A node's rows numbered from 0 in the order of `rowOrder`, so that the
// steps' multipliers and counts lie side by side (a bound adds the
// multipliers up in that order, as by global rows), and its columns four at
// a time for working out their reduced weights four at once: a column's rows
// are subtracted one by one, each after the last, and four such chains run
// side by side rather than each waiting on its own. Entry i of a group holds
// the i-th row of each of its columns; a column shorter than its group's
// longest is padded with the slot past the rows, whose multiplier is 0, so
// every lane's sum is the one a column alone would make.
struct LocalRows {
    typedef double Lanes __attribute__((vector_size(32)));

    LocalRows(const NodeData &d, const std::vector<double> &weight)
        : d(d), m(static_cast<int>(d.rowOrder.size())), n(static_cast<int>(d.columns.size()))
    {
        std::array<uint16_t, kMaxRows> local{};
        for (int l = 0; l < m; ++l)
            local[d.rowOrder[l]] = static_cast<uint16_t>(l);
        rowsOf.resize(d.colRows.size());
        for (size_t i = 0; i < d.colRows.size(); ++i)
            rowsOf[i] = local[d.colRows[i]];
        const int groups = (n + 3) / 4;
        weights.assign(size_t(groups) * 4, 0.0);
        std::copy(weight.begin(), weight.begin() + n, weights.begin());
        reduced.resize(weights.size());
        start.assign(groups + 1, 0);
        for (int g = 0; g < groups; ++g) {
            int longest = 0;
            for (int j = 4 * g; j < std::min(n, 4 * g + 4); ++j)
                longest = std::max(longest, d.ColumnCount(j));
            start[g + 1] = start[g] + longest;
        }
        lanes.assign(size_t(start[groups]) * 4, static_cast<uint16_t>(m));
        for (int j = 0; j < n; ++j)
            for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
                lanes[size_t(start[j / 4] + i - d.colStart[j]) * 4 + j % 4] = rowsOf[i];
        u.assign(m + 1, 0.0);
        hits.assign(m, 0);
    }

    void Load(const Multipliers &from)
    {
        for (int l = 0; l < m; ++l)
            u[l] = from[d.rowOrder[l]];
    }
    void Store(Multipliers &to) const
    {
        for (int l = 0; l < m; ++l)
            to[d.rowOrder[l]] = u[l];
    }

    // Each column's weight + lambda less its rows' multipliers, in `reduced`.
    void Reduce(double lambda)
    {
        ReduceLanes(weights.data(), start.data(), static_cast<int>(start.size()) - 1, lanes.data(), u.data(), lambda,
                    reduced.data());
    }

    QUINTORA_HOT static void ReduceLanes(const double *weight, const int *start, int groups, const uint16_t *rows,
                                         const double *u, double lambda, double *out)
    {
        for (int g = 0; g < groups; ++g) {
            Lanes acc;
            std::memcpy(&acc, weight + 4 * g, sizeof acc);
            acc += lambda;
            for (const uint16_t *at = rows + size_t(start[g]) * 4, *end = rows + size_t(start[g + 1]) * 4; at < end;
                 at += 4)
                acc -= Lanes{u[at[0]], u[at[1]], u[at[2]], u[at[3]]};
            std::memcpy(out + 4 * g, &acc, sizeof acc);
        }
    }

    const NodeData &d;
    const int m, n;
    std::vector<uint16_t> rowsOf;         // d.colRows, numbered locally
    std::vector<double> weights, reduced; // padded to whole groups
    std::vector<int> start;               // each group's first entry
    std::vector<uint16_t> lanes;          // four a entry
    std::vector<double> u;                // the multipliers, and 0 past them
    std::vector<int> hits;
};

// The bound under the multipliers in `rows.u`, and the relaxed choice: each
// row's count of chosen columns covering it in `rows.hits`, their number in
// `picked`.
double Evaluate(LocalRows &rows, int cardinality, double lambda, int &picked)
{
    double bound = -lambda * std::max(cardinality, 0);
    for (int l = 0; l < rows.m; ++l)
        bound += rows.u[l];
    std::fill(rows.hits.begin(), rows.hits.end(), 0);
    rows.Reduce(lambda);
    const int *colStart = rows.d.colStart.data();
    const uint16_t *rowsOf = rows.rowsOf.data();
    int *hits = rows.hits.data();
    int chosen = 0;
    for (int j = 0; j < rows.n; ++j) {
        const double rc = rows.reduced[j];
        if (rc < 0) {
            bound += rc;
            ++chosen;
            for (int i = colStart[j], end = colStart[j + 1]; i < end; ++i)
                ++hits[rowsOf[i]];
        }
    }
    picked = chosen;
    return bound;
}

// The fractional bound's multipliers: each row pays its share of its largest column.
void ColdStart(const NodeData &d, const std::vector<double> &weight, Multipliers &u)
{
    for (int r : d.rowOrder)
        u[r] = 1e30;
    for (int j = 0; j < static_cast<int>(d.columns.size()); ++j) {
        const double share = weight[j] / d.ColumnCount(j);
        for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
            u[d.colRows[i]] = std::min(u[d.colRows[i]], share);
    }
}

} // namespace

double Lagrangian(const NodeData &d, const LagrangianParams &params, const Tuning &tuning, Multipliers &u,
                  double &lambda, std::vector<double> &reduced)
{
    const std::vector<double> &weight = *params.weight;
    const int cardinality = params.cardinality;
    if (!params.warm) {
        ColdStart(d, weight, u);
        lambda = 0;
    }
    if (cardinality <= 0)
        lambda = 0;
    LocalRows rows(d, weight);
    rows.Load(u);
    std::vector<double> bestU = rows.u;
    double bestLambda = lambda;
    double best = -1e300, step = tuning.firstStep;
    int sinceBetter = 0;
    for (int iteration = 0; iteration < params.steps; ++iteration) {
        int picked = 0;
        const double bound = Evaluate(rows, cardinality, lambda, picked);
        if (bound > best + kWholeTolerance) {
            best = bound;
            bestU = rows.u;
            bestLambda = lambda;
            sinceBetter = 0;
        } else if (++sinceBetter % tuning.halveAfter == 0) {
            step /= 2;
        }
        if (params.reached(best) || sinceBetter >= tuning.stallSteps)
            break;
        if (iteration % tuning.visitEvery == tuning.visitEvery - 1 && params.visit) {
            rows.Store(u);
            params.visit(u);
        }
        // Whole numbers: their sum is exact in any order.
        double norm = 0;
        for (int l = 0; l < rows.m; ++l)
            norm += static_cast<double>((1 - rows.hits[l]) * (1 - rows.hits[l]));
        const int over = cardinality > 0 ? picked - cardinality : 0;
        norm += static_cast<double>(over) * over;
        if (norm == 0) // the relaxed choice is a cover, each row once: optimal
            break;
        const double t = step * std::max(tuning.leastGap, params.target() - bound) / norm;
        for (int l = 0; l < rows.m; ++l)
            rows.u[l] = std::max(0.0, rows.u[l] + t * (1 - rows.hits[l]));
        if (cardinality > 0)
            lambda += t * over;
    }
    rows.u = std::move(bestU);
    rows.Store(u);
    lambda = bestLambda;
    rows.Reduce(lambda);
    reduced.assign(rows.reduced.begin(), rows.reduced.begin() + rows.n);
    return best;
}

double BoundAt(const NodeData &d, const std::vector<double> &weight, int cardinality, const Multipliers &u,
               double &lambda, std::vector<double> &reduced)
{
    if (cardinality <= 0)
        lambda = 0;
    int picked = 0;
    LocalRows rows(d, weight);
    rows.Load(u);
    const double bound = Evaluate(rows, cardinality, lambda, picked);
    reduced.assign(rows.reduced.begin(), rows.reduced.begin() + rows.n); // under the same multipliers
    return bound;
}

} // namespace quintora
