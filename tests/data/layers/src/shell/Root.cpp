#include "S.h"
#include "../low/B.h"
