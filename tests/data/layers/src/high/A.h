#pragma once
#include "../low/B.h"
#include "low/B.h"
