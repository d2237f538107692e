#include <high/A.h>
