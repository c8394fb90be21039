// Small controls the windows are built from, each a thin layer over a Qt
// widget that speaks in the windows' own terms, one to a file.
#pragma once

#include "picture.h"
#include "statusbar.h"
#include "stringgrid.h"
#include "updown.h"
