// The Payslips screen over a period the pay run generated, offscreen and driven by widget name: a
// company made by the take-on run paying in the local currency, with the bordered layout and two
// pay points, two employees made through their own routine with their e-mail addresses, the
// period generated. What the screen shows on opening, the layout list and its group check, the
// picked employees, the runs (a PDF with F10 of every employee the run prepared, a preview of one
// picked employee, the Excel payslip), what leaving "YTD Payslips" stores, and the slips e-mailed
// one PDF each to the addresses the run found.
#include "app/previewviewers.h"
#include "common/mailsettings.h"
#include "common/questrec.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "platform/keyring.h"
#include "platform/settings.h"
#include "reports/payslips/excelpayslip.h"
#include "reports/payslips/payslipeach.h"
#include "reports/payslips/payslips.h"
#include "reports/engine/reportoutput.h"
#include "screens/reports/qvqpslipmenuscr.h"
#include "support/payruncompany.h"
#include "support/smtpstub.h"
#include "support/tablerows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

struct QsaSlipStaff {
    const char* number;
    const char* surname;
    const char* email;
};
const QsaSlipStaff kQsaSlipStaff[] = {{"    1", "Moyo", "moyo@staff.test"}, {"    2", "Dube", "dube@staff.test"}};

class QsaSlipRun : public qvtest::PayRunCompany<> {
protected:
    int previews = 0;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // The bordered layout as Company Parameters saves it; a second pay point as the pay-point
        // screen saves it.
        exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Farm')"));
        for (const QsaSlipStaff& s : kQsaSlipStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, 9000, 0, QStringLiteral("m1pmethod = 'C'"));
            // His e-mail address as Personal Details saves it.
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6longemail) values ('ABC', ?, ?)"), {number, QString::fromLatin1(s.email)});
        }
        generate();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ctx().q1flag18.trimmed(), QStringLiteral("Y")) << "the run met employees with an e-mail address";
        ctx().callmode = QStringLiteral("C");
        ctx().ytdpayslips = QStringLiteral("N");
        rep::setReportViewer(std::make_unique<qvtest::PreviewCounter>(&previews));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }
    // The period generated (again) by the pay generation, the settings read back as the menu does.
    void generate()
    {
        generatePeriod();
        if (HasFatalFailure())
            return;
        a33rdquest();
        dialogs->clear();
    }
    std::unique_ptr<Tqvqpslipmenu> open()
    {
        auto s = std::make_unique<Tqvqpslipmenu>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    static void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    template <class W>
    static W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString stored(const char* sql) { return scalar(QString::fromLatin1(sql)).toString().trimmed(); }
    // The layout stored as Company Parameters saves it, and the period generated again for it.
    void layout(const char* letter)
    {
        exec(QStringLiteral("update qvparam set p7flag68 = ? where p7comp = 'ABC'"), {QString::fromLatin1(letter)});
        generate();
    }
};

TEST_F(QsaSlipRun, OpensWithTheCompanyThePayPointRangeAndTheOptionsHidden)
{
    auto s = open();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Payslips "));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtcompany")->text(), QStringLiteral("ABC"));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtcompanyname")->text(), QStringLiteral("Acme Trading"));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromppt")->text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoppt")->text().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttopptdesc")->text(), QStringLiteral("Farm"));
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbpayslipflag")->currentText(), QStringLiteral("Bordered"));
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbspecific")->currentText(), QStringLiteral("No"));
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbearly")->currentText(), QStringLiteral("Staff Not Paid Yet"));
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().startsWith(QStringLiteral("ABC B Payslip")));
    auto* early = child<QComboBox>(s.get(), "cmbearly");
    EXPECT_FALSE(early->isVisible());
    EXPECT_FALSE(s->optionsShown());
    key(child<QLineEdit>(s.get(), "edtcomment"), Qt::Key_F1);
    EXPECT_TRUE(s->optionsShown());
    EXPECT_TRUE(early->isVisible());
    EXPECT_EQ(child<QPushButton>(s.get(), "btnoptions")->text(), QStringLiteral("Hide Options (F1)"));
    EXPECT_FALSE(child<QComboBox>(s.get(), "cmbemail")->isVisible());
    EXPECT_TRUE(child<QToolButton>(s.get(), "imgexcel")->isVisible());
    EXPECT_FALSE(child<QPushButton>(s.get(), "btnpreview")->isVisible());
    // One PDF each: the send caption and the e-mail choice, the run having met the addresses.
    child<QComboBox>(s.get(), "cmbprintall")->setCurrentText(QStringLiteral("Yes"));
    EXPECT_EQ(child<QPushButton>(s.get(), "btnsend")->text(), QStringLiteral("Create PDFs then Exit"));
    EXPECT_TRUE(child<QComboBox>(s.get(), "cmbemail")->isVisible());
}

TEST_F(QsaSlipRun, StoredTypeDOpensAsBorderedAndIsSavedAsB)
{
    layout("D");
    if (HasFatalFailure())
        return;
    auto s = open();
    EXPECT_EQ(s->cmbpayslipflag->currentText(), QStringLiteral("Bordered"));
    EXPECT_EQ(s->openingKind(), QStringLiteral("B"));
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    dialogs->answer(Answer::Yes);
    key(s->edtcomment, Qt::Key_F10);
    EXPECT_TRUE(s->closedAfterRun()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    EXPECT_EQ(stored("select P7FLAG68 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("B"));
    EXPECT_TRUE(QFileInfo::exists(payslipreq().pdffile)) << payslipreq().pdffile.toStdString();
    EXPECT_EQ(payslipreq().printed, 2);
}

TEST_F(QsaSlipRun, ThePdfGoesToTheFolderChosenOnTheScreen)
{
    const QString folder = root.file(QStringLiteral("chosen"));
    QDir().mkpath(folder);
    auto s = open();
    dialogs->answerText(folder);
    s->edtpfolderClick();
    EXPECT_EQ(s->edtpfolder->text(), folder);
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    dialogs->answer(Answer::Yes);
    s->imgpdf->click();
    EXPECT_TRUE(payslipreq().pdffile.startsWith(folder)) << payslipreq().pdffile.toStdString();
    EXPECT_TRUE(QFileInfo::exists(payslipreq().pdffile));
}

TEST_F(QsaSlipRun, APdfRunAnsweredNoDoesNothing)
{
    auto s = open();
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    dialogs->answer(Answer::No);
    s->imgpdf->click();
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(payslipreq().pdffile.isEmpty());
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
}

TEST_F(QsaSlipRun, LayoutChangesOnlyInsideThePreparedGroup)
{
    {
        auto s = open();
        s->cmbpayslipflag->setCurrentText(QStringLiteral("Mini"));
        s->cmbpayslipflagExit();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("If you want to use this option then please change the Company Parameters and rerun the Pay Generation")));
        EXPECT_EQ(s->cmbpayslipflag->currentText(), QStringLiteral("Bordered"));
        EXPECT_EQ(payslipreq().typeletter, QStringLiteral("B"));
        s->cmbpayslipflag->setCurrentText(QStringLiteral("Logo"));
        s->cmbpayslipflagExit();
        EXPECT_EQ(payslipreq().typeletter, QStringLiteral("L"));
        s->close();
    }
    layout("M");
    if (HasFatalFailure())
        return;
    auto m = open();
    EXPECT_EQ(m->cmbpayslipflag->currentText(), QStringLiteral("Mini"));
    m->cmbpayslipflag->setCurrentText(QStringLiteral("Payroll Analysis"));
    m->cmbpayslipflagExit();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(payslipreq().typeletter, QStringLiteral("N"));
    // "Dot Matrix" is not a layout of its own: it is replaced by "Bordered", outside the group.
    m->cmbpayslipflag->setCurrentText(QStringLiteral("Dot Matrix"));
    m->cmbpayslipflagExit();
    EXPECT_EQ(m->cmbpayslipflag->currentText(), QStringLiteral("Mini"));
}

TEST_F(QsaSlipRun, SpecificStaffWithNoSlotSaysNothingToPrintAndStaysOpen)
{
    auto s = open();
    s->cmbspecific->setCurrentText(QStringLiteral("Yes"));
    EXPECT_TRUE(s->edtman[1]->isVisible());
    EXPECT_FALSE(s->edtfromppt->isVisible());
    key(s->edtcomment, Qt::Key_F5);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Nothing to Print")});
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(previews, 0);
}

TEST_F(QsaSlipRun, APickedEmployeeIsPreviewedAloneAndTheScreenCloses)
{
    ctx().ytdpayslips = QStringLiteral("Y");   // "Print Individual Payslips"
    auto s = open();
    EXPECT_EQ(s->cmbspecific->currentText(), QStringLiteral("Yes"));
    EXPECT_FALSE(s->edtfilename->isVisible());
    s->cmbman[2]->setCurrentText(QStringLiteral("Yes"));
    ASSERT_TRUE(s->dbgmaster->isVisible());
    ASSERT_EQ(s->dbgmaster->rowCount(), 2);
    s->dbgmasterCellClick(1);
    EXPECT_EQ(s->edtman[2]->text().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(s->edtname[2]->text(), QStringLiteral("Tendai Dube"));
    EXPECT_FALSE(s->dbgmaster->isVisible());
    // A typed number that is not on file empties the slot.
    s->edtman[3]->setText(QStringLiteral("77"));
    s->edtmanExit(3);
    EXPECT_TRUE(s->edtman[3]->text().isEmpty());
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    s->imgpreview->click();
    EXPECT_EQ(previews, 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(payslipreq().printed, 1);
    EXPECT_TRUE(s->closedAfterRun());
}

TEST_F(QsaSlipRun, TheAlphabeticLayoutIsRefusedForPickedEmployees)
{
    layout("A");
    if (HasFatalFailure())
        return;
    ctx().ytdpayslips = QStringLiteral("Y");
    auto s = open();
    EXPECT_EQ(s->openingKind(), QStringLiteral("A"));
    s->edtman[1]->setText(QStringLiteral("1"));
    s->edtmanExit(1);
    key(s->edtcomment, Qt::Key_F5);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Payslip Option not possible for Specific Employees")});
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(stored("select P7FLAG68 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("A"));
}

// Every stored row of the company file as text, table by table: what leaving a screen must not change.
std::map<QString, QStringList> qsaEveryStoredRow()
{
    dm().ibquorin.commit();
    std::map<QString, QStringList> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                                    "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"));
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    for (const QString& t : tables)
        out[t] = qvtest::tableRows(t, false);
    return out;
}

// "YTD Payslips" is a report: leaving it, by Escape or by the window, writes nothing, and the pay
// of the period stays generated for the menu items that need it.
TEST_F(QsaSlipRun, LeavingYtdPayslipsWritesNothing)
{
    for (const bool byWindow : {false, true}) {
        ctx().ytdpayslips = QStringLiteral("Y");
        ctx().callmode = QStringLiteral("P");
        const auto before = qsaEveryStoredRow();
        {
            auto s = open();
            EXPECT_FALSE(s->cmbcost->isVisible());
            if (byWindow)
                s->reject();
            else
                key(s->edtcomment, Qt::Key_Escape);
        }
        const auto after = qsaEveryStoredRow();
        for (const auto& [table, rows] : before)
            EXPECT_EQ(rows, after.at(table)) << table.toStdString() << (byWindow ? " (closed by the window)" : " (Escape)");
        EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
        EXPECT_EQ(ctx().p7flag87.trimmed(), QStringLiteral("Y"));
    }
}

TEST_F(QsaSlipRun, ClosingThePayRunPayslipsKeepsPayGenerated)
{
    auto s = open();
    key(s->edtcomment, Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
}

// F8 after its question writes the Excel payslip of every employee the run prepared; the screen
// stays open; answered No nothing is written.
TEST_F(QsaSlipRun, F8WritesTheExcelPayslipAndTheScreenStaysOpen)
{
    auto s = open();
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    dialogs->answer(Answer::Yes);
    key(s->edtcomment, Qt::Key_F8);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
    const QString path = vars().outfilepath;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << " " << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString text = QString::fromLatin1(file.readAll());
    for (const QsaSlipStaff& e : kQsaSlipStaff) {
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QLatin1String(e.number)))) << e.number << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(e.surname))) << e.surname;
    }
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(s->closedAfterRun());
    EXPECT_FALSE(s->lblwait->isVisible());
    QFile::remove(path);
    dialogs->answer(Answer::No);
    s->imgexcel->click();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(QsaSlipRun, TheExcelGradeIsThatOfTheLastPreviewNotTheCombo)
{
    // The grade as the employee screen saves it.
    exec(QStringLiteral("update qvmaster set m1grade = 'G7' where m1comp = 'ABC'"));
    dm().ibquorin.commit();
    lastRunShowGrade().clear();
    auto s = open();
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    s->cmbgrade->setCurrentText(QStringLiteral("Yes"));
    auto excel = [&]() {
        dialogs->answer(Answer::Yes);
        s->imgexcel->click();
        QFile file(vars().outfilepath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll());
    };
    EXPECT_FALSE(excel().contains(QStringLiteral("\"G7\"")));
    // A preview with the grade printed: the Excel payslip prints it from then on.
    key(s->edtcomment, Qt::Key_F5);
    auto again = open();
    again->cmbearly->setCurrentText(QStringLiteral("Print All"));
    again->cmbgrade->setCurrentText(QStringLiteral("No"));
    dialogs->answer(Answer::Yes);
    again->imgexcel->click();
    QFile file(vars().outfilepath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(file.readAll()).contains(QStringLiteral("\"Grade\",\"G7\"")));
}

TEST_F(QsaSlipRun, AFolderThatCannotBeWrittenIsReportedWithTheFileAndLeavesNoFile)
{
    auto s = open();
    const QString blocker = root.file(QStringLiteral("blocked"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    vars().outfilepath = blocker + QStringLiteral("/ABC B Payslip.csv");
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    dialogs->answer(Answer::Yes);
    key(s->edtcomment, Qt::Key_F8);
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Cannot Create Excel File ") + vars().outfilepath)) << dialogs->last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(vars().outfilepath));
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(s->lblwait->isVisible());
}

TEST_F(QsaSlipRun, FolderBoxGivesTheXlsExtensionBySwitch)
{
    auto s = open();
    ctx().p7flag109 = QStringLiteral("Y");
    const QString folder = root.file(QStringLiteral("excel"));
    QDir().mkpath(folder);
    dialogs->answerText(folder);
    s->edtfilenameClick();
    EXPECT_TRUE(vars().outfilename.endsWith(QStringLiteral(".xls"))) << vars().outfilename.toStdString();
    EXPECT_TRUE(s->edtfilename->text().startsWith(QStringLiteral("ABC B Payslip")));
    ctx().p7flag109 = QStringLiteral("N");
    s->edtfilenameClick();
    EXPECT_TRUE(vars().outfilename.endsWith(QStringLiteral(".csv")));
}

// Every layout of the list, stored as the company's layout and the period generated again for it:
// F5 previews it (no layout is "not available"), F10 writes its PDF of both employees.
TEST_F(QsaSlipRun, EveryLayoutOfTheListPreviewsAndWritesItsPdf)
{
    // The cost centre printed on its own slips, as the cost-centre screen saves it.
    exec(QStringLiteral("update qvcost set c1print = 'Y' where c1comp = 'ABC' and c1cost = ?"), {cost});
    for (const char* letter : {"B", "C", "K", "L", "M", "N", "Y"}) {
        SCOPED_TRACE(letter);
        layout(letter);
        if (HasFatalFailure())
            return;
        const int before = previews;
        // The cost-centre list: the pay generation empties it for the cost-centre layout, and
        // the screen builds it again when the clerk changes the layout to "Cost Centre" on it.
        const auto toCostCentres = [](Tqvqpslipmenu& s) {
            for (const char* name : {"Bordered", "Cost Centre"}) {
                s.cmbpayslipflagEnter();
                s.cmbpayslipflag->setCurrentText(QLatin1String(name));
                s.cmbpayslipflagExit();
            }
        };
        const bool costCentres = QLatin1String(letter) == QLatin1String("C");
        {
            auto s = open();
            EXPECT_EQ(s->openingKind(), QString::fromLatin1(letter));
            if (costCentres)
                toCostCentres(*s);
            s->cmbearly->setCurrentText(QStringLiteral("Print All"));
            key(s->edtcomment, Qt::Key_F5);
            EXPECT_TRUE(s->closedAfterRun()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(previews, before + 1);
        {
            auto s = open();
            s->cmbearly->setCurrentText(QStringLiteral("Print All"));
            dialogs->answer(Answer::Yes);
            key(s->edtcomment, Qt::Key_F10);
            EXPECT_TRUE(QFileInfo::exists(payslipreq().pdffile)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(payslipreq().printed, 2);
        }
        EXPECT_FALSE(dialogs->texts().join(QLatin1Char('|')).contains(QStringLiteral("not available")));
    }
}

// Both options "Yes": the send button approves the layout, writes one PDF per employee, mails
// each to the address the run found and closes the screen; once a run meets no address, no
// e-mail is offered.
TEST_F(QsaSlipRun, IndividualPdfsEmailedToStaffFromTheSendButton)
{
    qvtest::TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    const auto cert = certs.make(QStringLiteral("mail"), QStringLiteral("IP:127.0.0.1"), true);
    ASSERT_TRUE(certs.ok());
    qvtest::SmtpStub stub(cert);
    auto previousKeyring = setKeyring(std::make_unique<MemoryKeyring>());
    keyring().store(kBuiltInMailKey, QStringLiteral("abcd efgh ijkl mnop"));
    setSetting(kMailHostSetting, QStringLiteral("127.0.0.1"));
    setSetting(kMailPortSetting, QString::number(stub.port()));
    setSetting(kMailUserSetting, QStringLiteral("payslips@quorin.test"));
    setSetting(kMailCaFileSetting, certs.ca());
    EXPECT_EQ(stored("select q1flag18 from qvquest where q1comp = 'ABC'"), QStringLiteral("Y")) << "the run met two addresses";
    {
        // The switch as a pay run that met no e-mail address leaves it, stored by hand: this
        // company's run met two. Put back as the run stored it afterwards.
        exec(QStringLiteral("update qvquest set q1flag18 = 'N' where q1comp = 'ABC'"));
        dm().ibquorin.commit();
        auto s = open();
        child<QComboBox>(s.get(), "cmbprintall")->setCurrentText(QStringLiteral("Yes"));
        EXPECT_FALSE(child<QComboBox>(s.get(), "cmbemail")->isVisible());
        exec(QStringLiteral("update qvquest set q1flag18 = 'Y' where q1comp = 'ABC'"));
        dm().ibquorin.commit();
    }
    auto s = open();
    s->cmbearly->setCurrentText(QStringLiteral("Print All"));
    child<QComboBox>(s.get(), "cmbprintall")->setCurrentText(QStringLiteral("Yes"));
    ASSERT_TRUE(child<QComboBox>(s.get(), "cmbemail")->isVisible());
    child<QComboBox>(s.get(), "cmbemail")->setCurrentText(QStringLiteral("Yes"));
    EXPECT_EQ(child<QLabel>(s.get(), "lblcomm2")->text(), QStringLiteral("Comment for Email"));
    EXPECT_EQ(child<QPushButton>(s.get(), "btnsend")->text(), QStringLiteral("Email PDFs then Exit"));
    child<QLineEdit>(s.get(), "edtcomm2")->setText(QStringLiteral("Thank you"));
    child<QPushButton>(s.get(), "btnsend")->click();

    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs->saw(kLayoutUnhappy));
    EXPECT_TRUE(dialogs->saw(kEmailsSent)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = stub.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("to")), QStringLiteral("moyo@staff.test"));
    EXPECT_EQ(msgs[1].headers.value(QStringLiteral("to")), QStringLiteral("dube@staff.test"));
    EXPECT_TRUE(QString::fromUtf8(msgs[0].parts[0].payload).contains(QLatin1String("<br /><br />Thank you")));
    EXPECT_EQ(payslipreq().pdffiles.size(), 2);
    EXPECT_FALSE(s->isVisible());
    setKeyring(std::move(previousKeyring));
}

} // namespace
