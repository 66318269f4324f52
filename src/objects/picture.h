#pragma once
// Design objects load pictures with the programs' one picture loader (format by extension,
// PCX included, WMF and EMF refused).
#include "platform/pictures.h"
