/*
 * A function-local counter tracks live BuildGuard objects, so nested guards keep BuildInProgress
 * true until the last one is destroyed.
 */
#include "designer/project/buildguard.h"

#include "designer/designerservices.h"

namespace vrl {

namespace {

int &guards()
{
    static int count = 0;
    return count;
}

} // namespace

BuildGuard::BuildGuard()
{
    ++guards();
}

BuildGuard::~BuildGuard()
{
    --guards();
}

bool BuildInProgress()
{
    return guards() > 0;
}

bool RefusedDuringBuild()
{
    if (!BuildInProgress())
        return false;
    // Without designer services the command is still refused, only silently.
    if (designerServices)
        designerServices->ShowStatus(0, QStringLiteral("Идет компиляция: команда отменена"));
    return true;
}

} // namespace vrl
