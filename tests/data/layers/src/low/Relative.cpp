#include "../high/A.h"
