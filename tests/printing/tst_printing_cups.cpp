// Printing through a real CUPS scheduler of the test's own: a private
// configuration, spool folder and socket (reached through CUPS_SERVER), with
// the spooled documents kept so that what the program sent can be read back.

#include "account/YearChartData.h"
#include "account/YearSettlementFigures.h"
#include "common/DateHelpers.h"
#include "controls/TWSpeedButton.h"
#include "engine/PageStore.h"
#include "engine_widgets/ReportPrinter.h"
#include "reports/TPrn_Gen.h"
#include "reports/TPrn_Preview.h"
#include "testing/PrnGenTestReport.h"
#include "testing/ViewsTestSupport.h"
#include "views/TForm_KartMca.h"
#include "views/TForm_NalCzynszDtl.h"
#include "views/TForm_YearChart.h"
#include "views/TFrame_InfoRozrZasob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVBoxLayout>

#include <cups/cups.h>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kDefaultQueue = u"PDF"_s;
const QString kRefusingQueue = u"Odmowa"_s;
const QString kRefusalReason = u"Kolejka wstrzymana przez administratora"_s;

// A scheduler in a folder of its own, stopped with the test.
class Scheduler
{
public:
    ~Scheduler() { stop(); }

    QString socket() const { return m_dir.filePath(u"cups.sock"_s); }
    QString spool() const { return m_dir.filePath(u"spool"_s); }
    QString confDir() const { return m_dir.filePath(u"conf"_s); }

    // Empty when it runs; else what went wrong.
    QString start()
    {
        if (!m_dir.isValid())
            return u"no temporary folder"_s;
        const QString cupsd = QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/sbin"_s});
        if (cupsd.isEmpty())
            return u"cupsd not installed (bash scripts/setup.sh installs it)"_s;
        for (const char *sub : {"conf", "spool", "tmp", "cache", "state", "log"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        const QString root = m_dir.path();
        // The scheduler's system group must exist; as a user, the user's own.
        const QString group = geteuid() == 0 ? u"root"_s : run(u"id"_s, {u"-gn"_s}).trimmed();
        write(u"conf/cups-files.conf"_s,
              u"SystemGroup %1\nServerRoot %2/conf\nRequestRoot %2/spool\n"
              "TempDir %2/tmp\nCacheDir %2/cache\nStateDir %2/state\n"
              "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
              "AccessLog %2/log/access_log\nErrorLog %2/log/error_log\n"
              "PageLog %2/log/page_log\nFileDevice Yes\n"_s.arg(group, root));
        write(u"conf/cupsd.conf"_s,
              u"Listen %1\nLogLevel info\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
              "Browsing No\nWebInterface No\nDefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
              "</Policy>\n"_s.arg(socket()));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // A test that is killed takes its scheduler with it.
        m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start(cupsd,
                        {u"-f"_s, u"-c"_s, m_dir.filePath(u"conf/cupsd.conf"_s), u"-s"_s,
                         m_dir.filePath(u"conf/cups-files.conf"_s)});
        if (!m_process.waitForStarted(10000))
            return u"cupsd did not start: "_s + m_process.errorString();
        const bool up = WaitFor(
            [&] {
                return m_process.state() == QProcess::Running
                    && run(u"lpstat"_s, {u"-r"_s}).contains(u"scheduler is running"_s);
            },
            15000);
        if (!up)
            return u"the scheduler does not answer: "_s + QString::fromLocal8Bit(m_process.readAll())
                + QString::fromLocal8Bit(readLog());
        return {};
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    QByteArray readLog() const
    {
        QFile log(m_dir.filePath(u"log/error_log"_s));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // Runs a client command against this scheduler; its output.
    QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"CUPS_SERVER"_s, socket());
        env.insert(u"LC_ALL"_s, u"C"_s);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        process.waitForFinished(20000);
        if (exitCode)
            *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromLocal8Bit(process.readAll());
    }

    bool admin(const QStringList &arguments) const
    {
        int code = -1;
        const QString out = run(u"lpadmin"_s, arguments, &code);
        if (code != 0)
            qWarning("lpadmin %s: %s", qPrintable(arguments.join(u' ')), qPrintable(out));
        return code == 0;
    }

private:
    void write(const QString &name, const QString &text) const
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    QTemporaryDir m_dir{QDir::tempPath() + u"/domvel-cups-XXXXXX"_s};
    QProcess m_process;
};

struct QueuedJob
{
    int id = 0;
    QString title;
    QString dest;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// Every job the scheduler knows, finished ones included.
QList<QueuedJob> AllJobs()
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QList<QueuedJob> out;
    for (int i = 0; i < count; ++i)
        out.append({jobs[i].id, QString::fromUtf8(jobs[i].title), QString::fromUtf8(jobs[i].dest), jobs[i].state});
    cupsFreeJobs(count, jobs);
    return out;
}

QList<QueuedJob> JobsAfter(int lastId)
{
    QList<QueuedJob> out;
    for (const QueuedJob &job : AllJobs()) {
        if (job.id > lastId)
            out.append(job);
    }
    return out;
}

int LastJobId()
{
    int last = 0;
    for (const QueuedJob &job : AllJobs())
        last = std::max(last, job.id);
    return last;
}

QString Tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The lines of a PDF as pdftotext lays them out, without blank lines and
// without the line of the last-page marks, which a print has and an export
// has not. The marks widen the page's text, so pdftotext spaces the columns
// differently: runs of blanks count as one.
QStringList LaidOutText(const QString &fileName)
{
    QStringList lines;
    for (const QString &line : Tool(u"pdftotext"_s, {u"-layout"_s, fileName, u"-"_s}).split(u'\n')) {
        const QString text = line.simplified();
        if (text.isEmpty() || text.contains(u"Strona ostatnia"_s) || text.contains(u"Wyemitowano z programu"_s))
            continue;
        lines.append(text);
    }
    return lines;
}

QString PdfInfo(const QString &fileName, const QString &field)
{
    for (const QString &line : Tool(u"pdfinfo"_s, {fileName}).split(u'\n')) {
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// The top of the highest and the bottom of the lowest word of a PDF's first
// page, in points from the paper's top edge.
std::pair<double, double> TextTopAndBottom(const QString &fileName)
{
    const QString html = Tool(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, fileName, u"-"_s});
    double top = 1e9;
    double bottom = -1;
    static const QRegularExpression word(uR"re(<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)")re"_s);
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        top = std::min(top, m.captured(1).toDouble());
        bottom = std::max(bottom, m.captured(2).toDouble());
    }
    return {top, bottom};
}

double Date(int y, int m, int d)
{
    return DateToValue(QDate(y, m, d));
}

// A year in which every category is settled, every month with a charge and a
// payment.
TSettlementsYear SampleYear()
{
    TSettlementsYear y;
    y.Year = 2020;
    y.MonthCount = 12;
    y.ServiceF = {true, true, true, true, true};
    y.CZYearStart = 2010;
    y.WOYearStart = 2010;
    for (int c = 0; c < 5; ++c) {
        QList<double> wn{100.0, 50.0}, ma{40.0, 120.0};
        for (int m = 2; m <= 12; ++m) {
            wn << 30.0 + c;
            ma << (m % 2 ? 10.0 : 60.0);
        }
        y.WN[std::size_t(c)] = wn;
        y.MA[std::size_t(c)] = ma;
    }
    return y;
}

TU_WEBServiceKsgData SampleLedger()
{
    TU_WEBServiceKsgData ledger;
    ledger.KontoKsg = 0;
    ledger.Year = 2020;
    ledger.Month = 3;
    const auto add = [&ledger](qint32 side, qint32 kind, double value, double term, const QString &text) {
        ledger.KsgStrona << side;
        ledger.KsgTypDok << kind;
        ledger.KsgID_Dok_Master << 1000 + int(ledger.KsgStrona.size());
        ledger.KsgDataOperacji << Date(2020, 3, 2);
        ledger.KsgDataOperRozrach << term;
        ledger.KsgValue << value;
        ledger.KsgTrescOper << text;
        ledger.KsgNrDokMaster << QString();
        ledger.KsgNumber = qint32(ledger.KsgStrona.size());
    };
    add(0, 1, 412.30, Date(2020, 3, 10), u"Naliczenie opłat za marzec"_s);
    add(1, 3, 400.00, Date(2020, 3, 12), u"Wpłata"_s);
    return ledger;
}

TU_WEBServiceDokData SampleCharge()
{
    TU_WEBServiceDokData d;
    d.DataOperacji = Date(2020, 3, 2);
    d.DataOperRozrach = Date(2020, 3, 15);
    d.DataNalFrom = Date(2020, 3, 1);
    d.DataNalTo = Date(2020, 3, 31);
    d.TrescOper = u"Naliczenie opłat za marzec"_s;
    d.DokKind = 1;
    d.ZasobKind = 1;
    d.SklNumber = 3;
    for (int i = 0; i < 3; ++i) {
        d.NazwaSkl << u"Składnik %1"_s.arg(i + 1);
        d.IloscAsStr << u"52,40"_s;
        d.Cena << 1.25;
        d.WspolczAsStr << u"1,0000"_s;
        d.UwzglCzescMca << true;
        d.ValueNetto << 65.5;
        d.ValueVAT << 5.24;
        d.StVAT << u"8%"_s;
    }
    return d;
}

// A widget that counts how often it was painted.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class tst_PrintingCups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void printsOneJobOnTheDefaultQueue_data();
    void printsOneJobOnTheDefaultQueue();
    void printDialogChoosesThePrinter();
    void pageFitsThePrintableArea();
    void refusedJobIsAnError();
    void noDefaultPrinterPrintsNothing();
    void unknownPrinterIsAnError();
    void silentPrintSystemDoesNotFreeze_data();
    void silentPrintSystemDoesNotFreeze();
    void noSchedulerShowsTheNoPrinterNotice();

private:
    // The window of a view, with the report's buttons.
    std::unique_ptr<QWidget> openView(const QString &view);
    bool previewShown();

    Scheduler m_scheduler;
    QTemporaryDir m_files;
    ServiceFixture *m_fixture = nullptr;
    TPrn_Preview *m_preview = nullptr;
    int m_dialogsShown = 0;
    // The windows and their reports keep references to what they show.
    const TU_WEBServiceKsgData m_ledger = SampleLedger();
    const TU_WEBServiceDokData m_charge = SampleCharge();
};

void tst_PrintingCups::initTestCase()
{
    QVERIFY(m_files.isValid());
    // Only this test's scheduler and its own settings count.
    qputenv("CUPS_SERVER", m_scheduler.socket().toLocal8Bit());
    qputenv("CUPS_SERVERROOT", m_scheduler.confDir().toLocal8Bit());
    qputenv("HOME", m_files.path().toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    const QString error = m_scheduler.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    cupsSetServer(m_scheduler.socket().toLocal8Bit().constData());
    QVERIFY(m_scheduler.admin({u"-p"_s, kDefaultQueue, u"-E"_s, u"-v"_s, u"file:/dev/null"_s}));
    QVERIFY(m_scheduler.admin({u"-p"_s, kRefusingQueue, u"-E"_s, u"-v"_s, u"file:/dev/null"_s}));
    m_scheduler.run(u"cupsreject"_s, {u"-r"_s, kRefusalReason, kRefusingQueue});
    QVERIFY(m_scheduler.admin({u"-d"_s, kDefaultQueue}));
    QVERIFY2(m_scheduler.run(u"lpstat"_s, {u"-d"_s}).contains(kDefaultQueue), "the PDF queue is the default");
    QVERIFY(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty());

    m_fixture = new ServiceFixture;
    const TSettlementsYear year = SampleYear();
    m_fixture->account.Data.ShowYear = year.Year;
    m_fixture->account.Data.ObrotyCZMain_WN = year.WN[0];
    m_fixture->account.Data.ObrotyCZMain_MA = year.MA[0];
    m_preview = new TPrn_Preview;
    SetPrn_Preview(m_preview);
    TPrn_Gen::SetPrintDialog([this](QWidget *, ReportPrinterSettings &, int) {
        ++m_dialogsShown;
        return true;
    });
}

void tst_PrintingCups::cleanupTestCase()
{
    TPrn_Gen::SetPrintDialog(nullptr);
    delete m_preview;
    delete m_fixture;
    m_scheduler.stop();
}

void tst_PrintingCups::cleanup()
{
    if (m_preview->isVisible())
        m_preview->close();
    TPrn_Gen::SetChosenPrinter({});
    m_fixture->messages.messages.clear();
}

std::unique_ptr<QWidget> tst_PrintingCups::openView(const QString &view)
{
    std::unique_ptr<QWidget> window;
    if (view == u"settlements") {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *panel = new TFrame_InfoRozrZasob(m_fixture->access, window.get());
        layout->addWidget(panel);
        panel->ShowSettlements(SampleYear());
        window->resize(1200, 800);
    } else if (view == u"monthcard") {
        window = std::make_unique<TForm_KartMca>(2020, 3, 0, nullptr, m_fixture->access, m_ledger,
                                                 AccountState{180.0, 170.0, -10.0});
    } else if (view == u"chargedetail") {
        window = std::make_unique<TForm_NalCzynszDtl>(10, 10, 20, m_charge, m_fixture->account.Data,
                                                      m_fixture->account.Session);
    } else {
        const TSettlementsYear year = SampleYear();
        window = std::make_unique<TForm_YearChart>(
            YearChartData::From(2020, 0, YearSettlementFigures::Compute(12, year.WN[0], year.MA[0])),
            m_fixture->account.Session, nullptr);
    }
    return window;
}

bool tst_PrintingCups::previewShown()
{
    return WaitFor(
        [this] {
            const std::shared_ptr<PageStore> &pages = m_preview->ShownPages();
            return m_preview->isVisible() && pages && pages->isFinished() && pages->pageCount() > 0;
        },
        20000);
}

void tst_PrintingCups::printsOneJobOnTheDefaultQueue_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("fromPreview");
    QTest::addColumn<QString>("jobName");
    const QList<std::pair<QString, QString>> views = {
        {u"settlements"_s, u"Kartoteka rozrachunkowa – 2020, czynsze"_s},
        {u"monthcard"_s, u"Kartoteka miesięczna – marzec 2020, czynsze"_s},
        {u"chargedetail"_s, u"Szczegóły naliczenia obciążenia – marzec 2020, czynsze"_s},
        {u"chart"_s, u"Wykres rozrachunków – 2020, czynsze"_s},
    };
    for (const auto &[view, jobName] : views) {
        QTest::addRow("%s, window", qPrintable(view)) << view << false << jobName;
        QTest::addRow("%s, preview", qPrintable(view)) << view << true << jobName;
    }
}

void tst_PrintingCups::printsOneJobOnTheDefaultQueue()
{
    QFETCH(QString, view);
    QFETCH(bool, fromPreview);
    QFETCH(QString, jobName);

    const std::unique_ptr<QWidget> window = openView(view);
    QVERIFY(ShowActive(window.get()));
    auto *print = window->findChild<TWSpeedButton *>(u"ButtonPrint"_s);
    auto *preview = window->findChild<TWSpeedButton *>(u"ButtonPreview"_s);
    QVERIFY(print && preview);

    // The export of the same pages, to compare the print with.
    ClickWidget(preview);
    QVERIFY2(previewShown(), qPrintable(m_fixture->messages.texts().join(u'|')));
    const QString exported = m_files.filePath(u"%1-eksport.pdf"_s.arg(view));
    m_preview->SetFileNameChooser([exported](QWidget *, TPrn_Preview::FileDialogKind) { return exported; });
    ClickWidget(m_preview->findChild<TWSpeedButton *>(u"But_Save"_s));
    m_preview->SetFileNameChooser(nullptr);
    QVERIFY(QFile::exists(exported));

    const int before = LastJobId();
    const int dialogs = m_dialogsShown;
    QWidget *printedFrom = window.get();
    if (fromPreview) {
        printedFrom = m_preview;
        ClickWidget(m_preview->findChild<TWSpeedButton *>(u"ButtonPrint"_s));
        QCOMPARE(m_dialogsShown, dialogs + 1);
    } else {
        m_preview->close();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        ClickWidget(print);
        QCOMPARE(m_dialogsShown, dialogs);
    }
    QVERIFY2(m_fixture->messages.messages.isEmpty(), qPrintable(m_fixture->messages.texts().join(u'|')));

    QList<QueuedJob> jobs;
    QVERIFY(WaitFor(
        [&] {
            jobs = JobsAfter(before);
            return !jobs.isEmpty() && std::all_of(jobs.begin(), jobs.end(), [](const QueuedJob &j) {
                return j.state >= IPP_JSTATE_STOPPED;
            });
        },
        20000));
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].dest, kDefaultQueue);
    QCOMPARE(jobs[0].state, IPP_JSTATE_COMPLETED);
    QCOMPARE(jobs[0].title, jobName);

    auto *notice = printedFrom->findChild<QLabel *>(u"PrintNotice"_s);
    QVERIFY2(notice, "a sent print is confirmed in the window");
    QCOMPARE(notice->text(), u"Wysłano do drukarki „PDF” (zadanie %1)."_s.arg(jobs[0].id));

    const QString spooled = QDir(m_scheduler.spool()).filePath(u"d%1-001"_s.arg(jobs[0].id, 5, 10, QChar(u'0')));
    QVERIFY2(QFile::exists(spooled), qPrintable(spooled));
    QCOMPARE(LaidOutText(spooled), LaidOutText(exported));
    QCOMPARE(PdfInfo(spooled, u"Pages"_s), PdfInfo(exported, u"Pages"_s));
    // "595 x 842 pts (A4)": A4, upright.
    const QString size = PdfInfo(spooled, u"Page size"_s);
    const QStringList sides = size.split(u' ');
    QVERIFY2(size.endsWith(u"(A4)"_s) && sides.size() > 2 && sides[0].toDouble() < sides[2].toDouble(),
             qPrintable(size));
}

// Ctrl+P opens the real print dialog; what it chooses is the program's printer
// from then on.
void tst_PrintingCups::printDialogChoosesThePrinter()
{
    const std::unique_ptr<QWidget> window = openView(u"monthcard"_s);
    QVERIFY(ShowActive(window.get()));
    TPrn_Gen::SetPrintDialog(nullptr);
    const QByteArray nonInteractive = qgetenv("DOMVEL_NONINTERACTIVE");
    qunsetenv("DOMVEL_NONINTERACTIVE");
    const auto restore = qScopeGuard([&] {
        qputenv("DOMVEL_NONINTERACTIVE", nonInteractive);
        TPrn_Gen::SetPrintDialog([this](QWidget *, ReportPrinterSettings &, int) {
            ++m_dialogsShown;
            return true;
        });
    });

    // The dialog in the program's language, as the program shows it.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Polish), u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    const int before = LastJobId();
    QString printerShown;
    bool rangeOffered = false;
    bool shown = false;
    WhenModal<QPrintDialog>(this, [&](QPrintDialog *dialog) {
        shown = true;
        printerShown = dialog->printer()->printerName();
        rangeOffered = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        // For the manual's picture: the dialog with its options (copies, pages) shown.
        const QByteArray shots = qgetenv("DOMVEL_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text().contains(u">>"_s))
                    button->click();
            }
            QTest::qWait(200);
            dialog->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(u"print-dialog.png"_s));
        }
        dialog->accept();
    });
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);

    QVERIFY2(m_fixture->messages.messages.isEmpty(), qPrintable(m_fixture->messages.texts().join(u'|')));
    QVERIFY2(shown, "Ctrl+P opens the print dialog");
    QCOMPARE(printerShown, kDefaultQueue);
    QVERIFY(rangeOffered);
    QCOMPARE(TPrn_Gen::ChosenPrinter(), kDefaultQueue);
    QList<QueuedJob> jobs;
    QVERIFY(WaitFor(
        [&] {
            jobs = JobsAfter(before);
            return jobs.size() == 1 && jobs[0].state >= IPP_JSTATE_STOPPED;
        },
        20000));
    QCOMPARE(jobs[0].dest, kDefaultQueue);
}

// A printer that cannot print the outer 12.7 mm at the top and bottom (CUPS's
// sample HP LaserJet driver) gets the month card scaled into what it prints;
// the export stays as it was.
void tst_PrintingCups::pageFitsThePrintableArea()
{
    // The driver's PPD is made here, as the test's own user: the scheduler
    // would run its driver helper as an unprivileged user, which a build root
    // closed to other users (such as a fresh-machine check's) does not let run.
    QProcess driver;
    driver.start(u"/usr/lib/cups/daemon/cups-driverd"_s, {u"cat"_s, u"drv:///sample.drv/laserjet.ppd"_s});
    QVERIFY(driver.waitForFinished(20000));
    const QByteArray ppd = driver.readAllStandardOutput();
    QVERIFY2(ppd.startsWith("*PPD-Adobe"), "the sample HP driver gave no PPD (cups-ppdc installed?)");
    const QString ppdFile = m_files.filePath(u"laserjet.ppd"_s);
    QFile ppdOut(ppdFile);
    QVERIFY(ppdOut.open(QIODevice::WriteOnly) && ppdOut.write(ppd) == ppd.size());
    ppdOut.close();
    QVERIFY(m_scheduler.admin({u"-p"_s, u"HP"_s, u"-E"_s, u"-v"_s, u"file:/dev/null"_s, u"-P"_s, ppdFile}));
    const auto removeQueue = qScopeGuard([this] { m_scheduler.admin({u"-x"_s, u"HP"_s}); });
    const std::unique_ptr<QWidget> window = openView(u"monthcard"_s);
    QVERIFY(ShowActive(window.get()));
    ClickWidget(window->findChild<TWSpeedButton *>(u"ButtonPreview"_s));
    QVERIFY(previewShown());
    const QString exported = m_files.filePath(u"fit-eksport.pdf"_s);
    m_preview->SetFileNameChooser([exported](QWidget *, TPrn_Preview::FileDialogKind) { return exported; });
    ClickWidget(m_preview->findChild<TWSpeedButton *>(u"But_Save"_s));
    m_preview->SetFileNameChooser(nullptr);
    m_preview->close();

    const int before = LastJobId();
    TPrn_Gen::SetChosenPrinter(u"HP"_s);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    ClickWidget(window->findChild<TWSpeedButton *>(u"ButtonPrint"_s));
    QVERIFY2(m_fixture->messages.messages.isEmpty(), qPrintable(m_fixture->messages.texts().join(u'|')));
    QList<QueuedJob> jobs;
    QVERIFY(WaitFor(
        [&] {
            jobs = JobsAfter(before);
            return jobs.size() == 1 && jobs[0].state >= IPP_JSTATE_STOPPED;
        },
        30000));
    const QString spooled = QDir(m_scheduler.spool()).filePath(u"d%1-001"_s.arg(jobs[0].id, 5, 10, QChar(u'0')));

    const double margin = 36; // 12.7 mm in points
    const auto [exportTop, exportBottom] = TextTopAndBottom(exported);
    const auto [printTop, printBottom] = TextTopAndBottom(spooled);
    qInfo("text from %.1f to %.1f pt in the export, %.1f to %.1f pt in the print", exportTop, exportBottom, printTop,
          printBottom);
    QVERIFY2(exportTop < margin, "the month card's header lies in the margin such a printer cannot print");
    QVERIFY2(printTop >= margin - 0.5 && printBottom <= 841.89 - margin + 0.5, "printed where the printer prints");
    QCOMPARE(LaidOutText(spooled), LaidOutText(exported));
}

void tst_PrintingCups::refusedJobIsAnError()
{
    QVERIFY(m_scheduler.admin({u"-d"_s, kRefusingQueue}));
    const auto restore = qScopeGuard([this] { m_scheduler.admin({u"-d"_s, kDefaultQueue}); });
    const int before = LastJobId();

    TestPrnReport report(5);
    QVERIFY2(!report.PrintReport(), "a refused print is not a success");
    QCOMPARE(m_fixture->messages.messages.size(), 1);
    QCOMPARE(m_fixture->messages.messages[0].icon, MessageIcon::Error);
    QCOMPARE(m_fixture->messages.messages[0].text,
             u"Drukarka „%1” nie przyjęła wydruku: %2"_s.arg(kRefusingQueue, kRefusalReason));

    // The same from the preview.
    m_fixture->messages.messages.clear();
    QVERIFY(report.PreviewReport());
    QVERIFY(previewShown());
    ClickWidget(m_preview->findChild<TWSpeedButton *>(u"ButtonPrint"_s));
    QCOMPARE(m_fixture->messages.texts(),
             QStringList{u"Drukarka „%1” nie przyjęła wydruku: %2"_s.arg(kRefusingQueue, kRefusalReason)});
    QCOMPARE(JobsAfter(before).size(), 0);
}

void tst_PrintingCups::noDefaultPrinterPrintsNothing()
{
    // A queue made anew is nobody's default.
    QVERIFY(m_scheduler.admin({u"-x"_s, kDefaultQueue}));
    QVERIFY(m_scheduler.admin({u"-p"_s, kDefaultQueue, u"-E"_s, u"-v"_s, u"file:/dev/null"_s}));
    const auto restore = qScopeGuard([this] { m_scheduler.admin({u"-d"_s, kDefaultQueue}); });
    QVERIFY2(m_scheduler.run(u"lpstat"_s, {u"-d"_s}).contains(u"no system default"_s),
             qPrintable(m_scheduler.run(u"lpstat"_s, {u"-d"_s})));
    const int before = LastJobId();

    TestPrnReport report(5);
    QVERIFY(!report.PrintReport());
    QCOMPARE(m_fixture->messages.texts(),
             QStringList{u"W systemie są drukarki, ale żadna nie jest drukarką domyślną. Wydruku nie wysłano.\n"
                         "Wybierz drukarkę w oknie wydruku (Ctrl+P) albo ustaw drukarkę domyślną w systemie."_s});
    QCOMPARE(JobsAfter(before).size(), 0);
}

void tst_PrintingCups::unknownPrinterIsAnError()
{
    const int before = LastJobId();
    TPrn_Gen::SetChosenPrinter(u"Nieistniejąca"_s);
    TestPrnReport report(5);
    QVERIFY(!report.PrintReport());
    QCOMPARE(m_fixture->messages.texts(), QStringList{u"Drukarka „Nieistniejąca” jest niedostępna."_s});
    QCOMPARE(JobsAfter(before).size(), 0);
}

void tst_PrintingCups::silentPrintSystemDoesNotFreeze_data()
{
    QTest::addColumn<bool>("chosen"); // a printer chosen earlier: no look-up, the job itself waits
    QTest::addColumn<bool>("fromPreview");
    QTest::newRow("looking up the default printer") << false << false;
    QTest::newRow("submitting to the chosen printer") << true << false;
    QTest::newRow("from the preview") << false << true;
}

// A print server that takes the connection and never answers: the print ends
// with a message within the bound, and the window paints meanwhile.
void tst_PrintingCups::silentPrintSystemDoesNotFreeze()
{
    QFETCH(bool, chosen);
    QFETCH(bool, fromPreview);
    QLocalServer silent;
    const QString address = m_files.filePath(u"silent.sock"_s);
    QVERIFY(silent.listen(address));
    const auto bound = 2000ms;
    const auto oldBound = ReportPrinter::timeout();
    ReportPrinter::setTimeout(bound);
    qputenv("CUPS_SERVER", address.toLocal8Bit());
    const auto restore = qScopeGuard([&] {
        qputenv("CUPS_SERVER", m_scheduler.socket().toLocal8Bit());
        ReportPrinter::setTimeout(oldBound);
    });

    PaintCounter window;
    window.resize(200, 100);
    QVERIFY(ShowActive(&window));
    QTimer ticker;
    int ticks = 0;
    connect(&ticker, &QTimer::timeout, &window, [&] {
        ++ticks;
        window.update();
    });
    ticker.start(10);

    // The loop left idle for as long as the bound, for comparison.
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(int(bound.count()));
    const qint64 idleMs = clock.elapsed();
    const int idleTicks = ticks;
    const int idlePaints = window.paints;

    TestPrnReport report(5);
    if (fromPreview) {
        QVERIFY(report.PreviewReport());
        QVERIFY(previewShown());
    }
    if (chosen)
        TPrn_Gen::SetChosenPrinter(kDefaultQueue);
    ticks = 0;
    window.paints = 0;
    clock.restart();
    if (fromPreview)
        ClickWidget(m_preview->findChild<TWSpeedButton *>(u"ButtonPrint"_s));
    else
        QVERIFY(!report.PrintReport());
    const qint64 waitedMs = clock.elapsed();
    QCOMPARE(m_fixture->messages.texts(),
             QStringList{u"System drukowania nie odpowiada (czekano 2 s). Wydruku nie wysłano."_s});
    QVERIFY2(waitedMs < 2 * idleMs, qPrintable(u"waited %1 ms; the bound took %2 ms idle"_s.arg(waitedMs).arg(idleMs)));
    // As the service calls: live when the loop delivers a sixth of its idle ticks.
    QVERIFY2(ticks * 6 >= idleTicks, qPrintable(u"%1 ticks while waiting, %2 idle"_s.arg(ticks).arg(idleTicks)));
    QVERIFY2(window.paints * 6 >= idlePaints,
             qPrintable(u"%1 paints while waiting, %2 idle"_s.arg(window.paints).arg(idlePaints)));
}

// Without a scheduler the program has no printer: the notice, and the preview
// still works.
void tst_PrintingCups::noSchedulerShowsTheNoPrinterNotice()
{
    qputenv("CUPS_SERVER", m_files.filePath(u"nobody-listens.sock"_s).toLocal8Bit());
    const auto restore = qScopeGuard([this] { qputenv("CUPS_SERVER", m_scheduler.socket().toLocal8Bit()); });
    TestPrnReport report(5);
    QVERIFY(!report.PrintReport());
    QCOMPARE(m_fixture->messages.texts(), QStringList{u"W systemie nie zainstalowano żadnej drukarki."_s});
    m_fixture->messages.messages.clear();
    QVERIFY(report.PreviewReport());
    QVERIFY(previewShown());
    QVERIFY(m_fixture->messages.messages.isEmpty());
}

DOMVEL_VIEWS_TEST_MAIN(tst_PrintingCups)

#include "tst_printing_cups.moc"
