// The all-allowances screen and the cheque report driven offscreen: the current listing previewed
// after its question, "Totals Only" in the file name and hiding the page box, and No leaving the
// listing table as it was.
#include "screens/reports/qvqallbscr.h"
#include "screens/reports/qvqchqscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/common/rangehandlers.h"
#include "support/widgetevents.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using screentest::Capture;

// Fixture that seeds company ABC with two employees, each with one earning of 123.45 on allowance
// 4, and a calendar of three periods. It swaps the program-wide report viewer for one that
// collects each previewed document in docs, so a test opens a screen, sends it F5 and then reads
// docs, the recorded dialog texts and the listing table. The screens take their input from the
// shared context, which is why SetUp and open() fill it before a screen is built.
class ListingScreens : public h6test::LoaderTest {
protected:
    std::vector<rep::Document> docs;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG122 = 'N'");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Office')");
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1NSTFLAG) values ('ABC', 4, 'Bonus', 'N')");
        sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1NSTFLAG) values ('ABC', 20, 'Union', 'N')");
        for (const char* n : {"1001", "1002"}) {
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1FULLNAME, M1ABSENT, M1ENDYR, M1ENDDM) "
                "values ('ABC', ?, '001', 'Surname', 'First', 'First Surname', 'N', 0, 0)",
                {QString::fromLatin1(n)});
            sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FMEDAID, P5ENDYR, P5ENDDM) values ('ABC', '001', ?, 'Surname', 'N', 0, 0)",
                {QString::fromLatin1(n)});
            sql("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT, E2CURR) values ('ABC', ?, 1, 4, 1, 123.45, 'Y')",
                {QString::fromLatin1(n)});
        }
        const char* const paydays[] = {"31/01/2025", "28/02/2025", "31/03/2025"};
        for (int p = 1; p <= 3; ++p)
            sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS) values ('ABC', 2025, ?, ?, ?, 1, 'N')",
                {p, QString::fromLatin1(paydays[p - 1]), QString::fromLatin1(paydays[p - 1])});
        // Only periods 1 and 2 get a row here, which leaves period 3 as the current one; the file
        // name expected below carries its pay date, 310325.
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2025, ?, ?)",
                {p, QString::fromLatin1(paydays[p - 1])});
        ctx().c2comp = QStringLiteral("ABC");
        ctx().accesslevel = QStringLiteral("Y");
        // The range handlers are shared by the whole process, so the present one is kept for
        // TearDown to put back.
        heldPeriods_ = rangeDialogs().showperiodrange;
        // The viewer holds a plain pointer to docs, so TearDown has to remove it before the
        // fixture is destroyed.
        rep::setReportViewer(std::make_unique<Capture>(&docs));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        rangeDialogs().showperiodrange = heldPeriods_;
        LoaderTest::TearDown();
    }
    template <class S>
    std::unique_ptr<S> open(const char* callmode)
    {
        // The mode must be in the context before the screen is constructed, and the period range
        // is reset so that no earlier value carries over.
        ctx().callmode = QString::fromLatin1(callmode);
        ctx().periodrange = QStringLiteral("N");
        auto s = std::make_unique<S>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    void click(QWidget* w)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    // A table name cannot be a bound parameter, so it is joined into the statement; pass fixed
    // names only.
    int listingRows(const char* table) { return value(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt(); }

    std::function<bool()> heldPeriods_;
};

TEST_F(ListingScreens, CurrentAllowancesPreviewAfterTheQuestion)
{
    auto s = open<Tqvqallb>("C");
    QLineEdit* name = s->findChild<QLineEdit*>(QStringLiteral("edtfilename"));
    const QString period = QString::number(ctx().c2period);
    EXPECT_EQ(name->text(), QStringLiteral("ABC All Current Allowances Per ") + period + QStringLiteral("  310325.csv"));
    QComboBox* totals = s->findChild<QComboBox*>(QStringLiteral("cmbtotals"));
    // Changing the combo box text is enough to rebuild the file name; no click or key is needed.
    totals->setCurrentText(QStringLiteral("Yes"));
    EXPECT_TRUE(name->text().endsWith(QStringLiteral(" Totals.csv"))) << name->text().toStdString();
    EXPECT_FALSE(s->findChild<QComboBox*>(QStringLiteral("cmbnewpage"))->isVisible());
    totals->setCurrentText(QStringLiteral("No"));
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("edtfromppt"))->isVisible());

    QWidget* box = s->findChild<QWidget*>(QStringLiteral("edtcompanyname"));
    // The answer is set before the key press because the question is asked and answered while F5
    // is being handled.
    dialogs->answer(Answer::No);
    qvtest::press(box, Qt::Key_F5);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Print this Report?")});
    EXPECT_TRUE(docs.empty());
    // Still empty after No, so the question comes before any listing row is written.
    EXPECT_EQ(listingRows("qvallp"), 0);
    dialogs->answer(Answer::Yes);
    qvtest::press(box, Qt::Key_F5);
    // Stops the test here if nothing was previewed, since docs[0] is read below; the dialog texts
    // show why.
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    // One row for each seeded employee, 1001 and 1002.
    EXPECT_EQ(listingRows("qvallp"), 2);
    // Only the first page is searched: 123.45 for each of two employees gives 246.90.
    const QString text = rep::pageLines(docs[0], 0).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("246.90"))) << text.toStdString();   // the company total
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edttcount"))->text(), QStringLiteral("2"));
}

TEST_F(ListingScreens, ChequeReportPreviewsAtOnceAndCloses)
{
    // Only 1001 is given method Q and a net amount; 1002 keeps its seeded row without either.
    sql("update QVPMASTER set P5PMETHOD = 'Q', P5MNET = 75.5, P5ABSENT = 'N' where P5NUMBER = '1001'");
    auto s = std::make_unique<Tqvqchq>();
    s->show();
    QApplication::processEvents();
    qvtest::press(s->findChild<QWidget*>(QStringLiteral("edtcompanyname")), Qt::Key_F5);
    QApplication::processEvents();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts().isEmpty());   // no question
    // The stored 75.5 is printed with two decimals.
    EXPECT_TRUE(rep::pageLines(docs[0], 0).join(QLatin1Char('\n')).contains(QStringLiteral("75.50")));
    // The screen closes itself after the preview, while the test's pointer still owns the object
    // and can query it.
    EXPECT_FALSE(s->isVisible());
}

} // namespace
