// The medical aid report screens over what the pay run stored, driven offscreen by widget name: a
// company made by the take-on run paying in the local currency, two members of the take-on's
// society paying fixed contributions typed on their money records and a third employee paying
// none, all made through their own routine, two periods paid by pay generation and closed by the
// pay update and a third generated. The contributions by period print each member's stored
// history of the year (the name order at once, the number order after its question); the current
// deductions are refused while the period's control lines hold no medical aid, and otherwise
// print each member's month-to-date contributions.
#include "common/context.h"
#include "common/outputnotices.h"
#include "common/startup.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/reports/qvqfmedaidscr.h"
#include "screens/reports/qvqylntranscr.h"
#include "screens/common/screenregistry.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct QsbMedMember {
    const char* number;
    const char* first;
    const char* surname;
    double salary, own, company;   // own and company: the contributions typed, 0 for none
};
const QsbMedMember kQsbMedStaff[] = {
    {"    1", "Rudo", "Moyo", 9000, 40, 60},
    {"    2", "Tino", "Banda", 7000, 15, 25},
    {"    3", "Farai", "Zulu", 5000, 0, 0},
};

QString qsbMedAmount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

class QsbMedAidRun : public qvtest::PayRunCompany<> {
protected:
    std::vector<rep::Document> docs;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        for (const QsbMedMember& e : kQsbMedStaff) {
            const QString number = QString::fromLatin1(e.number);
            createEmployee(number, ppt, QString::fromLatin1(e.first), QStringLiteral("M"), QString::fromLatin1(e.surname));
            setSalary(number, e.salary, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        setContributions(true);
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }
    // The members of Cimas, scheme General, by fixed amounts as Monetary Details keeps them (none
    // when `on` is false); the third employee is no member.
    static void setContributions(bool on)
    {
        for (const QsbMedMember& e : kQsbMedStaff) {
            if (e.own == 0)
                continue;
            const QString number = QString::fromLatin1(e.number);
            exec(QStringLiteral("update qvmaster set m1paymedaid = ?, m1medaid = 'CIM', m1mscheme = 'G', m1self = 'Y', m1medmember = 'Y', "
                                "m1medaidno = ? where m1comp = 'ABC' and m1number = ?"),
                 {on ? QStringLiteral("A") : QStringLiteral("N"), QStringLiteral("CIM") + number.trimmed(), number});
            exec(QStringLiteral("update qvmoney set m2medaide = ?, m2medaidc = ? where m2comp = 'ABC' and m2number = ?"),
                 {on ? e.own : 0.0, on ? e.company : 0.0, number});
        }
    }
    double yearSum(const char* column, const QString& number)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?").arg(QLatin1String(column)),
                   {number, historyYear});
    }
    QStringList lines(size_t doc) const
    {
        QStringList out;
        for (int p = 0; p < int(docs[doc].pages.size()); ++p)
            out << rep::pageLines(docs[doc], p);
        return out;
    }
    // The one line naming `word`, split into words; empty (a failure) otherwise.
    static QStringList wordsOf(const QStringList& lines, const QString& word)
    {
        const QStringList his = lines.filter(QRegularExpression(QStringLiteral("\\b") + word + QStringLiteral("\\b")));
        EXPECT_EQ(his.size(), 1) << word.toStdString() << "\n" << lines.join('\n').toStdString();
        return his.isEmpty() ? QStringList() : his.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    int controlLines93()
    {
        return scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? and c6dcode = 93"),
                      {ctx().c2taxyear, ctx().c2period})
            .toInt();
    }
};

// The name order previews at once on F5 and closes: each member's line his own stored history of
// the year (his contributions, the company's and their sum), the non-member not printed, the
// totals the sums of the lines. The number order asks first; No prints nothing and stays open.
TEST_F(QsbMedAidRun, ByPeriodNameOrderAtOnceNumberOrderAsks)
{
    installLoanReportScreens();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvqfmedaid")));
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvqfmedaida")));
    {
        auto s = std::make_unique<Tqvqfmedaid>();
        s->show();
        QApplication::processEvents();
        EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("imgpdf"))->isVisible());
        EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("dbgmedaid"))->isVisible());
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtscryear"))->text(), QString::number(historyYear));
        dialogs->clear();
        qvtest::press(s->findChild<QWidget*>(QStringLiteral("cmballmeds")), Qt::Key_F5);
        QApplication::processEvents();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        ASSERT_EQ(docs.size(), 1u);
        const QStringList printed = lines(0);
        double own = 0, company = 0;
        for (const QsbMedMember& e : kQsbMedStaff) {
            SCOPED_TRACE(e.number);
            const QString number = QString::fromLatin1(e.number);
            if (e.own == 0) {
                EXPECT_FALSE(printed.join('\n').contains(QLatin1String(e.surname))) << printed.join('\n').toStdString();
                continue;
            }
            const double mine = yearSum("t1medaidtot", number), theirs = yearSum("t1medaidc", number);
            EXPECT_EQ(cents(mine), cents(2 * e.own));
            EXPECT_EQ(cents(theirs), cents(2 * e.company));
            const QStringList words = wordsOf(printed, QStringLiteral("CIM") + number.trimmed());
            EXPECT_TRUE(words.contains(QLatin1String(e.surname))) << words.join(' ').toStdString();
            EXPECT_EQ(words.mid(words.size() - 3), (QStringList{qsbMedAmount(mine), qsbMedAmount(theirs), qsbMedAmount(mine + theirs)}))
                << words.join(' ').toStdString();
            own += mine;
            company += theirs;
        }
        const QStringList totals = printed.filter(QStringLiteral("Employees Printed"));
        ASSERT_EQ(totals.size(), 1) << printed.join('\n').toStdString();
        EXPECT_TRUE(totals.first().startsWith(QStringLiteral("2 Employees Printed"))) << totals.first().toStdString();
        EXPECT_TRUE(totals.first().endsWith(QStringLiteral("Totals %1 %2 %3").arg(qsbMedAmount(own), qsbMedAmount(company), qsbMedAmount(own + company))))
            << totals.first().toStdString();
        EXPECT_FALSE(s->isVisible());
    }
    auto s = std::make_unique<Tqvqfmedaida>();
    s->show();
    QApplication::processEvents();
    EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("imgpdf"))->isVisible());
    dialogs->clear();
    dialogs->answer(Answer::No);
    qvtest::press(s->findChild<QWidget*>(QStringLiteral("cmballmeds")), Qt::Key_F5);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Preview this report?")});
    EXPECT_EQ(docs.size(), 1u);
    EXPECT_TRUE(s->isVisible());
}

// The medical aid screens only preview: F10 and F8, pressed in one of their boxes or on the screen
// itself, ask nothing, print nothing and leave the screen open, while F5 in the same box still
// previews (the number order after its question).
TEST_F(QsbMedAidRun, MedicalAidScreensTakeNoPdfOrSpreadsheetKey)
{
    installLoanReportScreens();
    const struct {
        const char* screen;
        const char* box;
        QStringList asked;   // what F5 asks before it previews
    } cases[] = {
        {"Tqvqfmedaid", "cmballmeds", {}},
        {"Tqvqfmedaida", "cmballmeds", {QStringLiteral("Are you sure you want to Preview this report?")}},
        {"Tqvqkamedaid", "cmbbirth", {QStringLiteral("Are you sure you want to Preview this report?")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        docs.clear();
        std::unique_ptr<QDialog> s(screens().create(QString::fromLatin1(c.screen), nullptr));
        ASSERT_TRUE(s);
        s->show();
        QApplication::processEvents();
        QWidget* box = s->findChild<QWidget*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        for (QWidget* w : {box, static_cast<QWidget*>(s.get())})
            for (int key : {Qt::Key_F10, Qt::Key_F8}) {
                qvtest::press(w, key);
                QApplication::processEvents();
            }
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(docs.empty());
        EXPECT_TRUE(s->isVisible());
        qvtest::press(box, Qt::Key_F5);
        QApplication::processEvents();
        EXPECT_EQ(dialogs->texts().mid(0, c.asked.size()), c.asked);
        EXPECT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    }
}

// A period generated with nobody paying medical aid has no medical-aid control line: the current
// deductions say so after the question and close, printing nothing. Generated again with the
// members' contributions, each member's line holds his month-to-date contributions, the company's
// and their sum.
TEST_F(QsbMedAidRun, CurrentMedicalAidRefusesWithoutDeductionsAndPrintsTheMonthToDate)
{
    installLoanReportScreens();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvqkamedaid")));
    setContributions(false);
    generatePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(controlLines93(), 0);
    {
        auto s = std::make_unique<Tqvqkamedaid>();
        s->show();
        QApplication::processEvents();
        EXPECT_TRUE(s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text().startsWith(QStringLiteral("ABC Medaid Names")));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        qvtest::press(s->findChild<QWidget*>(QStringLiteral("cmbbirth")), Qt::Key_F5);
        QApplication::processEvents();
        EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("Are you sure you want to Preview this report?"), kNoCurrentMedAid}));
        EXPECT_TRUE(docs.empty());
        EXPECT_FALSE(s->isVisible());
    }
    setContributions(true);
    generatePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_GT(controlLines93(), 0);
    auto again = std::make_unique<Tqvqkamedaid>();
    again->show();
    QApplication::processEvents();
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    again->btnpreviewClick();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QStringList printed = lines(0);
    for (const QsbMedMember& e : kQsbMedStaff) {
        SCOPED_TRACE(e.number);
        const QString number = QString::fromLatin1(e.number);
        if (e.own == 0) {
            EXPECT_FALSE(printed.join('\n').contains(QLatin1String(e.surname))) << printed.join('\n').toStdString();
            continue;
        }
        const double own = num(QStringLiteral("select m3medaide + m3medaiddep from qvmtd where m3comp = 'ABC' and m3number = ?"), {number});
        const double company = money("qvmtd", "m3", number, "m3medaidc");
        EXPECT_EQ(cents(own), cents(e.own));
        EXPECT_EQ(cents(company), cents(e.company));
        const QStringList words = wordsOf(printed, QStringLiteral("CIM") + number.trimmed());
        for (double v : {own, company, own + company})
            EXPECT_TRUE(words.contains(qsbMedAmount(v))) << v << ": " << words.join(' ').toStdString();
    }
}

} // namespace
