/*
 * Builds the P6 certificates of one return as a report document and marks the pay points that have
 * P6 rows. One joined query fetches the rows, and each row gets a page written through a
 * PageWriter while its amounts are added to running totals. The same heading and figures steps
 * then write a last page from those totals. The enum of amounts, the column names and the select
 * list share one order, and it carries each value from the database to its printed line. The
 * marking works apart from the printing, in a transaction of its own.
 */
#include "returns/zimra/zimrap6.h"

#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"

#include <QSqlQuery>
#include <QVariant>
#include <array>

namespace qv::zimra {

// The code has to equal the p8year under which the rows were stored, or the certificates come out
// empty. For 2023, semester 2, one column: 20230 + 2 + 2 = 20234; with both currencies 20233. Any
// semester other than 2, 0 included, counts as the first.
int p6PrintYearCode(int year, int semester, bool bothCurrencies, bool oneCurrencyYear)
{
    if (year >= 2022 && year <= 2024)
        return year * 10 + (semester == 2 ? 2 : 0) + (bothCurrencies ? 1 : 2);
    // 1921 needs both flags to agree: bothCurrencies set and oneCurrencyYear not set.
    if (year == 2021)
        return (oneCurrencyYear || !bothCurrencies) ? 2021 : 1921;
    if (year == 2019 && semester == 2)
        return 1919;
    if (year == 2020 && semester == 2)
        return 1920;
    return year;
}

namespace {

QString money(double v) { return formatFloat(v, QStringLiteral("##,###,###,##0.00")); }

// Drops the blanks at the end only; leading blanks are kept. A null column, as a left join gives
// for a missing row, becomes an empty text.
QString padded(const QVariant& v)
{
    QString t = v.toString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// The amounts of a certificate, in the order they print.
enum P6Amount {
    // The order must match kColumns name for name, as the values are read by position.
    // P6AmountCount stays last because it sizes the arrays and ends the loops.
    P6Salary, P6Bonus, P6Fees, P6Gratuity, P6Lump, P6Sever, P6Car, P6Housing, P6Education, P6Benefit, P6Pension,
    P6Nssa, P6Annuity, P6Subs, P6Medaid, P6Deduct, P6Medexp, P6Overage, P6Blind, P6Disabled, P6Paye, P6AmountCount
};
// A new amount needs its enum entry and its column name at the same place in both lists. A name
// left out would shift the later amounts to wrong labels and leave a null pointer at the end of
// the array.
const char* const kColumns[P6AmountCount] = {"p8salary", "p8bonus",   "p8fees",     "p8gratuity", "p8lump",   "p8sever",
                                             "p8car",    "p8housing", "p8education", "p8benefit", "p8pension", "p8nssa",
                                             "p8annuity", "p8subs",   "p8medaid",   "p8deduct",   "p8medexp", "p8overage",
                                             "p8blind",  "p8disabled", "p8paye"};
using P6Amounts = std::array<double, P6AmountCount>;

// Writes one page from top to bottom. Creating a writer adds the page, and its lines go to the
// last page of the document, so a writer must be finished before the next one is made.
class PageWriter {
public:
    explicit PageWriter(rep::Document& doc) : doc_(doc)
    {
        doc_.pages.emplace_back();
        doc_.pages.back().paper = doc_.page;
    }
    // Advances 13 units even when label and value are both empty, so a blank address line keeps
    // its place. The longest certificate has 55 lines and three gaps: 40 + 715 + 18 puts y_ at 773
    // at its end. Nothing here breaks a page, so added lines must still fit the paper.
    void line(const QString& label, const QString& value = QString(), bool bold = false)
    {
        rep::PageItem l;
        l.rect = QRectF(40, y_, 300, 12);
        l.text = label;
        l.font.bold = bold;
        l.row = ++doc_.rowCount;
        doc_.pages.back().items.push_back(l);
        if (!value.isEmpty()) {
            // Copied after the row number was given, so label and value belong to the same row and
            // rowCount grows by one for each line.
            rep::PageItem v = l;
            v.rect = QRectF(340, y_, 215, 12);
            v.text = value;
            v.alignment = 1;
            v.font.bold = false;
            doc_.pages.back().items.push_back(v);
        }
        y_ += 13;
    }
    void gap() { y_ += 6; }

private:
    rep::Document& doc_;
    double y_ = 40;
};

} // namespace

// Returns ok with a totals page of zeros when no row matches; the caller can tell this from
// certificates being 0.
P6Result buildP6Certificates(Database& db, const P6Options& o)
{
    P6Result r;
    r.document.title = QStringLiteral("P6 Certificates");
    try {
        const QString tin = padded(db.scalar(QStringLiteral("select q1tinnumber from qvquest where q1comp = ? and q1seq = '0'"),
                                             {o.comp}));
        QString companyName, bpNumber, c1, c2, c3;
        {
            QSqlQuery c = db.exec(QStringLiteral("select c2name, c2zimraclientno, c2addr1, c2addr2, c2addr3 from qvcompany "
                                                 "where c2comp = ?"),
                                  {o.comp});
            if (c.next()) {
                companyName = padded(c.value(0));
                bpNumber = padded(c.value(1));
                c1 = padded(c.value(2));
                c2 = padded(c.value(3));
                c3 = padded(c.value(4));
            }
        }
        // These sixteen columns take positions 0 to 15 and the amounts follow from 16. The page
        // code reads by number, so a column added here moves every position after it.
        QString sql = QStringLiteral("select p.p8number, p.p8ppt, p.p8p6no, p.p8name, p.p8first, p.p8addr1, p.p8addr2, "
                                     "p.p8addr3, p.p8start, p.p8enddate, p.p8mstat, m.m1idno, m.m1job, d.d3birth, "
                                     "e.p6spouse, t.p1desc");
        for (const char* col : kColumns)
            sql += QStringLiteral(", p.") + QString::fromLatin1(col);
        // Left joins keep a certificate for a QVP6 row whose employee or pay-point record is gone;
        // the fields from there print blank.
        sql += QStringLiteral(" from qvp6 p left join qvmaster m on m.m1comp = p.p8comp and m.m1number = p.p8number "
                              "left join qvdates d on d.d3comp = p.p8comp and d.d3number = p.p8number "
                              "left join qvpersonal e on e.p6comp = p.p8comp and e.p6number = p.p8number "
                              "left join qvppt t on t.p1comp = p.p8comp and t.p1ppt = p.p8ppt "
                              "where p.p8comp = ? and p.p8year = ?");
        QVariantList binds{o.comp, o.yearCode};
        // Adds each condition together with its bound value, so the placeholders and the binds
        // stay in step. Both ends are inclusive, and an empty end leaves that side open.
        auto range = [&](const char* column, const QString& from, const QString& to) {
            if (!from.isEmpty()) {
                sql += QStringLiteral(" and p.") + QString::fromLatin1(column) + QStringLiteral(" >= ?");
                binds << from;
            }
            if (!to.isEmpty()) {
                sql += QStringLiteral(" and p.") + QString::fromLatin1(column) + QStringLiteral(" <= ?");
                binds << to;
            }
        };
        range("p8ppt", o.fromPpt, o.toPpt);
        range("p8number", o.fromEmployee, o.toEmployee);
        sql += QStringLiteral(" order by p.p8ppt, p.p8number");

        // The totals page passes an empty P6 number and so has no such line, but its page number
        // continues from the certificates.
        auto heading = [&](PageWriter& w, int page, const QString& p6no) {
            w.line(QStringLiteral("Zimbabwe Revenue Authority      ") + o.reportRef, QString(), true);
            w.line(QStringLiteral("Form P6"), QStringLiteral("Employee's tax Certificate"), true);
            if (!p6no.isEmpty())
                w.line(QStringLiteral("P6 Number"), p6no);
            w.line(QStringLiteral("Page Number"), QString::number(page));
            w.line(QStringLiteral("Earnings and Deductions for the Year Ended ") + o.yearEndCaption + QLatin1Char(' ')
                   + QString::number(o.year));
            if (!o.semesterCaption.isEmpty())
                w.line(o.semesterCaption);
            w.line(QStringLiteral("Run on ") + o.runDate + QStringLiteral(" at ") + o.runTime);
            w.gap();
        };
        // The totals are summed here from the single amounts, not read from the database. With
        // salary 1000, bonus 100 and car 200, Total Allowances is 1100, Total Benefits 200 and
        // Total Earnings 1300. P.A.Y.E. is printed as stored.
        auto figures = [&](PageWriter& w, const P6Amounts& a, bool otherLabel) {
            auto sum = [&](std::initializer_list<P6Amount> which) {
                double t = 0;
                for (P6Amount x : which)
                    t += a[x];
                return t;
            };
            const double allowances = sum({P6Salary, P6Bonus, P6Fees, P6Gratuity, P6Lump, P6Sever});
            const double benefits = sum({P6Car, P6Housing, P6Education, P6Benefit});
            w.line(QStringLiteral("Allowances"), QString(), true);
            w.line(QStringLiteral("Salaries,Wages,Overtime      "), money(a[P6Salary]));
            w.line(QStringLiteral("Bonus Including Non-taxed"), money(a[P6Bonus]));
            w.line(QStringLiteral("Fees and Commission"), money(a[P6Fees]));
            w.line(QStringLiteral("Gratuity"), money(a[P6Gratuity]));
            w.line(QStringLiteral("CILL"), money(a[P6Lump]));
            w.line(QStringLiteral("Severance Pay"), money(a[P6Sever]));
            w.line(QStringLiteral("Total Allowances"), money(allowances), true);
            w.line(QStringLiteral("BENEFITS"), QString(), true);
            w.line(QStringLiteral("Motor Vehicle"), money(a[P6Car]));
            w.line(QStringLiteral("Housing"), money(a[P6Housing]));
            w.line(QStringLiteral("Educational"), money(a[P6Education]));
            w.line(QStringLiteral("Other Benefit"), money(a[P6Benefit]));
            w.line(QStringLiteral("Total Benefits"), money(benefits), true);
            w.line(QStringLiteral("Total Earnings"), money(allowances + benefits), true);
            w.line(QStringLiteral("Deductions"), QString(), true);
            w.line(QStringLiteral("Pension Contributions"), money(a[P6Pension]));
            w.line(QStringLiteral("NSSA"), money(a[P6Nssa]));
            w.line(QStringLiteral("Retirement Annuity"), money(a[P6Annuity]));
            w.line(QStringLiteral("Professional Subscriptions"), money(a[P6Subs]));
            w.line(QStringLiteral("Medical Aid Contributions"), money(a[P6Medaid]));
            // The totals page leaves this label blank, yet the amount is printed and counts in
            // Total Deductions.
            w.line(otherLabel ? QStringLiteral("Other Deductions") : QStringLiteral(" "), money(a[P6Deduct]));
            w.line(QStringLiteral("Total Deductions"), money(sum({P6Pension, P6Nssa, P6Annuity, P6Subs, P6Medaid, P6Deduct})), true);
            w.line(QStringLiteral("CREDITS"), QString(), true);
            w.line(QStringLiteral("Medical Expenses"), money(a[P6Medexp]));
            w.line(QStringLiteral("Elderly Person"), money(a[P6Overage]));
            w.line(QStringLiteral("Blind Person"), money(a[P6Blind]));
            w.line(QStringLiteral("Disabled Person"), money(a[P6Disabled]));
            w.line(QStringLiteral("Total Credits"), money(sum({P6Medexp, P6Overage, P6Blind, P6Disabled})), true);
            w.line(QStringLiteral("P.A.Y.E."), money(a[P6Paye]), true);
            w.line(QStringLiteral("------------------------------ Q u o r i n ------------------------------"));
        };

        P6Amounts totals{};
        QSqlQuery q = db.exec(sql, binds);
        int page = 0;
        while (q.next()) {
            PageWriter w(r.document);
            heading(w, ++page, q.value(2).toString());
            // Only the certificates can name the pay point as employer; the totals page names the
            // company, with its address from QVCOMPANY instead of the one in the options.
            w.line(QStringLiteral("Employer's Name   ") + (o.payPointAsEmployer ? padded(q.value(15)) : companyName));
            w.line(QStringLiteral("Employer's Address"), o.address1);
            w.line(QString(), o.address2);
            w.line(QString(), o.address3);
            w.line(QStringLiteral("Employer's TIN Number"), tin);
            w.gap();
            w.line(QStringLiteral("Employee's Name"), padded(q.value(3)));
            w.line(QStringLiteral("First Name"), padded(q.value(4)));
            w.line(QStringLiteral("Address"), padded(q.value(5)));
            w.line(QString(), padded(q.value(6)));
            w.line(QString(), padded(q.value(7)));
            w.line(QStringLiteral("Employed From"), padded(q.value(8)) + QStringLiteral(" to ") + padded(q.value(9)));
            w.line(QStringLiteral("Marital Status"), padded(q.value(10)));
            w.line(QStringLiteral("I.D. Number"), padded(q.value(11)));
            w.line(QStringLiteral("Employee Number"), padded(q.value(1)) + QLatin1Char('/') + padded(q.value(0)));
            w.line(QStringLiteral("Date of Birth"), padded(q.value(13)));
            w.line(QStringLiteral("Job Title"), padded(q.value(12)));
            w.line(QStringLiteral("Spouse's Name  "), padded(q.value(14)));
            w.gap();
            P6Amounts a{};
            for (int i = 0; i < P6AmountCount; ++i) {
                // A null amount reads as 0. The totals add the unrounded values, so they can
                // differ by a cent from the sum of the printed figures.
                a[size_t(i)] = q.value(16 + i).toDouble();
                totals[size_t(i)] += a[size_t(i)];
            }
            figures(w, a, true);
            ++r.certificates;
        }
        PageWriter w(r.document);
        heading(w, ++page, QString());
        w.line(QStringLiteral("P6 Totals"), QString(), true);
        w.line(QStringLiteral("Employer's Name   ") + companyName);
        w.line(QStringLiteral("Employer's BP Number"), bpNumber);
        w.line(QStringLiteral("Employer's Address"), c1);
        w.line(QString(), c2);
        w.line(QString(), c3);
        w.gap();
        figures(w, totals, false);
    } catch (const DbError& e) {
        r.failure = e.message();
        // Pages may already have been built when a query fails, so they are dropped and no partial
        // set can be printed. Errors other than DbError go on to the caller.
        r.document = {};
        return r;
    }
    r.ok = true;
    return r;
}

void markP6PayPoints(Database& db, const QString& comp)
{
    RunTransaction tx(db);
    // There is no condition on p8year, so rows of any return, old ones included, give the mark
    // "Y".
    db.exec(QStringLiteral("update qvppt set p1print = case when exists (select 1 from qvp6 where p8comp = p1comp and "
                           "p8ppt = p1ppt) then 'Y' else 'N' end where p1comp = ?"),
            {comp});
    // Null and a text of blanks both count as empty here. A number already entered is kept.
    db.exec(QStringLiteral("update qvppt set p1bpno = (select c2zimraclientno from qvcompany where c2comp = ?) "
                           "where p1comp = ? and replace(coalesce(p1bpno, ''), ' ', '') = ''"),
            {comp, comp});
    tx.commit();
}

} // namespace qv::zimra
