#pragma once
// The designer-wide run state lives one layer down, where the editors reach it too.
#include "common/runstate.h"
