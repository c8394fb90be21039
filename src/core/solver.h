// The minimiser's public headers, for those that use all of it.
#pragma once

#include "exactstep.h"
#include "notation.h"
#include "pattern.h"
#include "pipeline.h"
#include "primes.h"
#include "random.h"
#include "solved.h"
#include "trials.h"
