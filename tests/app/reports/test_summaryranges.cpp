// The current summaries over a chosen employee: the payroll summary, its Net / NSSA / NEC form and
// the personnel summary printed from the Common Reports screen with the pay point of the take-on
// and one employee of three chosen list that employee alone, and count one, on a company made by
// the take-on run and paid by pay generation.
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/qveperreportscr.h"
#include "screens/reports/reportscreens.h"
#include "support/payruncompany.h"
#include "app/widgetfinders.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class SummaryRanges : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        for (const auto& [number, first] : {std::pair{"00001", "Firstone"}, {"00002", "Chosen"}, {"00003", "Thirdone"}}) {
            createEmployee(QString::fromLatin1(number), ppt, QString::fromLatin1(first));
            setSalary(QString::fromLatin1(number), 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        Context& c = ctx();
        c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
        QDir().mkpath(c.pdffolder);
        c.accesslevel = QStringLiteral("Y");
        savedDialogs = rangeDialogs();
        installReportScreens();
    }
    void TearDown() override
    {
        rangeDialogs() = savedDialogs;
        screens().setModalRunner({});
        for (const QString& n : screens().names())
            screens().unregisterScreen(n);
        PayRunCompany::TearDown();
    }
    // Report `n` of the current period printed from the Common Reports screen; with `one`, the
    // range dialog chooses the take-on's pay point and that employee alone.
    QStringList printed(int n, const QString& one)
    {
        rangeDialogs().showpprange = [this, one] {
            Context& c = ctx();
            c.fromppt = c.toppt = ppt;
            c.pptfieldswitch = one.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
            vars().firstemp = vars().lastemp = one;
            return true;
        };
        Context& c = ctx();
        c.callmode = QStringLiteral("C");
        c.reportno = n;
        c.printmode = QStringLiteral("F");
        Tqveperreport s;
        s.show();
        const QString head = QString::number(n) + QLatin1Char(' ');
        for (int i = 0; i < s.cmbreport->count(); ++i)
            if (s.cmbreport->itemText(i).startsWith(head)) s.cmbreport->setCurrentIndex(i);
        QApplication::processEvents();
        apptest::click(s.edtfromppt);
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        qvtest::press(&s, Qt::Key_F10);
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(repvars().pdffile); ++p) lines += qvtest::pdfPageLines(repvars().pdffile, p);
        return lines;
    }

    RangeDialogs savedDialogs;
};

TEST_F(SummaryRanges, ASummaryOfOneChosenEmployeeListsHimAlone)
{
    if (HasFatalFailure())
        return;
    // The payroll summary, its Net / NSSA / NEC form and the personnel summary; each closes with
    // the company's staff count "Staff " and the number.
    for (const int report : {2, 13, 18}) {
        SCOPED_TRACE(report);
        // The whole pay point first: all three, so the chosen one alone below is the range's doing.
        const QStringList all = printed(report, QString());
        const QString allText = all.join(QLatin1Char('\n'));
        ASSERT_FALSE(all.isEmpty()) << dialogs->texts().join('|').toStdString();
        for (const char* first : {"Firstone", "Chosen", "Thirdone"})
            EXPECT_EQ(all.filter(QString::fromLatin1(first) + QStringLiteral(" Moyo")).size(), 1) << first << "\n" << allText.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Staff 3"))) << allText.toStdString();

        const QStringList one = printed(report, QStringLiteral("00002"));
        const QString oneText = one.join(QLatin1Char('\n'));
        ASSERT_FALSE(one.isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(one.filter(QStringLiteral("Chosen Moyo")).size(), 1) << oneText.toStdString();
        EXPECT_TRUE(one.filter(QStringLiteral("Firstone")).isEmpty()) << oneText.toStdString();
        EXPECT_TRUE(one.filter(QStringLiteral("Thirdone")).isEmpty()) << oneText.toStdString();
        EXPECT_TRUE(one.contains(QStringLiteral("Staff 1"))) << oneText.toStdString();
        EXPECT_FALSE(oneText.contains(QStringLiteral("99999"))) << oneText.toStdString();
    }
}

} // namespace
