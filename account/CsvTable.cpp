#include "account/CsvTable.h"

#include "account/FormatAmount.h"
#include "common/DateHelpers.h"

#include <QDate>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char16_t kSeparator = u';';

bool StartsLikeFormula(const QString &text)
{
    return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
}

// "-12,30", "3", "0,5": what a spreadsheet reads as a number and never as a formula.
bool IsPlainNumber(const QString &text)
{
    static const QRegularExpression number(u"^-?[0-9]+(,[0-9]+)?$"_s);
    return number.match(text).hasMatch();
}

QString Field(const QString &value, CsvKind kind)
{
    QString text = value;
    if (StartsLikeFormula(text) && !(kind == CsvKind::Value && IsPlainNumber(text)))
        text.prepend(u'\'');
    if (!text.contains(kSeparator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    text.replace(u"\""_s, u"\"\""_s);
    return u'"' + text + u'"';
}

void AppendFields(QStringList &out, const QStringList &fields, const QList<CsvKind> &kinds)
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        out.append(Field(fields[i], kinds.value(i, CsvKind::Text)));
}

QString Record(const QStringList &fields)
{
    return fields.join(kSeparator) + u"\r\n"_s;
}

bool AllEmpty(const QStringList &fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const QString &f) { return f.isEmpty(); });
}

} // namespace

QByteArray CsvTable::ToBytes() const
{
    QString text;
    if (!Title.isEmpty())
        text += Record({Field(Title, CsvKind::Text)}) + u"\r\n"_s;
    const bool summary = !SummaryHeader.isEmpty();
    // Beside the table: its width, an empty column, then the summary.
    auto record = [&](const QStringList &fields, const QList<CsvKind> &kinds, const QStringList *summaryFields,
                      const QList<CsvKind> &summaryKinds) {
        QStringList out;
        AppendFields(out, fields, kinds);
        if (summaryFields) {
            while (out.size() < Header.size())
                out.append(QString());
            out.append(QString());
            AppendFields(out, *summaryFields, summaryKinds);
        }
        return Record(out);
    };
    text += record(Header, {}, summary ? &SummaryHeader : nullptr, {});
    const qsizetype count = summary ? std::max(Rows.size(), Summary.size()) : Rows.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QStringList row = Rows.value(i);
        const QStringList *summaryRow = i < Summary.size() ? &Summary[i] : nullptr;
        text += record(row, Kinds, summaryRow, SummaryKinds);
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<CsvTable> CsvTable::FromBytes(const QByteArray &bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(body);
    if (decoder.hasError())
        return std::nullopt;

    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == kSeparator) {
            record.append(field);
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (fieldStarted || !field.isEmpty()) {
        record.append(field);
        records.append(record);
    }
    CsvTable table;
    if (records.size() >= 2 && records[0].size() == 1 && records[1] == QStringList{QString()}) {
        table.Title = records[0][0];
        records.remove(0, 2);
    }
    if (records.isEmpty())
        return std::nullopt;
    const QStringList header = records.takeFirst();
    const qsizetype width = header.indexOf(QString());
    if (width <= 0 || width + 1 >= header.size()) {
        table.Header = header;
        table.Rows = records;
        return table;
    }
    table.Header = header.mid(0, width);
    table.SummaryHeader = header.mid(width + 1);
    for (const QStringList &r : std::as_const(records)) {
        const QStringList row = r.mid(0, width);
        if (!AllEmpty(row))
            table.Rows.append(row);
        if (r.size() > width + 1)
            table.Summary.append(r.mid(width + 1));
    }
    return table;
}

bool CsvTable::Save(const QString &fileName, QString *error) const
{
    QSaveFile file(fileName);
    const QByteArray bytes = ToBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString CsvAmount(double value)
{
    // The windows' rounding, then the spreadsheet's form of the same figure.
    static const QLocale polish(QLocale::Polish, QLocale::Poland);
    QString text = FormatAmount(value, polish);
    text.remove(polish.groupSeparator());
    text.remove(u' ');
    return text;
}

QString CsvDate(double dateValue)
{
    if (dateValue == 0)
        return {};
    return ValueToDate(dateValue).toString(u"dd.MM.yyyy"_s);
}

std::optional<double> ParseCsvAmount(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.remove(u' ');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || t.isEmpty())
        return std::nullopt;
    return v;
}
