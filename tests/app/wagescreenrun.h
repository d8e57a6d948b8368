#pragma once
// The Monetary Details screen over a company made by the take-on run
// (tests/support/payruncompany.h), driven offscreen by widget name: opened on one employee with
// full access as the employee screens open it, its boxes found and typed into by name. `Base` is
// ::testing::Test or a ::testing::TestWithParam<T>.
#include "common/context.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "screens/employees/qvwagescr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace qvtest {

template <class Base = ::testing::Test>
class WageScreenRun : public PayRunCompany<Base> {
protected:
    // The screen on employee `number`, shown, with what the run stored committed and the company
    // context read again.
    std::unique_ptr<qv::Tqvwage> openWageScreen(const QString& number)
    {
        qv::dm().ibquorin.commit();
        EXPECT_TRUE(qv::a003startup());
        qv::Context& c = qv::ctx();
        c.accesslevel = QStringLiteral("Y");
        c.calledfrom = QStringLiteral("N");
        c.m1number = number;
        this->dialogs->clear();
        auto s = std::make_unique<qv::Tqvwage>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    static QLineEdit* box(QWidget* s, const char* name)
    {
        QLineEdit* b = s->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // `text` typed into the box, which is then left as the clerk leaves it.
    static void typeInto(qv::Tqvwage* s, const char* name, const QString& text)
    {
        QLineEdit* b = box(s, name);
        b->setText(text);
        s->leaveBox(b);
    }
};

} // namespace qvtest
