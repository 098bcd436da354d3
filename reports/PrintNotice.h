#pragma once

#include <QString>

class QWidget;

// A short note at the foot of a window that goes by itself after a few seconds
// and asks for nothing: the outcome of a print that went well. The label is
// named "PrintNotice". Without a window (null: the active one) nothing shows.
void ShowPrintNotice(const QString &text, QWidget *window = nullptr);

// "Wysłano do drukarki „PDF” (zadanie 35)."; without the job's number where
// the system gives none.
QString PrintNoticeText(const QString &printerName, int jobId);
