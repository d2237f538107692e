#include "high/A.h"
