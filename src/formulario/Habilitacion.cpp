/*
 * Switches a named field of the form model on or off by the kind its definition records, writing
 * the enabled flag, the colour and, for text kinds on the way off, the text; kinds outside the
 * switches are left untouched. A panel is enabled before its controls but disabled after them.
 */
#include "Habilitacion.h"

#include "FormModel.h"
#include "InterfazUsuario.h"

void HabilitarControl(FormModel &modelo, InterfazUsuario *interfaz, const QString &nombre, bool foco)
{
    const TipoCampo tipo = modelo.Campo(nombre).definicion->tipo;
    switch (tipo) {
    case TipoCampo::Edicion:
    case TipoCampo::Memo:
    case TipoCampo::Casilla:
        modelo.EstablecerHabilitado(nombre, true);
        modelo.EstablecerColor(nombre, kColorEditable);
        // A null interfaz is allowed: the field is still enabled and coloured, and only the focus
        // request is skipped.
        if (foco && interfaz)
            interfaz->PedirFoco(nombre);
        break;
    case TipoCampo::Boton: modelo.EstablecerHabilitado(nombre, true); break;
    case TipoCampo::Panel: {
        modelo.EstablecerHabilitado(nombre, true);
        const QStringList hijos = modelo.Hijos(nombre);
        // The loop stops at index 1 so the first control is enabled last and is the only one that
        // gets the caller's foco; a nested panel passes it on to its own first control.
        for (qsizetype i = hijos.size() - 1; i >= 1; --i)
            HabilitarControl(modelo, interfaz, hijos[i], false);
        if (!hijos.isEmpty())
            HabilitarControl(modelo, interfaz, hijos[0], foco);
        break;
    }
    default: break;
    }
}

void DeshabilitarControl(FormModel &modelo, const QString &nombre)
{
    const TipoCampo tipo = modelo.Campo(nombre).definicion->tipo;
    switch (tipo) {
    case TipoCampo::Edicion:
    case TipoCampo::Memo:
        modelo.EstablecerHabilitado(nombre, false);
        modelo.EstablecerColor(nombre, kColorDeshabilitado);
        modelo.EstablecerTexto(nombre, QString());
        break;
    case TipoCampo::Casilla:
        modelo.EstablecerHabilitado(nombre, false);
        modelo.EstablecerColor(nombre, kColorDeshabilitado);
        break;
    case TipoCampo::Boton: modelo.EstablecerHabilitado(nombre, false); break;
    case TipoCampo::Panel: {
        const QStringList hijos = modelo.Hijos(nombre);
        // Every control, the first included, is handled in the loop here, since disabling asks for
        // no focus.
        for (qsizetype i = hijos.size() - 1; i >= 0; --i)
            DeshabilitarControl(modelo, hijos[i]);
        modelo.EstablecerHabilitado(nombre, false);
        break;
    }
    default: break;
    }
}
