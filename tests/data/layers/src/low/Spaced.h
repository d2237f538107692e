  #  include   <high/A.h>
#include "B.h"
