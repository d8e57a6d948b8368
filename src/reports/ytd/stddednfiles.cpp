/*
 * Two comma-separated exports that share a line buffer, a money formatter and a range test. The
 * first points the shared payroll context at one month, calls the payroll routines for each
 * employee and recalculates contributions from the totals they leave in shared objects. The second
 * works from the database alone: it loads pay dates and people into hashes, then folds ordered
 * deduction rows into one line per employee. Both gather their lines in memory and touch the
 * target path only at the end, so an early return leaves an existing file as it was. Failures come
 * back in the result and are also shown in a dialog.
 */
#include "reports/ytd/stddednfiles.h"

#include "common/amounts.h"
#include "common/codereads.h"
#include "common/context.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace qv {

namespace {

// Rounds to a whole number of cents first, a half going away from zero: 0.125 becomes 12.5, then
// 13, and prints as 0.13. The integer also drops the sign of a tiny negative, so -0.004 prints as
// 0.00.
QString stdFileMoney(long double x)
{
    const long long c = std::llround(double(x) * 100);
    if (c == 0)
        return QStringLiteral("0.00");
    return QString::number(double(c) / 100.0, 'f', 2);
}

using reportshared::centsB10;
using reportshared::parseDate;

// Lines gathered in memory and written whole under a temporary name.
class LineFile {
public:
    // Quotes each field, joins them with commas and encodes the line at once. The line end is
    // added here, so the last line of the file has one too.
    void add(const QStringList& fields)
    {
        QStringList out;
        for (const QString& f : fields)
            out << stdFileField(f);
        bytes_ += rep::toCp1252(out.join(QLatin1Char(','))) + QByteArrayLiteral("\r\n");
    }
    bool write(const QString& path)
    {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // A short write counts as a failure. Cancelling discards the temporary file, so whatever
        // stood at the path before is kept.
        if (f.write(bytes_) != bytes_.size()) {
            f.cancelWriting();
            return false;
        }
        // The target is replaced only in this step, and it can still fail, so its result decides
        // the outcome.
        return f.commit();
    }

private:
    // Already encoded, so its size is the byte count the write is checked against.
    QByteArray bytes_;
};

// Blank bounds are open. Pay points compare as text, so "10" sorts before "9". The employee bounds
// apply only when both pay point bounds are the same and not blank: with A1 to A3 and a first
// employee of 100, employee 5 in A2 passes, but with A1 to A1 employee 5 in A1 does not.
bool stdFileInRange(const QString& fromppt, const QString& toppt, const QString& firstemp, const QString& lastemp, const QString& ppt,
             const QString& number)
{
    const QString p = ppt.trimmed();
    if (!fromppt.trimmed().isEmpty() && p < fromppt.trimmed())
        return false;
    if (!toppt.trimmed().isEmpty() && p > toppt.trimmed())
        return false;
    if (!fromppt.trimmed().isEmpty() && fromppt.trimmed() == toppt.trimmed()) {
        // Employee numbers compare as integers, unlike pay points. Text that is not a number reads
        // as 0 and so falls below any positive first bound.
        const int n = number.trimmed().toInt();
        if (!firstemp.trimmed().isEmpty() && n < firstemp.trimmed().toInt())
            return false;
        if (!lastemp.trimmed().isEmpty() && n > lastemp.trimmed().toInt())
            return false;
    }
    return true;
}

} // namespace

// A quote alone is enough to quote the field: 5" pipe becomes "5"" pipe". Text with neither
// character is returned unchanged.
QString stdFileField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// ---- NSSA adjustments -------------------------------------------------------------------------

StdFileResult writeNssaAdjustments(const NssaFileOptions& o, const QString& path, Progress* progress)
{
    // ok starts false and is set only on the last path, so each early return reports failure
    // without setting it.
    StdFileResult r;
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // The context the NSSA month routine reads, given back afterwards.
    struct Held {
        Context& c;
        int viewyear;
        double crossrate;
        decltype(Context::periodcurrency) periodcurrency;
        QString m1number;
        // Runs on every return, including the one inside the employee loop, so the caller gets
        // back his year, rate, currencies and employee. It covers these four context fields only;
        // any other field changed here needs adding.
        ~Held()
        {
            c.viewyear = viewyear;
            c.c3crossrate = crossrate;
            c.periodcurrency = periodcurrency;
            c.m1number = m1number;
        }
    } held{c, c.viewyear, c.c3crossrate, c.periodcurrency, c.m1number};
    c.viewyear = o.year;
    // Stops at the shorter of the two arrays, so entries of the context beyond the options' 54
    // would keep their values.
    for (size_t p = 0; p < c.periodcurrency.size() && p < o.periodcurrency.size(); ++p)
        c.periodcurrency[p] = o.periodcurrency[p];

    // The month: a monthly payroll's first period of the range; else the weeks paid in the pay
    // date's month.
    PayRun& run = payrun();
    // The run object is shared, so weeks left from earlier use must be cleared. Slots count from
    // 1, and a 0 means no period, which the search for the last period relies on.
    run.weekperiod.fill(0);
    const int month = parseDate(c.c2paydate).month();
    if (c.c2paid.trimmed() == QLatin1String("M")) {
        // A range of 3 to 5 takes period 3, and a range of 0 to 5 takes period 5.
        run.weekperiod[1] = o.fromperiod >= 1 ? o.fromperiod : o.toperiod;
    } else {
        QSqlQuery q = db.exec(QStringLiteral("select c3period, c3payday from qvcodates where c3comp = ? and c3year = ? order by c3period"),
                              {c.c2comp, o.year});
        // The slot is raised before it is used, so periods 9 to 13 paid in the month land in slots
        // 1 to 5 in that order. The query's ordering makes the last filled slot the latest period.
        int slot = 0;
        while (q.next() && slot < 5)
            if (parseDate(q.value(1).toString()).month() == month)
                run.weekperiod[size_t(++slot)] = q.value(0).toInt();
    }
    // Ends as the last filled slot, or 0 when the month has no period.
    int lastPeriod = 0;
    for (int i = 1; i <= 5; ++i)
        if (run.weekperiod[size_t(i)] > 0)
            lastPeriod = run.weekperiod[size_t(i)];
    // The rate of the month's last period serves for the whole month. A null rate reads as 0,
    // which the check inside the loop deals with.
    const double X = db.scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                               {c.c2comp, o.year, lastPeriod})
                         .toDouble();
    c.c3crossrate = X;
    // The routines called here take no arguments and return nothing used here; results are picked
    // up from shared state. Keep each call ahead of the read that follows it: the ceiling from the
    // context, then the two percentages from the run object.
    a300maxnssa();
    const long double ceiling = c.maxnssa;
    a126nssapcent();
    // These are percentages, not fractions, hence the divisions by 100 further down.
    const long double ep = run.nssaepcent, cp = run.nssacpcent, tp = ep + cp;
    f50readallow();
    // Mode A lists US$ only and mode N local currency only. Any other mode splits each employee
    // between the two currencies.
    const bool usdOnly = o.viewmode == QLatin1String("A");
    const bool single = usdOnly || o.viewmode == QLatin1String("N");
    const QString P = usdOnly ? QStringLiteral("US$ ") : QStringLiteral("ZWG ");

    // The same single test picks the header here and the row shape in the loop: 10 columns or 16.
    // A column added to one must be added to the other at the same position.
    LineFile file;
    if (single)
        file.add({QStringLiteral("Number"), QStringLiteral("SurName"), QStringLiteral("First Name"), P + QStringLiteral("NSSAE"),
                  P + QStringLiteral("NSSAC"), QStringLiteral("New ") + P + QStringLiteral("Emp"), QStringLiteral("New ") + P + QStringLiteral("Comp"),
                  QStringLiteral("Diff ") + P + QStringLiteral("Emp"), QStringLiteral("Diff ") + P + QStringLiteral("Comp"),
                  QStringLiteral("Insurable")});
    else
        file.add({QStringLiteral("Number"), QStringLiteral("SurName"), QStringLiteral("First Name"), QStringLiteral("ZWG NSSAE"),
                  QStringLiteral("ZWG NSSAC"), QStringLiteral("US$ NSSAE"), QStringLiteral("USD NSSAC"), QStringLiteral("New ZWG Emp"),
                  QStringLiteral("New ZWG Comp"), QStringLiteral("New USD Emp"), QStringLiteral("New USD Comp"), QStringLiteral("Diff ZWG Emp"),
                  QStringLiteral("Diff ZWG Comp"), QStringLiteral("Diff USD Emp"), QStringLiteral("Diff USD Comp"), QStringLiteral("Insurable")});

    // The employees of the tax year within the ranges.
    QSqlQuery m = db.exec(QStringLiteral("select m.m1number, m.m1name, m.m1first, m.m1ppt, m.m1nssafl, d.d3birth, p.p6etype from qvmaster m "
                                         "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                         "left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number "
                                         "where m.m1comp = ? and m.m1number <> '99999' and (m.m1endyr = 0 or m.m1endyr >= ? or m.m1endyr is null) "
                                         "order by m.m1number"),
                          {c.c2comp, o.year});
    struct Emp {
        QString number, name, first, ppt, nssafl, birth, etype;
    };
    // The list is completed before anyone is worked out, so its size can drive the progress bar
    // and the cursor can be closed before the payroll routines run their part.
    QList<Emp> emps;
    while (m.next()) {
        // The number is kept exactly as stored, because it is bound in a later query and handed to
        // the month routine. It is trimmed only for display.
        Emp e{m.value(0).toString(), m.value(1).toString().trimmed(), m.value(2).toString().trimmed(), m.value(3).toString(),
              m.value(4).toString().trimmed(), m.value(5).toString().trimmed(), m.value(6).toString().trimmed()};
        if (stdFileInRange(o.fromppt, o.toppt, o.firstemp, o.lastemp, e.ppt, e.number))
            emps << e;
    }
    m.finish();
    if (progress)
        progress->start(emps.size(), QStringLiteral("NSSA Adjustments"));
    const QDate paydate = parseDate(c.c2paydate);
    // With no period in the month this is 0, so every employee is skipped below and the run ends
    // with the message for no pay period.
    const int firstWeek = run.weekperiod[1];
    for (const Emp& emp : emps) {
        if (progress) {
            progress->setCaption(emp.number.trimmed() + QLatin1Char(' ') + emp.name);
            progress->step();
        }
        // The month routine takes no argument, so the employee must be in the context before the
        // call. His totals are then read through payemp().
        c.m1number = emp.number;
        d347accumnssa();
        const PayEmployee& pe = payemp();
        // Whether he has any allowance row from the first to the last period of the month, both
        // included.
        const bool hadRows = firstWeek > 0
                             && db.scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = ? and y1number = ? and y1year = ? "
                                                         "and y1period >= ? and y1period <= ?"),
                                          {c.c2comp, emp.number, o.year, firstWeek, lastPeriod})
                                        .toInt()
                                    > 0;
        const QDate birth = parseDate(emp.birth);
        // Full years on the pay date, less one while this year's birthday is still ahead. An
        // employee is listed up to the day before he turns 65. A missing or unreadable date leaves
        // the age 0, so it excludes nobody.
        int age = 0;
        if (birth.isValid() && paydate.isValid()) {
            age = paydate.year() - birth.year();
            if (paydate.month() < birth.month() || (paydate.month() == birth.month() && paydate.day() < birth.day()))
                --age;
        }
        // Skipping comes before the cross rate check, so an employee who would not be listed
        // cannot stop the run.
        if (!hadRows || emp.nssafl == QLatin1String("N") || emp.etype == QLatin1String("N") || c.c2autonssa.trimmed() == QLatin1String("Z")
            || age > 64)
            continue;
        // Allowances are added only when they exceed the salary: 100 with allowances of 150 gives
        // 250, but 200 with 150 stays 200.
        long double E = pe.monthsal;
        if (pe.monthallow > pe.monthsal)
            E += pe.monthallow;
        // The US$ share of the earnings as a fraction. It stays 0 in the one-currency modes, which
        // puts the whole insurable amount in Z, and when E is 0, which avoids dividing by it.
        long double R = 0;
        if (!single && E != 0)
            R = b09fourdec(pe.monthusdsal / E);
        // A ceiling of 0 or less means no limit. With a ceiling of 700, earnings of 1000 are cut
        // to 700 and earnings of 500 stay as they are.
        const long double I = (ceiling > 0 && ceiling <= E) ? ceiling : E;
        const double T = centsB10(I * tp / 100);
        const double U = centsB10(I * R);
        const double Z = double(I) - U;
        // A zero rate matters only if there is a US$ part or the listing is in US$. Returning here
        // drops the lines gathered so far, and nothing is written at the path.
        if (X == 0 && (U != 0 || usdOnly)) {
            r.error = QStringLiteral("The cross rate of period %1 is 0, so the NSSA adjustments cannot be worked out").arg(lastPeriod);
            dialogs().error(r.error);
            if (progress)
                progress->finish();
            return r;
        }
        // A zero rate gets this far only when U is 0, so 0 is the true result and the test just
        // avoids dividing by zero.
        const double newUsdE = X != 0 ? centsB10(ep * U / X / 100) : 0;
        const double newUsdC = X != 0 ? centsB10(cp * U / X / 100) : 0;
        // Converted back from the rounded US$ amounts, so the local remainder below agrees with
        // the figures listed.
        const double locUsdE = centsB10(newUsdE * X), locUsdC = centsB10(newUsdC * X);
        double newLocE = 0, newLocC = 0;
        // The employer's local part is what remains of T, so it absorbs the rounding. With I 1000,
        // both rates 4.5, R 0.4 and X 10: T is 90, U 400, Z 600, each US$ part 1.80 or 18.00
        // local, the employee's local part 27.00 and the employer's 90 - 18 - 18 - 27 = 27.00.
        if (Z > 0) {
            newLocE = centsB10(std::nearbyint(double(ep) * Z) / 100);   // halves to the even one
            newLocC = T - locUsdE - locUsdC - newLocE;
        }
        // In this mode R is 0, so the full contribution was worked out in the local pair and is
        // converted here. The rate cannot be 0, since the check above would have returned.
        if (usdOnly) {
            newLocE = centsB10(newLocE / X);
            newLocC = centsB10(newLocC / X);
        }
        const long double oldLocE = pe.monthnssae, oldLocC = pe.monthnssac, oldUsdE = pe.monthusdnssae, oldUsdC = pe.monthusdnssac;
        const QString number = emp.number.trimmed();
        if (single)
            file.add({number, emp.name, emp.first, stdFileMoney(oldLocE), stdFileMoney(oldLocC), stdFileMoney(newLocE), stdFileMoney(newLocC), stdFileMoney(newLocE - oldLocE),
                      stdFileMoney(newLocC - oldLocC), stdFileMoney(I)});
        else
            file.add({number, emp.name, emp.first, stdFileMoney(oldLocE), stdFileMoney(oldLocC), stdFileMoney(oldUsdE), stdFileMoney(oldUsdC), stdFileMoney(newLocE),
                      stdFileMoney(newLocC), stdFileMoney(newUsdE), stdFileMoney(newUsdC), stdFileMoney(newLocE - oldLocE), stdFileMoney(newLocC - oldLocC),
                      stdFileMoney(newUsdE - oldUsdE), stdFileMoney(newUsdC - oldUsdC), stdFileMoney(I)});
        ++r.lines;
    }
    if (progress)
        progress->finish();
    if (r.lines == 0) {
        // A file of its header alone would pass for a month with nothing to adjust.
        r.error = lastPeriod > 0 ? QStringLiteral("No employee has NSSA to adjust in period %1 of %2: no file was written").arg(lastPeriod).arg(o.year)
                                 : QStringLiteral("There is no pay period of the month to adjust the NSSA of: no file was written");
        dialogs().message(r.error);
        return r;
    }
    if (!file.write(path)) {
        r.error = kStdFileFailed;
        dialogs().error(kStdFileFailed);
        // None of the counted lines reached the disk, so the count goes back to 0.
        r.lines = 0;
        return r;
    }
    r.ok = true;
    return r;
}

// ---- pension contributions --------------------------------------------------------------------

StdFileResult writePensionContributions(bool archive, const QString& path, Progress* progress)
{
    StdFileResult r;
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    // Pay dates by employee, year and period: the history first, the archive where it has none.
    // Employees are keyed by their numbers as stored ("9" and "    9" are two employees).
    using reportshared::numberKey;
    QHash<QString, QString> paydates;
    // The separators keep number, year and period from running together. Some callers pass a
    // number that has already been through numberKey, so applying it twice must give the same text
    // or the lookups miss.
    auto key = [](const QString& number, int year, int period) {
        return numberKey(number) + QLatin1Char('|') + QString::number(year) + QLatin1Char('|') + QString::number(period);
    };
    {
        // The archive goes in first so that the history read after it can overwrite the same key.
        QSqlQuery q = db.exec(QStringLiteral("select x4number, x4taxyear, x4period, x4paydate from qvxtran where x4comp = ?"), {c.c2comp});
        while (q.next())
            paydates.insert(key(q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()), q.value(3).toString().trimmed());
        QSqlQuery t = db.exec(QStringLiteral("select t1number, t1year, t1period, t1paydate from qvtran where t1comp = ?"), {c.c2comp});
        while (t.next()) {
            const QString d = t.value(3).toString().trimmed();
            const QString k = key(t.value(0).toString(), t.value(1).toInt(), t.value(2).toInt());
            // A blank history date does not wipe out a date the archive supplied.
            if (!d.isEmpty() || !paydates.contains(k))
                paydates.insert(k, d);
        }
    }
    struct Person {
        QString name, first, sex, birth, start;
    };
    QHash<QString, Person> people;
    {
        // Archived people go in first. Inserting replaces the whole entry, so someone also in
        // QVMASTER takes all five details from there, even blank ones.
        QSqlQuery q = db.exec(QStringLiteral("select x2number, x2name, x2first, x2sex, x2birth, x2start from qvxmaster where x2comp = ?"), {c.c2comp});
        while (q.next())
            people.insert(numberKey(q.value(0)), Person{q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                                                  q.value(3).toString().trimmed(), q.value(4).toString().trimmed(),
                                                                  q.value(5).toString().trimmed()});
        QSqlQuery m = db.exec(QStringLiteral("select m.m1number, m.m1name, m.m1first, m.m1sex, d.d3birth, d.d3start from qvmaster m "
                                             "left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number where m.m1comp = ?"),
                              {c.c2comp});
        while (m.next())
            people.insert(numberKey(m.value(0)), Person{m.value(1).toString().trimmed(), m.value(2).toString().trimmed(),
                                                                  m.value(3).toString().trimmed(), m.value(4).toString().trimmed(),
                                                                  m.value(5).toString().trimmed()});
    }
    // Both statements return the same columns in the same order, so the loop below needs no test
    // of the source. The ordering is essential: a change of number closes an employee, and his
    // first and last rows give his first and last dates.
    const QString sql = archive ? QStringLiteral("select x8number, x8amt, x8qty, x8period, x8taxyear from qvxytddedn where x8comp = ? and "
                                                 "x8dedn = 91 and x8taxyear < 2100 order by x8number, x8taxyear, x8period, x8seq")
                                : QStringLiteral("select y2number, y2amt, y2qty, y2period, y2year from qvytddedn where y2comp = ? and "
                                                 "y2dedn = 91 and y2year < 2100 order by y2number, y2year, y2period, y2seq");
    QSqlQuery q = db.exec(sql, {c.c2comp});

    LineFile file;
    file.add({QStringLiteral("Number"), QStringLiteral("SurName"), QStringLiteral("First Name"), QStringLiteral("Sex"), QStringLiteral("DOB"),
              QStringLiteral("Start Date"), QStringLiteral("First Pension"), QStringLiteral("Last Date"), QStringLiteral("Contributions"),
              QStringLiteral("Times Paid"), QStringLiteral("First Period"), QStringLiteral("First Year")});
    if (progress)
        progress->start(0, QStringLiteral("Pension Contributions"));
    QString number;
    Person person;
    QString firstPension;
    int firstPeriod = 0, firstYear = 0, lastPeriod = 0, lastYear = 0, times = 0;
    long double amount = 0, qty = 0;
    // Tells whether an employee's totals are open, so the first row does not write a line for
    // nobody.
    bool inHand = false;
    // Works on the variables by reference, so it must run before they are reset for the next
    // employee. The contributions are the sum of the amount and quantity columns.
    auto writeLine = [&] {
        const QString last = paydates.value(key(number, lastYear, lastPeriod));
        file.add({number.trimmed(), person.name, person.first, person.sex, person.birth, person.start, firstPension, last, stdFileMoney(amount + qty),
                  QString::number(times), QString::number(firstPeriod), QString::number(firstYear)});
        ++r.lines;
    };
    while (q.next()) {
        const QString n = numberKey(q.value(0));
        const int period = q.value(3).toInt(), year = q.value(4).toInt();
        if (!inHand || n != number) {
            if (inHand)
                writeLine();
            inHand = true;
            number = n;
            const auto p = people.constFind(n);
            // Contributions of someone in neither master are still listed, under this name. A
            // blank sex is written as M for him as for anyone else.
            person = p != people.constEnd() ? *p : Person{QStringLiteral("No Name"), QString(), QString(), QString(), QString()};
            if (person.sex.isEmpty())
                person.sex = QStringLiteral("M");
            firstPeriod = period;
            firstYear = year;
            firstPension = paydates.value(key(n, year, period));
            times = 0;
            amount = qty = 0;
        }
        // Moved on for every row, counted or not, so the last date can come from a row that adds
        // nothing to the totals.
        lastPeriod = period;
        lastYear = year;
        // The opening rows of period 1 before 2010 start the line but count nothing.
        if (period > 1 || year > 2009) {
            // Period 1 of 2009 is passed over, while period 2 of 2009 and period 1 of 2010 are
            // counted.
            amount += q.value(1).toDouble();
            qty += q.value(2).toDouble();
            ++times;
            if (progress) {
                progress->setCaption(n.trimmed() + QLatin1Char(' ') + person.name);
                progress->step();
            }
        }
    }
    // No later row closes the last employee, so he is written here. With no rows at all the file
    // holds just its header and the run still succeeds with 0 lines.
    if (inHand)
        writeLine();
    q.finish();
    if (progress)
        progress->finish();
    if (!file.write(path)) {
        r.error = kStdFileFailed;
        dialogs().error(kStdFileFailed);
        r.lines = 0;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace qv
