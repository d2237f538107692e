// a window stands above every layer
#include "../../high/A.h"
#include <high/A.h>
