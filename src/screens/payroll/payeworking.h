#pragma once
// The stored PAYE working of one employee and period (QVPAYE) as the PAYE calculation screens
// read it, and the display rules of those screens that need no window: currency letters, the
// column rules, caption lines, the days-left and final-run captions, the output file title, the
// period of "PAYE Last Pay Day" and the typed period check.
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qv {

// One QVPAYE row, fields by lower-case name. A field that is null "holds no value".
class PayeWorking {
public:
    PayeWorking() = default;
    explicit PayeWorking(QHash<QString, QVariant> fields) : f_(std::move(fields)) {}
    bool found() const { return !f_.isEmpty(); }
    double d(const char* field) const { return f_.value(QLatin1String(field)).toDouble(); }
    int i(const char* field) const { return f_.value(QLatin1String(field)).toInt(); }
    QString s(const char* field) const { return f_.value(QLatin1String(field)).toString().trimmed(); }
    bool has(const char* field) const
    {
        const QVariant v = f_.value(QLatin1String(field));
        return v.isValid() && !v.isNull();
    }
    QVariant value(const QString& field) const { return f_.value(field.toLower()); }
    const QHash<QString, QVariant>& fields() const { return f_; }

private:
    QHash<QString, QVariant> f_;
};

// The working of (company, employee, tax year, period); not found() when there is none.
PayeWorking readPayeWorking(const QString& comp, const QString& number, int taxyear, int period);

namespace payescreen {

// Record currency: "A" when the period was paid all in US$, else the stored p2zimorusd.
QString recordCurrency(const QString& periodmode, const PayeWorking& w);
// PAYE currency: p2moneyused, "Z" when the working has no p2zpaye value.
QString payeCurrency(const PayeWorking& w);

// The steering values of one display.
struct Steer {
    QString recordcurr, payecurr, fds, periodmode;
    QString c2f6 = QStringLiteral("N"), c3finalfds = QStringLiteral("N");
    QString p7flag122, p7flag30, q1flag57, q1flag60;
    int pdaysleft = 0;
    double usdsalary = 0;   // p2nstsal, 0 when the company pays only in US$
};
Steer steerOf(const PayeWorking& w, const QString& periodmode, const QString& c2f6, const QString& c3finalfds,
              const QString& p7flag122, const QString& p7flag30, const QString& q1flag57, const QString& q1flag60);
bool usColumnRule(const Steer& s, const PayeWorking& w);
bool usResultRule(const Steer& s, const PayeWorking& w);
bool irregularFirstRule(const Steer& s, const PayeWorking& w);

// "Expecting 52 US$ Periods", "Other Employment Set to Yes" or "".
QString uperiodsCaption(const PayeWorking& w, const QString& fds, const QString& c2paid, const QString& payecurr,
                        int pdaysleft);
// "40% Exp Actual Income in US$": the percentage through `mask`.
QString payeSplitCaption(double nstprata, const QString& mask, const QString& q1flag66);
// "Taxed" of the first-semester bonus: p2fbonus - p2amt6, 0 when negative.
double bonusTaxed(double fbonus, double amt6);
// Subscriptions are shown when their sum is not 0.
bool subsShown(double csubs, double ysubs);
// The semester of the screen period by its pay day: 1 before August, else 2 in a two-semester year.
int payDaySemester(const QString& payday, bool twosem);

// The days-left caption of the printed working.
struct DaysLeftInput {
    QString c3finalfds, c3zfinalfds, c3sem, periodmode;
    bool twosem = false;
    int pdaysleft = 0;
};
QString daysLeftCaption(const DaysLeftInput& in);

// The final-run caption; empty when it is hidden.
struct FinalRunInput {
    QString c3finalfds, c3zfinalfds, c3sem, periodmode, q1flag1, finalpayday;
};
QString finalRunCaption(const FinalRunInput& in);

// The output file title and name of the printed working.
struct FileNameInput {
    QString comp, number, filedate, c3finalfds, c3zfinalfds, q1flag91, q1flag93, p7flag109;
    int taxyear = 0, period = 0, semester = 1;
};
struct OutputName {
    QString ext, title, filename;
};
OutputName outputName(const FileNameInput& in);

// The period whose PAYE "PAYE Last Pay Day" shows: the last period before `screenperiod` that
// was neither a bonus run nor a final FDS run (period 1 at the least).
int lastPayePeriod(int screenperiod, bool single, bool twoEarlier, const std::function<bool(int)>& bonusOrFinal);

// A typed period: a whole number from 1 to `maxperiod`, else nothing.
std::optional<int> typedPeriod(const QString& text, int maxperiod);

// Amount masks of the screens.
inline const QString kBaseAmountMask = QStringLiteral("##,###,###,###,##0.##");
inline const QString kPanelAmountMask = QStringLiteral("###,###,##0.##");
inline const QString kPanelFourDecimals = QStringLiteral("###,###,##0.####");

} // namespace payescreen
} // namespace qv
