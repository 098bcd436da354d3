#include "account/CsvExports.h"

#include "account/BalanceRules.h"
#include "account/ChargePeriod.h"
#include "account/DisplayTexts.h"
#include "account/TU_WEBServiceDokData.h"
#include "account/TU_WEBServiceKsgData.h"
#include "account/YearSettlementFigures.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::Literals::StringLiterals;

QString YearTableMonthName(int month)
{
    static const std::array<QString, 12> names{u"styczeń"_s,  u"luty"_s,        u"marzec"_s,   u"kwiecień"_s,
                                               u"maj"_s,      u"czerwiec"_s,    u"lipiec"_s,   u"sierpień"_s,
                                               u"wrzesień"_s, u"październik"_s, u"listopad"_s, u"grudzień"_s};
    return month >= 1 && month <= 12 ? names[std::size_t(month - 1)] : QString();
}

QString CsvFileName(const QString &what, int year, int category, int month)
{
    QString name = what + u'-' + QString::number(year);
    if (month > 0)
        name += u"-%1"_s.arg(month, 2, 10, QLatin1Char('0'));
    QString categoryPart = CategoryText(category);
    categoryPart.replace(u" - "_s, u"-"_s).replace(u' ', u'-');
    if (!categoryPart.isEmpty())
        name += u'-' + categoryPart;
    return name + u".csv"_s;
}

std::optional<CsvQuantity> SplitQuantity(const QString &serviceText)
{
    // A sign, whole digits (grouped by spaces or not), a decimal part after a
    // comma or a point, then the unit, which does not begin with a digit.
    static const QRegularExpression quantity(
        u"^\\s*([-+]?)([0-9]{1,3}(?:[ \\x{00A0}\\x{202F}][0-9]{3})+|[0-9]+)(?:[.,]([0-9]+))?(?:\\s*([^0-9\\s].*?))?\\s*$"_s);
    const QRegularExpressionMatch m = quantity.match(serviceText);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    whole.remove(QRegularExpression(u"[ \\x{00A0}\\x{202F}]"_s));
    CsvQuantity q;
    q.Number = (m.captured(1) == u"-" ? u"-"_s : QString()) + whole;
    if (m.hasCaptured(3) && !m.captured(3).isEmpty())
        q.Number += u',' + m.captured(3);
    q.Unit = m.captured(4);
    return q;
}

namespace {

constexpr CsvKind kText = CsvKind::Text;
constexpr CsvKind kValue = CsvKind::Value;

// A category's name for a title, in Polish quotes: „czynsze - odsetki”.
QString TitleCategory(QString name)
{
    if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"')
        name = name.mid(1, name.size() - 2);
    return u"„"_s + name + u"”"_s;
}

// A service-formatted number ("0,50") as a number when it is a bare one, else the text as it came.
QString ServiceNumber(const QString &text)
{
    const std::optional<CsvQuantity> q = SplitQuantity(text);
    return q && q->Unit.isEmpty() ? q->Number : text;
}

} // namespace

CsvTable YearTableCsv(const YearSettlementFigures &f, int year, const QString &categoryName)
{
    CsvTable t;
    if (year > 0)
        t.Title = u"Rozrachunki za rok %1, kategoria %2"_s.arg(year).arg(TitleCategory(categoryName));
    t.Header = {u"Okres"_s, u"Obciążenia"_s, u"Zapłaty"_s, u"Saldo miesiąca"_s, u"Saldo narastająco"_s};
    t.Kinds = {kText, kValue, kValue, kValue, kValue};
    for (int m = 1; m <= f.MonthCount; ++m) {
        t.Rows.append({YearTableMonthName(m), CsvAmount(f.ObrotyWN[m]), CsvAmount(f.ObrotyMA[m]),
                       CsvAmount(f.SaldoMca(m)), CsvAmount(f.SaldoNar[m])});
    }
    // The totals include the opening state, as the window's "Razem" row does.
    t.SummaryHeader = {u"Podsumowanie"_s, u"Obciążenia"_s, u"Zapłaty"_s, u"Saldo narastająco"_s, u"Opis"_s};
    t.SummaryKinds = {kText, kValue, kValue, kValue, kText};
    t.Summary.append({u"Stan na początek roku"_s, CsvAmount(f.ObrotyWN[0]), CsvAmount(f.ObrotyMA[0]),
                      CsvAmount(f.SaldoNar[0]), QString()});
    t.Summary.append({u"Razem"_s, CsvAmount(f.RazemWN), CsvAmount(f.RazemMA), CsvAmount(f.SaldoNarRazem()),
                      BalanceDescription(f.SaldoNarRazem())});
    return t;
}

CsvTable MonthCardCsv(const TU_WEBServiceKsgData &ledger, const MonthCardFigures &figures)
{
    CsvTable t;
    t.Title = u"Kartoteka miesięczna: %1 %2, kategoria %3"_s.arg(
        YearTableMonthName(ledger.Month), QString::number(ledger.Year), TitleCategory(CategoryText(ledger.KontoKsg)));
    t.Header = {u"Lp."_s,        u"Data operacji"_s, u"Termin płatności"_s, u"Typ dokumentu"_s,
                u"Obciążenia"_s, u"Zapłaty"_s,       u"Treść operacji"_s};
    t.Kinds = {kValue, kValue, kValue, kText, kValue, kValue, kText};
    for (int i = 0; i < ledger.KsgNumber; ++i) {
        const TKsgEntry e = ledger.Entry(i);
        const bool debit = MonthCardFigures::IsDebit(e.Strona);
        QString text = e.TrescOper;
        // Payments booked without a text are known by their document number.
        if (text.isEmpty() && (e.TypDok == 3 || e.TypDok == 4 || e.TypDok == 5))
            text = e.NrDokMaster;
        t.Rows.append({QString::number(i + 1), CsvDate(e.DataOperacji), debit ? CsvDate(e.DataOperRozrach) : QString(),
                       DocumentKindText(e.TypDok), debit ? CsvAmount(e.Value) : QString(),
                       debit ? QString() : CsvAmount(e.Value), text});
    }
    t.SummaryHeader = {u"Stan"_s, u"Obciążenia"_s, u"Zapłaty"_s, u"Saldo"_s, u"Operacje"_s};
    t.SummaryKinds = {kText, kValue, kValue, kValue, kValue};
    auto state = [&t](const QString &name, const AccountState &s, const QString &count) {
        t.Summary.append({name, CsvAmount(s.ObrotyWN), CsvAmount(s.ObrotyMA), CsvAmount(s.Saldo), count});
    };
    state(u"Stan początkowy"_s, figures.Pocz, QString());
    state(u"W miesiącu"_s, figures.Mca, QString::number(ledger.KsgNumber));
    state(u"Narastająco"_s, figures.Nar, QString());
    return t;
}

CsvTable ChargeDetailCsv(const TU_WEBServiceDokData &details)
{
    const bool partial = IsPartialMonth(details.DataNalFrom, details.DataNalTo);
    CsvTable t;
    // One pass of arg(): a "%1" in the service's text stays as it is.
    t.Title = u"Szczegóły naliczenia obciążenia: %1, kategoria %2"_s.arg(details.TrescOper,
                                                                         TitleCategory(CategoryText(details.KontoKsg)));
    if (details.DataOperacji != 0)
        t.Title += u", data operacji "_s + CsvDate(details.DataOperacji);
    if (details.DataNalFrom != 0 && details.DataNalTo != 0)
        t.Title += u", okres %1–%2"_s.arg(CsvDate(details.DataNalFrom), CsvDate(details.DataNalTo));
    t.Header = {u"Lp."_s, u"Nazwa"_s, u"Ilość"_s, u"Jednostka"_s, u"Cena"_s, u"Współcz."_s, u"Brutto"_s};
    t.Kinds = {kValue, kText, kValue, kText, kValue, kValue, kValue};
    if (partial) {
        t.Header.append(u"Część miesiąca"_s);
        t.Kinds.append(kText);
    }
    double gross = 0;
    for (int i = 0; i < details.SklNumber; ++i) {
        const TDokComponent c = details.Component(i);
        const double rowGross = c.ValueNetto + c.ValueVAT;
        gross += rowGross;
        // A quantity that is not a number keeps its text, whole.
        const std::optional<CsvQuantity> quantity = SplitQuantity(c.IloscAsStr);
        QStringList row{QString::number(i + 1),
                        c.NazwaSkl,
                        quantity ? quantity->Number : c.IloscAsStr,
                        quantity ? quantity->Unit : QString(),
                        CsvAmount(c.Cena),
                        ServiceNumber(c.WspolczAsStr),
                        CsvAmount(rowGross)};
        if (partial)
            row.append(c.UwzglCzescMca ? u"*"_s : QString());
        t.Rows.append(row);
    }
    t.SummaryHeader = {u"Podsumowanie"_s, u"Brutto"_s};
    t.SummaryKinds = {kText, kValue};
    t.Summary.append({u"Razem"_s, CsvAmount(gross)});
    return t;
}
