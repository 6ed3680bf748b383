#include "velkora9.h"

// Out of line, so that the module emits and exports both forms of the constructor.
Velkora9::Velkora9()
{
}
