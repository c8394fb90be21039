// Files of several outputs, as logic courses hand them out, solved per output
// and with their shared cover, against Espresso on the very same files.
#pragma once

// The table of the MultiOutput/ benchmarks run, after them.
void PrintMultiOutputSummary();
