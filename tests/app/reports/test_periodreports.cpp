// A period's payslips and control totals as a clerk makes them: a company made by the take-on run,
// three employees (the first paid into his bank account, entered on the Financial Details screen
// as the employee take-on opens it, the others in cash), the pay generation with the program's own
// steps, then the Payslips screen's PDF and the control totals PDF that the run writes, both read
// back with pdftotext.
#include "common/connect.h"
#include "reports/payslips/payslipforms.h"
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "reports/engine/reportlayout.h"
#include "screens/employees/qvfinancialscr.h"
#include "screens/reports/qvqpslipmenuscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kBanked = QStringLiteral("00001");

class PeriodReports : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        // The bank and branch as the bank table screens keep them.
        exec(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 97, 'Kariba Savings Bank')"));
        exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 97, 3, 'Harare Main', '97003')"));
        const std::pair<const char*, double> staff[] = {{"00001", 30000}, {"00002", 20000}, {"00003", 12000}};
        for (const auto& [number, salary] : staff) {
            createEmployee(QString::fromLatin1(number), ppt);
            setSalary(QString::fromLatin1(number), salary, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        // Employee 3 has another job (taxed on the period); employee 2 had a cash advance of 500,
        // the take-on's "Advance" deduction paid out in cash.
        exec(QStringLiteral("update qvmaster set m1otherjob = 'Y' where m1comp = 'ABC' and m1number = '00003'"));
        exec(QStringLiteral("update qvdedn set d1type = 'C' where d1comp = 'ABC' and d1dedn = 1"));
        addDeduction(QStringLiteral("00002"), 1, 1, 500, QStringLiteral("N"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        enterBankAccount();
    }

    template <class W>
    static W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Employee 1's bank account, typed on the Financial Details screen as the take-on opens it for him.
    void enterBankAccount()
    {
        Context& c = ctx();
        c.calledfrom = QStringLiteral("T");
        c.reportno = 2;
        c.accesslevel = QStringLiteral("Y");
        c.m1number = kBanked;
        Tqvfinancial s;
        s.show();
        QApplication::processEvents();
        auto* pmethod = child<QComboBox>(&s, "cmbpmethod");
        ASSERT_NE(pmethod, nullptr);
        pmethod->setCurrentText(QStringLiteral("Transfer"));
        emit pmethod->lineEdit()->editingFinished();
        s.bankClick(1);
        auto* banks = child<QTableWidget>(&s, "dbgbank");
        ASSERT_NE(banks, nullptr);
        int row = -1;
        for (int r = 0; r < banks->rowCount(); ++r)
            if (banks->item(r, 0) && banks->item(r, 0)->text().trimmed() == QLatin1String("97"))
                row = r;
        ASSERT_GE(row, 0);
        s.dbgbankCellClick(row);
        auto* acno = child<QLineEdit>(&s, "edtacno");
        acno->setText(QStringLiteral("4455667788"));
        emit acno->editingFinished();
        child<QPushButton>(&s, "btnupdate")->click();
        QApplication::processEvents();
        ASSERT_EQ(text("qvmaster", "m1", kBanked, "m1acnt"), QStringLiteral("4455667788")) << dialogs->texts().join('|').toStdString();
        ASSERT_EQ(field("qvmaster", "m1", kBanked, "m1bank").toInt(), 97);
        ASSERT_EQ(field("qvmaster", "m1", kBanked, "m1branch").toInt(), 3);
        ASSERT_EQ(text("qvmaster", "m1", kBanked, "m1pmethod"), QStringLiteral("B"));
        c.calledfrom.clear();
    }

    // The pay generation with the program's steps, committed as the screen commits it; the control
    // totals report is written after the commit.
    void generate()
    {
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
    }

    // The payslips of the period as a PDF from the Payslips screen (every employee), its text.
    QStringList payslipText(QString* file = nullptr)
    {
        ctx().callmode = QStringLiteral("C");
        ctx().ytdpayslips = QStringLiteral("N");
        Tqvqpslipmenu s;
        s.show();
        QApplication::processEvents();
        s.cmbearly->setCurrentText(QStringLiteral("Print All"));
        dialogs->answer(Answer::Yes);
        s.imgpdf->click();
        const QString pdf = payslipreq().pdffile;
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
        if (file)
            *file = pdf;
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p)
            lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }

    // The control totals PDF of the period that the last run wrote: its text, page 1.
    QString controlTotalsFile()
    {
        QString found;
        QDirIterator it(filesFolder(), {QStringLiteral("*Control Per*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found = it.next();
        return found;
    }
};

TEST_F(PeriodReports, ThePayslipOfAnEmployeePaidIntoHisBankShowsTheBankBranchAndAccount)
{
    generate();
    if (HasFatalFailure())
        return;
    // The pay run keeps the account the pay goes to with the payslip's lines.
    EXPECT_EQ(field("qvpaydedn", "p4", kBanked, "p4bank").toInt(), 97);
    EXPECT_EQ(field("qvpaydedn", "p4", kBanked, "p4branch").toInt(), 3);
    EXPECT_EQ(text("qvpaydedn", "p4", kBanked, "p4acnt"), QStringLiteral("4455667788"));

    const QStringList lines = payslipText();
    const QString net = payslipAmountText(money("qvmtd", "m3", kBanked, "m3net"));
    ASSERT_FALSE(net.isEmpty());
    // His payslip: the bank, its branch and his account on the payment line, his net pay below.
    int paidBy = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral("Paid By Bank Kariba Savings Bank"))) {
            paidBy = i;
            break;
        }
    ASSERT_GE(paidBy, 0) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[paidBy].contains(QStringLiteral("Branch Harare Main"))) << lines[paidBy].toStdString();
    EXPECT_TRUE(lines[paidBy].contains(QStringLiteral("Acnt 4455667788"))) << lines[paidBy].toStdString();
    bool netShown = false;
    for (int i = paidBy; i < lines.size() && !lines[i].contains(QStringLiteral("Tendai 00002")); ++i)
        netShown = netShown || (lines[i].contains(QStringLiteral("Net Pay Due")) && lines[i].contains(net));
    EXPECT_TRUE(netShown) << net.toStdString() << "\n" << lines.join('\n').toStdString();
    // The others are paid in cash: no bank of theirs, and not his.
    EXPECT_EQ(lines.filter(QStringLiteral("Paid By Cash")).size(), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("4455667788")).size(), 1);
}

TEST_F(PeriodReports, ThePayslipPdfGoesToThePeriodsPdfFolderAndTheRunsControlTotalsToTheLog)
{
    generate();
    if (HasFatalFailure())
        return;
    const QString controls = controlTotalsFile();
    ASSERT_FALSE(controls.isEmpty());
    // The run's control totals are in the company's log folder; its PDF folder is the period's again.
    EXPECT_EQ(QFileInfo(controls).absolutePath(), QFileInfo(ctx().logfolder).absoluteFilePath());
    const QString periodFolder = ctx().pdffolder;
    EXPECT_NE(QFileInfo(periodFolder).absoluteFilePath(), QFileInfo(ctx().logfolder).absoluteFilePath());
    // Another day: the program opened afresh on the company, nothing left from the run.
    dm().ibquorin.commit();
    resetContext();
    ctx().c2comp = QStringLiteral("ABC");
    ASSERT_TRUE(a003startup());
    QString pdf;
    payslipText(&pdf);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), QFileInfo(periodFolder).absoluteFilePath());
    EXPECT_NE(QFileInfo(pdf).absolutePath(), QFileInfo(rootFolder()).absoluteFilePath());
}

// The control totals of a three-employee run, written by the run, and again after the same run
// repeated: every figure is its stored rows' figure, every caption on its line once.
TEST_F(PeriodReports, TheControlTotalsOfARunAndOfTheSameRunRepeatedPrintTheStoredFigures)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        generate();
        if (HasFatalFailure())
            return;
        const QString file = controlTotalsFile();
        ASSERT_FALSE(file.isEmpty());
        const QStringList lines = qvtest::pdfPageLines(file, 1);
        const QString all = lines.join('\n');
        const QVariantList key{ctx().c2taxyear, ctx().c2period};
        const auto company = [&](const char* f) {
            return num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?")
                           .arg(QLatin1String(f)),
                       key);
        };
        // The heading names the pay updates once.
        EXPECT_EQ(all.count(QStringLiteral("Pay Updates")), 1) << all.toStdString();
        // The value printed after a caption on its line (the first word after it).
        const auto after = [&](const QString& caption) {
            for (const QString& l : lines) {
                const int at = l.indexOf(caption + QLatin1Char(' '));
                if (at >= 0) return l.mid(at + caption.size() + 1).section(QLatin1Char(' '), 0, 0);
            }
            return QStringLiteral("<no line>");
        };
        // No caption runs into the next line or under another one.
        for (const QString& l : lines)
            EXPECT_NE(l, QStringLiteral("Val")) << all.toStdString();
        EXPECT_EQ(after(QStringLiteral("Lve Allow Val")), rep::displayText(company("c7leaveval"), QStringLiteral("##,###,###,##0.00")).trimmed())
            << all.toStdString();
        // Counted as the run counts them: taxed on a forecast of the year, or on the period (the
        // employee with another job), as each employee's PAYE record says; "Other Job" the staff
        // whose master says so.
        const auto taxedOn = [&](const char* fds) {
            return num(QStringLiteral("select count(*) from qvpaye where p2comp = 'ABC' and p2fds = ?"), {QString::fromLatin1(fds)});
        };
        EXPECT_EQ(taxedOn("N"), 1);
        EXPECT_EQ(company("c7otherjob"), num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1otherjob = 'Y'")));
        EXPECT_EQ(company("c7normal"), taxedOn("N"));
        EXPECT_EQ(company("c7fds"), taxedOn("Y"));
        EXPECT_EQ(after(QStringLiteral("Other Job")), QStringLiteral("1")) << all.toStdString();
        EXPECT_EQ(after(QStringLiteral("Normal PAYE")), QStringLiteral("1")) << all.toStdString();
        EXPECT_EQ(after(QStringLiteral("FDS Staff")), QStringLiteral("2")) << all.toStdString();
        // Cash paid: what employees not paid early were paid in cash in the period (their cash
        // advances, kept as their month-to-date cash paid), not the net pay of those paid in cash.
        const double cashpaid = num(QStringLiteral("select coalesce(sum(t.m3cashpd), 0) from qvmtd t join qvmaster m on m.m1comp = t.m3comp "
                                                   "and m.m1number = t.m3number where t.m3comp = 'ABC' and m.m1status = 'N'"));
        EXPECT_EQ(cents(cashpaid), 50000);
        EXPECT_EQ(cents(company("c7cashpd")), cents(cashpaid));
        EXPECT_EQ(after(QStringLiteral("Cash Pd")), QStringLiteral("500")) << all.toStdString();
    }
}

} // namespace
