// Reading files as large as the readers accept: the worst PLA and data files
// of kMaxDataFileSize bytes, parsed from memory and opened from disk.
#pragma once

// The table of the Reading/ benchmarks run, after them.
void PrintReadingSummary();
