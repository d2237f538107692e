#include <shell/S.h>
