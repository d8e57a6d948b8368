// The current medical-aid reports (17 local, 65 US$, 43 the reconciliation) of the Common Reports
// over what the pay run stored: a company made by the take-on run paying both currencies, a second
// pay point, members with a local and a US$ medical aid entered by amount (one on the total
// line's cost-centre code "zzzzzz"), a non-member, two periods paid by pay generation and closed
// by the pay update and a third generated. The cost-centre order lists only the cost centres the
// run marks for this company's members, never "zzzzzz", the other company's marks left as they
// were; the reconciliation's spreadsheet carries every column of the ticked society's members;
// reports 17 and 65 carry the company logo when there is one.
#include "common/sharedvars.h"
#include "reports/common/commonrun.h"
#include "reports/period/medaidreports.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "medaidmembers.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <array>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A member: number, pay point ("2" the second), first name, society, cost centre, and the medical
// aid entered: local employee, dependants, company, then the same in US$.
using Rt2Member = qvtest::MedAidMember;
const Rt2Member kRt2Members[] = {
    {"    1", false, "Tendai", "CIM", "     1", {20, 10, 30, 2, 1, 3}},
    {"    2", false, "Rudo", "", "     1", {0, 0, 0, 0, 0, 0}},
    {"    3", true, "Farai", "MAS", "     2", {8, 0, 12, 0.8, 0, 1.2}},
    {"    4", true, "Chipo", "MAS", "zzzzzz", {5, 0, 7, 0.5, 0, 0}},   // on the total line's code
};

class Rt2MedAidOrder : public qvtest::MedAidMembersCompany {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        makeMembers(kRt2Members);
        if (HasFatalFailure())
            return;
        payHistory(2);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        // A second company in the same file with the same numbers, cost centres and societies and
        // figures of 500: the take-on gives each company a file of its own, so no run makes these
        // rows.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1cost, m1current, m1absent, m1endyr, m1enddm, "
                            "m1medaid, m1mscheme, m1medaidno) values ('XYZ', '    3', 'Moyo', 'Other', ?, '     2', 'Y', 'N', 0, 0, 'MAS', 'G', 'MA3')"),
             {second});
        // The second company's row: no run writes a second company into this file.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3medaide, m3medaiddep, m3medaidc, m3nstmedaide, m3umedaiddep, m3nstmedaidc, "
                            "m3empmedaid, m3scheme, m3medaidno, m3cost) values ('XYZ', '    3', 500, 500, 500, 500, 500, 500, 'MAS', 'G', 'MA3', '     2')"));
        // The second company's row: no run writes a second company into this file.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, p5enddm, "
                            "p5absent, p5fmedical, p5empmedaid, p5cost) values ('XYZ', ?, '    3', 'Moyo', 'Other', 'Y', 'Y', 0, 0, 'N', 'Y', 'MAS', '     2')"),
             {second});
        // Its cost centres with print marks of its own, its societies and schemes.
        for (const char* code : {"     1", "     2", "zzzzzz"})
            exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1print) values ('XYZ', ?, 'Other centre', 'N')"), {QString::fromLatin1(code)});
        exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name, m4print) values ('XYZ', 'MAS', 'Other Society', 'Q')"));
        exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme, m6desc, m6print, m6medcode) values ('XYZ', 'MAS', 'G', 'Other', 'Q', 'XYZ99')"));
        dm().ibquorin.commit();
    }

    // The month-to-date figures the generation stored for the employee: local employee,
    // dependants, company, then US$.
    std::array<double, 6> mtd(const QString& number)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3medaide, m3medaiddep, m3medaidc, m3nstmedaide, m3umedaiddep, m3nstmedaidc "
                                                        "from qvmtd where m3comp = 'ABC' and m3number = ?"),
                                         {number});
        std::array<double, 6> a{};
        if (q.next())
            for (int i = 0; i < 6; ++i) a[i] = q.value(i).toDouble();
        return a;
    }
    static QString amount(double v) { return QString::number(v, 'f', 2); }

    QStringList run(int reportno, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("C");
        c.printmode = QStringLiteral("F");
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Med.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Med.csv"));
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")) || l.startsWith(QLatin1String("Cost Centre")))
                out << l;
        return out;
    }
};

// Report 17 in cost-centre order: the centres of this company's members, each with its members
// and their month-to-date figures, the centre and pay point totals the sums of their lines;
// Chipo on the total line's code "zzzzzz" never listed; a centre without members unmarked; the
// other company's marks untouched. Run twice, the same text.
TEST_F(Rt2MedAidOrder, CostCentreOrderListsOnlyThisCompanysCentres)
{
    ASSERT_FALSE(HasFatalFailure());
    // "Use Cost Centre By Pay Point Order" as the Company Flags screen saves it.
    exec(QStringLiteral("update qvquest set q1flag87 = 'Y' where q1comp = 'ABC' and q1seq = '0'"));
    // The marks another report left: centre 2 unmarked, a third centre without members marked.
    exec(QStringLiteral("update qvcost set c1print = 'N' where c1comp = 'ABC' and c1cost = '     2'"));
    exec(QStringLiteral("update or insert into qvcost (c1comp, c1cost, c1desc, c1print) values ('ABC', '     9', 'Empty', 'Y') matching (c1comp, c1cost)"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(ctx().q1flag87, QStringLiteral("Y"));
    ASSERT_EQ(scalar(QStringLiteral("select m3cost from qvmtd where m3comp = 'ABC' and m3number = '    4'")).toString().trimmed(), QStringLiteral("zzzzzz"));
    QStringList expected;
    std::array<double, 4> company{};
    int inCompany = 0;
    for (const char* centre : {"     1", "     2"}) {
        const QString code = QString::fromLatin1(centre);
        const QString desc = scalar(QStringLiteral("select c1desc from qvcost where c1comp = 'ABC' and c1cost = ?"), {code}).toString().trimmed();
        expected << QStringLiteral("Cost Centre %1 %2").arg(code.trimmed(), desc);
        std::array<double, 4> sum{};
        int inCentre = 0;
        for (const Rt2Member& m : kRt2Members) {
            if (!*m.medaid || QString::fromLatin1(m.cost) != code)
                continue;
            const QString n = QString::fromLatin1(m.number).trimmed();
            const auto a = mtd(QString::fromLatin1(m.number));
            const std::array<double, 4> f{a[0] + a[1] + a[2], a[0], a[1], a[2]};
            ASSERT_GT(cents(f[0]), 0) << m.number;
            expected << QStringLiteral("%1 Moyo %2 F 01/06/1985 %3 MA%1 63-00%1 %4 %5 %6 %7 %8")
                            .arg(n, QLatin1String(m.first), QLatin1String(m.medaid), amount(f[0]), amount(f[1]), amount(f[2]), amount(f[3]),
                                 code.trimmed());
            for (int i = 0; i < 4; ++i) {
                sum[i] += f[i];
                company[i] += f[i];
            }
            ++inCentre;
            ++inCompany;
        }
        ASSERT_EQ(inCentre, 1);
        for (const char* level : {"Cost Centre", "Pay Point"})
            expected << QStringLiteral("Employees %1 %2 Totals %3 %4 %5 %6").arg(inCentre).arg(QLatin1String(level), amount(sum[0]), amount(sum[1]), amount(sum[2]), amount(sum[3]));
    }
    expected << QStringLiteral("Employees %1 Company Totals %2 %3 %4 %5").arg(inCompany).arg(amount(company[0]), amount(company[1]), amount(company[2]), amount(company[3]));
    CommonRunBoxes boxes;
    boxes.boxes.cmbpptorder = QStringLiteral("Yes");
    QString all;
    const QStringList got = run(17, &all, boxes);
    EXPECT_EQ(got, expected) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Chipo"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Empty"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("500.00")) || all.contains(QLatin1String("Other"))) << all.toStdString();
    // By hand: Tendai's 60.00 and Farai's 20.00 as entered.
    EXPECT_EQ(got.isEmpty() ? QString() : got.last(), QStringLiteral("Employees 2 Company Totals 80.00 28.00 10.00 42.00")) << all.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select list(trim(c1cost) || c1print) from (select c1cost, c1print from qvcost where c1comp = 'ABC' "
                                    "and c1cost in ('     1', '     2', '     9') order by c1cost)"))
                  .toString(),
              QStringLiteral("1Y,2Y,9N"));
    // The other company's marks are its own.
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvcost where c1comp = 'XYZ' and c1print <> 'N'")), 0);
    QString again;
    EXPECT_EQ(run(17, &again, boxes), got);
}

// Report 43's spreadsheet for one society: a line per member of it with the society and its name,
// the membership number of the month, title, number, names and dates (joined, left, end), the
// scheme with its medical code and description, the month-to-date amounts (employee and
// dependants, company, total), ID number, grade, birth date and sex; Tendai of the other society
// and the other company's scheme never.
TEST_F(Rt2MedAidOrder, ReconciliationSpreadsheetCarriesEveryColumn)
{
    ASSERT_FALSE(HasFatalFailure());
    // The scheme's medical code as the Medical Aid Schemes screen keeps it; Chipo's dates, grade
    // and title as their screens keep them.
    exec(QStringLiteral("update qvmscheme set m6medcode = 'BAS01' where m6comp = 'ABC' and m6medaid = 'MAS' and m6scheme = 'G'"));
    exec(QStringLiteral("update qvdates set d3end = '30/06/2025', d3joinmed = '01/02/2021' where d3comp = 'ABC' and d3number = '    4'"));
    exec(QStringLiteral("update qvmaster set m1grade = 'G4', m1title = 'Ms' where m1comp = 'ABC' and m1number = '    4'"));
    dm().ibquorin.commit();
    Context& c = ctx();
    c.reportno = 43;
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("E");
    vars().firstemp.clear();
    vars().lastemp.clear();
    vars().outfilename = QStringLiteral("ABC Med.csv");
    vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Med.csv"));
    QFile::remove(vars().outfilepath);
    CommonRunBoxes boxes;
    boxes.boxes.cmbnec = QStringLiteral("Yes");
    boxes.boxes.specificmedaid = QStringLiteral("MAS");
    ASSERT_TRUE(runCommonReport(boxes)) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList head = lines.filter(QStringLiteral("\"Member No\""));
    ASSERT_EQ(head.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(head.first().startsWith(QStringLiteral(
        "\"Med Aid\",\"Med Aid Name\",\"Member No\",\"Title\",\"Number\",\"First Name\",\"Surname\",\"Joined\",\"Left\",\"End Date\","
        "\"Scheme\",\"Med Code\",\"Description\",\"Emp + Deps\",\"Company\",\"Total\",\"ID Number\",\"Grade\",\"Birth Date\",\"Sex\"")))
        << head.first().toStdString();
    const QString society = scalar(QStringLiteral("select m4name from qvmedaid where m4comp = 'ABC' and m4medaid = 'MAS'")).toString().trimmed();
    const QString scheme = scalar(QStringLiteral("select m6desc from qvmscheme where m6comp = 'ABC' and m6medaid = 'MAS' and m6scheme = 'G'")).toString().trimmed();
    ASSERT_FALSE(society.isEmpty());
    const struct {
        const char* number;
        const char* first;
        const char* dates;   // joined, left, end
        const char* title;
    } members[] = {{"    3", "Farai", "\"\",\"\",\"\"", ""}, {"    4", "Chipo", "\"01/02/2021\",\"\",\"30/06/2025\"", "Ms"}};
    for (const auto& m : members) {
        SCOPED_TRACE(m.first);
        const QString n = QString::fromLatin1(m.number);
        const auto a = mtd(n);
        ASSERT_GT(cents(a[0]), 0);
        if (n == QLatin1String("    4"))
            EXPECT_EQ(text("qvmaster", "m1", n, "m1grade"), QStringLiteral("G4"));
        EXPECT_EQ(text("qvmtd", "m3", n, "m3medaidno"), QStringLiteral("MA") + n.trimmed());
        const QString want = QStringLiteral("\"MAS\",\"%1\",\"MA%2\",\"%3\",\"%2\",\"%4\",\"Moyo\",%5,\"G\",\"BAS01\",\"%6\",\"%7\",\"%8\",\"%9\",")
                                 .arg(society, n.trimmed(), QLatin1String(m.title), QLatin1String(m.first), QLatin1String(m.dates), scheme,
                                      amount(a[0] + a[1]), amount(a[2]), amount(a[0] + a[1] + a[2]))
                             + QStringLiteral("\"63-00%1\",\"%2\",\"01/06/1985\",\"F\"").arg(n.trimmed(), text("qvmaster", "m1", n, "m1grade"));
        const QStringList mine = lines.filter(QStringLiteral("\"%1\"").arg(QLatin1String(m.first)));
        ASSERT_EQ(mine.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(mine.first().startsWith(want)) << mine.first().toStdString() << "\n" << want.toStdString();
    }
    EXPECT_TRUE(lines.filter(QStringLiteral("Tendai")).isEmpty()) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("XYZ99")).isEmpty()) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("500.00")).isEmpty()) << lines.join('\n').toStdString();
}

// Reports 17 and 65 print the company logo when there is one; a file that cannot be loaded is
// dropped and the report goes out without it.
TEST_F(Rt2MedAidOrder, CurrentContributionsCarryTheCompanyLogo)
{
    ASSERT_FALSE(HasFatalFailure());
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QString png = QDir(root.path()).filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(png));
    auto pictures = [] {
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), repvars().pdffile});
        EXPECT_TRUE(images.waitForFinished(30000));
        return int(QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
    };
    struct Case {
        int reportno;
        const char* logo;   // "" none, "png" the picture, "missing" a file that is not there
        int images;
    };
    for (const Case& k : {Case{17, "png", 1}, Case{65, "png", 1}, Case{17, "", 0}, Case{65, "missing", 0}}) {
        const QString which = QLatin1String(k.logo);
        ctx().logofile = which == QLatin1String("png") ? png : which.isEmpty() ? QString() : QDir(root.path()).filePath(QStringLiteral("missing.png"));
        QString all;
        const QStringList got = run(k.reportno, &all);
        ASSERT_FALSE(got.isEmpty()) << k.reportno << k.logo << all.toStdString();
        EXPECT_EQ(pictures(), k.images) << k.reportno << k.logo;
        EXPECT_TRUE(got.last().startsWith(QLatin1String("Employees 3 Company Totals "))) << all.toStdString();
        if (which == QLatin1String("missing"))
            EXPECT_TRUE(ctx().logofile.isEmpty());
    }
    ctx().logofile.clear();
}

} // namespace
