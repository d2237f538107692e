/*
 * Keeps one shared pointer to the installed dialogs; replacing it deletes nothing, so ownership
 * stays outside.
 */
#include "objects/ObjectDialogs.h"

#include <utility>

namespace {
ObjectDialogs* installed = nullptr;
}

ObjectDialogs* SetObjectDialogs(ObjectDialogs* dialogs)
{
    return std::exchange(installed, dialogs);
}

ObjectDialogs* InstalledObjectDialogs()
{
    return installed;
}
