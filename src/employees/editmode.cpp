// Edit mode of the employee screens and the mark written to QVMASTER.
#include "employees/editmode.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QObject>
#include <QVariant>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

} // namespace

// An empty table is refused before edit, with its own message and return, so the operator sees one
// message for either kind of failure and never two.
bool b343editmode(const QString& onoff)
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl;
    bool ok = false;
    try {
        m.ensureOpen();
        if (m.isEmpty()) {
            dialogs().message(kCannotSetEditMode + c.m1number);
            return false;
        }
        m.edit();
        m.field("m1editmode").setString(onoff);
        m.post();
        ok = true;
    } catch (const DbError&) {
        // A failed post can leave the row in edit state; cancelling drops the half-made change so
        // the shared table is back in browse. An error from ensureOpen leaves nothing to cancel,
        // hence the test.
        if (m.isActive() && m.state() == TableState::Edit)
            m.cancel();
    }
    if (!ok)
        dialogs().message(kCannotSetEditMode + c.m1number);
    return ok;
}

void b341reseteditmode()
{
    Context& c = ctx();
    if (c.editmodeoff) {
        c.editallowed = kY;
        return;
    }
    // Only a loaded mark of exactly "N" is replaced. With the switch on, "N" becomes "Y" in the
    // row and in editallowed; a mark of "Y" or an empty one leaves the row and editallowed as they
    // were.
    if (c.m1editmode == kN && c.editmodeneeded) {
        c.editmark = c.editmodeon ? kY : kN;
        c.editallowed = c.editmark;
        b343editmode(c.editmark);
    }
}

void p10editmode(QObject* /*edticon*/, QObject* editlabel)
{
    Context& c = ctx();
    const bool switchOff = c.editmodeon || c.m1editmode == kY;
    if (editlabel) {
        editlabel->setProperty("text", switchOff ? kEnableEditing : kDisableEditMode);
        editlabel->setProperty("styleSheet", switchOff ? QStringLiteral("color: red") : QStringLiteral("color: green"));
    }
    c.editmodeon = !switchOff;
    c.editallowed = switchOff ? kN : kY;
    b343editmode(switchOff ? kN : kY);
}

void b345checkeditmode()
{
    // Reading a field needs an open table standing on a row, so both are tested first.
    Table& m = dm().qvmastertbl;
    if (m.isActive() && !m.isEmpty())
        (void)m.field("m1editmode").asString();
}

void p01keyvalue(QObject* Sender)
{
    if (!Sender)
        return;
    Sender->setObjectName(QStringLiteral("dblpnname"));
    Sender->setProperty("keyValue", ctx().m1number);
}

} // namespace qv
