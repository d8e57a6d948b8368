/*
 * Reads one PAYE working record and derives from it and from the company flags what a screen
 * should show. readPayeWorking turns a qvpaye row into a PayeWorking looked up by field name.
 * steerOf condenses that record and the flags into a Steer, which the three rule functions then
 * test together with the record. The captions, the file name and the period steps work from the
 * values passed to them, so apart from the one query nothing here touches the database.
 */
#include "screens/payroll/payeworking.h"

#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "screens/payroll/payscreenhelpers.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {
using payscr::is;

// Takes the second of the parts between slashes, so "25/08/2020" and "2020/08/25" both give 8.
// Text without a slash, or with a month that is not a number, gives 0.
int monthOf(const QString& date)
{
    const QStringList parts = date.trimmed().split(QLatin1Char('/'));
    if (parts.size() < 2) return 0;
    return parts[1].toInt();
}
} // namespace

PayeWorking readPayeWorking(const QString& comp, const QString& number, int taxyear, int period)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvpaye where p2comp = ? and p2number = ? and "
                                                    "p2taxyear = ? and p2period = ?"),
                                     {comp, number, taxyear, period});
    // No record gives an empty PayeWorking, not an error.
    if (!q.next()) return {};
    QHash<QString, QVariant> f;
    const QSqlRecord r = q.record();
    // Names are stored in lower case, so lookups such as "p2fds" work whatever case the database
    // reports.
    for (int k = 0; k < r.count(); ++k) f.insert(r.fieldName(k).toLower(), q.value(k));
    return PayeWorking(std::move(f));
}

namespace payescreen {

// Period mode "A" settles the currency without looking at the record.
QString recordCurrency(const QString& periodmode, const PayeWorking& w)
{
    if (is(periodmode, "A")) return QStringLiteral("A");
    return w.s("p2zimorusd");
}

QString payeCurrency(const PayeWorking& w)
{
    if (!w.has("p2zpaye")) return QStringLiteral("Z");
    return w.s("p2moneyused");
}

// Empty c2f6 and c3finalfds become "N", so the rules meet a definite answer. The US$ salary is put
// at 0 when p7flag122 is "A", whatever the record holds.
Steer steerOf(const PayeWorking& w, const QString& periodmode, const QString& c2f6, const QString& c3finalfds,
              const QString& p7flag122, const QString& p7flag30, const QString& q1flag57, const QString& q1flag60)
{
    Steer s;
    s.recordcurr = recordCurrency(periodmode, w);
    s.payecurr = payeCurrency(w);
    s.fds = w.s("p2fds");
    s.periodmode = periodmode;
    s.c2f6 = c2f6.isEmpty() ? QStringLiteral("N") : c2f6;
    s.c3finalfds = c3finalfds.isEmpty() ? QStringLiteral("N") : c3finalfds;
    s.p7flag122 = p7flag122;
    s.p7flag30 = p7flag30;
    s.q1flag57 = q1flag57;
    s.q1flag60 = q1flag60;
    s.pdaysleft = w.i("p2pdaysleft");
    s.usdsalary = is(p7flag122, "A") ? 0 : w.d("p2nstsal");
    return s;
}

// Nothing counts unless the record's currency is "U". In mode "E" with no US$ salary or allowance
// and no final run, the column still appears if q1flag57 or q1flag60 is "Y".
bool usColumnRule(const Steer& s, const PayeWorking& w)
{
    if (!is(s.recordcurr, "U")) return false;
    if (is(s.periodmode, "E") && (s.usdsalary != 0 || w.d("p2nstallow") != 0 || is(s.c3finalfds, "Y"))) return true;
    return is(s.periodmode, "C") || is(s.q1flag57, "Y") || is(s.q1flag60, "Y");
}

// One non-zero US$ gross, net or PAYE is enough. With all three at 0 it takes a final run whose
// PAYE currency is "U"; mode "A" rules the result out beforehand.
bool usResultRule(const Steer& s, const PayeWorking& w)
{
    if (is(s.periodmode, "A")) return false;
    if (w.d("p2nstgr") != 0 || w.d("p2nstnet") != 0 || w.d("p2nstpaye") != 0) return true;
    return is(s.c3finalfds, "Y") && is(s.payecurr, "U");
}

// Either p7flag30 "Y" or fds "N" decides alone. Otherwise three things must hold together: fds
// "Y", at most one pay day left and a non-zero p2irreg.
bool irregularFirstRule(const Steer& s, const PayeWorking& w)
{
    return (s.pdaysleft <= 1 && is(s.fds, "Y") && w.d("p2irreg") != 0) || is(s.p7flag30, "Y") || is(s.fds, "N");
}

// Adds the pay days left to the periods on record: p2usperiods 5 with 3 days left gives "Expecting
// 8 US$ Periods". With c2paid "M" the count is p2makeannual and nothing is added. A currency other
// than "U" or "Z" gives no caption.
QString uperiodsCaption(const PayeWorking& w, const QString& fds, const QString& c2paid, const QString& payecurr,
                        int pdaysleft)
{
    if (is(fds, "N")) return QStringLiteral("Other Employment Set to Yes");
    QString count;
    if (is(c2paid, "M"))
        count = floatToStrGeneral(w.d("p2makeannual"));
    else if (is(payecurr, "U"))
        count = QString::number(w.i("p2usperiods") + pdaysleft);
    else
        count = QString::number(w.i("p2zwlperiods") + pdaysleft);
    if (is(payecurr, "U")) return QStringLiteral("Expecting ") + count + QStringLiteral(" US$ Periods");
    if (is(payecurr, "Z")) return QStringLiteral("Expecting ") + count + QStringLiteral(" ZWG Periods");
    return {};
}

QString payeSplitCaption(double nstprata, const QString& mask, const QString& q1flag66)
{
    const QString pc = mask.isEmpty() ? floatToStrGeneral(nstprata) : formatFloat(nstprata, mask);
    return pc + QStringLiteral("% Exp ") + (is(q1flag66, "Y") ? QStringLiteral("Taxable") : QStringLiteral("Actual"))
           + QStringLiteral(" Income in US$");
}

// An exemption larger than the bonus leaves 0, not a negative amount: 500 less 700 gives 0, 900
// less 700 gives 200.
double bonusTaxed(double fbonus, double amt6)
{
    const double taxed = fbonus - amt6;
    return taxed < 0 ? 0 : taxed;
}

// Tests the sum, so two amounts that cancel out, such as 5 and -5, count as nothing to show.
bool subsShown(double csubs, double ysubs) { return csubs + ysubs != 0; }

// Months up to July are semester 1; from August it is 2, but only with two semesters. A date that
// cannot be read has month 0 and so falls in semester 1.
int payDaySemester(const QString& payday, bool twosem)
{
    if (monthOf(payday) < 8) return 1;
    return twosem ? 2 : 1;
}

QString daysLeftCaption(const DaysLeftInput& in)
{
    if (!is(in.c3finalfds, "Y")) return QStringLiteral("Pay Days Left ") + QString::number(in.pdaysleft);
    QString text = QStringLiteral("Final FDS Run ");
    // The semester is left out when c3zfinalfds is "U", where the caption goes on to name both
    // currencies.
    if (in.twosem && !is(in.c3zfinalfds, "U")) text += QStringLiteral(" Semester ") + in.c3sem;
    if (is(in.c3zfinalfds, "U"))
        text += QStringLiteral(" - Both Currencies");
    else if (is(in.periodmode, "A"))
        text += QStringLiteral(" - Just US$");
    else
        text += QStringLiteral(" - Just ZWL Periods");
    return text;
}

QString finalRunCaption(const FinalRunInput& in)
{
    // Any value but empty or "N" counts as a final run here, while daysLeftCaption asks for "Y". A
    // finalpayday of "Y" is enough by itself.
    const bool finalrun = !in.c3finalfds.isEmpty() && !is(in.c3finalfds, "N");
    if (!finalrun && !is(in.finalpayday, "Y")) return {};
    QString currency;
    if (is(in.periodmode, "C") || is(in.periodmode, "E") || (is(in.periodmode, "A") && is(in.q1flag1, "Y")))
        currency = is(in.c3zfinalfds, "U") ? QStringLiteral(" US$ ") : QStringLiteral(" ZWL ");
    QString sem;
    if (is(in.c3zfinalfds, "R")) sem = is(in.c3sem, "1") ? QStringLiteral(" Sem 1") : QStringLiteral(" Sem 2");
    return QStringLiteral("Final ") + currency + QStringLiteral(" FDS Pay Run") + sem;
}

OutputName outputName(const FileNameInput& in)
{
    OutputName o;
    o.ext = is(in.p7flag109, "Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    o.title = in.comp + QStringLiteral(" Emp ") + in.number + QStringLiteral(" PAYE Calc") + in.filedate;
    if (in.taxyear == 2019 || in.taxyear == 2020) o.title += QStringLiteral(" isemester ") + QString::number(in.semester);
    if (is(in.c3finalfds, "Y")) o.title += is(in.c3zfinalfds, "U") ? QStringLiteral(" US$") : QStringLiteral(" ZWG");
    // A split is named only when q1flag91 is "Y" and q1flag93 is "Y" or "N"; every other
    // combination ends in " All".
    if (is(in.q1flag91, "Y") && is(in.q1flag93, "Y"))
        o.title += QStringLiteral(" SplitA");
    else if (is(in.q1flag91, "Y") && is(in.q1flag93, "N"))
        o.title += QStringLiteral(" SplitN");
    else
        o.title += QStringLiteral(" All");
    // The file name adds year and period to the title: tax year 2021, period 3 ends in " 2021 Per
    // 3.csv" when the extension is csv.
    o.filename = o.title + QLatin1Char(' ') + QString::number(in.taxyear) + QStringLiteral(" Per ")
                 + QString::number(in.period) + QLatin1Char('.') + o.ext;
    return o;
}

// Steps back past periods for which bonusOrFinal is true. From period 6 with twoEarlier it starts
// at 4, tests 3 first and returns it if that is an ordinary period. With single set, the screen's
// own period comes back untested.
int lastPayePeriod(int screenperiod, bool single, bool twoEarlier, const std::function<bool(int)>& bonusOrFinal)
{
    int p = screenperiod;
    if (twoEarlier && !single && screenperiod > 1) p = std::max(1, screenperiod - 2);
    if (single) return p;
    // Stops at 1, which is returned even if bonusOrFinal holds for it.
    while (p > 1) {
        --p;
        if (!bonusOrFinal(p)) break;
    }
    return p;
}

// With maxperiod 12, "12" is accepted, while "0", "13" and text that is not a number give no
// value.
std::optional<int> typedPeriod(const QString& text, int maxperiod)
{
    const std::optional<int> p = textToInt(text);
    if (!p || *p < 1 || *p > maxperiod) return std::nullopt;
    return p;
}

} // namespace payescreen
} // namespace qv
