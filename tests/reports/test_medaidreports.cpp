// The current medical-aid reports (17 local, 65 US$, 43) through the Common Reports run, over a
// company beside a second company whose employees have the same numbers and ten times the figures
// (and other print marks on the same cost-centre codes): the cost-centre order that lists only
// this company's cost centres marked for printing and never the total line "zzzzzz", the
// reconciliation's spreadsheet and the logo. The rows are written by hand because they are two
// companies in one database file, which no run makes (the take-on gives each company a file of
// its own), and because the print marks, schemes and membership numbers set here differ between
// them. The members by pay point, one society, by cost centre, by society and scheme (32, current
// and over a range) and the reconciliations by membership number and scheme (40, 33, 43) are read
// over a history the pay run made (app_payrunmedaidreports).
#include "reports/commonrun.h"
#include "reports/medaidreports.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"
#include "common/worktables.h"
#include "db/table.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class MedAidReports : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        Context& c = ctx();
        c.p7flag87 = QStringLiteral("Y");
        c.q1flag87 = QStringLiteral("Y");
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values (?, 'M01', 'Cimas')"), {comp});
        exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values (?, 'M02', 'First Mutual')"), {comp});
        // Cost centre C02 is printed for the other company only.
        const bool abc = comp == QLatin1String("ABC");
        for (const auto& [cost, print] : std::vector<std::pair<const char*, bool>>{{"C01", true}, {"C02", !abc}, {"zzzzzz", true}})
            exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1print) values (?, ?, ?, ?)"),
                 {comp, QString::fromLatin1(cost), QStringLiteral("Cost ") + QLatin1String(cost), print ? "Y" : "N"});
        // Employee 2 is no member; employee 4 stands on the total line's code.
        const std::tuple<const char*, const char*, const char*, const char*, const char*, double, double, double> emps[] = {
            {"    1", "001", "Tendai", "M01", "C01", 20, 10, 30}, {"    2", "001", "Rudo", "", "C01", 0, 0, 0},
            {"    3", "002", "Farai", "M02", "C02", 8, 0, 12},    {"    4", "002", "Chipo", "M02", "zzzzzz", 5, 0, 5}};
        for (const auto& [num, ppt, first, medaid, cost, e, d, co] : emps) {
            const QString number = QString::fromLatin1(num);
            const bool member = *medaid != 0;
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1sex, m1idno, m1medaid, m1medaidno, m1cost) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, 'F', ?, ?, ?, ?)"),
                 {comp, number, QString::fromLatin1(ppt), QString::fromLatin1(first), QStringLiteral("63-00") + number.trimmed(),
                  QString::fromLatin1(medaid), QStringLiteral("MA") + number.trimmed(), QString::fromLatin1(cost)});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, "
                                "p5enddm, p5absent, p5fmedical, p5empmedaid, p5cost) values (?, ?, ?, 'Moyo', ?, 'N', 'Y', 0, 0, 'N', ?, ?, ?)"),
                 {comp, QString::fromLatin1(ppt), number, QString::fromLatin1(first), member ? "Y" : "N", QString::fromLatin1(medaid),
                  QString::fromLatin1(cost)});
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth) values (?, ?, '05/06/1990')"), {comp, number});
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3medaide, m3medaiddep, m3medaidc, m3nstmedaide, m3umedaiddep, "
                                "m3nstmedaidc) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, e * k, d * k, co * k, e / 10 * k, d / 10 * k, co / 10 * k});
        }
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6taxyear, c6period, c6ppt, c6seq, c6dcode) values (?, 2025, 3, '001', 1, 93)"), {comp});
        // The schemes, and the members' society, scheme and number of the month.
        exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme, m6desc, m6print) values (?, 'M01', 'A', 'Comprehensive', 'Q')"), {comp});
        exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme, m6desc, m6print) values (?, 'M02', 'B', 'Basic', 'Q')"), {comp});
        exec(QStringLiteral("update qvmedaid set m4print = 'Q' where m4comp = ?"), {comp});
        exec(QStringLiteral("update qvmtd set m3empmedaid = 'M01', m3scheme = 'A', m3medaidno = 'C100' where m3comp = ? and m3number = '    1'"), {comp});
        exec(QStringLiteral("update qvmtd set m3empmedaid = 'M02', m3scheme = 'B', m3medaidno = 'F300' where m3comp = ? and m3number = '    3'"), {comp});
        exec(QStringLiteral("update qvmtd set m3empmedaid = 'M02', m3scheme = 'B', m3medaidno = 'F400' where m3comp = ? and m3number = '    4'"), {comp});
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'N')"),
                 {comp, period});
        }
    }

    QStringList run(int reportno, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("C");
        c.printmode = QStringLiteral("F");
        vars().outfilename = QStringLiteral("ABC Med.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Med.csv"));
        QFile::remove(out.filePath(QStringLiteral("ABC Med.pdf")));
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

TEST_F(MedAidReports, CostCentreOrderListsOnlyThisCompanysPrintedCentres)
{
    CommonRunBoxes boxes;
    boxes.boxes.cmbpptorder = QStringLiteral("Yes");
    QString all;
    // The run marks the cost centres its employees stand on; "zzzzzz" is the total line and never
    // a cost centre, so employee 4 is not listed in this order.
    EXPECT_EQ(run(17, &all, boxes), (QStringList{QStringLiteral("Cost Centre C01 Cost C01"),
                                                 QStringLiteral("1 Moyo Tendai F 05/06/1990 M01 MA1 63-001 60.00 20.00 10.00 30.00 C01"),
                                                 QStringLiteral("Employees 1 Cost Centre Totals 60.00 20.00 10.00 30.00"),
                                                 QStringLiteral("Employees 1 Pay Point Totals 60.00 20.00 10.00 30.00"),
                                                 QStringLiteral("Cost Centre C02 Cost C02"),
                                                 QStringLiteral("3 Moyo Farai F 05/06/1990 M02 MA3 63-003 20.00 8.00 0.00 12.00 C02"),
                                                 QStringLiteral("Employees 1 Cost Centre Totals 20.00 8.00 0.00 12.00"),
                                                 QStringLiteral("Employees 1 Pay Point Totals 20.00 8.00 0.00 12.00"),
                                                 QStringLiteral("Employees 2 Company Totals 80.00 28.00 10.00 42.00")}))
        << all.toStdString();
    // The other company's marks are its own.
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvcost where c1comp = 'XYZ' and c1print = 'N'")).toInt(), 0);
}

// Report 43's spreadsheet: a line per member of the ticked society with the society and its name,
// the member's number, title, names and dates (joined, left, end), his scheme with its medical
// code and description, the three amounts (company before the total), ID number, grade, birth date
// and sex. The rows are the fixture's (two companies sharing employee numbers, as above).
TEST_F(MedAidReports, ReconciliationSpreadsheetCarriesEveryColumn)
{
    exec(QStringLiteral("update qvmscheme set m6medcode = 'BAS01' where m6comp = 'ABC' and m6medaid = 'M02' and m6scheme = 'B'"));
    exec(QStringLiteral("update qvmscheme set m6medcode = 'XYZ99' where m6comp = 'XYZ'"));
    exec(QStringLiteral("update qvdates set d3end = '30/06/2025', d3joinmed = '01/02/2021' where d3comp = 'ABC' and d3number = '    4'"));
    exec(QStringLiteral("update qvmaster set m1grade = 'G4', m1title = 'Ms' where m1comp = 'ABC' and m1number = '    4'"));
    dm().ibquorin.commit();
    Context& c = ctx();
    c.reportno = 43;
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("E");
    vars().outfilename = QStringLiteral("ABC Med.csv");
    vars().outfilepath = out.filePath(QStringLiteral("ABC Med.csv"));
    QFile::remove(vars().outfilepath);
    CommonRunBoxes boxes;
    boxes.boxes.cmbnec = QStringLiteral("Yes");
    boxes.boxes.specificmedaid = QStringLiteral("M02");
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
    const QStringList chipo = lines.filter(QStringLiteral("\"Chipo\""));
    ASSERT_EQ(chipo.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(chipo.first().startsWith(QStringLiteral(
        "\"M02\",\"First Mutual\",\"F400\",\"Ms\",\"4\",\"Chipo\",\"Moyo\",\"01/02/2021\",\"\",\"30/06/2025\",\"B\",\"BAS01\",\"Basic\","
        "\"5.00\",\"5.00\",\"10.00\",\"63-004\",\"G4\",\"05/06/1990\",\"F\"")))
        << chipo.first().toStdString();
    const QStringList farai = lines.filter(QStringLiteral("\"Farai\""));
    ASSERT_EQ(farai.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(farai.first().startsWith(QStringLiteral(
        "\"M02\",\"First Mutual\",\"F300\",\"\",\"3\",\"Farai\",\"Moyo\",\"\",\"\",\"\",\"B\",\"BAS01\",\"Basic\","
        "\"8.00\",\"12.00\",\"20.00\",\"63-003\",\"\",\"05/06/1990\",\"F\"")))
        << farai.first().toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Tendai")).isEmpty()) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("XYZ99")).isEmpty()) << lines.join('\n').toStdString();
}

// Reports 17 and 65 print the company logo when there is one; a file that cannot be loaded is
// dropped and the report goes out without it.
TEST_F(MedAidReports, CurrentContributionsCarryTheCompanyLogo)
{
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QString png = out.filePath(QStringLiteral("logo.png"));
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
        ctx().logofile = which == QLatin1String("png") ? png : which.isEmpty() ? QString() : out.filePath(QStringLiteral("missing.png"));
        QString all;
        ASSERT_FALSE(run(k.reportno, &all).isEmpty()) << k.reportno << k.logo << all.toStdString();
        EXPECT_EQ(pictures(), k.images) << k.reportno << k.logo;
        if (which == QLatin1String("missing"))
            EXPECT_TRUE(ctx().logofile.isEmpty());
    }
    ctx().logofile.clear();
}

} // namespace
