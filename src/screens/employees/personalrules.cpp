// Decision tables of the personal details screen.
#include "screens/employees/personalrules.h"

#include "codes/leavetypes.h"
#include "common/calendar.h"

namespace qv {

// Translates between the codes kept in employee records and the texts the screen's boxes show, and
// between date texts and picker dates. The functions work only from their arguments and fixed
// lists, and unknown input falls to a default instead of failing. The lists also carry meaning by
// position: a citizenship text finds its code by index, and the skill list's order is the order
// nextSkill steps through.
LeaveBoxes leaveBoxesOf(const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty() || c == QLatin1String("H"))
        return {QStringLiteral("No"), QStringLiteral("Normal"), QStringLiteral("H")};
    static const struct {
        const char* code;
        const char* type;
    } kTypes[] = {{"M", "Maternity"}, {"U", "Study"}, {"F", "Funeral"}, {"S", "Special"}, {"I", "Sick"}};
    // Case counts here: "M" gives Maternity, while "m" matches nothing and ends as normal leave
    // with code "N".
    for (const auto& t : kTypes)
        if (c == QLatin1String(t.code))
            return {QStringLiteral("Yes"), QString::fromLatin1(t.type), c};
    return {QStringLiteral("Yes"), QStringLiteral("Normal"), QStringLiteral("N")};
}

QString leaveCodeOf(const QString& onLeave, const QString& type)
{
    // The type box is ignored when not on leave, so "No" with "Sick" still in the other box saves
    // "H".
    if (onLeave == QLatin1String("No"))
        return QStringLiteral("H");
    return leaveFlagOf(type);
}

const QStringList& leaveTypeTexts()
{
    static const QStringList l{QStringLiteral("Normal"),  QStringLiteral("Maternity"), QStringLiteral("Study"),
                               QStringLiteral("Funeral"), QStringLiteral("Special"),   QStringLiteral("Sick")};
    return l;
}

const QStringList& citizenTexts()
{
    static const QStringList l{QStringLiteral("Zimbabwe"), QStringLiteral("South Africa"), QStringLiteral("Zambia"),
                               QStringLiteral("Malawi"),   QStringLiteral("Mozambique"),   QStringLiteral("UK"),
                               QStringLiteral("Botswana"), QStringLiteral("Other")};
    return l;
}

QString citizenCodeOf(const QString& text)
{
    // Paired by position with citizenTexts(): "Botswana" is index 6 and gives "B". A country added
    // there needs its code at the same place here, or the index runs past this array.
    static const char* const kCodes[] = {"Y", "S", "Z", "L", "M", "U", "B", "N"};
    const qsizetype i = citizenTexts().indexOf(text);
    return i < 0 ? QStringLiteral("Y") : QString::fromLatin1(kCodes[i]);
}

QString citizenCodeShown(const QString& stored, const QString& country)
{
    if (!stored.trimmed().isEmpty())
        return stored;
    return country == QLatin1String("Bot") ? QStringLiteral("B") : QStringLiteral("Y");
}

const QStringList& maritalTexts()
{
    static const QStringList l{QStringLiteral("Single"), QStringLiteral("Married"), QStringLiteral("Divorced"),
                               QStringLiteral("Separated"), QStringLiteral("Widowed")};
    return l;
}

const QStringList& employmentTypeTexts()
{
    static const QStringList l{QStringLiteral("Permanent"), QStringLiteral("Temporary"), QStringLiteral("Contract"),
                               QStringLiteral("Casual"),    QStringLiteral("Director"),  QStringLiteral("Consultant"),
                               QStringLiteral("Seasonal")};
    return l;
}

const QStringList& skillTexts()
{
    static const QStringList l{QStringLiteral("Skilled"), QStringLiteral("Semi Skilled"), QStringLiteral("Unskilled"),
                               QStringLiteral("Skilled Technical")};
    return l;
}

QString nextSkill(const QString& text)
{
    const qsizetype i = skillTexts().indexOf(text);
    // Covers both the unknown text (-1) and the last level: "Skilled Technical" is index 3, and 3
    // + 1 reaches the size of 4, so the step wraps to "Skilled".
    if (i < 0 || i + 1 >= skillTexts().size())
        return skillTexts().first();
    return skillTexts().at(i + 1);
}

bool takesCellAsAccount(const QString& pmethod)
{
    return pmethod == QLatin1String("E") || pmethod == QLatin1String("Z");
}

QDate pickerDateOf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QDate();
    const DateParts d = splitDateParts(text);
    if (!d.valid)
        return QDate();
    // QDate checks the calendar itself, so parts such as 31/02 give an invalid date.
    return QDate(d.year, d.month, d.day);
}

QString storedDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace qv
