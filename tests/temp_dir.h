// Kept for tests not yet moved to support/temp_dir.h, where the one temporary directory
// of the tests lives now.
#pragma once

#include "support/temp_dir.h"
