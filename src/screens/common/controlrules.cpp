/*
 * Works out the next text, list position, flag letter, number or message for a screen control
 * purely from the arguments passed in, touching no widget and no shared state. The two choosers
 * build on listIndexOf, which treats 0 as "not found", so list positions here start at 1. Texts
 * are compared exactly. The number readers return false for text they cannot use but differ in
 * what they then leave in the output value, so a caller should test the result first.
 */
#include "screens/common/controlrules.h"

#include "common/formatting.h"

#include <algorithm>
#include <cmath>

namespace qv {

const QStringList& fixedListEntries(FixedList list)
{
    // Function-local statics are built on the first call and live until the program ends, so the
    // returned reference stays valid and may be held by a caller. The order of the entries is the
    // order a double-click steps through.
    static const QStringList yesno{QStringLiteral("Yes"), QStringLiteral("No")};
    static const QStringList yesnonone{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("None")};
    static const QStringList mstat{QStringLiteral("Single"), QStringLiteral("Married"), QStringLiteral("Divorced"),
                                   QStringLiteral("Separated"), QStringLiteral("Widowed")};
    static const QStringList etype{QStringLiteral("Permanent"), QStringLiteral("Temporary"), QStringLiteral("Contract"),
                                   QStringLiteral("Casual"),    QStringLiteral("Director"),  QStringLiteral("Consultant"),
                                   QStringLiteral("Seasonal")};
    static const QStringList citizen{QStringLiteral("Zimbabwe"), QStringLiteral("South Africa"), QStringLiteral("Zambia"),
                                     QStringLiteral("Malawi"),   QStringLiteral("Mozambique"),   QStringLiteral("UK"),
                                     QStringLiteral("Botswana"), QStringLiteral("Other")};
    static const QStringList lang{QStringLiteral("English"), QStringLiteral("Shona"), QStringLiteral("Ndebele"),
                                  QStringLiteral("Other")};
    static const QStringList payslip{QStringLiteral("Bordered"), QStringLiteral("Cost Centre"), QStringLiteral("Blank"),
                                     QStringLiteral("Logo"),     QStringLiteral("Mini"),        QStringLiteral("Payroll Analysis"),
                                     QStringLiteral("Small")};
    static const QStringList kin{QStringLiteral("Wife"),  QStringLiteral("Husband"), QStringLiteral("Father"),
                                 QStringLiteral("Mother"), QStringLiteral("Aunt"),   QStringLiteral("Uncle"),
                                 QStringLiteral("Son"),   QStringLiteral("Daughter"), QStringLiteral("Other")};
    switch (list) {
    case FixedList::YesNo: return yesno;
    case FixedList::YesNoNone: return yesnonone;
    case FixedList::MaritalStatus: return mstat;
    case FixedList::EmploymentType: return etype;
    case FixedList::Citizen: return citizen;
    case FixedList::Language: return lang;
    case FixedList::Payslip: return payslip;
    case FixedList::Kin: return kin;
    }
    // Reached only by a value outside the enumerators; it keeps the return a valid reference.
    return yesno;
}

QString nextInCycle(const QStringList& entries, const QString& text)
{
    // first() below needs at least one entry, so an empty list hands the text back unchanged.
    if (entries.isEmpty()) return text;
    const int i = entries.indexOf(text);
    // indexOf gives -1 for an unknown text. With Yes, No, None, the text "None" has i = 2, and 2 +
    // 1 reaches the size 3, so the cycle wraps to "Yes"; "Yes" has i = 0 and steps to "No".
    if (i < 0 || i + 1 >= entries.size()) return entries.first();
    return entries.at(i + 1);
}

QString keptOrReset(const QStringList& entries, const QString& text, const QString& reset)
{
    return entries.contains(text) ? text : reset;
}

QString toggledYesNo(const QString& text)
{
    // The comparison is exact, so "yes" or an empty box becomes "Yes".
    return text == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes");
}

QString yesNoNoneFlag(const QString& text)
{
    if (text == QLatin1String("No")) return QStringLiteral("N");
    if (text == QLatin1String("None")) return QStringLiteral("Z");
    return QStringLiteral("Y");
}

QString firstLetter(const QString& text) { return text.left(1); }

int listIndexOf(const std::array<QString, 101>& list, int count, const QString& text)
{
    // Without this an empty text would match the first unfilled element within the count.
    if (text.isEmpty()) return 0;
    // The array has 101 elements with element 0 left out of the search, so 100 is the highest
    // usable index. A count of 250 is cut to 100; a count of 0 or less skips the loop.
    const int last = std::min(count, 100);
    for (int k = 1; k <= last; ++k)
        if (list[k] == text) return k;
    return 0;
}

int chosenOnChange(const std::array<QString, 101>& list, int count, const QString& text)
{
    const int k = listIndexOf(list, count, text);
    // An empty list also yields 1, so the result does not prove that element 1 is filled.
    return k > 0 ? k : 1;
}

int chosenOnDoubleClick(const std::array<QString, 101>& list, int count, const QString& text)
{
    const int k = listIndexOf(list, count, text);
    // With count 3, a match at 2 gives 3, and a match at 3 wraps to 1. The same cap of 100 as in
    // listIndexOf keeps k + 1 inside the array.
    if (k == 0 || k >= std::min(count, 100)) return 1;
    return k + 1;
}

QString conversionFailedMessage(const QString& text)
{
    return QStringLiteral("Conversion failed: \"") + text + QStringLiteral("\" is not a valid number.");
}

bool readWorkAmount(const QString& text, long double& value)
{
    QString t = text;
    // Separators go before parsing, so "1,234.50" and "1 234.50" both reach textToFloat as
    // "1234.50".
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    // Set before any return, so a failed read leaves 0 and not the caller's old value.
    value = 0;
    if (t.isEmpty()) return true;
    const std::optional<long double> v = textToFloat(t);
    // Testing the value as a double also refuses NaN and infinity.
    if (!v || !std::isfinite(double(*v))) return false;
    value = *v;
    return true;
}

bool amountTextReadable(const QString& text)
{
    int points = 0, innerSigns = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('.')) ++points;
        // Positions are counted in the raw text: "-5" passes with its sign at 0, but " -5" has it
        // at 1 and is refused.
        if (i > 0 && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++innerSigns;
    }
    if (points > 1 || innerSigns > 0) return false;
    return readAmountText(text, 2, true).ok;
}

bool readWholeNumber(const QString& text, int& value)
{
    // Only the outer blanks go; unlike in readWorkAmount, commas and inner blanks stay and are
    // left for textToInt to judge.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    const std::optional<int> v = textToInt(t);
    // On failure value keeps what the caller had in it, whereas readWorkAmount sets it to 0.
    if (!v) return false;
    value = *v;
    return true;
}

QString amountLimitMessage(long double value, long double lowest, long double highest)
{
    // Both limits are themselves allowed: with 0 and 100, the amount 100 passes and 100.01 is too
    // high.
    if (value > highest) return QStringLiteral("This Amount is too High");
    if (value < lowest) return QStringLiteral("This Amount is too Low");
    return {};
}

GridFontStyle gridFontStyle(const QString& p7flag40)
{
    if (p7flag40 == QLatin1String("B")) return {true, false};
    if (p7flag40 == QLatin1String("I")) return {false, true};
    return {true, true};
}

bool updateButtonShown(const QString& editallowed, const QString& anystaff, const QString& q1flag64)
{
    // The "N" switch is enough by itself, even when anystaff is not "Y".
    return (editallowed == QLatin1String("Y") && anystaff == QLatin1String("Y")) || q1flag64 == QLatin1String("N");
}

QString knownAsName(const QString& nickname, const QString& first, const QString& surname)
{
    // Trimming serves only the test; the name is returned with its blanks as stored. The surname
    // is the last resort and comes back even when blank.
    if (!nickname.trimmed().isEmpty()) return nickname;
    if (!first.trimmed().isEmpty()) return first;
    return surname;
}

} // namespace qv
