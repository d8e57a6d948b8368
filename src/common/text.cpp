/*
 * Shapes text into fixed-width keys and columns, and holds a few small routines that work on the
 * session's shared values. The right-justifying routines strip characters first and then share one
 * padding and cutting step, and boxKey picks between them by the kind of key. The file check, time
 * cut and name routines take their input from shared variables or the context and leave their
 * results in the shared variables, so callers must fill those first.
 */
#include "common/text.h"
#include "common/boxkey.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"

#include <QFileInfo>

namespace qv {

namespace {
// Text that is too long loses its right end, not its left: "123456" at width 5 gives "12345". A
// width of 0 or less gives an empty text.
QString fitRight(const QString& s, int width)
{
    if (width <= 0) return QString();
    if (s.size() < width) return QString(width - s.size(), ' ') + s;
    return s.left(width);
}
} // namespace

QString withoutTrailingBlanks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == s.size() ? s : s.left(n);
}

QString withoutTrailingSpace(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return n == s.size() ? s : s.left(n);
}

QString a22rightjustify(const QString& before, int iMaxlength)
{
    QString s = before;
    s.remove('+');
    s.remove(' ');
    return fitRight(s, iMaxlength);
}

QString a23leftjustify(const QString& before, int iMaxlength)
{
    // A negative iMaxlength counts as 0, and the limit never passes the end of the text, which
    // keeps the indexing below in range.
    const int limit = std::min<int>(std::max(iMaxlength, 0), before.size());
    int skipped = 0;
    while (skipped < limit && before[skipped] == ' ') ++skipped;
    // The blanks skipped in front return at the end, so the length equals limit: "  AB" with 12
    // has limit 4 and gives "AB  ".
    return before.mid(skipped, limit - skipped) + QString(skipped, ' ');
}

QString a24rspacejustify(const QString& before, int iMaxlength)
{
    QString s = before;
    s.remove(' ');
    return fitRight(s, iMaxlength);
}

int keyWidth(KeyKind kind)
{
    switch (kind) {
    case KeyKind::PayPoint: return 3;
    case KeyKind::Employee: return 5;
    case KeyKind::CostCentre:
    case KeyKind::Grade: return 6;
    }
    return 0;
}

QString boxKey(const QString& text, KeyKind kind)
{
    // A blank box gives an empty key instead of a key made of padding.
    if (text.trimmed().isEmpty())
        return QString();
    // Pay points and grades lose a "+", the other two kinds keep it: "+12" becomes " 12" as a pay
    // point and "  +12" as an employee number.
    switch (kind) {
    case KeyKind::PayPoint:
    case KeyKind::Grade: return a22rightjustify(text, keyWidth(kind));
    case KeyKind::Employee:
    case KeyKind::CostCentre: return a24rspacejustify(text, keyWidth(kind));
    }
    return text;
}

QString a25rjustblanks(const QString& before, int iMaxlength)
{
    int end = before.size();
    while (end > 0 && before[end - 1] == ' ') --end;
    QString s = before.left(end);
    // Only pads: a text longer than iMaxlength is not cut, so "ABCDEF" with 5 stays whole.
    if (before.size() < iMaxlength) s += QString(iMaxlength - before.size(), ' ');
    return s;
}

void b01exist()
{
    SharedVars& v = vars();
    // Set first, so that both failing exits leave "N".
    v.existflag = QStringLiteral("N");
    if (v.outfilename.isEmpty()) {
        dialogs().error(kHighlightValidFile);
        return;
    }
    // isFile is false for a folder, so a folder's path is reported as not existing.
    if (QFileInfo(v.outfilepath).isFile())
        v.existflag = QStringLiteral("Y");
    else
        dialogs().error(kFileDoesNotExist);
}

void b19times() { vars().timetext8 = vars().timetext.left(8); }

NameOrder nameOrder(const QString& p7flag103, const QString& surname, const QString& firstname)
{
    // Without a first name the surname fills both names, whatever the order switch says.
    const QString first = firstname.isEmpty() ? surname : firstname;
    if (p7flag103 == QStringLiteral("S")) return {surname, first};
    return {first, surname};
}

void a169othername(const QString& surname, const QString& firstname)
{
    const NameOrder n = nameOrder(ctx().p7flag103, surname, firstname);
    vars().displayname = n.displayname;
    vars().othername = n.othername;
}

bool a21waitmsg(const std::function<void()>& release)
{
    // Yes returns false and leaves the lock alone. An empty release function is skipped, but the
    // answer No still returns true.
    if (dialogs().confirm(kCannotChooseNow)) return false;
    if (release) release();
    return true;
}

} // namespace qv
