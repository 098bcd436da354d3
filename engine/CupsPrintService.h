#pragma once

#include "engine/PrintService.h"

// The print service of CUPS (Linux): lists the scheduler's queues and submits
// each job as one PDF document, so that the program learns the job's id or
// the scheduler's reason for refusing it. The scheduler is the one CUPS
// finds (CUPS_SERVER, client.conf, the local one).
class CupsPrintService : public PrintService
{
public:
    PrinterDirectory printers() override;
    PrintSubmission submit(const PrintJob &job) override;
};
