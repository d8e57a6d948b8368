#pragma once
// The print masks and the small helpers that many report sources define alike, one definition for
// all of them: a source names the ones it uses in its file-local namespace
// (`using reportshared::kMoney;`).
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "reports/engine/columnlayouts.h"
#include "reports/engine/reportlayout.h"

#include <QDate>
#include <QLatin1String>
#include <QString>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace qv::reportshared {

// ---- masks (kMoney9 and kMoney10: money with nine and ten digits before the point)

inline const QString kMoney = QStringLiteral("##,###,###,##0.00");
inline const QString kMoney10 = QStringLiteral("#,###,###,##0.00");
inline const QString kMoney9 = QStringLiteral("###,###,##0.00");
inline const QString kAmount = QStringLiteral("##,###,##0.00");
inline const QString kWhole = QStringLiteral("##,###,###,##0");
inline const QString kCount = QStringLiteral("##,##0");
inline const QString kQty = QStringLiteral("##,###,###,###.##");
// Spreadsheet amounts: no thousands separator.
inline const QString kSheetMoney = QStringLiteral("##0.00");

// ---- layout measures

// A spreadsheet layout's cell: its width and its row's height.
inline constexpr double kCell = 50, kRow = 12;
// The left edge of spreadsheet column `i` (from 0) of the layouts whose columns stand 40 apart.
inline double col(int i) { return i * 40.0; }
// The user-report columns whose widths are stored (R2WIDTH1 .. R2WIDTH10).
inline constexpr int kStoredWidths = 10;

// A text column of a column table: no first heading line, not summed.
inline LayoutColumn text(const char* name, const char* head, const char* field, double w)
{
    return {QString::fromLatin1(name), {}, QString::fromLatin1(head), QString::fromLatin1(field), {}, false, w};
}

// ---- texts and values

// The employee number that asks for a blank letter or form (one with no employee's details).
inline const QString kBlank = QStringLiteral("99999");

// The range's history is summed from one pass over the table and a sort by employee: the primary
// key's employee order would fetch every row of the company out of its place on disk.
inline const QString kByScan = QStringLiteral("plan sort (qvtran natural)");

inline Database& db() { return dm().ibquorin; }

// A stored flag or option letter compared as it is, and compared without its blanks.
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }
inline bool trimmedIs(const QString& v, const char* letter) { return v.trimmed() == QLatin1String(letter); }

inline bool oneOf(int r, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), r) != list.end(); }

inline QString trimmed(const QVariant& v) { return v.toString().trimmed(); }
// A stored text without its trailing blanks (leading blanks kept).
inline QString rightTrimmed(const QVariant& v) { return withoutTrailingSpace(v.toString()); }
// An employee number as the key of his sums: the stored number without the blanks the server pads
// it with on the right. Its leading blanks (a right-justified number) are part of it, so "9" and
// "    9" are two employees with their own sums.
inline QString numberKey(const QString& number) { return withoutTrailingSpace(number); }
inline QString numberKey(const QVariant& v) { return numberKey(v.toString()); }
// Loan numbers are kept right-justified: only the padding after the number goes.
inline QString loanNumber(const QVariant& v)
{
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

inline double cents(long double v) { return double(std::llround(v * 100.0L)) / 100.0; }
inline double centsB10(long double x) { return double(b10cents(x)); }

inline double num(const rep::RowSource& r, const char* f) { return r.value(QString::fromLatin1(f)).toDouble(); }
inline bool isKind(const rep::RowSource& r, const char* k) { return r.value(QStringLiteral("kind")).toString() == QLatin1String(k); }

inline QDate dateOf(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }
inline QDate parseDate(const QString& s)
{
    const QDate d = QDate::fromString(s.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d : QDate::fromString(s.trimmed(), QStringLiteral("d/M/yyyy"));
}

// The date and the time a report is run on, as its title line prints them.
inline QString runOn() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
inline QString runAt() { return QTime::currentTime().toString(QStringLiteral("hh:mm")); }

// ---- the run's state

// The currency mode of period `p` of the viewed year ("A" US$ only, "N" local only, else both):
// the period's own, else the company's.
inline QString modeOf(int p)
{
    const Context& c = ctx();
    if (p >= 0 && p < int(c.periodcurrency.size()) && !c.periodcurrency[size_t(p)].isEmpty())
        return c.periodcurrency[size_t(p)];
    return c.p7flag122;
}
inline bool twoCurrencies(const QString& mode) { return mode == QLatin1String("E") || mode == QLatin1String("C"); }

// True once the company pays with ZiG in 2024: its current period is marked so, or a period of
// 2024 it paid is (between the close of a period and the generation of the next one the current
// period has no company-total row yet, and its mark reads as the old currency's). Each period's
// own mark, not the session's current period, says whether the year's history is printed in ZWG.
inline bool zigPaid2024()
{
    const Context& c = ctx();
    if (c.zigused == flagtext::Y)
        return true;
    return db().scalar(QStringLiteral("select count(*) from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = 2024 "
                                      "and c7zigused = 'Y'"),
                       {c.c2comp})
               .toInt()
           > 0;
}

inline void select() { ctx().willprint = flagtext::Y; }

} // namespace qv::reportshared
