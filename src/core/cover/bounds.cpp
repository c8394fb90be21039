#include "bounds.h"

#include "node.h"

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

// The bound under the multipliers, and the relaxed choice: each row's count
// of chosen columns covering it in `hits`, their number in `picked`.
double Evaluate(const NodeData &d, const std::vector<double> &weight, int cardinality, const Multipliers &u,
                double lambda, std::array<int, kMaxRows> &hits, int &picked)
{
    const int n = static_cast<int>(d.columns.size());
    double bound = -lambda * std::max(cardinality, 0);
    for (int r : d.rowOrder) {
        bound += u[r];
        hits[r] = 0;
    }
    picked = 0;
    for (int j = 0; j < n; ++j) {
        double rc = weight[j] + lambda;
        for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
            rc -= u[d.colRows[i]];
        if (rc < 0) {
            bound += rc;
            ++picked;
            for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
                ++hits[d.colRows[i]];
        }
    }
    return bound;
}

void ReducedWeights(const NodeData &d, const std::vector<double> &weight, const Multipliers &u, double lambda,
                    std::vector<double> &reduced)
{
    const int n = static_cast<int>(d.columns.size());
    reduced.assign(n, 0.0);
    for (int j = 0; j < n; ++j) {
        double rc = weight[j] + lambda;
        for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
            rc -= u[d.colRows[i]];
        reduced[j] = rc;
    }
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
    Multipliers bestU = u;
    double bestLambda = lambda;
    std::array<int, kMaxRows> hits{};
    double best = -1e300, step = tuning.firstStep;
    int sinceBetter = 0;
    for (int iteration = 0; iteration < params.steps; ++iteration) {
        int picked = 0;
        const double bound = Evaluate(d, weight, cardinality, u, lambda, hits, picked);
        if (bound > best + kWholeTolerance) {
            best = bound;
            bestU = u;
            bestLambda = lambda;
            sinceBetter = 0;
        } else if (++sinceBetter % tuning.halveAfter == 0) {
            step /= 2;
        }
        if (params.reached(best) || sinceBetter >= tuning.stallSteps)
            break;
        if (iteration % tuning.visitEvery == tuning.visitEvery - 1 && params.visit)
            params.visit(u);
        double norm = 0;
        for (int r : d.rowOrder)
            norm += static_cast<double>((1 - hits[r]) * (1 - hits[r]));
        const int over = cardinality > 0 ? picked - cardinality : 0;
        norm += static_cast<double>(over) * over;
        if (norm == 0) // the relaxed choice is a cover, each row once: optimal
            break;
        const double t = step * std::max(tuning.leastGap, params.target() - bound) / norm;
        for (int r : d.rowOrder)
            u[r] = std::max(0.0, u[r] + t * (1 - hits[r]));
        if (cardinality > 0)
            lambda += t * over;
    }
    u = bestU;
    lambda = bestLambda;
    ReducedWeights(d, weight, u, lambda, reduced);
    return best;
}

double BoundAt(const NodeData &d, const std::vector<double> &weight, int cardinality, const Multipliers &u,
               double &lambda, std::vector<double> &reduced)
{
    if (cardinality <= 0)
        lambda = 0;
    std::array<int, kMaxRows> hits{};
    int picked = 0;
    const double bound = Evaluate(d, weight, cardinality, u, lambda, hits, picked);
    ReducedWeights(d, weight, u, lambda, reduced);
    return bound;
}

} // namespace quintora
