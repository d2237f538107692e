/*
 * Refuses a transfer: Run logs the job's mode and kind and reports failure.
 */
#include "links/GarminTransfer.h"

#include "platform/Log.h"

bool GarminTransferUnavailable::Run(const GarminTransferJob& job)
{
    WriteLog("Garmin transfer (mode %d, kind %d): the serial Garmin link is not available in this build",
             job.mode, job.kind);
    return false;
}
