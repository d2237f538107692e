#include "low/B.h"
#include "B.h"
#include <vector>
#include <QString>
#include "../../outside.h"
