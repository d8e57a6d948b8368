// The company's payroll settings: read, code tables, checks and save.
#include "company/systemsettings.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "company/companyhelpers.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <cmath>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;
using companyhelp::str;

} // namespace

// Fills `s` from the company row, its parameter row, the settings row with sequence '0', the 'LE'
// leave type and the council. The result is false just when the company row is missing, and then
// `s` is untouched; true does not promise that the other rows were found.
bool readSystemSettings(SystemSettings& s)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    QSqlQuery q = db.exec(QStringLiteral(
                              "select c2taxyear, c2semester, c2pdaysleft, c2scalea, c2scaleb, c2paid, c2sw, c2timehd, c2otimehd, "
                              "c2stimehd, c2leavehd, c2leavewa, c2country, c2autonssa, c2autopension, c2automedaid, c2autonec, "
                              "c2f2, c2f3, c2f4, c2f5, c2f6, c2f7, c2nssap, c2coinall, c2usebase, c2nec, c2normaltime, c2hpday, "
                              "c2lvepp, c2nssae, c2nssac, c2pense, c2pensc, c2usdrate from qvcompany where c2comp = ?"),
                          {c.c2comp});
    if (!q.next())
        return false;
    s.taxyear = q.value(0).toInt();
    s.semester = str(q, 1);
    s.pdaysleft = q.value(2).toInt();
    s.scalea = q.value(3).toInt();
    s.scaleb = q.value(4).toInt();
    // The order here must match the column order of the select, since the loop assigns by
    // position. A column added to one list but not to the other shifts every value after it into
    // the wrong setting.
    QString* texts[] = {&s.paid, &s.sw,      &s.timehd, &s.otimehd, &s.stimehd, &s.leavehd, &s.leavewa, &s.country, &s.autonssa,
                        &s.autopension, &s.automedaid, &s.autonec, &s.f2, &s.f3, &s.f4, &s.f5, &s.f6, &s.f7, &s.nssap, &s.coinall,
                        &s.usebase, &s.nec};
    // Columns 0 to 4 were read by hand above. The 22 texts take columns 5 to 26, and `i` then
    // carries on at 27 for the eight numbers, ending with c2usdrate at 34.
    int i = 5;
    for (QString* t : texts)
        *t = str(q, i++);
    double* numbers[] = {&s.normaltime, &s.hpday, &s.lvepp, &s.nssae, &s.nssac, &s.pense, &s.pensc, &s.usdrate};
    for (double* d : numbers)
        *d = q.value(i++).toDouble();

    QSqlQuery p = db.exec(QStringLiteral("select p7zrate, p7roundamt, p7fune, p7func, p7unionpcent, p7lastendday, p7flag32, p7flag41, "
                                         "p7autofun, p7flag125 from qvparam where p7comp = ?"),
                          {c.c2comp});
    // Without a parameter row these fields keep whatever the caller's struct held, and the read
    // still succeeds. saveSystemSettings counts the row again and refuses when it is absent.
    if (p.next()) {
        s.zrate = p.value(0).toDouble();
        s.roundamt = p.value(1).toDouble();
        s.fune = p.value(2).toDouble();
        s.func = p.value(3).toDouble();
        s.unionpcent = p.value(4).toDouble();
        s.lastendday = str(p, 5);
        s.flag32 = str(p, 6);
        s.flag41 = str(p, 7);
        s.autofun = str(p, 8);
        s.flag125 = str(p, 9);
    }
    QSqlQuery r = db.exec(QStringLiteral("select q1uroundamt, q1unionbpcent, q12ndbonus, q1otime1, q1otime2, q1flag37, q1flag43, "
                                         "q1flag62, q1flag72, q1flag75, q1flag76, q1flag79, q1flag89, q1flag104, q1compmedaid "
                                         "from qvquest where q1comp = ? and q1seq = '0'"),
                          {c.c2comp});
    if (r.next()) {
        s.uroundamt = r.value(0).toDouble();
        s.unionbpcent = r.value(1).toDouble();
        s.secondbonus = r.value(2).toInt();
        s.otime1 = r.value(3).toInt();
        s.otime2 = r.value(4).toInt();
        // Positional as well: q1flag37 is column 5 and q1compmedaid column 14, so this list and
        // the tail of the select change together.
        QString* flags[] = {&s.flag37, &s.flag43, &s.flag62, &s.flag72, &s.flag75, &s.flag76, &s.flag79, &s.flag89, &s.flag104,
                            &s.compmedaid};
        int k = 5;
        for (QString* t : flags)
            *t = str(r, k++);
    }
    QSqlQuery l = db.exec(QStringLiteral("select l2lveallow from qvlvetype where l2comp = ? and l2lvetype = 'LE'"), {c.c2comp});
    // Remembered because the save updates the 'LE' row and never inserts one: a company without it
    // shows 0 here, and its leave allowance is left out of the save.
    s.lveFound = l.next();
    s.lveallow = s.lveFound ? l.value(0).toDouble() : 0;
    // The rate belongs to the council just read into `s.nec`, so this lookup has to follow the
    // company row.
    s.wcif = db.scalar(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {s.nec}).toDouble();
    // The council and rate as loaded. saveSystemSettings compares the edited values with this pair
    // to decide whether the council's row is written at all.
    s.necShown = s.nec;
    s.wcifShown = s.wcif;
    return true;
}

// ---- code tables ------------------------------------------------------------------------------

QString modeCode(const QString& text)
{
    if (text == kNo)
        return N;
    if (text == QLatin1String("None"))
        return QStringLiteral("Z");
    // Any text other than the two tested above counts as yes, an empty one included.
    return Y;
}

QString modeText(const QString& code)
{
    if (code == N)
        return kNo;
    if (code == QLatin1String("Z"))
        return QStringLiteral("None");
    // Codes other than N and Z read as yes. That covers the "C" that nssaMode can produce, so the
    // text alone does not tell "C" from Y.
    return kYes;
}

// Packs two boxes into one code. A yes in the second box wins whatever the first one says, so No
// with yes gives "C"; otherwise the first box decides through modeCode.
QString nssaMode(const QString& autonssaText, const QString& allnssaText)
{
    if (allnssaText == kYes)
        return QStringLiteral("C");
    return modeCode(autonssaText);
}

// Two yes/no boxes share one stored letter: both yes is "B", short time alone "S", off pension
// alone Y, neither N. nssapTexts unpacks the same four letters.
QString nssapCode(const QString& shortTimeText, const QString& offPensionText)
{
    const bool st = shortTimeText == kYes;
    const bool off = offPensionText == kYes;
    if (st && off)
        return QStringLiteral("B");
    if (st)
        return QStringLiteral("S");
    return off ? Y : N;
}

// Each box tests for its own letter and for the shared "B". A code outside the four sets both
// boxes to no, which nssapCode would store as N.
void nssapTexts(const QString& code, QString& shortTimeText, QString& offPensionText)
{
    shortTimeText = code == QLatin1String("S") || code == QLatin1String("B") ? kYes : kNo;
    offPensionText = code == Y || code == QLatin1String("B") ? kYes : kNo;
}

// One letter holds both choices: working days give "X" with company days and "W" with employee
// days, all days give "B" and "A" in the same order. A text that matches neither tested wording
// falls to the all days or employee days side.
QString leaveBasisCode(const QString& daysText, const QString& valueText)
{
    const bool working = daysText == QLatin1String("Working Days");
    if (valueText == QLatin1String("Use Company Days"))
        return working ? QStringLiteral("X") : QStringLiteral("B");
    return working ? QStringLiteral("W") : QStringLiteral("A");
}

// The inverse of leaveBasisCode: "X" becomes Working Days with Use Company Days. An unknown or
// empty code reads as All Days with Use Employee Days, the pair stored as "A".
void leaveBasisTexts(const QString& code, QString& daysText, QString& valueText)
{
    daysText = code == QLatin1String("W") || code == QLatin1String("X") ? QStringLiteral("Working Days") : QStringLiteral("All Days");
    valueText = code == QLatin1String("X") || code == QLatin1String("B") ? QStringLiteral("Use Company Days")
                                                                        : QStringLiteral("Use Employee Days");
}

QString paidCode(const QString& text)
{
    if (text == QLatin1String("Fortnightly"))
        return QStringLiteral("F");
    if (text == QLatin1String("Triweekly"))
        return QStringLiteral("T");
    if (text == QLatin1String("BiMonthly"))
        return QStringLiteral("B");
    if (text == QLatin1String("Weekly"))
        return QStringLiteral("W");
    // Monthly has no test of its own, so it arrives here together with any unrecognised text.
    return QStringLiteral("M");
}

QString paidText(const QString& code)
{
    if (code == QLatin1String("W"))
        return QStringLiteral("Weekly");
    if (code == QLatin1String("M"))
        return QStringLiteral("Monthly");
    if (code == QLatin1String("T"))
        return QStringLiteral("Triweekly");
    if (code == QLatin1String("B"))
        return QStringLiteral("BiMonthly");
    // "F" arrives here without a test, and so does an unknown or empty code. This default differs
    // from the one in paidCode, so the two functions mirror each other for the five known codes
    // and not beyond them.
    return QStringLiteral("Fortnightly");
}

// Codes 71 to 79 become the digits "1" to "9", for example 73 gives "3". Everything outside that
// range, 70 and 80 included, gives Y.
QString separateRunFlag(int code)
{
    if (code >= 71 && code <= 79)
        return QString::number(code - 70);
    return Y;
}

QString localCurrencyName(const QString& countryText)
{
    if (countryText == QLatin1String("Botswana"))
        return QStringLiteral("Pula");
    if (countryText == QLatin1String("Zambia"))
        return QStringLiteral("Kwacha");
    if (countryText == QLatin1String("Kenya"))
        return QStringLiteral("Kenyan Shilling");
    // Covers Zimbabwe and any country text not listed above, an empty one included.
    return QStringLiteral("Zimbabwe $");
}

QString guideText(const QString& code, const QString& localName)
{
    if (code == QLatin1String("U"))
        return QStringLiteral("US$");
    if (code == QLatin1String("P"))
        return QStringLiteral("Pound");
    if (code == QLatin1String("R"))
        return QStringLiteral("Rand");
    if (code == QLatin1String("B"))
        return QStringLiteral("Pula");
    if (code == QLatin1String("E"))
        return QStringLiteral("Euro");
    // Y, which guideCode returns for a text it does not know, has no test here and shows as the
    // local currency's name, as does any other unlisted code. The caller supplies that name.
    return localName;
}

QString guideCode(const QString& text)
{
    if (text == QLatin1String("US$"))
        return QStringLiteral("U");
    if (text == QLatin1String("Pound"))
        return QStringLiteral("P");
    if (text == QLatin1String("Euro"))
        return QStringLiteral("E");
    if (text == QLatin1String("Rand"))
        return QStringLiteral("R");
    if (text == QLatin1String("Pula"))
        return QStringLiteral("B");
    return Y;
}

// Rounds to the nearest whole thousandth instead of cutting off, because a decimal fraction is
// often held slightly low: 1.005 * 1000 comes out just under 1005, and a plain cast would give
// 1004. 4.5 gives 4500.
int thousandths(double percent) { return int(std::lround(percent * 1000)); }

// On false the operator has already been told and `value` is unchanged, so a caller can keep the
// old setting without a message of its own.
bool readSettingsNumber(const QString& text, double& value)
{
    QString t = text;
    // Commas are dropped wherever they stand, as thousands separators and not as decimal marks:
    // "1,250.50" reads as 1250.5, but "2,5" reads as 25.
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    // A blank edit, or one holding nothing but commas and spaces, is accepted as zero.
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        dialogs().message(QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"));
        return false;
    }
    value = v;
    return true;
}

// ---- save -------------------------------------------------------------------------------------

SettingsSave saveSystemSettings(SystemSettings& s)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // Everything is checked before anything is written.
    if (!(s.normaltime > 0)) {
        dialogs().message(QStringLiteral("Normal Time must be above 0: the rates are worked out from it."));
        return SettingsSave::Refused;
    }
    if (!(s.hpday > 0)) {
        dialogs().message(QStringLiteral("Hours Per Day must be above 0: the rates are worked out from it."));
        return SettingsSave::Refused;
    }
    const QVariantList comp{c.c2comp};
    // An update that matches no row is not an error in SQL, so a missing row would otherwise lose
    // its part of the settings silently. The three counts turn that into a refusal before the
    // first write.
    const bool company = db.scalar(QStringLiteral("select count(*) from qvcompany where c2comp = ?"), comp).toInt() > 0;
    const bool param = db.scalar(QStringLiteral("select count(*) from qvparam where p7comp = ?"), comp).toInt() > 0;
    const bool quest =
        db.scalar(QStringLiteral("select count(*) from qvquest where q1comp = ? and q1seq = '0'"), comp).toInt() > 0;
    if (!company || !param || !quest) {
        dialogs().error((!company ? QStringLiteral("The company record is missing")
                         : !param ? QStringLiteral("The company's parameter record is missing")
                                  : QStringLiteral("The company's settings record is missing"))
                        + QStringLiteral(": the system settings were not saved."));
        return SettingsSave::Refused;
    }
    // True when either the rate or the chosen council differs from the loaded pair. Choosing
    // another council is enough: the rate now in `s` is then written to that council's row.
    const bool councilChanged = s.wcif != s.wcifShown || s.nec != s.necShown;
    if (councilChanged && db.scalar(QStringLiteral("select count(*) from qvnec where n2nec = ?"), {s.nec}).toInt() == 0) {
        dialogs().error(QStringLiteral("Industry council ") + s.nec + QStringLiteral(" is missing: the system settings were not saved."));
        return SettingsSave::Refused;
    }

    Tqvdtm& d = dm();
    // From here on the five tables are closed, also when the save fails, and this function does
    // not reopen them itself. The refusals above return before this point and leave them as they
    // were.
    for (Table* t : {&d.qvcompanytbl, &d.qvparamtbl, &d.qvquesttbl, &d.qvlvetypetbl, &d.qvnectbl})
        t->close();
    try {
        // All updates share this one transaction. A DbError from any of them skips the commit, and
        // `run` goes out of scope before the handler shows its message.
        RunTransaction run;
        // The values bind by position, so the column list and the value list must change together;
        // note that c2pensc comes before c2pense here, the reverse of the read. The three time
        // headings and the leave heading are each bound twice, filling the c2d... columns with the
        // same text. c2mandev, c2stds and c2sepbonus are set to fixed values on each save.
        db.exec(QStringLiteral(
                    "update qvcompany set c2paid = ?, c2sw = ?, c2normaltime = ?, c2timehd = ?, c2otimehd = ?, c2stimehd = ?, "
                    "c2dtimehd = ?, c2dotimehd = ?, c2dstimehd = ?, c2country = ?, c2taxyear = ?, c2semester = ?, c2leavewa = ?, "
                    "c2leavehd = ?, c2dleavehd = ?, c2lvepp = ?, c2coinall = ?, c2hpday = ?, c2roundamt = ?, c2autonssa = ?, "
                    "c2autopension = ?, c2automedaid = ?, c2autonec = ?, c2f7 = ?, c2nssap = ?, c2usdrate = ?, c2nssae = ?, "
                    "c2nssac = ?, c2pensc = ?, c2pense = ?, c2mandev = 0.01, c2stds = 0.05, c2scalea = ?, c2scaleb = ?, "
                    "c2usebase = ?, c2pdaysleft = ?, c2f2 = ?, c2f3 = ?, c2f4 = ?, c2f5 = ?, c2f6 = ?, c2sepbonus = 'N', "
                    "c2nec = ? where c2comp = ?"),
                {s.paid,     s.sw,          s.normaltime, s.timehd,    s.otimehd,    s.stimehd,   s.timehd,  s.otimehd,
                 s.stimehd,  s.country,     s.taxyear,    s.semester, s.leavewa,   s.leavehd, s.leavehd,
                 s.lvepp,    s.coinall,     s.hpday,      s.roundamt,  s.autonssa,   s.autopension, s.automedaid, s.autonec,
                 s.f7,       s.nssap,       s.usdrate,    s.nssae,     s.nssac,      s.pensc,     s.pense,   s.scalea,
                 s.scaleb,   s.usebase,     s.pdaysleft,  s.f2,        s.f3,         s.f4,        s.f5,      s.f6,
                 s.nec,      c.c2comp});
        // The council row is found by its code alone, without a company, so a new rate applies to
        // every company that uses this council. Skipping it when nothing changed avoids writing
        // back an old rate over one saved elsewhere since the load.
        if (councilChanged)
            db.exec(QStringLiteral("update qvnec set n2wcif = ? where n2nec = ?"), {s.wcif, s.nec});
        // The rounding amount goes into this row as well as into c2roundamt above;
        // readSystemSettings takes it from here, so the two copies must stay equal. p7flag87 is
        // reset whatever was changed.
        db.exec(QStringLiteral("update qvparam set p7zrate = ?, p7lastendday = ?, p7roundamt = ?, p7flag32 = ?, p7flag41 = ?, "
                               "p7autofun = ?, p7fune = ?, p7func = ?, p7flag125 = ?, p7unionpcent = ?, p7flag87 = 'N' "
                               "where p7comp = ?"),
                {s.zrate, s.lastendday, s.roundamt, s.flag32, s.flag41, s.autofun, s.fune, s.func, s.flag125, s.unionpcent,
                 c.c2comp});
        // Stored to three decimals, so 2.08333 is written as 2.083, while `s.lveallow` itself
        // keeps the unrounded figure until the next read.
        if (s.lveFound)
            db.exec(QStringLiteral("update qvlvetype set l2lveallow = ? where l2comp = ? and l2lvetype = 'LE'"),
                    {std::round(s.lveallow * 1000) / 1000, c.c2comp});
        db.exec(QStringLiteral("update qvquest set q1uroundamt = ?, q12ndbonus = ?, q1flag37 = ?, q1flag43 = ?, q1flag62 = ?, "
                               "q1flag72 = ?, q1flag75 = ?, q1flag76 = ?, q1flag79 = ?, q1flag89 = ?, q1flag104 = ?, q1otime1 = ?, "
                               "q1otime2 = ?, q1compmedaid = ?, q1unionbpcent = ? where q1comp = ? and q1seq = '0'"),
                {s.uroundamt, s.secondbonus, s.flag37, s.flag43, s.flag62, s.flag72, s.flag75, s.flag76, s.flag79, s.flag89,
                 s.flag104, s.otime1, s.otime2, s.compmedaid, s.unionbpcent, c.c2comp});
        run.commit();
    } catch (const DbError& e) {
        dialogs().error(QStringLiteral("The system settings were not saved: ") + e.message());
        return SettingsSave::Failed;
    }
    // The period's pay counts as not generated after any save of the settings; the context
    // follows what was written.
    a003startup();
    // Has to follow the reload above, because it copies the flag as the context now holds it;
    // taken earlier it would carry the value from before the save.
    c.salgenread = c.p7flag87;
    // Makes the saved council and rate the new basis for comparison, so a second save from the
    // same struct does not write the council row again unless one of them changes.
    s.necShown = s.nec;
    s.wcifShown = s.wcif;
    return SettingsSave::Written;
}

} // namespace qv
