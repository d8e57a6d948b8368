// "Labels and Signature Lists" driven offscreen by widget name: the caption, file title and option
// boxes of each mode, the list boxes stepping on a double click and falling back to their default,
// F5 previewing without a question, F8 doing nothing, and a two-currency run with "Exclude" listing
// nobody with negative pay.
#include "screens/reports/qvqcurrentpmenuscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "support/widgetevents.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using screentest::Capture;

// Each test gets one company, ABC, with a single pay point and two employees, and reads the
// screen's reports out of docs rather than from a window. The report viewer is global, so SetUp
// installs one that writes into this fixture's docs and TearDown takes it away before docs is
// destroyed. A test sets up its rows first, opens the screen through open, and then drives it by
// widget name.
class SignatureScreen : public h6test::LoaderTest {
protected:
    std::vector<rep::Document> docs;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVPARAM set P7FLAG87 = 'Y', P7FLAG122 = 'N'");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Office')");
        // 1001 paid, 1002 negative pay.
        const std::pair<const char*, double> staff[] = {{"1001", 250}, {"1002", -40}};
        // Both employees have gross pay of 300 and differ only in net pay, so a difference in what
        // is listed comes from the net pay rule.
        for (const auto& [n, net] : staff) {
            const QString number = QString::fromLatin1(n);
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1FULLNAME, M1CURRENT, M1ABSENT, M1ENDYR, M1ENDDM, M1PMETHOD) "
                "values ('ABC', ?, '001', 'Surname', ?, 'First Surname', 'Y', 'N', 0, 0, 'C')",
                {number, QStringLiteral("First") + number});
            // Net pay is floored at zero here: 1002 is stored with P5NET 0, not -40.
            sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FMEDAID, P5ENDYR, P5ENDDM, P5ABSENT, P5NET, P5GROSS, P5HERENOW, "
                "P5PMETHOD) values ('ABC', '001', ?, 'Surname', 'N', 0, 0, 'N', ?, 300, 'Y', 'C')",
                {number, std::max(net, 0.0)});
            // A negative net is split over two columns. For 1002, M3NET is max(-40, 0) = 0 and
            // M3NEGALL is min(-40, 0) = -40; for 1001 they are 250 and 0.
            sql("insert into QVMTD (M3COMP, M3NUMBER, M3NET, M3GROSS, M3NEGALL) values ('ABC', ?, ?, 300, ?)",
                {number, std::max(net, 0.0), std::min(net, 0.0)});
        }
        sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3FINALFDS) values ('ABC', 2025, 3, '31/03/2025', "
            "'31/03/2025', 1, 'N')");
        ctx().c2comp = QStringLiteral("ABC");
        // The viewer keeps the address of docs, so docs must stay in place for as long as this
        // viewer is installed.
        rep::setReportViewer(std::make_unique<Capture>(&docs));
    }
    void TearDown() override
    {
        // Must come before the fixture goes away, or the global viewer would still point at a
        // destroyed vector.
        rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }
    // Puts the mode in the shared context before constructing the screen, then runs the event loop
    // once so that pending show events are handled before the caller looks at the boxes. The
    // caller owns the screen, and its widgets die with it.
    std::unique_ptr<Tqvqcurrentpmenu> open(int mode)
    {
        ctx().reportno = mode;
        auto s = std::make_unique<Tqvqcurrentpmenu>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    // Sends the double click straight to the edit inside the box, with no press or release before
    // it. The box must be editable, because QComboBox::lineEdit() returns null for one that is
    // not.
    static void doubleClick(QComboBox* b)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b->lineEdit(), &e);
    }
    // Reads the first page only. An index past the captured documents throws from at(), so the
    // tests assert the size of docs first.
    QString text(size_t doc) { return rep::pageLines(docs.at(doc), 0).join(QLatin1Char('\n')); }
};

TEST_F(SignatureScreen, EachModeItsCaptionFileTitleAndBoxes)
{
    struct Case {
        int mode;
        const char* caption;
        const char* title;
        // Lists only the boxes that tell the modes apart; a box in neither list is not checked for
        // that mode.
        QStringList shown, hidden;
    };
    const Case cases[] = {
        {1, "Detailed Signature Report", "ABC Net Wage Signatures by Pay Point  310325.csv", {"cmbpaymethod", "cmbnegall", "cmbgrade", "cmbnewpage", "cmbspace"},
         {"cmbfirst", "cmbusdpaymethod", "cmblandscape"}},
        {2, "Employee Labels", "ABC Pay Labels  310325.csv", {"cmbfirst", "cmbgrade", "cmbearly"}, {"cmbpaymethod", "cmbspace", "cmbnewpage"}},
        {3, "Net Signature Listing", "ABC Signatures for Net Pay  310325.csv", {"cmbpaymethod", "cmbnegall", "cmbnewpage"}, {"cmbfirst"}},
        {5, "Signature Report for Dual Currencies", "ABC Signature List for Both US$ and ZWL  310325.csv", {"cmbgrade"}, {"cmbpaymethod", "cmbnewpage"}},
        {6, "Envelope Names", "ABC Envelope Names  310325.csv", {"cmbearly"}, {"cmbgrade", "cmbspace", "cmbpaymethod"}},
        {11, "Signature List by Point", "ABC Names for Signing  310325.csv", {"cmbpaymethod", "cmbnegall", "cmbnewpage"}, {"cmbfirst"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        // The screen lives for one pass of the loop, so each mode starts from a newly built screen
        // and not from the boxes the last mode left.
        auto s = open(k.mode);
        EXPECT_EQ(s->windowTitle(), QLatin1String(k.caption));
        // The title is read from the shared variables, where the screen leaves it. The 310325 in
        // it is the pay date 31/03/2025 written as six digits.
        EXPECT_EQ(vars().outfilename, QLatin1String(k.title));
        // isVisibleTo asks whether the box would show if the screen did, so the answer concerns
        // the box's own state and not that of the window.
        for (const QString& b : k.shown)
            EXPECT_TRUE(s->findChild<QComboBox*>(b)->isVisibleTo(s.get())) << b.toStdString();
        for (const QString& b : k.hidden)
            EXPECT_FALSE(s->findChild<QComboBox*>(b)->isVisibleTo(s.get())) << b.toStdString();
    }
    sql("update QVCOMPANY set C2YTDEMP = 17 where C2COMP = 'ABC'");
    // The total box takes its figure from C2YTDEMP, not from a count of employees: 17 is shown
    // although only two are on file. The update has to precede open, since the screen built here
    // is the one that reads it.
    EXPECT_EQ(open(3)->findChild<QLineEdit*>(QStringLiteral("edttotal"))->text(), QStringLiteral("17"));
    // Cost-centre order in mode 1 hides the method and negative-pay boxes and names the file so.
    auto s = open(1);
    // The change of text alone must hide the boxes and rename the file; no key or button follows
    // it.
    s->findChild<QComboBox*>(QStringLiteral("cmbgrade"))->setCurrentText(QStringLiteral("Yes"));
    EXPECT_FALSE(s->findChild<QComboBox*>(QStringLiteral("cmbpaymethod"))->isVisibleTo(s.get()));
    EXPECT_EQ(vars().outfilename, QStringLiteral("ABC Net Wage Signatures by Cost Centre  310325.csv"));
}

// One screen serves the box checks and the first preview, so the boxes must be back on values that
// list both employees when F5 is pressed. A second screen then covers the two-currency run.
TEST_F(SignatureScreen, ListBoxesKeysAndTheExcludePass)
{
    auto s = open(11);
    auto* method = s->findChild<QComboBox*>(QStringLiteral("cmbpaymethod"));
    auto* neg = s->findChild<QComboBox*>(QStringLiteral("cmbnegall"));
    auto* early = s->findChild<QComboBox*>(QStringLiteral("cmbearly"));
    doubleClick(method);
    EXPECT_EQ(method->currentText(), QStringLiteral("Cash"));
    // None is the last choice, so the next double click wraps round to All. That also leaves the
    // method box on All for the preview below.
    method->setCurrentText(QStringLiteral("None"));
    doubleClick(method);
    EXPECT_EQ(method->currentText(), QStringLiteral("All"));
    // Text that is not in the list stays until the edit loses focus; only then does the box return
    // to its default, which is why the focus event is sent by hand.
    neg->lineEdit()->setText(QStringLiteral("whatever"));
    qvtest::focusOut(neg->lineEdit());
    EXPECT_EQ(neg->currentText(), QStringLiteral("Include"));
    early->lineEdit()->setText(QStringLiteral("x"));
    qvtest::focusOut(early->lineEdit());
    EXPECT_EQ(early->currentText(), QStringLiteral("Staff Not Paid Yet"));

    // F5 at once, no question; F8 nothing.
    qvtest::press(s.get(), Qt::Key_F5);
    // Asserted rather than expected, because text(0) below needs a captured document. The dialog
    // texts are printed to show what stopped the report.
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(text(0).contains(QStringLiteral("First1001")));
    EXPECT_TRUE(text(0).contains(QStringLiteral("First1002"))) << "included: net 0, gross above 0";
    qvtest::press(s.get(), Qt::Key_F8);
    // The count stays at 1, so F8 neither previewed again nor asked anything.
    EXPECT_EQ(docs.size(), 1u);
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // Two currencies: the pass marks the employees; "Exclude" leaves out the negative pay.
    s.reset();
    // The flag is changed between two screens, so that the second one is built with it already in
    // force.
    sql("update QVPARAM set P7FLAG122 = 'E'");
    s = open(11);
    // The earlier pointer belonged to the screen just destroyed, so the box has to be looked up
    // again.
    neg = s->findChild<QComboBox*>(QStringLiteral("cmbnegall"));
    neg->setCurrentText(QStringLiteral("Exclude"));
    qvtest::press(s.get(), Qt::Key_F5);
    // docs still holds the first preview, so the new report is the second entry, index 1.
    ASSERT_EQ(docs.size(), 2u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(text(1).contains(QStringLiteral("First1001"))) << text(1).toStdString();
    EXPECT_FALSE(text(1).contains(QStringLiteral("First1002"))) << text(1).toStdString();
    EXPECT_TRUE(text(1).contains(QStringLiteral("Excludes Staff with Negative Pay")));
    // Of the two employees only 1001 is left, and the count box must agree with the printed list.
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edttcount"))->text(), QStringLiteral("1"));
}

} // namespace
