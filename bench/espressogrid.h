// Random functions of eight variables, cell by cell, against Espresso's
// default heuristic on the same functions.
#pragma once

// The table of the EspressoGrid/ benchmarks run, after them.
void PrintEspressoGridSummary();
