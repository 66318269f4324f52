#pragma once
// The message boxes live with the editor controls, below every window that shows one.
#include "common/messages.h"
