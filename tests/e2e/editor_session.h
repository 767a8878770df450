// The e2e tests' view of the editor under test: the sample game, the editor started on
// it, and the waits, all kept with the rest of the test support.
#pragma once

#include "support/editor_run.h"
