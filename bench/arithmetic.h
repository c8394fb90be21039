// Arithmetic functions of eight inputs: residue detectors and weighted sums,
// whose minimal products have the hardest cover tables the program meets.
#pragma once

#include "model.h"

#include <string>
#include <vector>

struct ArithmeticFunction {
    std::string name;
    quintora::RowValues values;
};

// Every function of the families, in a fixed order.
const std::vector<ArithmeticFunction> &ArithmeticFunctions();

// The table of the Arithmetic/ benchmarks run, after them.
void PrintArithmeticSummary();
