#pragma once
// The two operations through which the field rules enable and disable fields, with their
// colours, and the focus they may ask for.
#include <QString>

class FormModel;
class InterfazUsuario;

// An edit box, memo or check box is enabled, takes the editable colour and, when foco is true,
// asks for the focus; a button is enabled; a panel is enabled and then each of its controls,
// from the last to the second without focus and the first with the given foco.
void HabilitarControl(FormModel &modelo, InterfazUsuario *interfaz, const QString &nombre, bool foco);

// An edit box or memo is disabled, takes the disabled colour and is emptied; a check box is
// disabled and takes the disabled colour (its check mark stays); a button is disabled; a panel
// disables each of its controls, from the last to the first, and is then disabled.
void DeshabilitarControl(FormModel &modelo, const QString &nombre);
