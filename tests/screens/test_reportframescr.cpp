// The shared report screen frame, driven offscreen through a small screen of its own kind: the
// company and range at activation, the employee boxes of one pay point, the Yes/No boxes, the file
// name, and the three outputs with their questions (No leaves everything as it was).
#include "screens/reports/reportframescr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "screens/common/rangehandlers.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The smallest screen that can run a report on the frame: one extra Yes/No box, a file title and a
// run over the employees that does almost nothing, so the tests see the frame's own behaviour.
class WorkScreen : public ReportFrameScreen {
public:
    WorkScreen() : ReportFrameScreen(QStringLiteral("qvtestframe"), QStringLiteral("Test Frame"), nullptr)
    {
        // This box starts at Yes, unlike the frame's new-page box, so the tests can tell a
        // fallback to No from a return to the starting value.
        cmbextra = yesNoBox(QStringLiteral("cmbextra"), QStringLiteral("lblextra"), QStringLiteral("Extra"), QStringLiteral("Yes"));
    }
    // The slash is there on purpose: it may appear on the screen but not in the name of the file
    // written.
    QString fileTitle() const override { return QStringLiteral("Net 1/2 Per ") + QString::number(ctx().c2period); }
    bool runReport() override
    {
        // The mode is noted before any work, so the list tells how often a report was started and
        // for which output. An empty list proves that none was.
        modes << ctx().printmode;
        FrameSteps s;
        // Called for an employee during the run; true reports that the step succeeded.
        s.employee = [](const FrameEmployee&) {
            vars().repamt1 = 1;
            return true;
        };
        FrameCounts n;
        // The options are read from the boxes at the time of the run, and the counts are shown
        // below whatever the result.
        const bool ok = runWorkRows(frameOptions(), s, n, &runprogress);
        showCounts(n);
        return ok;
    }
    QStringList modes;
    QComboBox* cmbextra;
};

// Pay point 001 has one employee and 002 has two, which gives the tests both a single pay point
// with a range of employees and a range of pay points.
class ReportFrame : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        ctx().c2comp = QStringLiteral("ABC");
        for (const char* ppt : {"001", "002"})
            sql(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', ?, ?)"),
                {QString::fromLatin1(ppt), QStringLiteral("Point ") + QString::fromLatin1(ppt)});
        const std::pair<const char*, const char*> staff[] = {{"1001", "001"}, {"1002", "002"}, {"1003", "002"}};
        for (const auto& [number, ppt] : staff) {
            sql(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1ENDYR, M1ENDDM) "
                               "values ('ABC', ?, ?, ?, 'A', 'N', 0, 0)"),
                {QString::fromLatin1(number), QString::fromLatin1(ppt), QStringLiteral("Name") + QString::fromLatin1(number)});
            // The mark P5FMEDAID starts at N. A run turns it to Y, so these rows show whether a
            // report touched the employees.
            sql(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FMEDAID, P5ENDYR, P5ENDDM) values ('ABC', ?, ?, ?, 'N', 0, 0)"),
                {QString::fromLatin1(ppt), QString::fromLatin1(number), QStringLiteral("Name") + QString::fromLatin1(number)});
        }
        // Held here and put back in TearDown, because a test replaces this hook with a lambda that
        // refers to its own locals.
        heldRange_ = rangeDialogs().showpprange;
    }
    void TearDown() override
    {
        rangeDialogs().showpprange = heldRange_;
        LoaderTest::TearDown();
    }

    // The caller owns the screen. Events are processed before it is handed over, so its activation
    // has been dealt with.
    std::unique_ptr<WorkScreen> open()
    {
        auto s = std::make_unique<WorkScreen>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <class W>
    W* find(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QString::fromLatin1(name));
        // A child that is missing is reported under the name asked for.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Gives each employee number with its mark in number order, as in "1001N 1002N 1003N ", with a
    // blank after the last one too.
    QString marks()
    {
        QString out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number, p5fmedaid from qvpmaster where p5comp = 'ABC' order by p5number"));
        while (q.next())
            out += q.value(0).toString().trimmed() + q.value(1).toString().trimmed() + QLatin1Char(' ');
        return out;
    }
    void click(QWidget* w)
    {
        // Only the press is sent, straight to the widget, so the boxes and images must act on the
        // press and not wait for the release.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    void doubleClick(QWidget* w)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    std::function<bool()> heldRange_;
};

TEST_F(ReportFrame, ActivationShowsTheCompanyEveryPayPointAndTheFileName)
{
    auto s = open();
    EXPECT_EQ(find<QLineEdit>(s.get(), "edtcompany")->text(), QStringLiteral("ABC"));
    EXPECT_EQ(find<QLineEdit>(s.get(), "edtcompanyname")->text(), QStringLiteral("Abc Traders"));
    // Taken from the context after the opening, so the expected names follow the period the screen
    // itself worked with.
    const QString period = QString::number(ctx().c2period);
    EXPECT_EQ(find<QLineEdit>(s.get(), "edtperiod")->text(), period);
    EXPECT_EQ(find<QLineEdit>(s.get(), "edtfromppt")->text().trimmed(), QStringLiteral("001"));
    EXPECT_EQ(find<QLineEdit>(s.get(), "edttoppt")->text().trimmed(), QStringLiteral("002"));
    // The opening range covers two pay points, and an employee range makes sense only within one,
    // so its boxes stay hidden.
    for (const char* hidden : {"edtfrommanno", "edttomanno", "lblfrommanno", "lbltomanno", "edtnumber", "lblempcount", "btnpreview"})
        EXPECT_FALSE(find<QWidget>(s.get(), hidden)->isVisible()) << hidden;
    EXPECT_EQ(find<QComboBox>(s.get(), "cmbnewpage")->currentText(), QStringLiteral("No"));
    EXPECT_EQ(find<QLineEdit>(s.get(), "edtfilename")->text(), QStringLiteral("ABC Net 1/2 Per ") + period + QStringLiteral(" 310325.csv"));
    // The file is written without the slash.
    EXPECT_EQ(QFileInfo(vars().outfilepath).fileName(), QStringLiteral("ABC Net 12 Per ") + period + QStringLiteral(" 310325.csv"));
}

TEST_F(ReportFrame, OnePayPointShowsItsEmployeeRange)
{
    auto s = open();
    // One answer for each of the two clicks: first a single pay point, 002 to 002, then the range
    // 001 to 002.
    std::vector<std::pair<QString, QString>> answers{{QStringLiteral("002"), QStringLiteral("002")}, {QStringLiteral("001"), QStringLiteral("002")}};
    size_t next = 0;
    rangeDialogs().showpprange = [&] {
        Context& c = ctx();
        c.fromppt = answers[next].first;
        c.toppt = answers[next].second;
        // The employee range is set on both calls. The second must therefore be ignored by the
        // frame because of the two pay points, not because it is empty.
        vars().firstemp = QStringLiteral("1002");
        vars().lastemp = QStringLiteral("1003");
        ++next;
        return true;
    };
    QLineEdit* from = find<QLineEdit>(s.get(), "edtfromppt");
    click(from);
    // The counter shows that one click opened the dialog exactly once.
    EXPECT_EQ(next, 1u);
    EXPECT_TRUE(find<QWidget>(s.get(), "edtfrommanno")->isVisible());
    EXPECT_EQ(find<QLineEdit>(s.get(), "edttomanno")->text(), QStringLiteral("1003"));
    EXPECT_EQ(s->frameOptions().firstemp, QStringLiteral("1002"));
    click(find<QLineEdit>(s.get(), "edttoppt"));
    EXPECT_EQ(next, 2u);
    EXPECT_FALSE(find<QWidget>(s.get(), "edtfrommanno")->isVisible());
    EXPECT_TRUE(s->frameOptions().firstemp.isEmpty());   // two pay points: no employee range
}

TEST_F(ReportFrame, YesNoBoxesToggleAndSettle)
{
    auto s = open();
    // The frame's own box and the one added by the screen must behave alike.
    for (QComboBox* box : {find<QComboBox>(s.get(), "cmbnewpage"), s->cmbextra}) {
        const QString before = box->currentText();
        doubleClick(box->lineEdit());
        EXPECT_NE(box->currentText(), before);
        doubleClick(box->lineEdit());
        EXPECT_EQ(box->currentText(), before);
        // A text that is neither Yes nor No is settled when the box is left. The result is No for
        // both boxes, also for the one that started at Yes.
        box->setEditText(QStringLiteral("Maybe"));
        qvtest::focusOut(box->lineEdit());
        EXPECT_EQ(box->currentText(), QStringLiteral("No"));
    }
}

TEST_F(ReportFrame, EachOutputAsksItsQuestionAndNoLeavesAllAsItWas)
{
    auto s = open();
    const QString before = marks();
    // The keys are sent to a plain text box to show that they work for the whole screen, not only
    // on the buttons.
    QWidget* box = find<QWidget>(s.get(), "edtcompanyname");
    struct Case {
        int key;
        QString question, mode;
    };
    const Case cases[] = {{Qt::Key_F5, ReportFrameScreen::kPreviewQuestion, QStringLiteral("P")},
                          {Qt::Key_F10, ReportFrameScreen::kPdfQuestion, QStringLiteral("F")},
                          {Qt::Key_F8, ReportFrameScreen::kExcelQuestion, QStringLiteral("E")}};
    // All three outputs are refused first, while the list of modes is still empty and the marks
    // untouched. After a Yes neither could be checked this way.
    for (const Case& k : cases) {
        dialogs->clear();
        dialogs->answer(Answer::No);
        qvtest::press(box, k.key);
        EXPECT_EQ(dialogs->texts(), QStringList{k.question});
        EXPECT_TRUE(s->modes.isEmpty());
        EXPECT_EQ(marks(), before);
    }
    for (const Case& k : cases) {
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        qvtest::press(box, k.key);
        // Exactly one question for each output, so the run itself must not bring up another box.
        EXPECT_EQ(dialogs->texts(), QStringList{k.question});
        EXPECT_EQ(s->modes.last(), k.mode);
    }
    EXPECT_EQ(marks(), QStringLiteral("1001Y 1002Y 1003Y "));
    // Three employees, although three reports have run: the counts are those of the last run and
    // are not added up to 9.
    EXPECT_EQ(find<QLineEdit>(s.get(), "edtempcount")->text(), QStringLiteral("3"));
    EXPECT_EQ(find<QLineEdit>(s.get(), "edttcount")->text(), QStringLiteral("3"));
    EXPECT_TRUE(find<QWidget>(s.get(), "edtempcount")->isVisible());
    // An image clicks its button.
    dialogs->answer(Answer::Yes);
    click(find<QLabel>(s.get(), "imgpdf"));
    // The fourth run comes from the image alone, and it must take the same path, question
    // included, as F10.
    EXPECT_EQ(s->modes.size(), 4);
    EXPECT_EQ(s->modes.last(), QStringLiteral("F"));
    // Esc closes.
    qvtest::press(box, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(s->isVisible());
}

} // namespace
