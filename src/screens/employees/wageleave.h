#pragma once
// The contribution, leave and loan side of the monetary details screen (Tqvwage): the leave days
// earned pro rata to the days worked and the leave rate, the leave due of the period worked out
// from the leave lines (with the "Exceeded Maximum Leave Days" journal), the employee's loans
// brought up to date, the second union, the US$ rounding boxes and the council's NEC caption.
//
// The screen keeps its own figures; the routines here take and give them by reference, so the
// screen's records stay its own. What is written to the database is written by the screen's save,
// in its one transaction: the leave due is worked out again inside it so that the period's leave
// transactions follow the lines that were saved, never lines the operator walked away from.
#include <QObject>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QGridLayout;

namespace qv {

class Tqvwage;
struct WageLine;

namespace wage {

// Leave days earned in the period: (days - short time in normal-time units) x the leave type's
// days per full period, over the employee's normal days (leave basis "A" or "W" with normal days
// above 0) or the company's normal time; three decimals. None when the company has no normal time
// (the stored value then stands).
std::optional<long double> proRataLeave(long double days, long double shortInNormal, long double perPeriod,
                                        long double normaldays, long double normaltime, const QString& leavewa);

// The union the employee belongs to: "A" unless "B" while the company keeps a second union
// (q1flag75 not "N").
QString whichUnion(const QString& stored, const QString& q1flag75);

// The NEC caption and the boxes that show (council is the employee's, else the company's).
struct NecLayout {
    QString caption;        // lblnec
    QString usdCaption;     // lblusdnec
    bool zwgBoxes = false, usdBoxes = false, usdLabel = false;
};
// flag: the council's currency letter ("N", "Y" or "B"); pays: m1paynec "Y" and the company
// does not leave NEC out; pcentOrBoth: pcentmode, or bothmode with q1flag25 "Y".
NecLayout necLayout(const QString& council, const QString& flag, bool pays, bool pcentOrBoth);

// In currency mode "A" the US$ rounding brought forward joins the rounding brought forward when
// the pay was not all US$ before (previous period's mode neither "A" nor "N"; in period 1 the
// mode of the last updated period of the year before not "A").
bool usdRoundingJoins(const QString& mode, int period, const QString& previousMode, const QString& lastYearMode);

} // namespace wage

// The screen glue. One per screen, made while the screen is built; it adds its boxes to the
// screen's contribution grid and names them as the screen's other boxes are named.
class WageLeave : public QObject {
public:
    WageLeave(Tqvwage& screen, QGridLayout* form, int row);
    // Once the whole screen is built: captions, fonts and the double clicks of the Yes/No combos.
    void finishScreen();

    // QVMONEY figures the screen does not hold itself, read on load; roundbf is the screen's.
    void loadMoney(long double& roundbf);
    // Written in the save's transaction: the US$ rounding and the union the employee belongs to,
    // then the leave due again (its transactions follow the saved lines).
    void writeMoney();

    // Pro-rata leave (p7flag81 "Y"): the leave days earned into lveallow and the leave rate into
    // lrate. Nothing when the company does not keep pro-rata leave (then false).
    bool proRata(long double& lveallow, long double& lrate);
    // The leave lines: cash-in-lieu days, leave due and its value. Worked in a transaction that is
    // rolled back: the period's leave transactions are written only by the save.
    // lveallow is the leave earned this period as the screen holds it (stored or typed).
    void leaveDaysAndValue(long double& cashlieu, long double& lvedue, long double lveallow, long double lrate);
    // The same whenever the leave lines (types I, C, L of lines 1 to 10) or the leave earned differ
    // from the last time; while the screen loads they are only noted (the stored leave due is shown).
    void leaveLines(long double& cashlieu, long double& lvedue, long double lveallow, long double lrate);
    // The employee's loans brought up to date: deduction and balance (and the US$ ones kept here).
    void refreshLoans(long double& loanamt, long double& loanbal);

    // After the screen has shown its contribution boxes: union, second union, NEC caption, the
    // second-pension row (or the US$ loan), the rounding and negative-pay boxes.
    void showBoxes(long double roundall, long double roundbf, long double negbf, bool secondPension);
    // The second union's dues from the NEC rule (payemp()) after the statutory amounts.
    void takeUnionDues();
    const QString& whichunion() const { return whichunion_; }

    // A box of this glue left by the operator; true when it was one of them.
    bool leaveBox(QLineEdit* box);

    long double usdLoanAmount() const { return usdloanamt_; }
    long double usdLoanBalance() const { return usdloanbal_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeBox(const QString& name, bool readOnly);
    QLabel* makeLabel(const QString& name, const QString& caption);
    // Puts the screen's lines into the earnings slots and the employee into the context.
    void linesToRun();
    void runLeaveDue();
    QString leaveSignature(long double lveallow) const;

    Tqvwage& s_;
    QString whichunion_ = QStringLiteral("A");
    long double zunionb_ = 0, uunionb_ = 0;
    long double uroundall_ = 0, uroundbf_ = 0;
    long double usdloanamt_ = 0, usdloanbal_ = 0;
    bool roundMoved_ = false;
    bool gridFonts_ = false;
    QString leaveSignature_;
};

} // namespace qv
