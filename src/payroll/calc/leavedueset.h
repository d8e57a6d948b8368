#pragma once
// The leave due of every employee of the company at once, for the listings that print it for each
// employee: the company's rows are read by a few grouped statements (bound, this company only) and
// each employee's figures are worked out in memory by the rule of b100lvedue (leavedue.h), with the
// mode registers the caller set (payrun().lvemode, lveinclude, lveaddallow, lveyearmode, the
// earnings lines read from QVEARN as with slotsactive "N"). Nothing is written: where the walk
// would first make the period's generated rows again (before the pay update), the figures are those
// of the rows as the walk would leave them, and the maximum-leave journal only cuts the figures.
//
// One thing differs from calling b100lvedue in a loop: this period's cash in lieu (lvecurrcill) is
// 0 where the walk does not work it out (another year, another leave type, lveinclude not "N"); the
// walk would leave there whatever an earlier employee or run had left in the register.
//
// An employee whose leave earned this period is pro rata (p7flag81 "Y": it needs his whole record
// and the pay run's registers), or whose cash in lieu follows his pay point while his record names
// none, is left to b100lvedue: needsWalk() says so.
#include "common/text.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace qv {

// What b100lvedue leaves in the leave registers of payrun(), rounded as it rounds them.
struct LeaveDueFigures {
    double lvedue = 0, lvebf = 0, lvetaken = 0, lvejournals = 0, lveallowed = 0, lvecill = 0, lvecurrcill = 0, lvethisallow = 0;
    int lvestart = 0;
};

class CompanyLeaveDue {
public:
    // Reads the rows of ctx().c2comp for the leave type ctx().lvetype and the viewed year
    // ctx().viewyear with the current mode registers, which are kept for figures(). With `listing`
    // the leave rows keep their descriptive columns too and the pay-history rows their year and
    // pay date, for a listing that prints them (employees()). Throws DbError.
    void read(bool listing = false);
    // Whether the employee's figures are left to b100lvedue (see above).
    bool needsWalk(const QString& number) const;
    // The employee's figures; false (and zeros) when he has no QVMASTER row.
    bool figures(const QString& number, LeaveDueFigures& out) const;

    // The stored rows, texts trimmed (the descriptive ones read only for a listing).
    struct LeaveRow {
        int taxyear = 0, period = 0, actyear = 0;
        QString lvetype, ttype, from, comment;
        double qty = 0;
        QString paydate, refer, ldesc, tdesc, datefrom, to;
    };
    struct TranRow {
        int actyear = 0, period = 0;
        double allow = 0, cill = 0;
        int year = 0;
        QString paydate;
    };
    struct EarnRow {
        int allow = 0;
        double qty = 0;
    };
    struct Employee {
        QString current, ppt;
        double days = 0, m2lveallow = 0;
        std::vector<LeaveRow> leave;
        std::vector<TranRow> trans;
        std::vector<EarnRow> earn;
    };

    // An employee's key: his stored number without the blanks the server pads it with on the
    // right; its leading blanks are part of it, so "9" and "    9" are two employees.
    static QString employeeKey(const QString& number) { return withoutTrailingSpace(number); }
    // Every employee of the company with a QVMASTER row, by number (employeeKey), with his rows.
    const QHash<QString, Employee>& employees() const { return emps_; }
    // The same, handed over: figures() knows no one afterwards.
    QHash<QString, Employee> takeEmployees() { return std::exchange(emps_, {}); }

private:
    // The registers in force when read() ran.
    struct Registers {
        QString comp, lvetype, lvemode, lveinclude, lveaddallow, lveyearmode, callmode;
        QString p7flag81, p7flag82, p7flag88, c3finalfds, c2f6, c2paydate;
        int viewyear = 0, c2taxyear = 0, c2period = 0, yearupdates = 0, fromperiod = 0, actyear = 0, lvemax = 0;
        std::vector<QString> allowtypes, allowlvetype;
        QHash<QString, QString> pptautocill;   // pay point (trimmed) -> its cash-in-lieu flag, the first entry of a code
    };
    Registers reg_;
    QHash<QString, Employee> emps_;
};

} // namespace qv
