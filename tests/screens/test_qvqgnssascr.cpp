// The NSSA report by period driven offscreen: the spreadsheet file of a run (F8), the company's
// year-to-date totals marked as not ready for the ITF16 file in memory as in the database, and a
// year without pay updates refused.
#include "screens/returns/qvqgnssascr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

class NssaPeriodScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVCOMPANY set C2NEC = 'E01', C2NSSANO = '123'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG52) values ('ABC', '0', 'A')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')");
        sql("insert into QVNEC (N2NEC, N2NAME, N2WCIF) values ('E01', 'Engineering', 2)");
        for (int p = 1; p <= 2; ++p) {
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', '999', 2025, ?, ?)",
                {p, QStringLiteral("28/0%1/2025").arg(p)});
            sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'N')", {p});
        }
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1NSSANO, M1NEC) values "
            "('ABC', '00001', '001', 'Moyo', 'Rudo', 'N55', 'E01')");
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1NSSAI, T1NSSAE, T1NSSAC) values "
                "('ABC', '00001', 2025, ?, 1000, 1000, 45, 45)",
                {p});
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }
};

TEST_F(NssaPeriodScreen, SpreadsheetOfTheRange)
{
    auto s = std::make_unique<qv::Tqvqgnssa>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), "2");
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(s.get(), &f8);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to create this Excel File?"));
    ASSERT_TRUE(QFile::exists(s->lastFile())) << dialogs->texts().join('|').toStdString();
    QFile f(s->lastFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.endsWith("\"001\",\"Head Office\",\"00001\",\"Moyo\",\"N55\",\"\",\"2000.00\",\"2000.00\",\"90.00\",\"90.00\",\"180.00\",\"40.00\"\r\n"
                              "\"\",\"Pay Point Totals\",\"\",\"\",\"\",\"\",\"2000.00\",\"2000.00\",\"90.00\",\"90.00\",\"180.00\",\"40.00\"\r\n"
                              "\"\",\"Company Totals\",\"\",\"\",\"\",\"\",\"2000.00\",\"2000.00\",\"90.00\",\"90.00\",\"180.00\",\"40.00\"\r\n"))
        << text.toStdString();
    EXPECT_EQ(ctx().q1flag52, "N");
    EXPECT_EQ(value("select Q1FLAG52 from QVQUEST where Q1COMP = 'ABC'").toString().trimmed(), "N");
}

TEST_F(NssaPeriodScreen, YearWithoutUpdatesIsRefused)
{
    auto s = std::make_unique<qv::Tqvqgnssa>();
    s->show();
    QApplication::processEvents();
    s->findChild<QLineEdit*>("edtscryear")->setText("2024");
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->saw("No Pay Updates Run this Year "));
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(value("select count(*) from QVYTDTOTALS").toInt(), 0);
}

} // namespace
