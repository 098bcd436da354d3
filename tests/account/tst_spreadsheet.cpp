#include "account/CsvExports.h"
#include "account/CsvTable.h"
#include "account/FormatAmount.h"
#include "account/TU_WEBServiceDokData.h"
#include "account/TU_WEBServiceKsgData.h"
#include "account/YearSettlementFigures.h"
#include "common/DateHelpers.h"
#include "common/Errors.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

double Date(int y, int m, int d)
{
    return DateToValue(QDate(y, m, d));
}

// The figure a window's amount text stands for.
double Figure(const QString &windowText)
{
    const std::optional<double> v = ParseCsvAmount(windowText);
    if (!v)
        qFatal("not an amount: %s", qPrintable(windowText));
    return *v;
}

} // namespace

// Tables for spreadsheets: the file's form, escaping, atomic saving, and the
// three views' rows against what the windows show.
class tst_Spreadsheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void form();
    void fields_data();
    void fields();
    void amountsAndDates_data();
    void amountsAndDates();
    void formulasNeutralised_data();
    void formulasNeutralised();
    void quantities_data();
    void quantities();
    void savedAtomically();
    void yearTableRoundTrip();
    void monthCardRoundTrip();
    void chargeDetailRoundTrip();
    void shortArraysRaise();
};

void tst_Spreadsheet::form()
{
    CsvTable t;
    t.Header = {u"Okres"_s, u"Kwota"_s};
    t.Rows = {{u"styczeń"_s, u"-1234,50"_s}};
    t.Kinds = {CsvKind::Text, CsvKind::Value};
    const QByteArray bytes = t.ToBytes();
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "UTF-8 with a byte-order mark");
    QCOMPARE(bytes.mid(3), u"Okres;Kwota\r\nstyczeń;-1234,50\r\n"_s.toUtf8());
}

void tst_Spreadsheet::fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain") << u"czynsze"_s << QByteArray("czynsze");
    QTest::newRow("separator") << u"a;b"_s << QByteArray("\"a;b\"");
    QTest::newRow("quotes") << u"Spółdzielnia \"Zorza\""_s << QByteArray("\"Spółdzielnia \"\"Zorza\"\"\"");
    QTest::newRow("line break") << u"wiersz 1\nwiersz 2"_s << QByteArray("\"wiersz 1\nwiersz 2\"");
    QTest::newRow("carriage return") << u"a\r\nb"_s << QByteArray("\"a\r\nb\"");
    QTest::newRow("only a quote") << u"\""_s << QByteArray("\"\"\"\"");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("leading blanks") << u"  x "_s << QByteArray("  x ");
}

void tst_Spreadsheet::fields()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    CsvTable t;
    t.Header = {u"Pierwsza"_s, u"Druga"_s};
    t.Rows = {{text, u"koniec"_s}, {u"następny"_s, text}};
    const QByteArray bytes = t.ToBytes();
    QVERIFY2(bytes.contains("\r\n" + written + ";koniec\r\n"), bytes.constData());
    const std::optional<CsvTable> back = CsvTable::FromBytes(bytes);
    QVERIFY(back);
    QCOMPARE(back->Header, t.Header);
    QCOMPARE(back->Rows, t.Rows);
}

void tst_Spreadsheet::amountsAndDates_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << u"0,00"_s;
    QTest::newRow("grouped in the window") << 1234567.5 << u"1234567,50"_s;
    QTest::newRow("negative") << -12.3 << u"-12,30"_s;
    QTest::newRow("rounded as the window") << 2.675 << u"2,68"_s;
    QTest::newRow("tiny negative") << -0.001 << u"0,00"_s;
}

void tst_Spreadsheet::amountsAndDates()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(CsvAmount(value), text);
    // The same figure the window shows, grouping aside.
    QCOMPARE(ParseCsvAmount(text), ParseCsvAmount(FormatAmount(value)));
    QCOMPARE(CsvDate(Date(2024, 3, 5)), u"05.03.2024"_s);
    QCOMPARE(CsvDate(0), QString());
}

void tst_Spreadsheet::formulasNeutralised_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value"); // in a value column (amount, date) or a text column
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("formula") << u"=2+3"_s << false << QByteArray("'=2+3");
    QTest::newRow("plus") << u"+48 600 100 200"_s << false << QByteArray("'+48 600 100 200");
    QTest::newRow("minus") << u"-2+3"_s << false << QByteArray("'-2+3");
    QTest::newRow("a minus and a number in a text") << u"-5"_s << false << QByteArray("'-5");
    QTest::newRow("at") << u"@SUM(1+1)"_s << false << QByteArray("'@SUM(1+1)");
    QTest::newRow("tab") << u"\t=1"_s << false << QByteArray("'\t=1");
    QTest::newRow("carriage return") << u"\r=1"_s << false << QByteArray("\"'\r=1\"");
    QTest::newRow("quoted formula") << u"=HYPERLINK(\"x\";\"y\")"_s << false
                                    << QByteArray("\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\"");
    QTest::newRow("inside a text") << u"Opłata=2+3"_s << false << QByteArray("Opłata=2+3");
    QTest::newRow("negative amount") << u"-12,30"_s << true << QByteArray("-12,30");
    QTest::newRow("date") << u"05.03.2024"_s << true << QByteArray("05.03.2024");
    QTest::newRow("formula in a value column") << u"-1+1"_s << true << QByteArray("'-1+1");
}

void tst_Spreadsheet::formulasNeutralised()
{
    QFETCH(QString, text);
    QFETCH(bool, value);
    QFETCH(QByteArray, written);
    const CsvKind kind = value ? CsvKind::Value : CsvKind::Text;
    CsvTable t;
    t.Title = text; // a title is text
    t.Header = {u"Pole"_s, u"Koniec"_s};
    t.Kinds = {kind, CsvKind::Text};
    t.Rows = {{text, u"x"_s}};
    t.SummaryHeader = {u"Podsumowanie"_s};
    t.SummaryKinds = {kind};
    t.Summary = {{text}};
    const QByteArray bytes = t.ToBytes();
    QVERIFY2(bytes.contains("\r\n" + written + ";x;;" + written + "\r\n"), bytes.constData());
    if (!value)
        QVERIFY2(bytes.mid(3).startsWith(written + "\r\n"), bytes.constData());
}

void tst_Spreadsheet::quantities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("unit");
    QTest::newRow("area") << u"52,40 m2"_s << true << u"52,40"_s << u"m2"_s;
    QTest::newRow("bare") << u"3"_s << true << u"3"_s << QString();
    QTest::newRow("grouped") << u"1 234,5 kWh"_s << true << u"1234,5"_s << u"kWh"_s;
    QTest::newRow("no-break group") << u"12\u00A0000 l"_s << true << u"12000"_s << u"l"_s;
    QTest::newRow("point, no space") << u"2.5m3"_s << true << u"2,5"_s << u"m3"_s;
    QTest::newRow("correction") << u"-1,00 os."_s << true << u"-1,00"_s << u"os."_s;
    QTest::newRow("unit with digits") << u"4 m3/os"_s << true << u"4"_s << u"m3/os"_s;
    QTest::newRow("a word") << u"ryczałt"_s << false << QString() << QString();
    QTest::newRow("unit first") << u"m2 52"_s << false << QString() << QString();
    QTest::newRow("empty") << QString() << false << QString() << QString();
}

void tst_Spreadsheet::quantities()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(QString, figure);
    QFETCH(QString, unit);
    const std::optional<CsvQuantity> q = SplitQuantity(text);
    QCOMPARE(bool(q), number);
    if (!q)
        return;
    QCOMPARE(q->Number, figure);
    QCOMPARE(q->Unit, unit);
}

void tst_Spreadsheet::savedAtomically()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(u"zestawienie.csv"_s);
    CsvTable t;
    t.Header = {u"A"_s};
    QVERIFY(t.Save(name));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), t.ToBytes());
    // A folder that does not exist: an error, and no file.
    QString error;
    QVERIFY(!t.Save(dir.filePath(u"brak/plik.csv"_s), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(u"brak/plik.csv"_s)));
}

void tst_Spreadsheet::yearTableRoundTrip()
{
    QList<double> debits, credits;
    for (int j = 0; j < 13; ++j) {
        debits << 1000.10 * j + 0.005;
        credits << 990.0 * j;
    }
    const YearSettlementFigures f = YearSettlementFigures::Compute(5, debits, credits);
    const std::optional<CsvTable> back = CsvTable::FromBytes(YearTableCsv(f, 2024, u"\"czynsze\""_s).ToBytes());
    QVERIFY(back);
    QCOMPARE(back->Title, u"Rozrachunki za rok 2024, kategoria „czynsze”"_s);
    QCOMPARE(back->Header.first(), u"Okres"_s);
    QCOMPARE(back->Rows.size(), 5); // the five months, nothing else
    QCOMPARE(back->Rows[0][0], u"styczeń"_s);
    QCOMPARE(back->Rows[4][0], u"maj"_s);
    for (int m = 1; m <= 5; ++m) {
        const QStringList &row = back->Rows[m - 1];
        QCOMPARE(Figure(row[1]), Figure(FormatAmount(f.ObrotyWN[m])));
        QCOMPARE(Figure(row[2]), Figure(FormatAmount(f.ObrotyMA[m])));
        QCOMPARE(Figure(row[3]), Figure(FormatAmount(f.SaldoMca(m))));
        QCOMPARE(Figure(row[4]), Figure(FormatAmount(f.SaldoNar[m])));
    }
    // The opening state and the totals stand beside the months.
    QCOMPARE(back->Summary.size(), 2);
    const QStringList &opening = back->Summary[0];
    QCOMPARE(opening[0], u"Stan na początek roku"_s);
    QCOMPARE(Figure(opening[1]), Figure(FormatAmount(f.ObrotyWN[0])));
    QCOMPARE(Figure(opening[3]), Figure(FormatAmount(f.SaldoNar[0])));
    const QStringList &total = back->Summary[1];
    QCOMPARE(total[0], u"Razem"_s);
    QCOMPARE(Figure(total[1]), Figure(FormatAmount(f.RazemWN)));
    QCOMPARE(Figure(total[3]), Figure(FormatAmount(f.SaldoNarRazem())));
    QCOMPARE(total[4], u"(niedopłata)"_s);
}

void tst_Spreadsheet::monthCardRoundTrip()
{
    TU_WEBServiceKsgData ledger;
    ledger.KontoKsg = 0;
    ledger.Year = 2024;
    ledger.Month = 3;
    ledger.KsgNumber = 3;
    ledger.KsgStrona = {0, 1, 1};
    ledger.KsgTypDok = {1, 3, 4};
    ledger.KsgID_Dok_Master = {7, 8, 9};
    ledger.KsgDataOperacji = {Date(2024, 3, 1), Date(2024, 3, 10), Date(2024, 3, 11)};
    ledger.KsgDataOperRozrach = {Date(2024, 4, 15), Date(2024, 3, 10), 0};
    ledger.KsgValue = {512.34, 500.0, 12.34};
    ledger.KsgTrescOper = {u"Opłata; marzec \"lokal\""_s, QString(), u"kasa"_s};
    ledger.KsgNrDokMaster = {u"N/1"_s, u"WB 12/2024"_s, u"K/3"_s};
    const MonthCardFigures figures = MonthCardFigures::Compute({10, 20, 10}, 3, ledger.KsgStrona, ledger.KsgValue,
                                                               ledger.KsgDataOperRozrach, Date(2024, 3, 31));
    const std::optional<CsvTable> back = CsvTable::FromBytes(MonthCardCsv(ledger, figures).ToBytes());
    QVERIFY(back);
    QCOMPARE(back->Title, u"Kartoteka miesięczna: marzec 2024, kategoria „czynsze”"_s);
    QCOMPARE(back->Rows.size(), 3);
    QCOMPARE(back->Rows[0],
             (QStringList{u"1"_s, u"01.03.2024"_s, u"15.04.2024"_s, u"naliczenie opłaty"_s, u"512,34"_s, QString(),
                          u"Opłata; marzec \"lokal\""_s}));
    // A bank payment without a text shows its document number; payments have no term.
    QCOMPARE(back->Rows[1],
             (QStringList{u"2"_s, u"10.03.2024"_s, QString(), u"wpłata bankowa"_s, QString(), u"500,00"_s,
                          u"WB 12/2024"_s}));
    // The states stand beside the documents; the last column is the operation text only.
    QCOMPARE(back->SummaryHeader, (QStringList{u"Stan"_s, u"Obciążenia"_s, u"Zapłaty"_s, u"Saldo"_s, u"Operacje"_s}));
    QCOMPARE(back->Summary.size(), 3);
    QCOMPARE(back->Summary[1][0], u"W miesiącu"_s);
    QCOMPARE(Figure(back->Summary[1][1]), figures.Mca.ObrotyWN);
    QCOMPARE(Figure(back->Summary[1][2]), figures.Mca.ObrotyMA);
    QCOMPARE(back->Summary[1][4], u"3"_s);
    QCOMPARE(Figure(back->Summary[2][3]), figures.Nar.Saldo);
}

void tst_Spreadsheet::chargeDetailRoundTrip()
{
    TU_WEBServiceDokData d;
    d.DataNalFrom = Date(2020, 3, 15);
    d.DataNalTo = Date(2020, 3, 31);
    d.TrescOper = u"Zaliczka %2 na wodę"_s;
    d.SklNumber = 2;
    d.NazwaSkl = {u"Eksploatacja"_s, u"Woda; zimna"_s};
    d.IloscAsStr = {u"48,50"_s, u"3.5 m3"_s};
    d.Cena = {2.1, 12.5};
    d.WspolczAsStr = {u"1,00"_s, u"0,50"_s};
    d.UwzglCzescMca = {true, false};
    d.ValueNetto = {10.0, 37.5};
    d.ValueVAT = {0.8, 3.0};
    d.StVAT = {u"8"_s, u"8"_s};
    const std::optional<CsvTable> back = CsvTable::FromBytes(ChargeDetailCsv(d).ToBytes());
    QVERIFY(back);
    QCOMPARE(
        back->Title,
        u"Szczegóły naliczenia obciążenia: Zaliczka %2 na wodę, kategoria „czynsze”, okres 15.03.2020–31.03.2020"_s);
    QCOMPARE(back->Header.size(), 8); // the partial-month mark column
    QCOMPARE(back->Rows[0],
             (QStringList{u"1"_s, u"Eksploatacja"_s, u"48,50"_s, QString(), u"2,10"_s, u"1,00"_s, u"10,80"_s, u"*"_s}));
    QCOMPARE(back->Rows[1][1], u"Woda; zimna"_s);
    QCOMPARE(back->Rows[1].mid(2, 2), (QStringList{u"3,5"_s, u"m3"_s}));
    QCOMPARE(back->Rows.size(), 2);
    QCOMPARE(back->Summary, (QList<QStringList>{{u"Razem"_s, u"51,30"_s}}));

    // A whole month: no mark column.
    d.DataNalFrom = Date(2020, 3, 1);
    QCOMPARE(ChargeDetailCsv(d).Header.size(), 7);
}

void tst_Spreadsheet::shortArraysRaise()
{
    TU_WEBServiceDokData d;
    d.SklNumber = 2;
    d.NazwaSkl = {u"A"_s};
    QVERIFY_THROWS_EXCEPTION(IndexError, ChargeDetailCsv(d));
}

QTEST_GUILESS_MAIN(tst_Spreadsheet)
#include "tst_spreadsheet.moc"
