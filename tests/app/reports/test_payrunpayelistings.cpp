// The PAYE listings of report 1, the last three periods' PAYE (31 and 33), the PAYE adjustments
// (156), the reconciliation and the ZIMRA remittance advice (22), the PAYE calculation file, over
// what the pay run itself stored: a company made by the take-on run paying in local currency only,
// in US$ only or in both, three employees made through their own routine (two paying PAYE, one
// on a second pay point; one too poorly paid for PAYE), a PAYE adjustment saved through Financial
// Details for the second period, two periods paid by pay generation and closed by the pay update
// and the third generated. Each line is the employee's month-to-date record (the current period)
// or his history summed (a range), the totals the sums of the lines and the company-total rows the
// run stored; run twice, the same text; a second company's copy of the rows never listed.
#include "common/sharedvars.h"
#include "employees/financialdetails.h"
#include "employees/personaldetails.h"
#include "reports/common/commonrun.h"
#include "reports/statutory/payecalcfile.h"
#include "reports/statutory/payefigures.h"
#include "reports/statutory/payelistings.h"
#include "reports/common/payereads.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "db/separateread.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>

using namespace qv;

namespace {

struct PylMember {
    const char* number;
    const char* first;
    bool secondPoint;
    double local, usd;   // the local salary (US$ in a US$-only company) and, in both currencies, the US$ one
};
const PylMember kPylStaff[] = {
    {"    1", "Tendai", false, 30000, 400},
    {"    2", "Rudo", false, 600, 0},   // too little for PAYE
    {"    3", "Farai", true, 6000, 150},
};
const QString kPylFirst = QStringLiteral("    1");

QString pylPrinted(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
QString pylCell(double v) { return QString::number(v, 'f', 2); }
QString pylQuoted(const QStringList& cells) { return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"'); }
// The advice's amounts: thousands marked, no trailing zeros of the cents.
QString pylAdvice(double v)
{
    QString s = pylPrinted(v);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

class PylRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString second;
    QTemporaryDir out;
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool two() const { return mode() == QLatin1String("E"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        second = QStringLiteral("  2");
        // A second pay point as the Pay Points screen saves one (a code table row).
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
        const bool usd = mode() == QLatin1String("A");
        for (const PylMember& m : kPylStaff) {
            const QString number = QString::fromLatin1(m.number);
            createEmployee(number, m.secondPoint ? second : ppt, QString::fromLatin1(m.first));
            pay(m, 1);
        }
        addEarning(kPylFirst, 1, 14, usd ? 100 : 2500, 0, QStringLiteral("N"));
        payHistory(2, {}, [this](int closed) {
            if (closed == 2) {
                // From the third period the third employee is paid a housing allowance too.
                addEarning(QStringLiteral("    3"), 1, 14, mode() == QLatin1String("A") ? 40 : 1000, 0, QStringLiteral("N"));
                return;
            }
            // From the second period the first employee earns a tenth more, as the employee screen
            // saves his salary, and a PAYE adjustment of his, as Financial Details saves it.
            pay(kPylStaff[0], 1.1);
            dm().ibquorin.commit();
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), kPylFirst, r));
            if (mode() == QLatin1String("A"))
                r.usdadjust = 0.50;
            else
                r.zwgadjust = 10.30;
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), kPylFirst, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        });
        if (HasFatalFailure())
            return;
        // The company's ZIMRA client number, saved as Company Details saves it.
        exec(QStringLiteral("update qvcompany set c2zimraclientno = 'ZC12345', c2sepaids = 'Y' where c2comp = 'ABC'"));
        otherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2period, openPeriod);
    }

    // The employee's salaries times `factor`: in a US$-only company his local salary in US$ at 25.
    void pay(const PylMember& m, double factor) const
    {
        const QString number = QString::fromLatin1(m.number);
        const double local = mode() == QLatin1String("A") ? m.local / 25 : m.local;
        setSalary(number, local * factor, two() ? m.usd * factor : 0, QStringLiteral("m1pmethod = 'C', m1tinno = 'T%1'").arg(number.trimmed()));
    }

    // A second company "XYZ" in the same file holding a copy of every row the reports read (two
    // companies in one file: the take-on gives each company a database file of its own, so no run
    // makes them). A report that strays into it lists its lines twice or doubles its totals.
    static void otherCompany()
    {
        for (const char* table : {"QVPPT", "QVMASTER", "QVMTD", "QVTRAN", "QVYTDDEDN", "QVYTDALLOW", "QVCOTOTS", "QVEARN", "QVCODATES",
                                  "QVCONTROL", "QVDATES", "QVPAYE"}) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ? "
                                                            "order by rdb$field_position"),
                                             {QString::fromLatin1(table)});
            QStringList cols, values;
            while (q.next()) {
                const QString col = q.value(0).toString();
                cols << col;
                values << (col.endsWith(QLatin1String("COMP")) && values.isEmpty() ? QStringLiteral("'XYZ'") : col);
            }
            ASSERT_FALSE(cols.isEmpty()) << table;
            // Two companies in one file: no run of this program makes the second company's rows.
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')), cols.first()));
        }
    }

    // The sum of `expr` (t1 columns) of the employee's (or, empty, everyone's) history of periods
    // `from` to `to`; of his month-to-date record (m3 columns) when `from` is 0.
    double stored(const QString& expr, const QString& number = QString(), int from = 0, int to = 0) const
    {
        if (from == 0)
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC'").arg(expr) +
                           (number.isNull() ? QString() : QStringLiteral(" and m3number = ?")),
                       number.isNull() ? QVariantList{} : QVariantList{number});
        QVariantList binds{historyYear, from, to};
        if (!number.isNull())
            binds << number;
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?").arg(expr) +
                       (number.isNull() ? QString() : QStringLiteral(" and t1number = ?")),
                   binds);
    }
    // A field of the company-total row of `period`.
    double companyRow(const char* field, int period) const
    {
        return num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?")
                       .arg(QLatin1String(field)),
                   {historyYear, period});
    }
    QString master(const QString& number, const char* col) const { return text("qvmaster", "m1", number, col); }
    QString pointDesc(const QString& point) const
    {
        return scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString().trimmed();
    }
    QString pointKey(const QString& number) const
    {
        return scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = ?"), {number}).toString();
    }

    QString salaryBox = QStringLiteral("Yes");

    // Report `reportno` of `callmode` over periods `from` to `to` as `printmode` ("E" a
    // spreadsheet, "F" a PDF): the file, empty when the run fails.
    QString run(int reportno, const QString& callmode, const QString& printmode, int from, int to, const QString& all = QStringLiteral("No"))
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = callmode;
        c.printmode = printmode;
        c.fromperiod = from;
        c.toperiod = to;
        c.viewyear = historyYear;
        c.csvfolder = c.pdffolder = out.path();
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Paye");
        vars().outfilename = QStringLiteral("ABC Paye.csv");
        vars().outfilepath = out.filePath(vars().outfilename);
        QFile::remove(vars().outfilepath);
        CommonRunBoxes boxes;
        boxes.boxes.cmball = all;
        boxes.boxes.cmbsalary = salaryBox;
        // The amounts in the company's own currency.
        boxes.boxes.cmbnostra = mode() == QLatin1String("A") ? QStringLiteral("US$") : QStringLiteral("ZWG");
        boxes.cmbppt = QStringLiteral("No");
        dialogs->clear();
        if (!runCommonReport(boxes))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }
    // The spreadsheet's lines from its column headings on (its heading lines in `head`).
    QStringList sheet(int reportno, const QString& callmode, int from, int to, const QString& all = QStringLiteral("No"), QString* head = nullptr)
    {
        QFile f(run(reportno, callmode, QStringLiteral("E"), from, to, all));
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no file of report " << reportno << " " << dialogs->texts().join('|').toStdString();
            return {};
        }
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        int at = 0;
        while (at < lines.size() && !lines[at].startsWith(QLatin1String("\"Pay Point\"")) && !lines[at].startsWith(QLatin1String("\"Number\"")))
            ++at;
        EXPECT_LT(at, lines.size()) << lines.join('\n').toStdString();
        if (head)
            *head = lines.mid(0, at).join(QLatin1Char('\n'));
        return lines.mid(at);
    }
    QStringList pdf(int reportno, const QString& callmode, int from, int to, const QString& all = QStringLiteral("No"))
    {
        const QString file = run(reportno, callmode, QStringLiteral("F"), from, to, all);
        EXPECT_TRUE(QFile::exists(file)) << reportno << " " << dialogs->texts().join('|').toStdString();
        QStringList lines = qvtest::pdfLines(file);
        for (QString& l : lines)
            if (l.contains(QLatin1String("Run on")))
                l = l.left(l.indexOf(QLatin1String("Run on")));
        return lines;
    }
    // A printed line as the PDF's text gives it: its words one blank apart.
    static QString words(const QStringList& cells) { return cells.join(QLatin1Char(' ')).simplified(); }
    // The employee's cells before his figures: pay point, its description, number, names, grade,
    // ID number (and TIN).
    QStringList who(const QString& number, bool tin, bool first = true) const
    {
        const QString point = pointKey(number);
        QStringList cells{point.trimmed(), pointDesc(point), number.trimmed(), master(number, "m1name")};
        if (first)
            cells << master(number, "m1first");
        cells << master(number, "m1grade") << master(number, "m1idno");
        if (tin)
            cells << master(number, "m1tinno");
        return cells;
    }
    static std::vector<QString> staff()
    {
        std::vector<QString> out;
        for (const PylMember& m : kPylStaff)
            out.push_back(QString::fromLatin1(m.number));
        return out;
    }
};

class PylSingle : public PylRun {};
class PylAny : public PylRun {};
class PylBoth : public PylRun {};
class PylLocal : public PylRun {};

// The current period as a spreadsheet, in local currency only and US$ only: each PAYE payer's line
// his month-to-date PAYE, its levy, PAYE less the levy, his net salary and gross + benefits - the
// non-taxable, line for line in pay-point and number order; with every employee, the one without
// PAYE too; the company totals the sums of the lines and the PAYE the period's company-total row;
// run twice, the same file.
TEST_P(PylSingle, CurrentListingIsTheMonthToDateRecords)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "every employee" : "PAYE payers");
        QStringList want{QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\",\"Tin Number\",\"PAYE\","
                                        "\"AIDS\",\"PAYE excl Aids\",\"Salary\",\"Gross\"")};
        double sums[5] = {};
        int listed = 0, payers = 0;
        for (const QString& n : staff()) {
            const double paye = stored(QStringLiteral("m3paye"), n), aids = stored(QStringLiteral("m3aids"), n);
            payers += paye != 0;
            if (paye == 0 && !all)
                continue;
            const double v[5] = {paye, aids, paye - aids, stored(QStringLiteral("m3netsal"), n),
                                 stored(QStringLiteral("m3gross + m3ben - m3nontax"), n)};
            QStringList cells = who(n, true);
            for (int i = 0; i < 5; ++i) {
                cells << (i == 2 && paye == 0 ? QString() : pylCell(v[i]));
                sums[i] += v[i];
            }
            want << pylQuoted(cells);
            ++listed;
        }
        EXPECT_EQ(payers, 2) << "the first and the third employee pay PAYE";
        QStringList total{QStringLiteral("Company Totals"), QString::number(listed), QStringLiteral("Employees Printed"), {}, {}, {}, {}, {}};
        for (double s : sums)
            total << pylCell(s);
        want << pylQuoted(total);
        QString head;
        const QStringList got = sheet(1, QStringLiteral("C"), openPeriod, openPeriod, all ? QStringLiteral("Yes") : QStringLiteral("No"), &head);
        EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
        EXPECT_TRUE(head.contains(QLatin1String("Current PAYE"))) << head.toStdString();
        EXPECT_EQ(cents(sums[0]), cents(companyRow("c7payeamt", openPeriod)));
        EXPECT_GT(sums[0], 0);
        EXPECT_EQ(sheet(1, QStringLiteral("C"), openPeriod, openPeriod, all ? QStringLiteral("Yes") : QStringLiteral("No")), got);
    }
}

// The current period printed: each payer's line, each pay point's totals and the company's, the
// sums of the lines and the period's company-total row; the client number in the heading, or,
// with the company switch, each pay point's BP number; without the separate levy one PAYE column.
TEST_P(PylSingle, CurrentPrintedLinesAndTotals)
{
    ASSERT_FALSE(HasFatalFailure());
    QStringList want, points;
    double company[5] = {};
    QString lastPoint;
    double point[5] = {};
    auto closePoint = [&] {
        if (lastPoint.isNull())
            return;
        QStringList t{QStringLiteral("Pay Point Totals")};
        for (double v : point)
            t << pylPrinted(v);
        want << words(t);
        std::fill(std::begin(point), std::end(point), 0);
    };
    for (const QString& n : staff()) {
        const double paye = stored(QStringLiteral("m3paye"), n), aids = stored(QStringLiteral("m3aids"), n);
        if (paye == 0)
            continue;
        if (pointKey(n) != lastPoint) {
            closePoint();
            lastPoint = pointKey(n);
        }
        const double v[5] = {paye, aids, paye - aids, stored(QStringLiteral("m3netsal"), n), stored(QStringLiteral("m3gross + m3ben - m3nontax"), n)};
        QStringList line{n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1grade"), master(n, "m1idno"), master(n, "m1tinno")};
        for (int i = 0; i < 5; ++i) {
            line << pylPrinted(v[i]);
            point[i] += v[i];
            company[i] += v[i];
        }
        want << words(line);
    }
    closePoint();
    QStringList t{QStringLiteral("Company Totals")};
    for (double v : company)
        t << pylPrinted(v);
    want << words(t);
    EXPECT_EQ(cents(company[0]), cents(companyRow("c7payeamt", openPeriod)));
    auto listed = [](const QStringList& lines) {
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")))
                out << l;
        return out;
    };
    const QStringList lines = pdf(1, QStringLiteral("C"), openPeriod, openPeriod);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_EQ(listed(lines), want) << text.toStdString();
    for (const char* s : {"Current PAYE Report", "Only Printed Staff paying PAYE", "ZIMRA Client No ZC12345", "Employees Printed 2"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    EXPECT_EQ(pdf(1, QStringLiteral("C"), openPeriod, openPeriod), lines);
    // Each pay point's BP number, as the Pay Points screen saves it, printed under the company switch.
    exec(QStringLiteral("update qvppt set p1bpno = 'BP' || trim(p1ppt) where p1comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7flag84 = 'Y' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const QString perPoint = pdf(1, QStringLiteral("C"), openPeriod, openPeriod).join(QLatin1Char('\n'));
    EXPECT_TRUE(perPoint.contains(QStringLiteral("Pay Point %1 %2 BP%1").arg(ppt.trimmed(), pointDesc(ppt)))) << perPoint.toStdString();
    EXPECT_FALSE(perPoint.contains(QLatin1String("ZC12345"))) << perPoint.toStdString();
    // Without the separate levy, as Company Flags saves it: one PAYE column, the PAYE with its levy.
    exec(QStringLiteral("update qvcompany set c2sepaids = 'N' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const QString oneColumn = pdf(1, QStringLiteral("C"), openPeriod, openPeriod).join(QLatin1Char('\n'));
    const QString n = kPylFirst;
    EXPECT_TRUE(oneColumn.contains(words({n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1grade"), master(n, "m1idno"),
                                          master(n, "m1tinno"), pylPrinted(stored(QStringLiteral("m3paye"), n)),
                                          pylPrinted(stored(QStringLiteral("m3netsal"), n))})))
        << oneColumn.toStdString();
    EXPECT_FALSE(oneColumn.contains(QLatin1String("less Aids"))) << oneColumn.toStdString();
}

// The closed periods as a spreadsheet, in local currency only and US$ only: each PAYE payer's line
// his history summed, the adjustment the period currency's one (saved through Financial Details,
// posted by the pay update), his PAYE, PAYE with the adjustment, its levy, PAYE less the levy and
// net salary; the company totals the sums of the lines and of the stored history; run twice, the
// same file. With every employee asked for, the same payers' lines.
TEST_P(PylSingle, RangeListingSumsTheClosedPeriods)
{
    ASSERT_FALSE(HasFatalFailure());
    const int from = closedPeriods.front(), to = closedPeriods.back();
    const QString adjust = mode() == QLatin1String("A") ? QStringLiteral("t1usdadjust") : QStringLiteral("t1zwgadjust");
    // The adjustment as saved, and as the company's totals of the period hold it.
    EXPECT_EQ(cents(stored(adjust, kPylFirst, from, to)), mode() == QLatin1String("A") ? 50 : 1030);
    EXPECT_EQ(cents(stored(adjust, QString(), to, to)), cents(companyRow(mode() == QLatin1String("A") ? "c7usdadjust" : "c7zwgadjust", to)));
    QStringList want{QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\",\"Adjustment\",\"Std PAYE\","
                                    "\"PAYE + Adjustment\",\"AIDS\",\"PAYE excl Aids\",\"Salary\"")};
    double sums[6] = {};
    int listed = 0;
    for (const QString& n : staff()) {
        const double adj = stored(adjust, n, from, to), paye = stored(QStringLiteral("t1paye"), n, from, to),
                     aids = stored(QStringLiteral("t1aids"), n, from, to);
        if (paye == 0)
            continue;
        const double v[6] = {adj, paye, paye + adj, aids, paye - aids, stored(QStringLiteral("t1netsal"), n, from, to)};
        QStringList cells = who(n, false);
        for (int i = 0; i < 6; ++i) {
            cells << pylCell(v[i]);
            sums[i] += v[i];
        }
        want << pylQuoted(cells);
        ++listed;
    }
    EXPECT_EQ(listed, 2);
    QStringList total{QStringLiteral("Company Totals"), QString::number(listed), QStringLiteral("Employees Printed"), {}, {}, {}, {}};
    for (double s : sums)
        total << pylCell(s);
    want << pylQuoted(total);
    EXPECT_EQ(cents(sums[1]), cents(stored(QStringLiteral("t1paye"), QString(), from, to)));
    EXPECT_EQ(cents(sums[1]), cents(companyRow("c7payeamt", from) + companyRow("c7payeamt", to)));
    QString head;
    const QStringList got = sheet(1, QStringLiteral("P"), from, to, QStringLiteral("No"), &head);
    EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
    EXPECT_TRUE(head.contains(QLatin1String("YTD PAYE Totals"))) << head.toStdString();
    EXPECT_EQ(sheet(1, QStringLiteral("P"), from, to, QStringLiteral("No")), got);
    const QStringList everyone = sheet(1, QStringLiteral("P"), from, to, QStringLiteral("Yes"));
    for (int i = 0; i <= listed; ++i)
        EXPECT_TRUE(everyone.contains(want[i])) << want[i].toStdString() << "\n" << everyone.join('\n').toStdString();
}

// The run's two large reads (the year's PAYE rows and the range's history summed), made on
// connections of their own while the walk goes on, give the lines the run's own reads give; so does
// a run whose separate reads fail (their connection cannot open): it reads on its own connection.
TEST_P(PylAny, SeparateReadsGiveThePlainReadsLines)
{
    ASSERT_FALSE(HasFatalFailure());
    PayeReadSettings& settings = payereadsettings();
    const PayeReadCounts& counts = payereadcounts();
    auto cannotOpen = [] {
        ConnectionLogin l = ConnectionLogin::of(dm().ibquorin);
        l.path += QStringLiteral(".missing");
        return l;
    };
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    // The PAYE rows and the sums; the layout of both currencies reads no sums.
    const int reads = two() ? 1 : 2;
    const struct {
        int from, to;
        const char* all;
    } cases[] = {{p1, p2, "Yes"}, {p1, p2, "No"}, {p2, p2, "No"}, {p1, p1, "Yes"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.from) + "-" + std::to_string(k.to) + " " + k.all);
        const PayeReadCounts before = counts;
        settings.separate = false;
        const QStringList plain = sheet(1, QStringLiteral("P"), k.from, k.to, QLatin1String(k.all));
        EXPECT_EQ(counts.taken + counts.failed + counts.differed, before.taken + before.failed + before.differed);
        ASSERT_TRUE(plain.join('\n').contains(QLatin1String("\"Company Totals\""))) << plain.join('\n').toStdString();
        settings.separate = true;
        EXPECT_EQ(sheet(1, QStringLiteral("P"), k.from, k.to, QLatin1String(k.all)), plain);
        EXPECT_EQ(counts.taken, before.taken + reads);
        settings.login = cannotOpen;
        const QStringList failing = sheet(1, QStringLiteral("P"), k.from, k.to, QLatin1String(k.all));
        settings.login = {};
        EXPECT_EQ(counts.failed, before.failed + reads);
        EXPECT_EQ(counts.taken, before.taken + reads);
        EXPECT_EQ(counts.differed, before.differed);
        EXPECT_EQ(failing, plain);
    }
    // The printed report likewise.
    settings.separate = false;
    const QStringList plain = pdf(1, QStringLiteral("P"), p1, p2);
    ASSERT_TRUE(plain.join('\n').contains(QLatin1String("Company Totals"))) << plain.join('\n').toStdString();
    settings.separate = true;
    const int taken = counts.taken;
    EXPECT_EQ(pdf(1, QStringLiteral("P"), p1, p2), plain);
    EXPECT_EQ(counts.taken, taken + reads);
    settings.login = cannotOpen;
    EXPECT_EQ(pdf(1, QStringLiteral("P"), p1, p2), plain);
    settings.login = {};
    // The current report reads nothing of the kind.
    const PayeReadCounts before = counts;
    sheet(1, QStringLiteral("C"), openPeriod, openPeriod);
    EXPECT_EQ(counts.taken + counts.failed + counts.differed, before.taken + before.failed + before.differed);
}

// The range's sums are each employee's stored history summed; read as the run starts they stand
// only for the company, year and range they were read for: asked for another, they are dropped
// (and read again by the layout), never handed over.
TEST_P(PylAny, SeparateSumsStandOnlyForTheirCompanyYearAndRange)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    Context& c = ctx();
    c.reportno = 1;
    c.callmode = QStringLiteral("P");
    c.fromperiod = p1;
    c.toperiod = p2;
    c.viewyear = historyYear;
    const PayeExec plainExec = [](const QString& sql, const QVariantList& binds) { return dm().ibquorin.exec(sql, binds); };
    const PayeRangeSumsByEmployee plain = readpayerangesums(plainExec, {}, QStringLiteral("ABC"), historyYear, p1, p2);
    ASSERT_EQ(plain.size(), 3);
    for (const QString& n : staff()) {
        SCOPED_TRACE(n.toStdString());
        // Keyed by the number as stored ("9" and "    9" are two employees).
        const PayeRangeSums s = plain.value(n);
        EXPECT_EQ(cents(s.paye), cents(stored(QStringLiteral("t1paye"), n, p1, p2)));
        EXPECT_EQ(cents(s.aids), cents(stored(QStringLiteral("t1aids"), n, p1, p2)));
        EXPECT_EQ(cents(s.netsal), cents(stored(QStringLiteral("t1netsal"), n, p1, p2)));
        EXPECT_EQ(cents(s.zwgadjust), cents(stored(QStringLiteral("t1zwgadjust"), n, p1, p2)));
        EXPECT_EQ(cents(s.usdadjust), cents(stored(QStringLiteral("t1usdadjust"), n, p1, p2)));
    }
    EXPECT_GT(plain.value(kPylFirst).paye, 0);
    const struct {
        const char* comp;
        int year, from, to;
        bool same;
    } cases[] = {{"ABC", historyYear, p1, p2, true}, {"XYZ", historyYear, p1, p2, false}, {"ABC", historyYear - 1, p1, p2, false},
                 {"ABC", historyYear, p2, p2, false}, {"ABC", historyYear, p1, openPeriod, false}};
    const PayeReadCounts& counts = payereadcounts();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.comp) + " " + std::to_string(k.year) + " " + std::to_string(k.from) + "-" + std::to_string(k.to));
        const PayeReadCounts before = counts;
        startpayereads();
        const std::optional<PayeRangeSumsByEmployee> got = takepayerangesums(QLatin1String(k.comp), k.year, k.from, k.to);
        EXPECT_EQ(got.has_value(), k.same);
        if (got) {
            EXPECT_TRUE(*got == plain);
        }
        EXPECT_EQ(counts.taken, before.taken + (k.same ? 1 : 0));
        EXPECT_EQ(counts.differed, before.differed + (k.same ? 0 : 1));
        // Taken or dropped, it is gone.
        EXPECT_FALSE(takepayerangesums(QStringLiteral("ABC"), historyYear, p1, p2).has_value());
        droppayereads();
    }
}

// The grade, identity number and TIN on each line are those of the employee's master row as the
// run leaves it stored (the walk right-justifies a short grade and writes it back, and gives the
// company's first grade to an employee without one), and a master row changed before the next
// run shows its new values there.
TEST_P(PylSingle, LinesShowTheMastersAsStored)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    const QString firstGrade = scalar(QStringLiteral("select min(g1grade) from qvgrade where g1comp = 'ABC'")).toString().trimmed();
    ASSERT_FALSE(firstGrade.isEmpty()) << "the take-on's grades";
    const double paye = stored(QStringLiteral("t1paye"), kPylFirst, p1, p2);
    const struct {
        const char* grade;
        const char* idno;
        const char* tinno;
        QString printed;
    } cases[] = {{"G1", "63-1", "T1", QStringLiteral("G1")}, {"GRADE7", "  63-77 X", "TZ 9 ", QStringLiteral("GRADE7")}, {"", "", "", firstGrade},
                 {"0", "08-1", "T-0", firstGrade}, {"G2", "08-1", "T-0", QStringLiteral("G2")}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.grade);
        // The master row as the employee screen saves it.
        exec(QStringLiteral("update qvmaster set m1grade = ?, m1idno = ?, m1tinno = ? where m1comp = 'ABC' and m1number = ?"),
             {QString::fromLatin1(k.grade), QString::fromLatin1(k.idno), QString::fromLatin1(k.tinno), kPylFirst});
        dm().ibquorin.commit();
        const QString got = sheet(1, QStringLiteral("P"), p1, p2).join('\n');
        const QString storedGrade = master(kPylFirst, "m1grade");
        EXPECT_EQ(storedGrade, k.printed);
        // A short grade is stored right-justified in its six places.
        if (k.printed == QLatin1String(k.grade))
            EXPECT_EQ(scalar(QStringLiteral("select m1grade from qvmaster where m1comp = 'ABC' and m1number = ?"), {kPylFirst}).toString().left(6),
                      QString::fromLatin1(k.grade).rightJustified(6));
        EXPECT_TRUE(got.contains(QStringLiteral("\"Tendai\",\"%1\",\"%2\",\"%3\",\"%4\"")
                                     .arg(k.printed, master(kPylFirst, "m1idno"), pylCell(stored(mode() == QLatin1String("A") ? QStringLiteral("t1usdadjust")
                                                                                                                          : QStringLiteral("t1zwgadjust"),
                                                                                                 kPylFirst, p1, p2)),
                                          pylCell(paye))))
            << got.toStdString();
        // The current listing prints the TIN as well.
        const QString current = sheet(1, QStringLiteral("C"), openPeriod, openPeriod).join('\n');
        EXPECT_TRUE(current.contains(QStringLiteral("\"Tendai\",\"%1\",\"%2\",\"%3\",\"%4\"")
                                         .arg(k.printed, master(kPylFirst, "m1idno"), master(kPylFirst, "m1tinno"),
                                              pylCell(stored(QStringLiteral("m3paye"), kPylFirst)))))
            << current.toStdString();
    }
}

// A closed period alone: under the lines its reconciliation, the period's company-total row (gross
// with benefits, PAYE, its stored levy, the PAYE payers); a period whose company row is missing
// shows 0.00, never the figures of another period. Converted to the chosen currency at the
// period's rate.
TEST_P(PylSingle, OnePeriodReconciliationIsItsCompanyRow)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    const double gross = companyRow("c7gross + c7ben", p2), paye = companyRow("c7payeamt", p2), aids = companyRow("c7aidsamt", p2);
    EXPECT_EQ(cents(paye), cents(stored(QStringLiteral("t1paye"), QString(), p2, p2)));
    EXPECT_EQ(cents(aids), cents(stored(QStringLiteral("t1aids"), QString(), p2, p2)));
    QString text = pdf(1, QStringLiteral("P"), p2, p2).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Gross %1 PAYE %2").arg(pylPrinted(gross), pylPrinted(paye)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("AIDS %1 less Aids %2").arg(pylPrinted(aids), pylPrinted(paye - aids)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Number of Staff %1").arg(int(companyRow("c7paye", p2))))) << text.toStdString();
    EXPECT_EQ(int(companyRow("c7paye", p2)), 2);
    // Converted: the chosen currency against the period's.
    const double rate = num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, p2});
    ASSERT_EQ(cents(rate), 2500);
    const bool usdPeriod = mode() == QLatin1String("A");
    const struct {
        const char* choice;
        double factor;
    } cases[] = {{"N", usdPeriod ? rate : 1}, {"Y", usdPeriod ? 1 : 1 / rate}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.choice);
        const PayeReconciliation r = payeReconciliation(historyYear, p2, QLatin1String(k.choice), mode(), rate);
        EXPECT_TRUE(r.found);
        EXPECT_EQ(cents(r.gross), cents(gross * k.factor));
        EXPECT_EQ(cents(r.paye), cents(paye * k.factor));
        EXPECT_EQ(cents(r.aids), cents(aids * k.factor));
        EXPECT_EQ(cents(r.payeexcl), cents(r.paye) - cents(r.aids));
    }
    // A period the runs never reached: nothing found.
    const PayeReconciliation none = payeReconciliation(historyYear, 9, QStringLiteral("N"), mode(), rate);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(cents(none.gross) + cents(none.paye) + cents(none.aids) + none.staff, 0);
    // A closed period whose company-total row is lost (every pay update writes one: by hand, a
    // damaged file) shows 0.00 throughout.
    exec(QStringLiteral("delete from qvcotots where c7comp = 'ABC' and c7taxyear = ? and c7period = ?"), {historyYear, p1});
    dm().ibquorin.commit();
    text = pdf(1, QStringLiteral("P"), p1, p1).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Gross 0.00 PAYE 0.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("AIDS 0.00 less Aids 0.00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(pylPrinted(paye))) << text.toStdString();
}

// Both currencies: the current period's lines each currency's PAYE from the month-to-date
// record, the US$ converted at the period's rate and the total in the local currency, both
// salaries; a range without the menu's switch the YTD US$ layout from the history (overall PAYE,
// its local part, the US$ portion, the local salary); the totals the sums of the lines.
TEST_P(PylBoth, CurrentAndRangeLayouts)
{
    ASSERT_FALSE(HasFatalFailure());
    QString head;
    QStringList got = sheet(1, QStringLiteral("C"), openPeriod, openPeriod, QStringLiteral("No"), &head);
    EXPECT_TRUE(head.contains(QLatin1String("Current PAYE Both Currencies"))) << head.toStdString();
    ASSERT_FALSE(got.isEmpty());
    const QString heads = got.first();
    EXPECT_TRUE(heads.contains(QLatin1String("\"ZWG PAYE\",\"US$ PAYE\",\"US$ Converted\",\"Total in ZWG\",\" ZWG Salary\",\"US$ Salary\""))) << heads.toStdString();
    double usdTotal = 0;
    for (const QString& n : staff()) {
        const double local = stored(QStringLiteral("m3rtgspaye"), n), usd = stored(QStringLiteral("m3nstpaye"), n);
        usdTotal += usd;
        if (local == 0 && usd == 0)
            continue;
        QStringList cells = who(n, true, false);
        cells << pylCell(local) << pylCell(usd) << pylCell(usd * 25) << pylCell(local + usd * 25);
        const QString line = pylQuoted(cells);
        bool found = false;
        for (const QString& l : got)
            found = found || l.startsWith(line);
        EXPECT_TRUE(found) << line.toStdString() << "\n" << got.join('\n').toStdString();
    }
    EXPECT_GT(usdTotal, 0);
    EXPECT_EQ(sheet(1, QStringLiteral("C"), openPeriod, openPeriod), got);
    // A range without the menu's switch: the YTD US$ layout.
    payeforms().bothpaye = QStringLiteral("N");
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    got = sheet(1, QStringLiteral("P"), p1, p2);
    payeforms().bothpaye = QStringLiteral("Y");
    ASSERT_FALSE(got.isEmpty());
    EXPECT_TRUE(got.first().contains(QLatin1String("\"Overall PAYE\",\"ZIG PAYE\",\"US$ Portion\",\"ZIG Salary\""))) << got.join('\n').toStdString();
    double sums[4] = {};
    int listed = 0;
    for (const QString& n : staff()) {
        const double v[4] = {stored(QStringLiteral("t1nstallpaye"), n, p1, p2), stored(QStringLiteral("t1rtpaye"), n, p1, p2),
                             stored(QStringLiteral("t1nstportion"), n, p1, p2), stored(QStringLiteral("t1rtsalary"), n, p1, p2)};
        if (v[0] == 0 && v[1] == 0 && v[2] == 0)
            continue;
        ++listed;
        QStringList cells = who(n, false);
        for (int i = 0; i < 4; ++i) {
            cells << pylCell(v[i]);
            sums[i] += v[i];
        }
        bool found = false;
        for (const QString& l : got)
            found = found || l.startsWith(pylQuoted(cells));
        EXPECT_TRUE(found) << pylQuoted(cells).toStdString() << "\n" << got.join('\n').toStdString();
    }
    EXPECT_EQ(listed, 2);
    QStringList total{QStringLiteral("Company Totals"), QString::number(listed), QStringLiteral("Employees Printed"), {}, {}, {}, {}};
    for (double s : sums)
        total << pylCell(s);
    EXPECT_TRUE(got.last().startsWith(pylQuoted(total))) << pylQuoted(total).toStdString() << "\n" << got.join('\n').toStdString();
}

// Report 31 of the current period: each employee's month-to-date PAYE beside his PAYE of the two
// closed periods, with the increases; report 33 over a range the same lines; printed with its own
// title; in both currencies each currency's three PAYE and both salaries side by side.
TEST_P(PylAny, PayeOfTheLastThreePeriods)
{
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    const QStringList thirtyOne = sheet(31, QStringLiteral("C"), openPeriod, openPeriod);
    ASSERT_FALSE(thirtyOne.isEmpty());
    EXPECT_TRUE(thirtyOne.first().contains(QStringLiteral("\"ID Number\",\"Current\",\"Per %1\",\"Incr\",\"Per %2\",\"Incr\",\"%3").arg(p2).arg(p1).arg(two() ? QStringLiteral("US$ Current\"") : QStringLiteral("Salary\""))))
        << thirtyOne.first().toStdString();
    int listed = 0;
    for (const QString& n : staff()) {
        const double cur = stored(QStringLiteral("m3paye"), n), last = stored(QStringLiteral("t1paye"), n, p2, p2),
                     prev = stored(QStringLiteral("t1paye"), n, p1, p1);
        if (cur == 0 && last == 0 && prev == 0)
            continue;
        ++listed;
        QStringList cells = who(n, false);
        cells << pylCell(cur) << pylCell(last) << pylCell(cur - last) << pylCell(prev) << pylCell(last - prev);
        bool found = false;
        for (const QString& l : thirtyOne)
            found = found || l.startsWith(pylQuoted(cells));
        EXPECT_TRUE(found) << pylQuoted(cells).toStdString() << "\n" << thirtyOne.join('\n').toStdString();
    }
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(sheet(31, QStringLiteral("C"), openPeriod, openPeriod), thirtyOne);
    // Report 33 over a range: the same lines.
    EXPECT_EQ(sheet(33, QStringLiteral("P"), openPeriod, openPeriod), thirtyOne);
    const QString text = pdf(33, QStringLiteral("P"), openPeriod, openPeriod).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("PAYE for last 3 Periods"))) << text.toStdString();
    if (!two())
        return;
    // Printed in both currencies: each currency's current, last and previous PAYE, both salaries.
    const QString both = pdf(31, QStringLiteral("C"), openPeriod, openPeriod).join(QLatin1Char('\n'));
    EXPECT_TRUE(both.contains(QStringLiteral("Current Per %1 Per %2 US$ Current US$ Per %1 US$ Per %2 Salary US$ Salary").arg(p2).arg(p1)))
        << both.toStdString();
    const QString n = kPylFirst;
    const QString line = words({n.trimmed(), master(n, "m1name"), master(n, "m1grade"), master(n, "m1idno"),
                                pylPrinted(stored(QStringLiteral("m3paye"), n)), pylPrinted(stored(QStringLiteral("t1paye"), n, p2, p2)),
                                pylPrinted(stored(QStringLiteral("t1paye"), n, p1, p1)), pylPrinted(stored(QStringLiteral("m3nstpaye"), n)),
                                pylPrinted(stored(QStringLiteral("t1nstpaye"), n, p2, p2)), pylPrinted(stored(QStringLiteral("t1nstpaye"), n, p1, p1)),
                                pylPrinted(money("qvmaster", "m1", n, "m1salary")), pylPrinted(money("qvmaster", "m1", n, "m1nstsal"))});
    EXPECT_TRUE(both.contains(line)) << line.toStdString() << "\n" << both.toStdString();
    EXPECT_FALSE(both.contains(QLatin1String("Incr"))) << both.toStdString();
}

// Reports 156 (a local-currency company) and 157 (US$ only) over the closed periods: each
// employee's PAYE of the history with its levy, the PAYE adjustments the pay update posted
// (deduction 131, or 132 in US$) with theirs, and the totals the sums of the stored history, with
// the "all" box either way.
TEST_P(PylSingle, PayeAndAdjustmentsOfReports156And157)
{
    ASSERT_FALSE(HasFatalFailure());
    const bool usd = mode() == QLatin1String("A");
    const int reportno = usd ? 157 : 156;
    const QString adjust = usd ? QStringLiteral("t1usdadjust") : QStringLiteral("t1zwgadjust");
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    const double adj = num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? and "
                                          "y2period between ? and ? and y2dedn = ?"),
                           {kPylFirst, historyYear, p1, p2, usd ? 132 : 131});
    EXPECT_EQ(cents(adj), usd ? 50 : 1030);
    EXPECT_EQ(cents(stored(adjust, kPylFirst, p1, p2)), cents(adj));
    const double paye = stored(QStringLiteral("t1paye"), kPylFirst, p1, p2), aids = stored(QStringLiteral("t1aids"), kPylFirst, p1, p2);
    const AidsSplit a = aidsSplit(adj);
    const QString point = pointKey(kPylFirst);
    const QString line = pylQuoted({point.trimmed(), pointDesc(point), kPylFirst.trimmed(), master(kPylFirst, "m1name"), master(kPylFirst, "m1tinno"),
                                    pylCell(paye - aids), pylCell(aids), pylCell(paye), pylCell(double(a.excl)), pylCell(double(a.levy)), pylCell(adj),
                                    pylCell(paye - aids + double(a.excl)), pylCell(aids + double(a.levy)), pylCell(paye + adj)});
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "every employee" : "PAYE payers");
        const QStringList got = sheet(reportno, QStringLiteral("P"), p1, p2, all ? QStringLiteral("Yes") : QStringLiteral("No"));
        // The payers' lines; the employee without PAYE stands or not by the box (not checked here).
        EXPECT_EQ(got.value(1), line) << got.join('\n').toStdString();
        EXPECT_TRUE(got.join('\n').contains(QStringLiteral("\"3\",\"Moyo\",\"T3\",\"%1\"").arg(pylCell(stored(QStringLiteral("t1paye - t1aids"), QStringLiteral("    3"), p1, p2)))))
            << got.join('\n').toStdString();
        // The company's PAYE and adjustment totals: the sums of the stored history.
        const QStringList total = got.last().mid(1).chopped(1).split(QStringLiteral("\",\""));
        EXPECT_EQ(total.value(0), QStringLiteral("Company Totals"));
        EXPECT_EQ(total.value(7), pylCell(stored(QStringLiteral("t1paye"), QString(), p1, p2))) << got.last().toStdString();
        EXPECT_EQ(total.value(10), pylCell(stored(adjust, QString(), p1, p2))) << got.last().toStdString();
        EXPECT_EQ(total.value(13), pylCell(stored(QStringLiteral("t1paye + ") + adjust, QString(), p1, p2))) << got.last().toStdString();
        EXPECT_EQ(sheet(reportno, QStringLiteral("P"), p1, p2, all ? QStringLiteral("Yes") : QStringLiteral("No")), got);
    }
}

// Report 69 of the current period: each employee's earning lines as they stand for the period
// (his code, its description, quantity and amount), the employee without lines not listed, the
// company total the sum of the lines.
TEST_P(PylSingle, EarningsByEmployeeOfTheCurrentPeriod)
{
    ASSERT_FALSE(HasFatalFailure());
    // A US$-only company's lines show their US$ amounts beside.
    const bool usd = mode() == QLatin1String("A");
    QStringList want;
    double total = 0, usdTotal = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e.e2number, e.e2allow, a.a1desc, e.e2qty, e.e2amt, e.e2ntsamt from qvearn e join qvallow a on "
                                                    "a.a1comp = e.e2comp and a.a1allow = e.e2allow where e.e2comp = 'ABC' and e.e2amt <> 0 "
                                                    "order by e.e2number, e.e2seq"));
    while (q.next()) {
        const QString n = q.value(0).toString();
        const QString point = pointKey(n);
        QStringList cells{point.trimmed(), pointDesc(point), n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1grade"),
                          q.value(1).toString(), q.value(2).toString().trimmed(), pylCell(q.value(3).toDouble()), pylCell(q.value(4).toDouble())};
        if (usd)
            cells << pylCell(q.value(5).toDouble());
        want << pylQuoted(cells);
        total += q.value(4).toDouble();
        usdTotal += q.value(5).toDouble();
    }
    ASSERT_EQ(want.size(), 2) << want.join('\n').toStdString();
    want.prepend(QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"Code\",\"Description\",\"Qty\",\"Amount\"")
                 + (usd ? QStringLiteral(",\"US$ Amount\"") : QString()));
    QStringList totals{QStringLiteral("Company Totals"), QStringLiteral("2"), QStringLiteral("Lines Printed"), {}, {}, {}, {}, {}, {}, pylCell(total)};
    if (usd)
        totals << pylCell(usdTotal);
    want << pylQuoted(totals);
    const QStringList got = sheet(69, QStringLiteral("C"), openPeriod, openPeriod);
    EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
    // Printed: each employee's lines and total, the pay-point and company totals.
    const QString text = pdf(69, QStringLiteral("C"), openPeriod, openPeriod).join(QLatin1Char('\n'));
    for (const QString& t : {QStringLiteral("Earnings by Employee"), QStringLiteral("Company Totals ") + pylPrinted(total)})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Rudo"))) << text.toStdString();
}

// Reports 154 and 158 over the closed periods of a local-currency company: ZIMRA's figures of the
// periods' months (PAYE before the levy and the levy, as the ZIMRA PAYE screen saves them) against
// each employee's PAYE of the history, the difference; report 158 with the PAYE adjustment the pay
// update posted beside, and PAYE with it against ZIMRA's.
TEST_P(PylLocal, ZimraComparisonsOfTheClosedPeriods)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    const std::pair<QString, double> above[] = {{kPylFirst, 0}, {QStringLiteral("    3"), 9.50}};   // ZIMRA's figures above the employee's own
    for (const auto& [n, more] : above)
        for (int p = p1; p <= p2; ++p) {
            const QDate payday = QDate::fromString(scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and "
                                                                          "c3period = ?"),
                                                           {historyYear, p})
                                                        .toString()
                                                        .trimmed(),
                                                    QStringLiteral("dd/MM/yyyy"));
            ASSERT_TRUE(payday.isValid());
            const double paye = stored(QStringLiteral("t1paye"), n, p, p), aids = stored(QStringLiteral("t1aids"), n, p, p);
            // ZIMRA's figures of the month, as the ZIMRA PAYE screen saves them (ZIMRA's, not a run's).
            exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimzwg, z2zimzaids) values ('ABC', ?, ?, ?, ?, ?)"),
                 {n, historyYear, payday.month(), paye - aids + (p == p1 ? more : 0), aids});
        }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    for (const int reportno : {154, 158}) {
        SCOPED_TRACE(reportno);
        const bool adjusted = reportno == 158;
        QStringList want{QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Tin Number\",\"Print\",\"ZWG Zimra\",\"Quorin\",\"Diff\"") +
                         (adjusted ? QStringLiteral(",\"Adjustment\",\"Quorin + Adj\",\"Diff\"") : QString())};
        double sums[6] = {};
        int listed = 0;
        for (const QString& n : staff()) {
            const auto it = std::find_if(std::begin(above), std::end(above), [&](const auto& a) { return a.first == n; });
            // An employee without ZIMRA's figures: on report 158 alone, marked.
            if (it == std::end(above) && !adjusted)
                continue;
            const double zimra = it == std::end(above) ? 0 : stored(QStringLiteral("t1paye"), n, p1, p2) + it->second;
            const double paye = stored(QStringLiteral("t1paye"), n, p1, p2), adj = stored(QStringLiteral("t1zwgadjust"), n, p1, p2);
            const double v[6] = {zimra, paye, zimra - paye, adj, paye + adj, paye + adj - zimra};
            const QString point = pointKey(n);
            QStringList cells{point.trimmed(), pointDesc(point), n.trimmed(), master(n, "m1name"), master(n, "m1tinno"),
                              it == std::end(above) ? QStringLiteral("*") : QStringLiteral("N")};
            for (int k = 0; k < (adjusted ? 6 : 3); ++k) {
                cells << pylCell(v[k]);
                sums[k] += v[k];
            }
            want << pylQuoted(cells);
            ++listed;
        }
        QStringList totals{QStringLiteral("Company Totals"), QString::number(listed), QStringLiteral("Employees Printed"), {}, {}, {}};
        for (int k = 0; k < (adjusted ? 6 : 3); ++k)
            totals << pylCell(sums[k]);
        want << pylQuoted(totals);
        const QStringList got = sheet(reportno, QStringLiteral("P"), p1, p2);
        EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
        EXPECT_EQ(sheet(reportno, QStringLiteral("P"), p1, p2), got);
    }
    EXPECT_EQ(cents(stored(QStringLiteral("t1zwgadjust"), kPylFirst, p1, p2)), 1030);
}

// Report 158 of the current period in both currencies: ZIMRA's figures of the period's month, as
// the ZIMRA PAYE screen saves them (the first employee's his own, the third's 0.25 US$ and 9.50 ZWG
// above his own), against each employee's month-to-date US$ and ZWG PAYE and the adjustments
// saved through Financial Details (the first employee's 0.20 US$ and 1.00 ZWG): the US$ group,
// then the ZWG one, no print mark; the employee without ZIMRA figures at 0 against his own; the
// totals the sums of the lines; run twice the same.
TEST_P(PylBoth, ZimraSplitOfTheCurrentPeriod)
{
    ASSERT_FALSE(HasFatalFailure());
    const QDate payday = QDate::fromString(scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                                  {historyYear, openPeriod})
                                               .toString()
                                               .trimmed(),
                                           QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(payday.isValid());
    // The first employee's PAYE adjustments of the month in both currencies, as Financial Details
    // saves them, and the period generated again.
    {
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), kPylFirst, r));
        r.usdadjust = 0.20;
        r.zwgadjust = 1.00;
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), kPylFirst, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
    }
    dialogs->setDefaultAnswer(Answer::Yes);
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(cents(stored(QStringLiteral("m3usdadjust"), kPylFirst)), 20);
    ASSERT_EQ(cents(stored(QStringLiteral("m3zwgadjust"), kPylFirst)), 100);
    const std::pair<QString, std::pair<double, double>> above[] = {{kPylFirst, {0, 0}}, {QStringLiteral("    3"), {0.25, 9.50}}};
    for (const auto& [n, more] : above) {
        const double usd = stored(QStringLiteral("m3nstpaye"), n), zwg = stored(QStringLiteral("m3rtgspaye"), n);
        ASSERT_GT(cents(usd), 0) << n.toStdString();
        ASSERT_GT(cents(zwg), 0) << n.toStdString();
        const double uaids = std::round(usd * 3 / 103 * 100) / 100, zaids = std::round(zwg * 3 / 103 * 100) / 100;
        // ZIMRA's figures of the month, as the ZIMRA PAYE screen saves them (ZIMRA's, not a run's).
        exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month, z2zimusd, z2zimuaids, z2zimzwg, z2zimzaids) "
                            "values ('ABC', ?, ?, ?, ?, ?, ?, ?)"),
             {n, historyYear, payday.month(), usd - uaids + more.first, uaids, zwg - zaids + more.second, zaids});
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const QStringList got = sheet(158, QStringLiteral("C"), openPeriod, openPeriod);
    ASSERT_EQ(got.size(), 5) << got.join('\n').toStdString();   // the headings, a line for each employee, the totals
    EXPECT_TRUE(got[0].startsWith(QLatin1String("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Tin Number\",\"US$ Zimra\",\"Quorin\",\"Diff\","
                                                "\"Adjustment\",\"Quorin + Adj\",\"Diff\",\"ZWG Zimra\",\"Quorin\",\"Diff\",\"Adjustment\","
                                                "\"Quorin + Adj\",\"Diff\"")))
        << got[0].toStdString();
    EXPECT_FALSE(got[0].contains(QLatin1String("\"Print\""))) << got[0].toStdString();
    double sums[12] = {};
    int listed = 0;
    for (const QString& n : staff()) {
        const auto it = std::find_if(std::begin(above), std::end(above), [&](const auto& a) { return a.first == n; });
        const double usd = stored(QStringLiteral("m3nstpaye"), n), zwg = stored(QStringLiteral("m3rtgspaye"), n);
        const double uadj = stored(QStringLiteral("m3usdadjust"), n), zadj = stored(QStringLiteral("m3zwgadjust"), n);
        const double zusd = it == std::end(above) ? 0 : usd + it->second.first, zzwg = it == std::end(above) ? 0 : zwg + it->second.second;
        const double v[12] = {zusd, usd, zusd - usd, uadj, usd + uadj, usd + uadj - zusd, zzwg, zwg, zzwg - zwg, zadj, zwg + zadj, zwg + zadj - zzwg};
        const QString point = pointKey(n);
        const QString start = pylQuoted({point.trimmed(), pointDesc(point), n.trimmed(), master(n, "m1name"), master(n, "m1tinno")});
        const auto line = std::find_if(got.begin(), got.end(), [&](const QString& l) { return l.startsWith(start + QLatin1Char(',')); });
        if (line == got.end()) {
            ADD_FAILURE() << "no line of " << n.toStdString() << "\n" << got.join('\n').toStdString();
            continue;
        }
        QStringList cells{point.trimmed(), pointDesc(point), n.trimmed(), master(n, "m1name"), master(n, "m1tinno")};
        for (int k = 0; k < 12; ++k) {
            cells << pylCell(v[k]);
            sums[k] += v[k];
        }
        EXPECT_TRUE(line->startsWith(pylQuoted(cells))) << pylQuoted(cells).toStdString() << "\n" << line->toStdString();
        ++listed;
    }
    QStringList totals{QStringLiteral("Company Totals"), QString::number(listed), QStringLiteral("Employees Printed"), {}, {}};
    for (double v : sums)
        totals << pylCell(v);
    EXPECT_TRUE(got.last().startsWith(pylQuoted(totals))) << pylQuoted(totals).toStdString() << "\n" << got.last().toStdString();
    EXPECT_EQ(cents(sums[1]), cents(stored(QStringLiteral("m3nstpaye"))));
    EXPECT_EQ(cents(sums[7]), cents(stored(QStringLiteral("m3rtgspaye"))));
    EXPECT_EQ(sheet(158, QStringLiteral("C"), openPeriod, openPeriod), got);
    const QString text = pdf(158, QStringLiteral("C"), openPeriod, openPeriod).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Zimra PAYE Split with Adjustments"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Month %1 %2").arg(payday.month()).arg(QLocale(QLocale::English).monthName(payday.month()))))
        << text.toStdString();
}

// Report 37, the NSSA employee master, over the closed periods: each employee's identity as his
// records hold it (his NSSA number and sex as the employee screen saves them, marital status and
// employment type as Personal Details saves them, the defaults without), his dates as made, and
// his first salary the earliest history row's; the company total their sum; run twice the same.
TEST_P(PylLocal, NssaEmployeeMasterOfTheClosedPeriods)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    // The NSSA numbers and the second employee's sex, as the employee screen saves them.
    exec(QStringLiteral("update qvmaster set m1nssano = 'NS' || trim(m1number) where m1comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1sex = 'F' where m1comp = 'ABC' and m1number = '    2'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const struct {
        const char* number;
        const char *mstat, *etype;   // as typed on Personal Details; empty: not saved
        const char *sex, *mstatShown, *etypeShown;
    } people[] = {{"    1", "Married", "Contract", "Male", "Married", "Contract"},
                  {"    2", "Widowed", "Permanent", "Female", "Widowed", "Permanent"},
                  {"    3", "", "", "Male", "Single", "Permanent"}};
    for (const auto& k : people) {
        if (!*k.mstat)
            continue;
        SundryDetails d;
        d.mstatname = QLatin1String(k.mstat);
        d.etypename = QLatin1String(k.etype);
        ASSERT_EQ(saveSundryDetails(QLatin1String(k.number), d, false), QString()) << dialogs->texts().join('|').toStdString();
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    QStringList want{QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Surname\",\"First Name\",\"ID Number\",\"NSSA Number\",\"Date of Birth\","
                                    "\"Start Date\",\"Sex\",\"Marital Status\",\"Home Country\",\"Country Listed\",\"Employment Type\",\"First Salary\"")};
    double total = 0;
    for (const auto& k : people) {
        const QString n = QLatin1String(k.number);
        const double first = stored(QStringLiteral("t1salary"), n, p1, p1);
        EXPECT_GT(first, 0);
        total += first;
        const QString point = pointKey(n);
        want << pylQuoted({point.trimmed(), pointDesc(point), n.trimmed(), master(n, "m1name"), master(n, "m1first"), master(n, "m1idno"),
                           master(n, "m1nssano"), QStringLiteral("01/06/1985"), QStringLiteral("01/01/2020"), QLatin1String(k.sex),
                           QLatin1String(k.mstatShown), QStringLiteral("Zimbabwe"), QStringLiteral("Yes"), QLatin1String(k.etypeShown), pylCell(first)});
    }
    want << pylQuoted({QStringLiteral("Company Totals"), QStringLiteral("3"), QStringLiteral("Employees Printed"), {}, {}, {}, {}, {}, {}, {}, {}, {},
                       {}, {}, pylCell(total)});
    QString head;
    const QStringList got = sheet(37, QStringLiteral("P"), p1, p2, QStringLiteral("No"), &head);
    EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
    EXPECT_TRUE(head.contains(QLatin1String("NSSA Employee Master"))) << head.toStdString();
    EXPECT_EQ(sheet(37, QStringLiteral("P"), p1, p2), got);
    // Printed it is not served: the run is refused before anything runs.
    EXPECT_TRUE(run(37, QStringLiteral("P"), QStringLiteral("F"), p1, p2).isEmpty());
    EXPECT_TRUE(dialogs->texts().join('|').contains(QLatin1String("Report 37 is not in this version"))) << dialogs->texts().join('|').toStdString();
}

// Report 22 of the current period: the period's company-total row (its PAYE and the levy the run
// stored, the gross with benefits, the PAYE payers); the adjustments only under the company's
// switch; over a range each period's PAYE and gross summed; the current period without its
// company row 0 throughout.
TEST_P(PylSingle, ZimraAdviceIsTheCompanyRows)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString cur = mode() == QLatin1String("A") ? QStringLiteral("US$") : QStringLiteral("ZWG");
    const double paye = companyRow("c7payeamt", openPeriod), aids = companyRow("c7aidsamt", openPeriod), gross = companyRow("c7gross + c7ben", openPeriod);
    EXPECT_EQ(cents(paye), cents(stored(QStringLiteral("m3paye"))));
    // The company's TIN, as Company Details saves it.
    exec(QStringLiteral("update qvquest set q1tinnumber = 'TIN-77'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    QString text = pdf(22, QStringLiteral("C"), openPeriod, openPeriod).join(QLatin1Char('\n'));
    const QDate payday = QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(payday.isValid()) << ctx().c2paydate.toStdString();
    const QDate due = payday.addMonths(1);
    for (const QString& s : {QStringLiteral("PAYE Remittance Advice P2"), QStringLiteral("For the Month of ") + payday.toString(QStringLiteral("MMMM yyyy")),
                             QStringLiteral("Due Date 10 / %1 / %2").arg(due.month()).arg(due.year()), QStringLiteral("Zimra Tin Number TIN-77"),
                             QStringLiteral("Actual Paid %1 %2 %3 %4").arg(cur, pylAdvice(paye - aids), pylAdvice(aids), pylAdvice(paye)),
                             QStringLiteral("Gross Remuneration %1").arg(pylAdvice(gross)),
                             QStringLiteral("Number of Staff %1").arg(int(companyRow("c7paye", openPeriod)))})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Adjustments"))) << text.toStdString();
    EXPECT_EQ(pdf(22, QStringLiteral("C"), openPeriod, openPeriod).join(QLatin1Char('\n')), text);
    // A range: the periods' PAYE and gross summed.
    const int p1 = closedPeriods.front();
    double rangePaye = 0, rangeAids = 0, rangeGross = 0;
    for (int p = p1; p <= openPeriod; ++p) {
        rangePaye += companyRow("c7payeamt", p);
        rangeAids += companyRow("c7aidsamt", p);
        rangeGross += companyRow("c7gross + c7ben", p);
    }
    text = pdf(22, QStringLiteral("P"), p1, openPeriod).join(QLatin1Char('\n'));
    for (const QString& s : {QStringLiteral("Actual Paid %1 %2 %3 %4").arg(cur, pylAdvice(rangePaye - rangeAids), pylAdvice(rangeAids), pylAdvice(rangePaye)),
                             QStringLiteral("Gross Remuneration %1").arg(pylAdvice(rangeGross))})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // The adjustments under the company's switch: the second period's, posted by the pay update.
    const QString adjField = mode() == QLatin1String("A") ? QStringLiteral("c7usdadjust") : QStringLiteral("c7zwgadjust");
    const int p2 = closedPeriods.back();
    const double adj = companyRow(adjField.toLatin1().constData(), p2);
    EXPECT_EQ(cents(adj), mode() == QLatin1String("A") ? 50 : 1030);
    exec(QStringLiteral("update qvquest set q1flag96 = 'Y'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const double p2paye = companyRow("c7payeamt", p2), p2aids = companyRow("c7aidsamt", p2);
    const AidsSplit a = aidsSplit(adj);
    text = pdf(22, QStringLiteral("P"), p2, p2).join(QLatin1Char('\n'));
    for (const QString& s : {QStringLiteral("Adjustments %1 %2 %3 %4").arg(cur, pylAdvice(double(a.excl)), pylAdvice(double(a.levy)), pylAdvice(adj)),
                             QStringLiteral("Total PAYE %1 %2 %3 %4")
                                 .arg(cur, pylAdvice(p2paye - p2aids + double(a.excl)), pylAdvice(p2aids + double(a.levy)), pylAdvice(p2paye + adj))})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // The current period's company-total row lost (pay generation writes one: by hand, a damaged
    // file): 0 throughout, nothing of another period.
    exec(QStringLiteral("delete from qvcotots where c7comp = 'ABC' and c7taxyear = ? and c7period = ?"), {historyYear, openPeriod});
    dm().ibquorin.commit();
    text = pdf(22, QStringLiteral("C"), openPeriod, openPeriod).join(QLatin1Char('\n'));
    for (const QString& s : {QStringLiteral("Actual Paid %1 0 0 0").arg(cur), QStringLiteral("Gross Remuneration 0"), QStringLiteral("Number of Staff 0")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

// The PAYE calculation file of the generated period: one line for each working pay generation
// stored, by its own currency mark (local only, US$ only, or both), the file named after the
// workings' kind; in TIN order when asked; nothing of the other company.
TEST_P(PylAny, CalculationFileOfTheGeneratedPeriod)
{
    ASSERT_FALSE(HasFatalFailure());
    Context& c = ctx();
    c.viewyear = historyYear;
    c.fromperiod = c.toperiod = openPeriod;
    vars().outfilepath = out.filePath(QStringLiteral("ABC PAYE Calc.csv"));
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p2number, p2zimorusd, p2paye, p2nstpaye, p2zpaye, p2salary, p2nstsal, p2rtgssal from qvpaye "
                                                    "where p2comp = 'ABC' and p2taxyear = ? and p2period = ? order by p2number"),
                                     {historyYear, openPeriod});
    std::vector<std::pair<QString, QString>> want;   // number, the line's start
    QStringList marks;
    while (q.next()) {
        const QString n = q.value(0).toString(), stored = q.value(1).toString().trimmed();
        marks << stored;
        // In a US$ period every working is one of US$ alone.
        const QString mark = mode() == QLatin1String("A") ? QStringLiteral("A") : stored;
        auto m = [&](int i) { return pylCell(q.value(i).toDouble()); };
        const QString z = QStringLiteral("000");
        QStringList figures;
        if (mark == QLatin1String("U"))
            figures = {m(3), m(4), m(6), m(7), m(5), pylCell(q.value(5).toDouble() + q.value(6).toDouble())};
        else if (mark == QLatin1String("A"))
            figures = {m(2), z, m(5), z, z, z};
        else
            figures = {z, m(2), z, z, m(5), z};
        const QString point = pointKey(n);
        want.emplace_back(n, pylQuoted(QStringList{point.trimmed(), pointDesc(point), n.trimmed(), master(n, "m1first") + QLatin1Char(' ') + master(n, "m1name"),
                                                   master(n, "m1tinno")} + figures));
    }
    ASSERT_EQ(want.size(), 3u);
    const PayeFileKind kind = payeFileKind(mode(), std::vector<QString>(marks.begin(), marks.end()));
    ASSERT_TRUE(kind.error.isEmpty()) << kind.error.toStdString();
    EXPECT_EQ(kind.suffix, mode() == QLatin1String("A") ? QStringLiteral(" US$") : two() ? QStringLiteral(" Both") : QStringLiteral(" ZWG"));
    dialogs->clear();
    ASSERT_TRUE(preppayeexcel()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(vars().outfilepath, out.filePath(QStringLiteral("ABC PAYE Calc") + kind.suffix + QStringLiteral(".csv")));
    auto read = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    const QStringList l = read(vars().outfilepath);
    ASSERT_EQ(l.size(), 2 + int(want.size())) << l.join('\n').toStdString();
    EXPECT_EQ(l[1].count(QLatin1Char(',')), 55);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(l[2 + int(i)].startsWith(want[i].second)) << want[i].second.toStdString() << "\n" << l[2 + int(i)].toStdString();
        EXPECT_EQ(l[2 + int(i)].count(QLatin1Char(',')), 55);
    }
    // In TIN order within each pay point: the first employee's TIN, as the employee screen saves
    // it, after the second's.
    exec(QStringLiteral("update qvmaster set m1tinno = 'Z9' where m1comp = 'ABC' and m1number = ?"), {kPylFirst});
    dm().ibquorin.commit();
    vars().outfilepath = out.filePath(QStringLiteral("ABC PAYE Calc.csv"));
    ASSERT_TRUE(preppayeexcel(true)) << dialogs->texts().join('|').toStdString();
    const QStringList byTin = read(vars().outfilepath);
    ASSERT_EQ(byTin.size(), l.size());
    EXPECT_TRUE(byTin[2].startsWith(want[1].second)) << byTin.join('\n').toStdString();
    EXPECT_TRUE(byTin[3].startsWith(want[0].second.section(QLatin1Char(','), 0, 3) + QStringLiteral(",\"Z9\","))) << byTin.join('\n').toStdString();
    EXPECT_TRUE(byTin[4].startsWith(want[2].second)) << byTin.join('\n').toStdString();
    // A period pay generation has not reached: a message, no file.
    c.fromperiod = c.toperiod = openPeriod + 1;
    vars().outfilepath = out.filePath(QStringLiteral("ABC PAYE Calc.csv"));
    for (const QString& suffix : {QStringLiteral(" ZWG"), QStringLiteral(" US$"), QStringLiteral(" Both")})
        QFile::remove(out.filePath(QStringLiteral("ABC PAYE Calc") + suffix + QStringLiteral(".csv")));
    dialogs->clear();
    EXPECT_FALSE(preppayeexcel());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("There are no PAYE workings for this period "))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("ABC PAYE Calc*")}, QDir::Files), QStringList()) << "no file";
}

INSTANTIATE_TEST_SUITE_P(CurrencyModes, PylSingle, ::testing::Values("N", "A"));
INSTANTIATE_TEST_SUITE_P(CurrencyModes, PylAny, ::testing::Values("N", "A", "E"));
INSTANTIATE_TEST_SUITE_P(CurrencyModes, PylBoth, ::testing::Values("E"));
INSTANTIATE_TEST_SUITE_P(CurrencyModes, PylLocal, ::testing::Values("N"));

} // namespace
