// The signature lists of the current pay run over the period the pay generation made: a company
// made by the take-on run paying in the local currency only or in both currencies, employees made
// through their own routine, "    1" paid by transfer into his account, "    2" in cash, "    3"
// whose canteen deduction is more than his pay (negative pay), in both currencies "    4" paid in
// US$ alone; the period generated. Each mode lists whom its options select of what the run stored,
// the printed count and net total are those of the employees listed as the run stored them, the
// captions and the stored negative pay are printed, the detailed list in cost-centre order rebuilds
// its cost master, the month-end set's list, the labels and the envelopes fall where they should,
// and another company's rows under the same numbers (by hand: two companies in one file) keep
// their marks and never print.
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "reports/common/monthendset.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrender.h"
#include "reports/engine/reportoutput.h"
#include "reports/period/signaturelists.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <QLocale>
#include <QRegularExpression>
#include <map>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

const QString kPyaSignTransfer = QStringLiteral("    1"), kPyaSignCash = QStringLiteral("    2"), kPyaSignNegative = QStringLiteral("    3"),
              kPyaSignUsd = QStringLiteral("    4");

class PyaSignRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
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
        createEmployee(kPyaSignTransfer, ppt, QStringLiteral("Tendai"));
        // Paid by transfer into his account, as Banking Details keeps it.
        setSalary(kPyaSignTransfer, 5000, two() ? 50 : 0,
                  QStringLiteral("m1pmethod = 'B', m1nstpmethod = 'C', m1bank = 1, m1branch = 1, m1acnt = '12345678'"));
        createEmployee(kPyaSignCash, ppt, QStringLiteral("Rudo"));
        setSalary(kPyaSignCash, 3000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(kPyaSignNegative, ppt, QStringLiteral("Farai"));
        setSalary(kPyaSignNegative, 2000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addDeduction(kPyaSignNegative, 1, 6, 2500, QStringLiteral("N"));
        if (two()) {
            createEmployee(kPyaSignUsd, ppt, QStringLiteral("Chipo"));
            setSalary(kPyaSignUsd, 0, 100, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        generatePeriod();
        if (HasFatalFailure())
            return;
        // Two companies in one file: the other company's pay masters and period figures under the
        // same numbers, its nets ten times this company's, marked apart.
        copyToSecondCompany("QVPMASTER", {QStringLiteral("P5NET"), QStringLiteral("P5GROSS")}, 10);
        copyToSecondCompany("QVMTD", {QStringLiteral("M3NET"), QStringLiteral("M3GROSS"), QStringLiteral("M3NSTNET")}, 10);
        copyToSecondCompany("QVMASTER", {}, 1);
        exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q' where p5comp = 'XYZ'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().pdffolder = qv::filesFolder();
        ctx().csvfolder = qv::filesFolder();
    }
    SignatureOptions options(int listMode) const
    {
        SignatureOptions o;
        o.mode = listMode;
        o.ranges.fromppt = ppt;
        o.ranges.toppt = ppt;
        return o;
    }
    QString pdf(const SignatureOptions& o)
    {
        Context& c = ctx();
        c.printmode = QStringLiteral("F");
        c.outfileext = QStringLiteral("csv");
        vars().outfilename = QStringLiteral("ABC Signatures.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        QFile::remove(QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Signatures.pdf")));
        dialogs->clear();
        FrameCounts n;
        EXPECT_TRUE(signaturePreview(o, n)) << dialogs->texts().join('|').toStdString();
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(repvars().pdffile); ++p)
            lines += qvtest::pdfPageLines(repvars().pdffile, p);
        return lines.join(QLatin1Char('\n'));
    }
    QString key(const QString& number) const { return ppt.trimmed() + QLatin1Char('/') + number.trimmed(); }
};

// An amount as the lists print it: thousands separated, two decimals.
QString pyaSignMoney(double v)
{
    return QLocale(QLocale::English).toString(v, 'f', 2);
}

struct PyaSignCase {
    int mode;
    const char* method;   // the payment-method code ("A" all)
    const char* negall;
    QStringList local, both;   // whom the list names, paying the local currency only / both currencies
};

TEST_P(PyaSignRun, EachModeListsWhomItsOptionsSelectOfTheStoredPeriod)
{
    const QString t = kPyaSignTransfer, c = kPyaSignCash, n = kPyaSignNegative, u = kPyaSignUsd;
    const PyaSignCase cases[] = {
        {1, "A", "Include", {t, c, n}, {t, c, n, u}},
        {1, "A", "Exclude", {t, c}, {t, c, u}},
        {1, "A", "Just Negative", {n}, {n}},
        {1, "C", "Include", {c, n}, {c, n, u}},
        {1, "B", "Include", {t}, {t}},
        {3, "A", "Include", {t, c, n}, {t, c, n, u}},
        // In both currencies the net listing's pass takes everyone paid his US$ in cash.
        {3, "C", "Exclude", {c}, {t, c, u}},
        {3, "A", "Just Negative", {n}, {n}},
        {11, "B", "Exclude", {t}, {t}},
        {11, "A", "Just Negative", {n}, {n}},
        // The dual-currency list: the US$-only employee is paid and signs too.
        {5, "A", "Include", {t, c, n}, {t, c, n, u}},
    };
    const std::map<QString, QString> first{{t, QStringLiteral("Tendai")}, {c, QStringLiteral("Rudo")}, {n, QStringLiteral("Farai")},
                                           {u, QStringLiteral("Chipo")}};
    for (const PyaSignCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "list " << k.mode << " method " << k.method << " " << k.negall);
        SignatureOptions o = options(k.mode);
        o.paymethod = QString::fromLatin1(k.method);
        o.negall = QString::fromLatin1(k.negall);
        const QString text = pdf(o);
        const QStringList& want = two() ? k.both : k.local;
        QStringList keys;
        for (const QString& e : want)
            keys << key(e);
        EXPECT_EQ(signatureEmployees(o), keys) << text.toStdString();
        for (const auto& [number, name] : first) {
            if (number == u && !two())
                continue;
            EXPECT_EQ(text.contains(name), want.contains(number)) << name.toStdString() << "\n" << text.toStdString();
        }
        // The other company's rows keep their marks and never print.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ' and p5fmedaid = 'Q'")).toInt(),
                  scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ'")).toInt());
        EXPECT_FALSE(text.contains(pyaSignMoney(10 * num(QStringLiteral("select p5net from qvpmaster where p5comp = 'ABC' and p5number = ?"), {t}))))
            << text.toStdString();
    }
}

// The net listing's count and totals are those of the employees it names as the run stored them:
// the local net of each, and in both currencies his US$ net beside it; printed twice, the same.
TEST_P(PyaSignRun, TheNetListingsTotalsAreTheStoredNetsOfItsEmployees)
{
    for (const char* negall : {"Include", "Exclude"}) {
        SCOPED_TRACE(negall);
        SignatureOptions o = options(3);
        o.negall = QString::fromLatin1(negall);
        const QString text = pdf(o);
        const QStringList listed = signatureEmployees(o);
        ASSERT_FALSE(listed.isEmpty());
        double local = 0, usd = 0;
        for (const QString& e : listed) {
            const QString number = e.section(QLatin1Char('/'), 1).rightJustified(5, QLatin1Char(' '));
            local += num(QStringLiteral("select p5net from qvpmaster where p5comp = 'ABC' and p5number = ?"), {number});
            usd += num(QStringLiteral("select m3nstnet from qvmtd where m3comp = 'ABC' and m3number = ?"), {number});
        }
        EXPECT_GT(local, 7000);
        const QString totals = pyaSignMoney(local) + (two() ? QStringLiteral(" ") + pyaSignMoney(usd) : QString());
        EXPECT_TRUE(text.contains(QStringLiteral("Pay Point Totals ") + totals)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Company Totals ") + totals)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Employees Printed %1").arg(listed.size()))) << text.toStdString();
        EXPECT_EQ(text.contains(kExcludesNegative), o.negall == QLatin1String("Exclude")) << text.toStdString();
        QString again = pdf(o);
        // The run's time of day is the one line that may differ.
        EXPECT_EQ(qvtest::untimed(again), qvtest::untimed(text)) << "printed twice";
    }
}

// The labels and the envelope names: one label of each employee the period paid (in either
// currency), two across on one page, one envelope page each.
TEST_P(PyaSignRun, LabelsAndEnvelopesOfTheEmployeesPaid)
{
    // Paid in either currency: the US$-only employee has no local net or gross, his US$ pay is in
    // his month-to-date record.
    const int paid = scalar(QStringLiteral("select count(*) from qvpmaster p join qvmtd m on m.m3comp = p.p5comp and m.m3number = p.p5number "
                                           "where p.p5comp = 'ABC' and (p.p5net > 0 or p.p5gross > 0 or m.m3nstnet > 0 or m.m3nstgr > 0)"))
                         .toInt();
    ASSERT_EQ(paid, two() ? 4 : 3);
    const QString labels = pdf(options(2));
    EXPECT_EQ(qvtest::pdfPageCount(repvars().pdffile), 1);
    EXPECT_EQ(labels.count(QStringLiteral("Employee ")), paid) << labels.toStdString();
    pdf(options(6));
    EXPECT_EQ(qvtest::pdfPageCount(repvars().pdffile), paid);
    EXPECT_TRUE(qvtest::pdfPageLines(repvars().pdffile, 1).join(' ').contains(QStringLiteral("Paydate ") + ctx().c2paydate));
}

// What the lists print beside the names: the net listing's captions of its choices and range,
// the negative pay as the run stored it on the list of just those, the detailed list's payment
// method.
TEST_P(PyaSignRun, PrintedListsShowTheirChoicesAndTheStoredNegativePay)
{
    SignatureOptions o = options(3);
    o.negall = QStringLiteral("Exclude");
    QString text = pdf(o);
    for (const QString& want : {QStringLiteral("Net Salary Signature Report"), kExcludesNegative, QStringLiteral("All Staff"),
                                QStringLiteral("Pay Point ") + ppt.trimmed(), QStringLiteral("End of Report")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Farai")));
    // A range over several pay points is captioned by its ends and lists the same staff.
    o.ranges.toppt = QStringLiteral("999");
    const QString wide = pdf(o);
    EXPECT_TRUE(wide.contains(QRegularExpression(QStringLiteral("From Pay Point +") + ppt.trimmed() + QStringLiteral(" to Pay Point 999")))) << wide.toStdString();
    EXPECT_TRUE(wide.contains(QStringLiteral("Tendai")) && wide.contains(QStringLiteral("Rudo")) && !wide.contains(QStringLiteral("Farai"))) << wide.toStdString();
    o.ranges.toppt = ppt;

    o.negall = QStringLiteral("Just Negative");
    text = pdf(o);
    const double negall = num(QStringLiteral("select m3negall from qvmtd where m3comp = 'ABC' and m3number = ?"), {kPyaSignNegative});
    ASSERT_LT(negall, 0) << "the canteen deduction is more than his pay";
    EXPECT_TRUE(text.contains(QStringLiteral("Negative Pay"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(negall, 'f', 2))) << text.toStdString();
    EXPECT_TRUE(text.contains(kJustNegative)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Employees Printed 1"))) << text.toStdString();

    o = options(1);
    o.negall = QStringLiteral("Exclude");
    o.paymethod = QStringLiteral("C");
    o.paymethodtext = QStringLiteral("Cash");
    text = pdf(o);
    EXPECT_TRUE(text.contains(QStringLiteral("Detailed Signature Report"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Staff Paid by Cash"))) << text.toStdString();
    EXPECT_TRUE(text.contains(kExcludesNegative)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Rudo"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tendai"))) << "paid by transfer";
}

// The page size in millimetres as pdfinfo reads it (points, whole or not).
std::pair<double, double> pyaSignPageSize(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch())
        return {0, 0};
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

// The month-end set's signature list: the detailed landscape report of every pay point under the
// screen's file name, naming everyone the period paid.
TEST_P(PyaSignRun, TheMonthEndSignatureListNamesEveryoneThePeriodPaid)
{
    Context& c = ctx();
    c.printmode = QStringLiteral("F");
    c.outfileext = QStringLiteral("csv");
    dialogs->clear();
    ASSERT_TRUE(d48signature()) << dialogs->texts().join('|').toStdString();
    const QString file = repvars().pdffile;
    const QString day = c.c2paydate.left(2) + c.c2paydate.mid(3, 2) + c.c2paydate.right(2);
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("ABC Net Wage Signatures by Pay Point "))) << file.toStdString();
    EXPECT_TRUE(QFileInfo(file).fileName().endsWith(day + QStringLiteral(".pdf"))) << file.toStdString();
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const auto [w, h] = pyaSignPageSize(file);
    EXPECT_GT(w, h) << "landscape";
    QStringList lines;
    for (int p = 1; p <= qvtest::pdfPageCount(file); ++p)
        lines += qvtest::pdfPageLines(file, p);
    const QString text = lines.join('\n');
    const int listed = two() ? 4 : 3;
    for (const char* want : {"Detailed Signature Report", "All Staff", "Tendai", "Rudo", "Farai"})
        EXPECT_TRUE(text.contains(QLatin1String(want))) << want << "\n" << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("Chipo")), two()) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Employees Printed %1").arg(listed))) << text.toStdString();
}

// The labels on a page of 215.9 by 304.8 mm, 684 pixels wide together from 180 pixels in, two
// across; the envelope names on pages of 105.8 by 42.3 mm within 330 pixels; nothing in a range
// without employees.
TEST_P(PyaSignRun, LabelAndEnvelopePagesAndWhereTheirTextsFall)
{
    pdf(options(2));
    const QString labels = repvars().pdffile;
    EXPECT_NEAR(pyaSignPageSize(labels).first, 215.9, 0.25);
    EXPECT_NEAR(pyaSignPageSize(labels).second, 304.8, 0.25);
    pdf(options(6));
    const QString envelopes = repvars().pdffile;
    EXPECT_NEAR(pyaSignPageSize(envelopes).first, 105.8, 0.25);
    EXPECT_NEAR(pyaSignPageSize(envelopes).second, 42.3, 0.25);

    std::vector<rep::Document> docs;
    const auto px = [](double pixels) { return pixels * 0.75; };
    const double margin = 12.7 * 72 / 25.4;
    rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    ctx().printmode = QStringLiteral("P");
    FrameCounts shown;
    ASSERT_TRUE(signaturePreview(options(2), shown));
    ASSERT_EQ(docs.size(), 1u);
    QList<double> lefts;
    double right = 0;
    for (const rep::PageItem& i : docs[0].pages.at(0).items) {
        if (i.kind != rep::PageItem::Kind::Text || i.text.isEmpty())
            continue;
        right = std::max(right, i.rect.right());
        if (i.text == QLatin1String("Employee") && !lefts.contains(i.rect.left()))
            lefts << i.rect.left();
    }
    std::sort(lefts.begin(), lefts.end());
    ASSERT_EQ(lefts.size(), 2) << "two across";
    EXPECT_NEAR(lefts[0], margin + px(180), 0.01);
    EXPECT_NEAR(lefts[1], margin + px(180) + (px(684) - px(180)) / 2, 0.01);
    EXPECT_LE(right, margin + px(684) + 0.01);
    ASSERT_TRUE(signaturePreview(options(6), shown));
    ASSERT_EQ(docs.size(), 2u);
    right = 0;
    for (const rep::PageItem& i : docs[1].pages.at(0).items)
        if (i.kind == rep::PageItem::Kind::Text && !i.text.isEmpty())
            right = std::max(right, i.rect.right());
    EXPECT_GT(right, 6 + px(330) - 1);
    EXPECT_LE(right, 6 + px(330) + 0.01);
    rep::setReportViewer(nullptr);

    // A range without employees: no labels at all.
    SignatureOptions o = options(2);
    o.ranges.fromppt = o.ranges.toppt = QStringLiteral("999");
    ctx().printmode = QStringLiteral("F");
    EXPECT_FALSE(signaturePreview(o, shown));
}

// Cost-centre order: the cost master is built again for the list from the current employees of
// the ranges (an employee moved to another cost centre prints under the new one, a stale row of
// this company goes, the other company's rows stay), whatever the payment-method and negative-pay
// choices say; an absent employee is left out.
TEST_P(PyaSignRun, TheDetailedListInCostCentreOrderRebuildsItsCostMaster)
{
    // By hand: a stale cost-master row of this company naming an employee it has not, which the
    // rebuild drops, and two companies in one file: the other company's row, which stays.
    exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values ('ABC', 'OLD', '99998')"));
    // Two companies in one file, as above.
    exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values ('XYZ', 'OLD', '    1')"));
    const QString other = scalar(QStringLiteral("select min(c1cost) from qvcost where c1comp = 'ABC' and c1cost > ? and c1cost <> 'zzzzzz'"), {cost})
                              .toString();
    ASSERT_FALSE(other.isEmpty());
    // Rudo moved to the second cost centre after the period was generated, as Personal Details keeps it.
    exec(QStringLiteral("update qvmaster set m1cost = ? where m1comp = 'ABC' and m1number = ?"), {other, kPyaSignCash});
    dm().ibquorin.commit();
    SignatureOptions o = options(1);
    o.grade = true;
    o.paymethod = QStringLiteral("C");
    o.negall = QStringLiteral("Just Negative");
    EXPECT_FALSE(signatureNeedsPass(o));
    const QString text = pdf(o);
    const QString first = cost.trimmed() + QLatin1Char('/'), second = other.trimmed() + QLatin1Char('/');
    QStringList want{first + QStringLiteral("1"), first + QStringLiteral("3")};
    if (two())
        want << first + QStringLiteral("4");
    want << second + QStringLiteral("2");
    EXPECT_EQ(signatureEmployees(o), want) << text.toStdString();
    for (const QString& line : {QStringLiteral("Cost Centre ") + cost.trimmed() + QStringLiteral(" Admin"),
                                QStringLiteral("Cost Centre ") + other.trimmed() + QStringLiteral(" Accounts"), QStringLiteral("Cost Centre Totals"),
                                QStringLiteral("All Staff"), QStringLiteral("Employees Printed %1").arg(want.size())})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("Farai")), text.indexOf(QStringLiteral("Rudo"))) << "cost centre before employee number";
    // The company's net total is the stored nets of the employees listed.
    const double nets = num(QStringLiteral("select sum(p5net) from qvpmaster where p5comp = 'ABC' and p5number in (?, ?, ?)"),
                            {kPyaSignTransfer, kPyaSignCash, kPyaSignNegative});
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Company Totals .* ") + QRegularExpression::escape(QLocale(QLocale::English).toString(nets, 'f', 0)) + QStringLiteral("$"),
                                                 QRegularExpression::MultilineOption)))
        << text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC'")).toInt(), want.size());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC' and e3cost = 'OLD'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'XYZ' and e3cost = 'OLD'")).toInt(), 1);

    // The ranges and the current staff decide who is in it: Farai absent now, as Personal Details
    // keeps it.
    exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = ?"), {kPyaSignNegative});
    dm().ibquorin.commit();
    struct Case {
        QString firstemp, lastemp;
        QStringList listed;
    };
    QStringList all{first + QStringLiteral("1")};
    if (two())
        all << first + QStringLiteral("4");
    all << second + QStringLiteral("2");
    const Case cases[] = {{QString(), QString(), all}, {kPyaSignCash, kPyaSignNegative, {second + QStringLiteral("2")}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.firstemp.toStdString() + "-" + k.lastemp.toStdString());
        o.ranges.firstemp = k.firstemp;
        o.ranges.lastemp = k.lastemp;
        pdf(o);
        EXPECT_EQ(signatureEmployees(o), k.listed);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'XYZ'")).toInt(), 1);
}

// The paid-early choices over the generated period: "Print Early Paid Only" takes the employee
// whose pay-master row bears the paid-early letter and no one else, on every list that offers the
// choice, with his stored net as its total; "Staff Not Paid Yet" and the month-end set's list leave
// him out; "Already Paid Early" takes no one here.
TEST_P(PyaSignRun, PrintEarlyPaidOnlyTakesThoseMarkedPaidEarlyAlone)
{
    // By hand: the paid-early letter "E" on Rudo's pay-master row. The pay generation and the
    // pay-master rebuild write "Y" or "N" alone (Financial Details' early mark stays on the
    // employee's master), so no run makes this letter.
    exec(QStringLiteral("update qvpmaster set p5herenow = 'E' where p5comp = 'ABC' and p5number = ?"), {kPyaSignCash});
    dm().ibquorin.commit();
    const QString t = kPyaSignTransfer, c = kPyaSignCash, n = kPyaSignNegative, u = kPyaSignUsd;
    struct Case {
        int mode;
        const char* early;
        QStringList local, both;
    };
    const Case cases[] = {
        {11, "Print Early Paid Only", {c}, {c}},
        {6, "Print Early Paid Only", {c}, {c}},
        {1, "Print Early Paid Only", {c}, {c}},
        {3, "Print Early Paid Only", {c}, {c}},
        {3, "Staff Not Paid Yet", {t, n}, {t, n, u}},
        {1, "Staff Not Paid Yet", {t, n}, {t, n, u}},
        {11, "Already Paid Early", {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "list " << k.mode << " " << k.early);
        SignatureOptions o = options(k.mode);
        o.early = QString::fromLatin1(k.early);
        const QStringList& want = two() ? k.both : k.local;
        QStringList keys;
        for (const QString& e : want)
            keys << key(e);
        const QString text = pdf(o);
        EXPECT_EQ(signatureEmployees(o), keys) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Rudo")), want.contains(c)) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Tendai")), want.contains(t)) << text.toStdString();
        if (k.mode == 3 && want == QStringList{c}) {
            const double net = num(QStringLiteral("select p5net from qvpmaster where p5comp = 'ABC' and p5number = ?"), {c});
            ASSERT_GT(net, 0);
            EXPECT_TRUE(text.contains(QStringLiteral("Company Totals ") + pyaSignMoney(net))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Employees Printed 1"))) << text.toStdString();
        }
    }

    // The month-end set's list takes the staff not paid yet.
    Context& cx = ctx();
    cx.printmode = QStringLiteral("F");
    cx.outfileext = QStringLiteral("csv");
    dialogs->clear();
    ASSERT_TRUE(d48signature()) << dialogs->texts().join('|').toStdString();
    QStringList lines;
    for (int p = 1; p <= qvtest::pdfPageCount(repvars().pdffile); ++p)
        lines += qvtest::pdfPageLines(repvars().pdffile, p);
    const QString monthEnd = lines.join('\n');
    EXPECT_TRUE(monthEnd.contains(QStringLiteral("Tendai"))) << monthEnd.toStdString();
    EXPECT_FALSE(monthEnd.contains(QStringLiteral("Rudo"))) << "paid early\n" << monthEnd.toStdString();
    EXPECT_TRUE(monthEnd.contains(QStringLiteral("Employees Printed %1").arg(two() ? 3 : 2))) << monthEnd.toStdString();
}

// A cost-master row the database refuses while the list in cost-centre order rebuilds its cost
// master is reported, nothing is printed and the cost master keeps what it held.
TEST_P(PyaSignRun, ARefusedCostMasterRowIsReportedAndNothingPrints)
{
    // By hand: a cost-master row of this company left from an earlier list, which the refused
    // rebuild must keep.
    exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values ('ABC', 'OLD', '99998')"));
    // The refusal by hand: no run makes the database refuse a row.
    exec(QStringLiteral("create exception qvpybrefused 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qvpybcmaster for qvcmaster before insert as begin if (new.e3number = '    3') then exception qvpybrefused; end"));
    dm().ibquorin.commit();
    SignatureOptions o = options(1);
    o.grade = true;
    Context& c = ctx();
    c.printmode = QStringLiteral("F");
    c.outfileext = QStringLiteral("csv");
    vars().outfilename = QStringLiteral("ABC Refused.csv");
    vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
    const QString file = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Refused.pdf"));
    QFile::remove(file);
    dialogs->clear();
    FrameCounts n;
    EXPECT_FALSE(signaturePreview(o, n));
    EXPECT_FALSE(QFile::exists(file));
    const QString said = dialogs->texts().join('|');
    EXPECT_TRUE(said.contains(QRegularExpression(QStringLiteral("Error posting Cost Centre +") + QRegularExpression::escape(cost.trimmed()) +
                                                 QStringLiteral(" for Employee +3(\\||$)"))))
        << said.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select e3cost from qvcmaster where e3comp = 'ABC'")).toString().trimmed(), QStringLiteral("OLD"));
}

INSTANTIATE_TEST_SUITE_P(Modes, PyaSignRun, ::testing::Values("N", "E"));

} // namespace
