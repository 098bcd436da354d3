#pragma once

#include "engine/PrintService.h"

// The print service through Qt's printer support, for platforms without CUPS:
// the job is painted on a QPrinter. The platform reports no job id.
class QtPrintService : public PrintService
{
public:
    PrinterDirectory printers() override;
    PrintSubmission submit(const PrintJob &job) override;
};
