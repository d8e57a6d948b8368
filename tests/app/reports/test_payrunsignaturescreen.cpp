// "Labels and Signature Lists" over the period the pay generation made, driven offscreen by widget
// name: a company made by the take-on run paying in the local currency, an employee paid in cash and
// one whose deduction is more than his pay (negative pay), made through their own routine, the
// period generated. The caption, file title and option boxes of each mode; the list boxes stepping
// on a double click and falling back to their default; F5 previewing without a question, F8 doing
// nothing; paid in both currencies (saved through Currency Flags and generated again), "Exclude"
// lists nobody with negative pay.
#include "common/sharedvars.h"
#include "common/startup.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/reports/qvqcurrentpmenuscr.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQsbSignPaid = QStringLiteral("    1");
const QString kQsbSignNegative = QStringLiteral("    2");

class QsbSignatureScreenRun : public qvtest::PayRunCompany<> {
protected:
    std::vector<rep::Document> docs;
    QString stamp;   // the pay date in the file names, "ddMMyy"

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(kQsbSignPaid, ppt, QStringLiteral("Tendai"));
        setSalary(kQsbSignPaid, 5000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(kQsbSignNegative, ppt, QStringLiteral("Farai"));
        setSalary(kQsbSignNegative, 2000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addDeduction(kQsbSignNegative, 1, 6, 2500, QStringLiteral("N"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        stamp = QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("ddMMyy"));
        ASSERT_FALSE(stamp.isEmpty()) << ctx().c2paydate.toStdString();
        rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }
    std::unique_ptr<Tqvqcurrentpmenu> open(int mode)
    {
        ctx().reportno = mode;
        auto s = std::make_unique<Tqvqcurrentpmenu>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    static void doubleClick(QComboBox* b)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b->lineEdit(), &e);
    }
    QString text(size_t doc) const
    {
        QStringList lines;
        for (int p = 0; p < int(docs.at(doc).pages.size()); ++p)
            lines << rep::pageLines(docs.at(doc), p);
        return lines.join(QLatin1Char('\n'));
    }
};

TEST_F(QsbSignatureScreenRun, EachModeItsCaptionFileTitleAndBoxes)
{
    struct Case {
        int mode;
        const char* caption;
        const char* title;   // before the pay date
        QStringList shown, hidden;
    };
    const Case cases[] = {
        {1, "Detailed Signature Report", "ABC Net Wage Signatures by Pay Point  ", {"cmbpaymethod", "cmbnegall", "cmbgrade", "cmbnewpage", "cmbspace"},
         {"cmbfirst", "cmbusdpaymethod", "cmblandscape"}},
        {2, "Employee Labels", "ABC Pay Labels  ", {"cmbfirst", "cmbgrade", "cmbearly"}, {"cmbpaymethod", "cmbspace", "cmbnewpage"}},
        {3, "Net Signature Listing", "ABC Signatures for Net Pay  ", {"cmbpaymethod", "cmbnegall", "cmbnewpage"}, {"cmbfirst"}},
        {5, "Signature Report for Dual Currencies", "ABC Signature List for Both US$ and ZWL  ", {"cmbgrade"}, {"cmbpaymethod", "cmbnewpage"}},
        {6, "Envelope Names", "ABC Envelope Names  ", {"cmbearly"}, {"cmbgrade", "cmbspace", "cmbpaymethod"}},
        {11, "Signature List by Point", "ABC Names for Signing  ", {"cmbpaymethod", "cmbnegall", "cmbnewpage"}, {"cmbfirst"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        auto s = open(k.mode);
        EXPECT_EQ(s->windowTitle(), QLatin1String(k.caption));
        EXPECT_EQ(vars().outfilename, QLatin1String(k.title) + stamp + QStringLiteral(".csv"));
        for (const QString& b : k.shown)
            EXPECT_TRUE(s->findChild<QComboBox*>(b)->isVisibleTo(s.get())) << b.toStdString();
        for (const QString& b : k.hidden)
            EXPECT_FALSE(s->findChild<QComboBox*>(b)->isVisibleTo(s.get())) << b.toStdString();
    }
    // The year's count of employees the pay generation keeps on the company row.
    const int ytd = scalar(QStringLiteral("select c2ytdemp from qvcompany where c2comp = 'ABC'")).toInt();
    EXPECT_EQ(ytd, 2);
    EXPECT_EQ(open(3)->findChild<QLineEdit*>(QStringLiteral("edttotal"))->text(), QString::number(ytd));
    // Cost-centre order in mode 1 hides the method and negative-pay boxes and names the file so.
    auto s = open(1);
    s->findChild<QComboBox*>(QStringLiteral("cmbgrade"))->setCurrentText(QStringLiteral("Yes"));
    EXPECT_FALSE(s->findChild<QComboBox*>(QStringLiteral("cmbpaymethod"))->isVisibleTo(s.get()));
    EXPECT_EQ(vars().outfilename, QStringLiteral("ABC Net Wage Signatures by Cost Centre  ") + stamp + QStringLiteral(".csv"));
}

TEST_F(QsbSignatureScreenRun, ListBoxesKeysAndTheExcludePass)
{
    ASSERT_LT(num(QStringLiteral("select coalesce(m3negall, 0) from qvmtd where m3comp = 'ABC' and m3number = ?"), {kQsbSignNegative}), 0)
        << "the run stored his negative pay";
    auto s = open(11);
    auto* method = s->findChild<QComboBox*>(QStringLiteral("cmbpaymethod"));
    auto* neg = s->findChild<QComboBox*>(QStringLiteral("cmbnegall"));
    auto* early = s->findChild<QComboBox*>(QStringLiteral("cmbearly"));
    doubleClick(method);
    EXPECT_EQ(method->currentText(), QStringLiteral("Cash"));
    method->setCurrentText(QStringLiteral("None"));
    doubleClick(method);
    EXPECT_EQ(method->currentText(), QStringLiteral("All"));
    neg->lineEdit()->setText(QStringLiteral("whatever"));
    qvtest::focusOut(neg->lineEdit());
    EXPECT_EQ(neg->currentText(), QStringLiteral("Include"));
    early->lineEdit()->setText(QStringLiteral("x"));
    qvtest::focusOut(early->lineEdit());
    EXPECT_EQ(early->currentText(), QStringLiteral("Staff Not Paid Yet"));

    // F5 at once, no question; F8 nothing.
    dialogs->clear();
    qvtest::press(s.get(), Qt::Key_F5);
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(text(0).contains(QStringLiteral("Tendai"))) << text(0).toStdString();
    EXPECT_TRUE(text(0).contains(QStringLiteral("Farai"))) << "included: net 0, gross above 0\n" << text(0).toStdString();
    qvtest::press(s.get(), Qt::Key_F8);
    EXPECT_EQ(docs.size(), 1u);
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // Two currencies: the pass marks the employees; "Exclude" leaves out the negative pay.
    s.reset();
    setCurrencyMode(QStringLiteral("E"), false);
    if (HasFatalFailure())
        return;
    generatePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_LT(num(QStringLiteral("select coalesce(m3negall, 0) + coalesce(m3nstnegall, 0) from qvmtd where m3comp = 'ABC' and m3number = ?"),
                  {kQsbSignNegative}),
              0);
    ctx().accesslevel = QStringLiteral("Y");
    s = open(11);
    neg = s->findChild<QComboBox*>(QStringLiteral("cmbnegall"));
    neg->setCurrentText(QStringLiteral("Exclude"));
    dialogs->clear();
    qvtest::press(s.get(), Qt::Key_F5);
    ASSERT_EQ(docs.size(), 2u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(text(1).contains(QStringLiteral("Tendai"))) << text(1).toStdString();
    EXPECT_FALSE(text(1).contains(QStringLiteral("Farai"))) << text(1).toStdString();
    EXPECT_TRUE(text(1).contains(QStringLiteral("Excludes Staff with Negative Pay")));
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edttcount"))->text(), QStringLiteral("1"));
}

} // namespace
