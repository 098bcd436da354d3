#include "account/CsvExports.h"
#include "account/CsvTable.h"
#include "account/TU_WEBServiceDokData.h"
#include "account/TU_WEBServiceKsgData.h"
#include "account/YearSettlementFigures.h"
#include "common/DateHelpers.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace {

// LibreOffice's import options, fixed whatever the machine's locale: ";"
// between fields, '"' around texts, UTF-8, from line 1, Polish (decimal comma,
// dd.mm.yyyy), quoted fields not forced to text, dates and other special
// numbers detected, formulas evaluated, as a tenant's spreadsheet opens the file.
const QString kImport = u"CSV:59,34,76,1,,1045,false,true,false,false,false,1,true"_s;

// Where each check sums an amount column: a formula in column Z of a record
// appended below the file, evaluated by the spreadsheet itself.
constexpr int kSumColumn = 25;

double Date(int y, int m, int d)
{
    return DateToValue(QDate(y, m, d));
}

struct Cell
{
    QString type; // office:value-type: "float", "date", "string", ...
    QString value; // office:value or office:date-value
    QString text;
    bool formula = false;
};

using Sheet = QList<QList<Cell>>;

// At the start of a cell: its paragraphs up to the cell's end, joined by line breaks.
QString CellText(QXmlStreamReader &xml)
{
    QStringList paragraphs;
    bool inParagraph = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"p") {
            paragraphs.append(QString());
            inParagraph = true;
        } else if (xml.isEndElement() && xml.name() == u"p") {
            inParagraph = false;
        } else if (inParagraph && xml.isCharacters()) {
            paragraphs.last() += xml.text();
        } else if (inParagraph && xml.isStartElement() && xml.name() == u"s") {
            paragraphs.last() += QString(std::max(1, xml.attributes().value(u"text:c"_s).toInt()), u' ');
        } else if (inParagraph && xml.isStartElement() && xml.name() == u"tab") {
            paragraphs.last() += u'\t';
        } else if (xml.isEndElement() && xml.name().endsWith(u"table-cell")) {
            break;
        }
    }
    return paragraphs.join(u'\n');
}

// The first sheet of a flat OpenDocument spreadsheet, rows and cells with
// their repetitions spelled out (at most 200 of either).
Sheet ReadSheet(const QByteArray &fods)
{
    Sheet sheet;
    QXmlStreamReader xml(fods);
    bool inTable = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"table" && !inTable) {
            inTable = true;
        } else if (xml.isEndElement() && xml.name() == u"table" && inTable) {
            break;
        } else if (inTable && xml.isStartElement() && xml.name() == u"table-row") {
            const int rows = std::clamp(xml.attributes().value(u"table:number-rows-repeated"_s).toInt(), 1, 200);
            QList<Cell> row;
            while (xml.readNextStartElement()) {
                const QXmlStreamAttributes a = xml.attributes();
                const int repeat = std::clamp(a.value(u"table:number-columns-repeated"_s).toInt(), 1, 200);
                Cell c;
                c.type = a.value(u"office:value-type"_s).toString();
                c.value = a.hasAttribute(u"office:date-value"_s) ? a.value(u"office:date-value"_s).toString()
                                                                 : a.value(u"office:value"_s).toString();
                c.formula = a.hasAttribute(u"table:formula"_s);
                c.text = CellText(xml);
                for (int i = 0; i < repeat; ++i)
                    row.append(c);
            }
            for (int i = 0; i < rows; ++i)
                sheet.append(row);
        }
    }
    return sheet;
}

Cell At(const Sheet &sheet, int row, int column)
{
    return sheet.value(row).value(column);
}

// The row whose first cell reads `text`, or -1.
int RowOf(const Sheet &sheet, const QString &text, int column = 0)
{
    for (int r = 0; r < sheet.size(); ++r)
        if (At(sheet, r, column).text == text)
            return r;
    return -1;
}

// The file with the sums of the given columns (letters) appended, one record each.
QByteArray WithSums(const CsvTable &table, const QStringList &columns)
{
    QByteArray bytes = table.ToBytes();
    for (const QString &c : columns)
        bytes += QByteArray(kSumColumn, ';') + "=SUM(" + c.toLatin1() + ":" + c.toLatin1() + ")\r\n";
    return bytes;
}

QList<double> SumsIn(const Sheet &sheet)
{
    QList<double> sums;
    for (const QList<Cell> &row : sheet) {
        const Cell c = row.value(kSumColumn);
        if (c.formula)
            sums.append(c.type == u"float" ? c.value.toDouble() : qQNaN());
    }
    return sums;
}

} // namespace

// The spreadsheet files opened in a spreadsheet that evaluates them
// (LibreOffice Calc, headless): a text from the service never becomes a
// formula, amounts arrive as numbers and dates as dates, and a sum over an
// amount column gives the true total.
class tst_SpreadsheetCalc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void yearTable();
    void monthCard();
    void chargeDetail();

private:
    QTemporaryDir m_dir;
    QMap<QString, Sheet> m_sheets;
};

void tst_SpreadsheetCalc::initTestCase()
{
    const QString office = QStandardPaths::findExecutable(u"soffice"_s);
    QVERIFY2(!office.isEmpty(), "soffice (libreoffice-calc-nogui) is not installed: run scripts/setup.sh");
    QVERIFY(m_dir.isValid());

    QList<double> debits, credits;
    for (int j = 0; j < 13; ++j) {
        debits << (j == 0 ? 1500.0 : 804.14 + j);
        credits << (j == 0 ? 1400.0 : 800.0);
    }
    const YearSettlementFigures year = YearSettlementFigures::Compute(5, debits, credits);

    TU_WEBServiceKsgData ledger;
    ledger.KontoKsg = 0;
    ledger.Year = 2024;
    ledger.Month = 3;
    ledger.KsgNumber = 3;
    ledger.KsgStrona = {0, 1, 1};
    ledger.KsgTypDok = {1, 3, 4};
    ledger.KsgID_Dok_Master = {7, 8, 9};
    ledger.KsgDataOperacji = {Date(2024, 3, 1), Date(2024, 3, 10), Date(2024, 3, 11)};
    ledger.KsgDataOperRozrach = {Date(2024, 3, 15), Date(2024, 3, 10), 0};
    ledger.KsgValue = {512.34, 500.0, 12.34};
    // What a payer may type into a transfer title.
    ledger.KsgTrescOper = {u"Opłata za marzec"_s, u"-2+3"_s, u"@SUM(1+1)"_s};
    ledger.KsgNrDokMaster = {u"N/1"_s, u"WB 12/2024"_s, u"K/3"_s};
    const MonthCardFigures figures = MonthCardFigures::Compute({1000, 900, -100}, 3, ledger.KsgStrona, ledger.KsgValue,
                                                               ledger.KsgDataOperRozrach, Date(2024, 3, 31));

    TU_WEBServiceDokData d;
    d.DataOperacji = Date(2024, 3, 1);
    d.DataNalFrom = Date(2024, 3, 1);
    d.DataNalTo = Date(2024, 3, 31);
    d.TrescOper = u"Naliczenie opłat za marzec 2024"_s;
    d.SklNumber = 2;
    d.NazwaSkl = {u"=2+3"_s, u"Eksploatacja"_s};
    d.IloscAsStr = {u"52,40 m2"_s, u"3"_s};
    d.Cena = {2.1, 12.5};
    d.WspolczAsStr = {u"1,00"_s, u"0,50"_s};
    d.UwzglCzescMca = {false, false};
    d.ValueNetto = {110.04, 18.75};
    d.ValueVAT = {8.8, 1.5};
    d.StVAT = {u"8"_s, u"8"_s};

    const QMap<QString, QByteArray> files{
        {u"rok"_s, WithSums(YearTableCsv(year, 2024, u"\"czynsze\""_s), {u"B"_s, u"C"_s})},
        {u"kartoteka"_s, WithSums(MonthCardCsv(ledger, figures), {u"E"_s, u"F"_s})},
        {u"naliczenie"_s, WithSums(ChargeDetailCsv(d), {u"G"_s})},
    };
    QStringList arguments{u"-env:UserInstallation=file://"_s + m_dir.filePath(u"profile"_s),
                          u"--headless"_s,
                          u"--norestore"_s,
                          u"--infilter="_s + kImport,
                          u"--convert-to"_s,
                          u"fods"_s,
                          u"--outdir"_s,
                          m_dir.filePath(u"out"_s)};
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile f(m_dir.filePath(it.key() + u".csv"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(it.value());
        arguments << f.fileName();
    }
    QProcess calc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, m_dir.path()); // a private profile, nothing of the user's
    calc.setProcessEnvironment(env);
    calc.setProcessChannelMode(QProcess::MergedChannels);
    calc.start(office, arguments);
    QVERIFY2(calc.waitForStarted(), qPrintable(calc.errorString()));
    if (!calc.waitForFinished(60'000)) {
        calc.kill();
        calc.waitForFinished();
        QFAIL("LibreOffice did not finish within 60 s");
    }
    const QByteArray output = calc.readAll();
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile f(m_dir.filePath(u"out/"_s + it.key() + u".fods"_s));
        QVERIFY2(f.open(QIODevice::ReadOnly), output.constData());
        m_sheets.insert(it.key(), ReadSheet(f.readAll()));
        QVERIFY2(!m_sheets[it.key()].isEmpty(), qPrintable(it.key()));
    }
}

void tst_SpreadsheetCalc::yearTable()
{
    const Sheet &s = m_sheets[u"rok"_s];
    QCOMPARE(At(s, 0, 0).text, u"Rozrachunki za rok 2024, kategoria „czynsze”"_s);
    const int header = RowOf(s, u"Okres"_s);
    QVERIFY(header > 0);
    const int january = header + 1;
    QCOMPARE(At(s, january, 0).text, u"styczeń"_s);
    QCOMPARE(At(s, january, 1).type, u"float"_s);
    QCOMPARE(At(s, january, 1).value.toDouble(), 805.14);
    QCOMPARE(At(s, january, 3).value.toDouble(), 800 - 805.14);
    // The sums over the columns are the months' charges and payments, nothing counted twice.
    double charges = 0;
    for (int m = 1; m <= 5; ++m)
        charges += 804.14 + m;
    const QList<double> sums = SumsIn(s);
    QCOMPARE(sums.size(), 2);
    QCOMPARE(qRound64(sums[0] * 100), qRound64(charges * 100));
    QCOMPARE(qRound64(sums[1] * 100), qint64(5 * 800 * 100));
    // The totals beside them still say what the window says.
    const int totals = RowOf(s, u"Razem"_s, 6);
    QVERIFY(totals > 0);
    QCOMPARE(qRound64(At(s, totals, 7).value.toDouble() * 100), qRound64((1500 + charges) * 100));
}

void tst_SpreadsheetCalc::monthCard()
{
    const Sheet &s = m_sheets[u"kartoteka"_s];
    QCOMPARE(At(s, 0, 0).text, u"Kartoteka miesięczna: marzec 2024, kategoria „czynsze”"_s);
    const int header = RowOf(s, u"Lp."_s);
    QVERIFY(header > 0);
    // Dates are dates, amounts numbers.
    const Cell date = At(s, header + 1, 1);
    QCOMPARE(date.type, u"date"_s);
    QCOMPARE(date.value, u"2024-03-01"_s);
    QCOMPARE(At(s, header + 1, 2).value, u"2024-03-15"_s);
    QCOMPARE(At(s, header + 1, 4).type, u"float"_s);
    QCOMPARE(At(s, header + 1, 4).value.toDouble(), 512.34);
    // The payers' texts stay texts.
    for (int r : {header + 2, header + 3}) {
        const Cell text = At(s, r, 6);
        QVERIFY2(!text.formula && text.type == u"string", qPrintable(text.text));
    }
    QVERIFY(At(s, header + 2, 6).text.endsWith(u"-2+3"_s));
    QVERIFY(At(s, header + 3, 6).text.endsWith(u"@SUM(1+1)"_s));
    const QList<double> sums = SumsIn(s);
    QCOMPARE(sums.size(), 2);
    QCOMPARE(qRound64(sums[0] * 100), qint64(51234));
    QCOMPARE(qRound64(sums[1] * 100), qint64(51234));
    // The states beside: the cumulative balance after the month.
    const int cumulative = RowOf(s, u"Narastająco"_s, 8);
    QVERIFY(cumulative > 0);
    QCOMPARE(At(s, cumulative, 11).type, u"float"_s);
    QCOMPARE(qRound64(At(s, cumulative, 11).value.toDouble() * 100), qint64(-10000));
}

void tst_SpreadsheetCalc::chargeDetail()
{
    const Sheet &s = m_sheets[u"naliczenie"_s];
    QVERIFY(At(s, 0, 0).text.startsWith(u"Szczegóły naliczenia obciążenia: Naliczenie opłat za marzec 2024"_s));
    const int header = RowOf(s, u"Lp."_s);
    QVERIFY(header > 0);
    // A component named "=2+3" is a text, not 5.
    const Cell name = At(s, header + 1, 1);
    QVERIFY2(!name.formula && name.type == u"string", qPrintable(name.type + u' ' + name.text));
    QVERIFY(name.text.endsWith(u"=2+3"_s));
    // The quantity is a number, its unit beside it.
    QCOMPARE(At(s, header + 1, 2).type, u"float"_s);
    QCOMPARE(At(s, header + 1, 2).value.toDouble(), 52.4);
    QCOMPARE(At(s, header + 1, 3).text, u"m2"_s);
    QCOMPARE(At(s, header + 2, 5).value.toDouble(), 0.5);
    const QList<double> sums = SumsIn(s);
    QCOMPARE(sums.size(), 1);
    QCOMPARE(qRound64(sums[0] * 100), qint64(11884 + 2025));
}

QTEST_GUILESS_MAIN(tst_SpreadsheetCalc)
#include "tst_spreadsheet_calc.moc"
