// ui: the program-wide constant texts: product name, version and home page. They are
// written once, in the build, which generates the header holding them.
#pragma once

#include "Version.h"
