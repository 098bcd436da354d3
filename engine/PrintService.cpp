#include "engine/PrintService.h"

#include <mutex>

namespace {

std::mutex gServiceMutex;
std::shared_ptr<PrintService> gService;

} // namespace

std::shared_ptr<PrintService> PrintService::current()
{
    const std::lock_guard lock(gServiceMutex);
    if (!gService)
        gService = system();
    return gService;
}

void PrintService::setCurrent(std::shared_ptr<PrintService> service)
{
    const std::lock_guard lock(gServiceMutex);
    gService = std::move(service);
}
