// The commercial return's screen driven offscreen: the council clicked in the list is the one the
// heading names and the one counted, and a range without dues says so and closes the screen.
#include "screens/returns/qvqgcommnecscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "reports/reportoutput.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

struct Viewer : qv::rep::ReportViewer {
    QStringList* seen;
    explicit Viewer(QStringList* s) : seen(s) {}
    void preview(const qv::rep::Document& doc, int) override { *seen = qv::rep::pageLines(doc, 0); }
};

class CommercialScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVCOMPANY set C2NEC = 'CO'");
        sql("insert into QVNEC (N2NEC, N2NAME) values ('CO', 'Commerce')");
        sql("insert into QVNEC (N2NEC, N2NAME) values ('OT', 'Other Trade')");
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', '999', 2025, ?, ?)",
                {p, QStringLiteral("28/0%1/2025").arg(p)});
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1SEX, M1NEC) values ('ABC', '00001', 'M', 'CO')");
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1SEX, M1NEC) values ('ABC', '00002', 'F', 'OT')");
        sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1NECE, T1NECC) values ('ABC', '00001', 2025, 1, 900, 9, 18)");
        sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1NECE, T1NECC) values ('ABC', '00002', 2025, 2, 400, 4, 8)");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }
};

TEST_F(CommercialScreen, ClickedCouncilIsTheOneCounted)
{
    QStringList seen;
    qv::rep::setReportViewer(std::make_unique<Viewer>(&seen));
    auto s = std::make_unique<qv::Tqvqgcommnec>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), "2");
    s->findChild<QComboBox*>("cmbnec")->setCurrentText("Yes");
    auto* list = s->findChild<QListWidget*>("dbgnec");
    list->setCurrentRow(1);
    s->dbgnecCellClick();
    s->findChild<QPushButton*>("btnpreview")->click();
    qv::rep::setReportViewer(nullptr);
    const QString text = seen.join('\n');
    EXPECT_TRUE(text.contains("NEC Printed: OT - Other Trade")) << text.toStdString();
    EXPECT_TRUE(seen.contains("Totals 1 400.00 4.00 8.00 12.00")) << text.toStdString();
    EXPECT_FALSE(s->isVisible());
}

TEST_F(CommercialScreen, NoDuesInTheRange)
{
    auto s = std::make_unique<qv::Tqvqgcommnec>();
    s->show();
    QApplication::processEvents();
    s->findChild<QLineEdit*>("edtfromperiod")->setText("3");
    s->findChild<QLineEdit*>("edttoperiod")->setText("3");
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->saw("There are no records to Print "));
    EXPECT_FALSE(s->isVisible());
}

} // namespace
