// Every screen of the menu's registry fits the smallest display it is made for, 1,366 x 768 (the
// ctest entry runs on an offscreen display of that size): built on a company made by the take-on
// run, with two employees, each registered screen opens inside the display's free area, it can be
// made no larger than 1,280 x 720, and its Save and Exit buttons lie inside the window, outside
// any part that scrolls, so the operator can always reach them.
#include "app/appscreens.h"
#include "app/menuitems.h"
#include "screens/codes/codescreens.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenregistry.h"
#include "screens/company/companyscreens.h"
#include "screens/employees/employeescreens.h"
#include "support/payruncompany.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <memory>

namespace {

class ScreenFit : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        createEmployee(QStringLiteral("   10"), ppt);
        createEmployee(QStringLiteral("   11"), ppt);
        qv::dm().ibquorin.commit();
        auto& c = qv::ctx();
        c.accesslevel = QStringLiteral("Y");
        c.m1number = QStringLiteral("   10");
        qv::installAppScreens();
        qv::installCodeScreens();
        qv::installEmployeeScreens();
        qv::installCompanyScreens();
        // A screen that opens another one from its start gets it refused, never a modal loop.
        qv::screens().setModalRunner([](QDialog*) { return int(QDialog::Rejected); });
    }
};

// The Save and Exit buttons of a screen (by their names on every screen).
bool isSaveOrExit(const QAbstractButton* b)
{
    const QString n = b->objectName().toLower();
    return n.startsWith(QLatin1String("btnexit")) || n.startsWith(QLatin1String("btnupdate")) || n.startsWith(QLatin1String("btnsave"))
           || n.startsWith(QLatin1String("imgexit")) || n.startsWith(QLatin1String("imgupdate"));
}

bool insideScrollingPart(const QWidget* w, const QWidget* screen)
{
    for (const QWidget* p = w->parentWidget(); p && p != screen; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}

TEST_F(ScreenFit, EveryScreenFitsTheDisplayWithItsButtonsInView)
{
    ASSERT_FALSE(HasFatalFailure());
    const QScreen* display = QGuiApplication::primaryScreen();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->size(), QSize(1366, 768)) << "run as the ctest entry app_screenfit, on its display";
    const QRect free = display->availableGeometry();
    // Every screen the menu opens by its name is in the registry, so measured here.
    for (const qv::MenuItemDef& item : qv::menuItems())
        if (item.opener == qv::Opener::Screen) EXPECT_TRUE(qv::screens().has(QString::fromLatin1(item.screen))) << item.path << " " << item.screen;
    const QSize fit = qv::kScreenFit;
    int measured = 0;
    for (const QString& name : qv::screens().names()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QDialog> screen;
        try {
            screen.reset(qv::screens().create(name, nullptr));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not built: " << e.what();
            continue;
        }
        if (!screen) continue;
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        QApplication::processEvents();
        const QSize least = screen->minimumSizeHint().expandedTo(screen->minimumSize());
        EXPECT_LE(least.width(), fit.width()) << "least width";
        EXPECT_LE(least.height(), fit.height()) << "least height";
        // As it opens (maximised or not): the whole window, its frame too, on the display.
        if (screen->isVisible())
            EXPECT_TRUE(free.contains(screen->frameGeometry())) << "opens at " << screen->frameGeometry().width() << "x"
                                                                << screen->frameGeometry().height() << " on a display of " << free.width() << "x"
                                                                << free.height();
        // As on a display of that size: the window (maximised, or as large as it opened) no larger
        // than the display.
        screen->setWindowState(Qt::WindowNoState);
        screen->resize(screen->size().boundedTo(fit));
        QApplication::processEvents();
        // A screen that closed itself as it opened (nothing to choose) is laid out all the same.
        if (!screen->isVisible() && screen->layout()) screen->layout()->setGeometry(screen->rect());
        EXPECT_LE(screen->width(), fit.width()) << "shown width";
        EXPECT_LE(screen->height(), fit.height()) << "shown height";
        const QRect window = screen->rect();
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
            if (!isSaveOrExit(b) || !b->isVisibleTo(screen.get())) continue;
            const QRect at(b->mapTo(screen.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(window.contains(at)) << b->objectName().toStdString() << " lies outside the window";
            EXPECT_FALSE(insideScrollingPart(b, screen.get())) << b->objectName().toStdString() << " scrolls away";
        }
        ++measured;
        screen->hide();
    }
    EXPECT_GE(measured, 10) << "the registry's screens were built";
}

// The largest screens keep their fields in a page that scrolls, with the fields' tab order as it
// was made: number, then names, placement and pay, then the lines or the personal details.
TEST_F(ScreenFit, LargeScreensScrollTheirFieldsAndKeepTheTabOrder)
{
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* screen;
        std::vector<const char*> order;   // fields in tab order
    };
    const Case cases[] = {{"Tqvwage", {"edtempno", "edtppt", "edtsalary", "edtpensione", "edtcd1", "edtded1", "edtnetpay"}},
                          {"Tqvfinancial", {"edtempno", "edtbank", "edtacno", "edttaxamt", "edtdept"}},
                          {"Tqvmtmaster", {"edtempno", "edtname", "edtidno", "edtppt", "edtsalary", "edtbank", "edtacnt", "edtkin", "edtcell"}},
                          {"Tqveytdreport", {"edtrepno", "edtscryear", "edtfromperiod", "edtfilename", "edtfromppt", "edtpfolder"}},
                          {"Tqvfdsdisc", {"edtscryear", "edtfromppt", "edtfromperiod", "edttinnumber", "edtcontact", "edtfilename", "edtpaye1"}},
                          {"Tqvbfboth", {"edtscryear", "edtempno", "edtname", "edtfirst"}},
                          {"Tqvqgnssa", {"edtscryear", "edtfromperiod", "edtfromdate", "edtfromppt", "edtfrommanno"}},
                          {"Tqvoldpaygen", {"edtcompany", "edtfirstperiod", "edtnumber", "edtname", "edtidno"}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.screen);
        std::unique_ptr<QDialog> screen(qv::screens().create(QString::fromLatin1(k.screen), nullptr));
        ASSERT_TRUE(screen);
        screen->show();
        QApplication::processEvents();
        auto* page = screen->findChild<QScrollArea*>(QStringLiteral("scrpage"));
        ASSERT_NE(page, nullptr);
        std::vector<QWidget*> chain;
        for (QWidget* w = screen->nextInFocusChain(); w && w != screen.get(); w = w->nextInFocusChain()) chain.push_back(w);
        size_t last = 0;
        for (const char* name : k.order) {
            auto* w = screen->findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(w, nullptr) << name;
            EXPECT_TRUE(page->widget()->isAncestorOf(w)) << name << " stands on the page";
            const auto at = std::find(chain.begin(), chain.end(), w);
            ASSERT_NE(at, chain.end()) << name;
            const size_t pos = size_t(at - chain.begin());
            EXPECT_GT(pos, last) << name << " keeps its place in the tab order";
            last = pos;
        }
    }
}

} // namespace

namespace {

// Every button the operator can see on a registered screen says what it does: a caption, or an
// image with a tip; none is a blank box.
TEST_F(ScreenFit, EveryVisibleButtonHasACaption)
{
    ASSERT_FALSE(HasFatalFailure());
    QStringList blank;
    for (const QString& name : qv::screens().names()) {
        std::unique_ptr<QDialog> screen;
        try {
            screen.reset(qv::screens().create(name, nullptr));
        } catch (const std::exception&) {
            continue;   // the fit test reports a screen that cannot be built
        }
        if (!screen) continue;
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        QApplication::processEvents();
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(screen.get()) || qobject_cast<QAbstractButton*>(b->parentWidget())) continue;
            if (b->inherits("QCheckBox") || b->inherits("QRadioButton")) continue;   // their labels stand beside them
            if (qobject_cast<QAbstractItemView*>(b->parentWidget())) continue;       // a table's corner button
            const bool captioned = !b->text().remove(QLatin1Char('&')).trimmed().isEmpty();
            const bool image = !b->icon().isNull() && !b->toolTip().trimmed().isEmpty();
            if (!captioned && !image)
                blank << name + QLatin1Char('.') + b->objectName() + QLatin1Char(' ') + QLatin1String(b->metaObject()->className()) +
                             QLatin1Char(' ') + QLatin1String(b->parentWidget()->metaObject()->className());
        }
        screen->hide();
    }
    EXPECT_TRUE(blank.isEmpty()) << blank.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// The texts every registered screen shows: none misspelt as they once were, and no screen's own
// exit button offers to leave the program.
TEST_F(ScreenFit, NoScreenShowsAWrongText)
{
    ASSERT_FALSE(HasFatalFailure());
    const QStringList wrong{QStringLiteral("!st "), QStringLiteral("ZImra"), QStringLiteral("Exit Program"), QStringLiteral("Maintance")};
    QStringList found;
    for (const QString& name : qv::screens().names()) {
        std::unique_ptr<QDialog> screen;
        try {
            screen.reset(qv::screens().create(name, nullptr));
        } catch (const std::exception&) {
            continue;
        }
        if (!screen) continue;
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        QApplication::processEvents();
        QStringList texts{screen->windowTitle()};
        for (QLabel* l : screen->findChildren<QLabel*>()) texts << l->text();
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) texts << QString(b->text()).remove(QLatin1Char('&'));
        for (QGroupBox* g : screen->findChildren<QGroupBox*>()) texts << g->title();
        for (QPlainTextEdit* m : screen->findChildren<QPlainTextEdit*>()) texts << m->toPlainText();
        for (const QString& t : texts)
            for (const QString& w : wrong)
                if (t.contains(w)) found << name + QStringLiteral(": ") + t.left(60);
        screen->hide();
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
