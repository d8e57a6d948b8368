// The year-to-date deductions listing screen over what the pay run stored, driven offscreen by
// widget name: a company made by the take-on run paying in the local currency, two employees made
// through their own routine, one paying a deduction typed on his lines (another amount the second
// period), two periods paid by pay generation and closed by the pay update and a third generated.
// The period range comes from the period dialog and names the file; No writes nothing; Yes writes
// the listing whose company total is the deductions the pay updates recorded for the range.
#include "common/sharedvars.h"
#include "common/startup.h"
#include "screens/common/rangehandlers.h"
#include "screens/reports/qvqallbscr.h"
#include "support/payruncompany.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQsbPayer = QStringLiteral("    1");
const QString kQsbOther = QStringLiteral("    2");

class QsbDednListingRun : public qvtest::PayRunCompany<> {
protected:
    int code = 0;
    std::function<bool()> heldPeriods;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        code = scalar(QStringLiteral("select min(d1dedn) from qvdedn where d1comp = 'ABC' and d1type = 'S' and d1dedn > 0")).toInt();
        ASSERT_GT(code, 0);
        for (const QString& n : {kQsbPayer, kQsbOther}) {
            createEmployee(n, ppt);
            setSalary(n, 3000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        addDeduction(kQsbPayer, 1, code, 10, QStringLiteral("N"));
        // The second period's deduction typed again, as Monetary Details saves its line.
        payHistory(2, {}, [&](int closed) {
            if (closed == 1) {
                exec(QStringLiteral("delete from qvless where l1comp = 'ABC' and l1number = ? and l1seq = 1"), {kQsbPayer});
                addDeduction(kQsbPayer, 1, code, 20, QStringLiteral("N"));
            }
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        heldPeriods = rangeDialogs().showperiodrange;
    }
    void TearDown() override
    {
        rangeDialogs().showperiodrange = heldPeriods;
        PayRunCompany::TearDown();
    }
    double recorded(int from, int to)
    {
        return num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2year = ? and y2period between ? and ? "
                                  "and y2dedn = ?"),
                   {historyYear, from, to, code});
    }
    static int listingRows() { return scalar(QStringLiteral("select count(*) from qvdedp")).toInt(); }
};

TEST_F(QsbDednListingRun, PeriodDeductionsTakeTheRangeOfThePeriodDialog)
{
    const int from = closedPeriods.front(), to = closedPeriods.back();
    const double total = recorded(from, to);
    ASSERT_EQ(cents(recorded(from, from)), 1000);
    ASSERT_EQ(cents(recorded(to, to)), 2000);
    ctx().callmode = QStringLiteral("P");
    ctx().periodrange = QStringLiteral("N");
    auto s = std::make_unique<Tqvqdedb>();
    s->show();
    QApplication::processEvents();
    rangeDialogs().showperiodrange = [&] {
        ctx().fromperiod = from;
        ctx().toperiod = to;
        return true;
    };
    s->findChild<QComboBox*>(QStringLiteral("cmbrange"))->setCurrentText(QStringLiteral("Yes"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s->findChild<QLineEdit*>(QStringLiteral("edtfromperiod")), &press);
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edttoperiod"))->text(), QString::number(to));
    // Totals Only starts "Yes" in the period mode; the file is named after the range and its last pay day.
    const QDate lastPay = QDate::fromString(
        scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, to}).toString().trimmed(),
        QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text(),
              QStringLiteral("ABC YTD Deductions Per %1-%2  %3 Totals.csv").arg(from).arg(to).arg(lastPay.toString(QStringLiteral("ddMMyy"))));
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("cmbbasic"))->isVisible());
    QDir().mkpath(QFileInfo(vars().outfilepath).path());
    QWidget* box = s->findChild<QWidget*>(QStringLiteral("edtcompanyname"));
    dialogs->clear();
    dialogs->answer(Answer::No);
    qvtest::press(box, Qt::Key_F8);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Create this Excel File ")});
    EXPECT_FALSE(QFile::exists(vars().outfilepath));
    EXPECT_EQ(listingRows(), 0);
    dialogs->answer(Answer::Yes);
    qvtest::press(box, Qt::Key_F8);
    EXPECT_GT(listingRows(), 0);
    ASSERT_TRUE(QFile::exists(vars().outfilepath)) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString csv = QString::fromLatin1(f.readAll());
    const QString amount = QString::number(total, 'f', 2);
    EXPECT_EQ(amount, QStringLiteral("30.00"));
    EXPECT_TRUE(csv.contains(amount) || csv.contains(QLocale(QLocale::English).toString(total, 'f', 2))) << csv.toStdString();
}

} // namespace
