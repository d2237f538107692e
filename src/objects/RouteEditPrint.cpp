/*
 * Keeps one process-wide printer pointer, which it doesn't own, in an atomic, so swapping and
 * reading need no lock.
 */
#include "objects/RouteEditPrint.h"

#include <atomic>

namespace {
std::atomic<RouteEditPrinter*> installed{nullptr};
} // namespace

RouteEditPrinter* SetRouteEditPrinter(RouteEditPrinter* printer)
{
    return installed.exchange(printer);
}

RouteEditPrinter* InstalledRouteEditPrinter()
{
    return installed.load();
}
