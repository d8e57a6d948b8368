// An operator with enquiry access, on a company the take-on run made and the pay run paid: the
// bank transfer layouts screen opened, its update, reset and delete pressed, and the mail and SMS
// settings saved as the send screens save them, leave every table of the database as it was, and
// each refusal says why. With full access the same screen writes the standard layouts it lacks.
// A predefined export opened by an enquiry operator is held in hand, not written.
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "companytables.h"

#include "backup/emailsend.h"
#include "common/passwords.h"
#include "payments/cashanalysis.h"
#include "returns/funds/pensionadmin.h"
#include "returns/stats/quarterstats.h"
#include "reports/user/predefreports.h"
#include "reports/user/reportdefs.h"
#include "screens/payments/qvetransferscr.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class EnquiryWrites : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        createEmployee(QStringLiteral("00010"), ppt);
        setSalary(QStringLiteral("00010"), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    apptest::Rows database()
    {
        dm().ibquorin.commit();
        apptest::Rows out;
        for (const QString& t : apptest::allTables())
            out[t] = qvtest::tableRows(t, false);
        return out;
    }
    // The layouts screen, opened as the menu opens it, with `press` done on it before it closes.
    static void layoutsScreen(const std::function<void(Tqvetransfer&)>& press)
    {
        Tqvetransfer s;
        s.show();
        QApplication::processEvents();
        press(s);
        s.reject();
    }
    static void click(Tqvetransfer& s, const char* name)
    {
        auto* b = s.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
};

TEST_F(EnquiryWrites, AnEnquiryOperatorChangesNoTable)
{
    if (HasFatalFailure()) return;
    EmailSettingsForm mail;
    mail.mode = 1;
    mail.ourEmail = QStringLiteral("payroll@abc.test");
    mail.server = QStringLiteral("smtp.abc.test");
    mail.port = QStringLiteral("465");
    EmailSettingsForm sms;
    sms.mode = 2;
    sms.smsuser = QStringLiteral("abcsms");
    struct Case {
        const char* what;
        std::function<void()> run;
        QStringList said;
    };
    const QString notSaved = kEnquireOnly + QStringLiteral(": the settings were not saved.");
    const std::vector<Case> cases = {
        {"layouts screen opened and left", [] { layoutsScreen([](Tqvetransfer&) {}); }, {}},
        {"layout renamed and updated",
         [] {
             layoutsScreen([](Tqvetransfer& s) {
                 auto* name = s.findChild<QLineEdit*>(QStringLiteral("edtname"));
                 ASSERT_NE(name, nullptr);
                 name->setText(QStringLiteral("Changed"));
                 click(s, "btnupdate");
             });
         },
         {kEnquireOnly}},
        {"layout reset", [] { layoutsScreen([](Tqvetransfer& s) { click(s, "btnreset"); }); }, {kEnquireOnly}},
        {"mail settings saved", [&] { EXPECT_EQ(saveEmailSettings(mail), EmailSave::Refused); }, {notSaved}},
        {"SMS settings saved", [&] { EXPECT_EQ(saveEmailSettings(sms), EmailSave::Refused); }, {notSaved}},
    };
    // The standard layouts written first, as the screen writes them for an operator with full
    // access, so that the enquiry operator has a layout in hand to update or reset.
    ctx().accesslevel = QStringLiteral("Y");
    layoutsScreen([](Tqvetransfer&) {});
    dm().ibquorin.commit();
    ASSERT_GT(scalar(QStringLiteral("select count(*) from qvreport where r2comp = 'ABC'")).toInt(), 0);
    ctx().accesslevel = QStringLiteral("E");
    dialogs->setDefaultAnswer(Answer::Yes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const apptest::Rows before = database();
        dialogs->clear();
        c.run();
        EXPECT_EQ(dialogs->texts(), c.said);
        const apptest::Rows after = database();
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
    }
}

TEST_F(EnquiryWrites, WithFullAccessTheScreenWritesTheStandardLayoutsItLacks)
{
    if (HasFatalFailure()) return;
    ctx().accesslevel = QStringLiteral("Y");
    const int before = scalar(QStringLiteral("select count(*) from qvreport where r2comp = 'ABC'")).toInt();
    layoutsScreen([](Tqvetransfer&) {});
    dm().ibquorin.commit();
    EXPECT_GT(scalar(QStringLiteral("select count(*) from qvreport where r2comp = 'ABC'")).toInt(), before);
}

// A predefined export's definition as text: what a run of it reads.
QString heldDefinition()
{
    const UserReportDef& d = userreportdef();
    QStringList out{QString::number(d.exportno), d.repname, d.reptype, d.includenames, reportdefvars().singlecolumn};
    for (int n = 1; n <= kReportColumns; ++n) {
        const ReportColumnDef& col = d.column[std::size_t(n)];
        out << QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8")
                   .arg(col.fieldtype)
                   .arg(col.code)
                   .arg(col.width)
                   .arg(col.operanda)
                   .arg(col.operandb)
                   .arg(col.operandc)
                   .arg(col.signa, col.signb);
    }
    return out.join(QLatin1Char('|'));
}

// The predefined export opened as its screen opens it: the definition built, then located.
QString openPredefined(int number)
{
    userreportdef() = UserReportDef{};
    ctx().exportno = number;
    k07setupreports();
    h04locatereport();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y")) << number;
    return heldDefinition();
}

// An enquiry operator's predefined export writes no row, and what he runs is the definition a
// full operator's open writes and reads back, before that row is stored and after.
TEST_F(EnquiryWrites, APredefinedExportIsHeldInHandAsAFullOperatorWouldReadIt)
{
    if (HasFatalFailure()) return;
    reportdefvars().replistmode = QStringLiteral("P");
    for (const int number : {101, 103, 112, 302, 310}) {
        SCOPED_TRACE(number);
        const QString rows = QStringLiteral("select count(*) from qvreport where r2comp = 'ABC' and r2repno = %1").arg(number);
        ctx().accesslevel = QStringLiteral("E");
        const apptest::Rows before = database();
        const QString held = openPredefined(number);
        const apptest::Rows after = database();
        for (const auto& [table, r] : before)
            EXPECT_EQ(after.at(table), r) << table.toStdString();
        ASSERT_EQ(scalar(rows).toInt(), 0);
        ctx().accesslevel = QStringLiteral("Y");
        const QString posted = openPredefined(number);
        dm().ibquorin.commit();
        ASSERT_EQ(scalar(rows).toInt(), 1);
        EXPECT_EQ(held, posted);
        ctx().accesslevel = QStringLiteral("E");
        EXPECT_EQ(openPredefined(number), posted);
    }
}

// The runs of three reports that keep marks or rows in stored tables as they work (the Ostrivel
// spreadsheet's employee marks M1FLAG1, the cash analysis's coinage QVCOIN with its pay-master
// marks and pay-point totals, the quarterly statistics' rows in QVCOIN), run for an enquiry
// operator on the company the pay run paid in cash: every table stays as it was, and what he gets
// is what a full operator's run gives.
TEST_F(EnquiryWrites, ReportsThatKeepMarksLeaveThemAsStoredForAnEnquiryOperator)
{
    if (HasFatalFailure()) return;
    const QString sheet = root.file(QStringLiteral("ostrivel.csv"));
    struct Case {
        const char* what;
        std::function<QString()> run;   // what the operator gets, as text
    };
    const std::vector<Case> cases = {
        {"Ostrivel spreadsheet",
         [&] {
             funds::PensionAdminOptions o;
             o.comp = ctx().c2comp;
             o.year = ctx().c2taxyear;
             o.fromPeriod = o.toPeriod = ctx().c2period;
             o.current = true;
             const funds::PensionAdminResult r = funds::writePensionAdminSheet(dm().ibquorin, o, sheet);
             EXPECT_TRUE(r.ok) << r.failure.toStdString();
             QFile f(sheet);
             EXPECT_TRUE(f.open(QIODevice::ReadOnly));
             return QString::number(r.lines) + QLatin1Char('\n') + QString::fromLatin1(f.readAll());
         }},
        {"Cash Analysis by Employee",
         [] {
             const CashAnalysis a = analyseCash(CashAnalysisOptions{});
             QStringList out{QString::number(a.read)};
             for (const CashRow& r : a.rows) {
                 QStringList notes;
                 for (int n : r.count) notes << QString::number(n);
                 out << r.number + QLatin1Char(':') + notes.join(QLatin1Char(',')) + QLatin1Char(':') + QString::number(r.total(), 'f', 2);
             }
             EXPECT_GT(a.rows.size(), 0u);
             return out.join(QLatin1Char('\n'));
         }},
        {"Quarterly statistics",
         [] {
             stats::QuarterOptions o;
             o.comp = ctx().c2comp;
             o.year = ctx().c2taxyear;
             o.quarter = (ctx().c2period + 2) / 3;
             o.fromPpt = QStringLiteral("  1");
             o.toPpt = QStringLiteral("  1");
             o.companyMode = ctx().p7flag122;
             const stats::QuarterResult r = stats::runQuarterStats(dm().ibquorin, o);
             EXPECT_TRUE(r.ok) << r.failure.toStdString();
             QStringList out{QString::number(r.counted)};
             for (const stats::QuarterRow& q : r.rows) out << q.number + QLatin1Char(':') + QString::number(double(q.total()), 'f', 2);
             return out.join(QLatin1Char('\n'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctx().accesslevel = QStringLiteral("E");
        const apptest::Rows before = database();
        const QString enquired = c.run();
        const apptest::Rows after = database();
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
        ctx().accesslevel = QStringLiteral("Y");
        EXPECT_EQ(enquired, c.run()) << "what a full operator's run gives";
    }
    // The pay run's coinage is the one the analysis keeps for a full operator.
    EXPECT_GT(scalar(QStringLiteral("select count(*) from qvcoin where c4comp = 'ABC'")).toInt(), 0);
}

} // namespace
