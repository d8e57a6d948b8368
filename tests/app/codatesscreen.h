#pragma once
// The Company Pay Dates screen as a clerk works it, for the tests over calendars the runs made:
// the screen opened and shown, a period chosen in its box, the cross rate typed and left, and every
// row of the company, its calendar, its questions, its switches and its totals as text (to show a
// step wrote nothing).
#include "db/qvdtmscr.h"
#include "screens/periods/qvcodatesscr.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <memory>

namespace qvtest {

struct PayDatesScreenSteps {
    static std::unique_ptr<qv::Tqvcodates> open()
    {
        auto s = std::make_unique<qv::Tqvcodates>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    static void choose(qv::Tqvcodates& s, int p)
    {
        s.cmbperiod->setCurrentText(QString::number(p));
        s.cmbperiodChange();
    }
    static void crossRate(qv::Tqvcodates& s, const QString& rate)
    {
        s.edtcrossrateEnter();
        s.edtcrossrate->setText(rate);
        s.edtcrossrateExit();
    }
    static QStringList snapshot()
    {
        QStringList rows;
        for (const char* table : {"QVCOMPANY", "QVCODATES", "QVQUEST", "QVPARAM", "QVCOTOTS"}) {
            QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from ") + QString::fromLatin1(table));
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
                rows << QString::fromLatin1(table) + QLatin1Char('|') + cells.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }
};

} // namespace qvtest
