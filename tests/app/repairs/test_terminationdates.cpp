// "Check Termination Dates" from its menu item, on a file holding two companies with the same
// employee numbers: an end date before the employee's first pay of the year becomes that pay date
// (with his service years and master end fields), an empty or later one stays, another company's
// history moves nothing, a second run finds nothing; the list of amended employees is written as a
// comma-separated file after the run; a refused write keeps everything.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "platform/folders.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"
#include "menufixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

using qv::Answer;
using qv::ctx;

namespace {

const char* const kTerminationItem = "S&undry Options|not used anymore|Check Termination Dates";
const QString kTerminationQuestion = QStringLiteral("Are you sure you want to Check all Start and Dates for  this Year?");

class TerminationDates : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        ASSERT_TRUE(root.isValid());
        qv::setRootFolder(root.path());
        saved = qv::menuHooks();
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2paid, c2paydate, c2ytdemp) "
                               "values (?, ?, 3, 2025, 'Zim', 'M', '31/03/2025', 4)"),
                {c, c + QStringLiteral(" Ltd")});
            sql(QStringLiteral("insert into qvparam (p7comp) values (?)"), {c});
            // Three periods, all updated: the range the check reads.
            for (int p = 1; p <= 3; ++p)
                sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values (?, '  1', 2025, ?, ?)"),
                    {c, p, QStringLiteral("%1/0%2/2025").arg(p == 2 ? 28 : 31).arg(p)});
            for (int p = 1; p <= 3; ++p)
                sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values (?, 2025, ?, ?, ?)"),
                    {c, p, QStringLiteral("%1/0%2/2025").arg(p == 2 ? 28 : 31).arg(p), QStringLiteral("%1/0%2/2025").arg(p == 2 ? 28 : 31).arg(p)});
            // 1: ended 15/01, first paid 31/01 -> moved. 2: no end date. 3: ended 28/02, after his
            // first pay. 4: ended 15/01, paid only by the other company (ABC's 4 has no history).
            const struct {
                const char *number, *end, *id;
            } staff[] = {{"    1", "15/01/2025", "B"}, {"    2", "", "A"}, {"    3", "28/02/2025", "C"}, {"    4", "15/01/2025", "D"}};
            for (const auto& s : staff) {
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1idno, m1absent, m1current) "
                                   "values (?, ?, '  1', ?, 'Tendai', ?, 'N', 'Y')"),
                    {c, QString::fromLatin1(s.number), c + QStringLiteral(" Moyo"), QString::fromLatin1(s.id)});
                sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values (?, '  1', ?, 'Moyo')"),
                    {c, QString::fromLatin1(s.number)});
                sql(QStringLiteral("insert into qvdates (d3comp, d3number, d3start, d3end) values (?, ?, '01/06/2010', ?)"),
                    {c, QString::fromLatin1(s.number), QString::fromLatin1(s.end)});
            }
        }
        const struct {
            const char *comp, *number;
            int period;
            const char* paydate;
        } pays[] = {{"ABC", "    1", 2, "28/02/2025"}, {"ABC", "    1", 1, "31/01/2025"}, {"ABC", "    3", 1, "31/01/2025"},
                    {"ABC", "    2", 1, "31/01/2025"}, {"XYZ", "    4", 1, "31/01/2025"}};
        // The companies here are made by hand for the repair (no take-on, no pay codes). Employee 1's
        // record, ended 15/01 yet paid on 31/01 and 28/02, is one the termination screens refuse once
        // he has been paid in February (an end date before the start of his last paid period is
        // refused): the history rows carry only the keys and pay dates the check reads. XYZ's row:
        // two companies in one file.
        for (const auto& p : pays)
            sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) values (?, ?, 2025, ?, ?)"),
                {QString::fromLatin1(p.comp), QString::fromLatin1(p.number), p.period, QString::fromLatin1(p.paydate)});
        sql(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4name) values ('XYZ', '    9', 1, 'kept')"));
        ctx().c2name = QStringLiteral("ABC Ltd");
        ctx().compfolder = QStringLiteral("ABC");
        qv::installRecordRepairScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
            QApplication::sendEvent(d, &f9);
            shownFile = d->findChild<QLineEdit*>(QStringLiteral("edtfile"))->text();
            amended = d->findChild<QLineEdit*>(QStringLiteral("edtwrite"))->text();
            if (d->isVisible()) d->reject();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        qv::setRootFolder(QString());
        MenuDbTest::TearDown();
    }
    void run()
    {
        shownFile.clear();
        menu->click(QString::fromLatin1(kTerminationItem));
        EXPECT_EQ(screenName, QStringLiteral("qvfixdate"));
    }
    QString endOf(const char* comp, const char* number)
    {
        return text(QStringLiteral("select d3end from qvdates where d3comp = ? and d3number = ?"), {QString::fromLatin1(comp), QString::fromLatin1(number)});
    }
    QStringList ends(const char* comp)
    {
        QStringList out;
        for (const char* n : {"    1", "    2", "    3", "    4"}) out << endOf(comp, n);
        return out;
    }
    QStringList csvLines()
    {
        QFile f(shownFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << shownFile.toStdString();
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        for (QString& l : lines)
            if (l.contains(QStringLiteral("Run on "))) l = QStringLiteral("<run on>");
        return lines;
    }

    QTemporaryDir root;
    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    QString screenName, shownFile, amended;
    const QStringList before{"15/01/2025", "", "28/02/2025", "15/01/2025"};
};

TEST_F(TerminationDates, AnEndBeforeTheFirstPayBecomesThatPayDate)
{
    dialogs->answer(Answer::Yes);
    run();
    EXPECT_TRUE(dialogs->saw(kTerminationQuestion)) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(amended, "1");
    EXPECT_EQ(ends("ABC"), QStringList({"31/01/2025", "", "28/02/2025", "15/01/2025"}));
    EXPECT_EQ(ends("XYZ"), before);
    EXPECT_EQ(value("select d3worked from qvdates where d3comp = 'ABC' and d3number = '    1'").toInt(), 14);
    // His master and pay-master rows follow the new end date: the 31st day of 2025.
    EXPECT_EQ(value("select m1endyr from qvmaster where m1comp = 'ABC' and m1number = '    1'").toInt(), 2025);
    EXPECT_EQ(value("select m1enddm from qvmaster where m1comp = 'ABC' and m1number = '    1'").toInt(), 31);
    EXPECT_EQ(value("select p5enddm from qvpmaster where p5comp = 'ABC' and p5number = '    1'").toInt(), 31);
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'XYZ' and m1enddm is not null"), 0);
    EXPECT_EQ(text("select t4date1 || '>' || t4date3 from qvtemp where t4comp = 'ABC' and t4number = '    1' and t4seq = 1"),
              "15/01/2025>31/01/2025");
    EXPECT_EQ(count("select count(*) from qvtemp where t4comp = 'XYZ'"), 1);

    ASSERT_EQ(shownFile, root.path() + "/files/ABC/csv/ABC Amended Dates 2025.csv");
    EXPECT_EQ(csvLines(), QStringList({
                              "\"Toskane\",\"" + ctx().versioncaption + "\",\"ABC Ltd\",\"Pay Date\",\"31/03/2025\"",
                              "<run on>",
                              "\"Number\",\"Surname\",\"First Name\",\"Old End Date\",\"End Date\"",
                              "\"1\",\"ABC Moyo\",\"Tendai\",\"15/01/2025\",\"31/01/2025\"",
                              "\"Totals\",\"1.00\",\"Employees Amended\",\"\",\"\"",
                              "",
                          }))
        << csvLines().join('\n').toStdString();

    // A second run finds nothing more; its list has the headings and the summary only.
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    run();
    EXPECT_EQ(amended, "0");
    EXPECT_EQ(ends("ABC"), QStringList({"31/01/2025", "", "28/02/2025", "15/01/2025"}));
    const QStringList second = csvLines();
    EXPECT_FALSE(second.join('\n').contains("Tendai")) << second.join('\n').toStdString();
    EXPECT_TRUE(second.contains("\"Totals\",\"0.00\",\"Employees Amended\",\"\",\"\"")) << second.join('\n').toStdString();
}

TEST_F(TerminationDates, NoOrARefusedWriteKeepsEverything)
{
    dialogs->answer(Answer::No);
    run();
    EXPECT_EQ(ends("ABC"), before);
    EXPECT_EQ(shownFile, "");

    sql(QStringLiteral("create exception dates_refused 'refused'"));
    sql(QStringLiteral("create trigger pmaster_refuse for qvpmaster before update as begin "
                       "if (old.p5comp = 'ABC' and old.p5number = '    1') then exception dates_refused; end"));
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    run();
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(ends("ABC"), before);
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and m1enddm is not null"), 0);
    EXPECT_EQ(shownFile, "");
}

} // namespace
