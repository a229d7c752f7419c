/*
 * Builds each people or company row editor on the EditorFila base, each from the definition named
 * after its class, and overrides only the hooks where behaviour differs. TFapoderados acts after
 * an accept, TFDireccion on reaching the insert limit, and TFCaracjuridicas when a row is shown
 * and when the window is left.
 */
#include "EditoresPersonas.h"

#include "formulario/FormModel.h"

#include <QLineEdit>
#include <QPushButton>

TFadministradores::TFadministradores(TFPrincipal &editor)
    : EditorFila(editor, DefinicionEditor(QStringLiteral("TFadministradores")))
{
}

TFapoderados::TFapoderados(TFPrincipal &editor) : EditorFila(editor, DefinicionEditor(QStringLiteral("TFapoderados")))
{
}

void TFapoderados::TrasAceptar(bool limite)
{
    // The window drops back to insert mode only when the limit was not met; otherwise it stays in
    // modify mode on the last row.
    if (!limite)
        PonerModo(false);
}

TFDireccion::TFDireccion(TFPrincipal &editor) : EditorFila(editor, DefinicionEditor(QStringLiteral("TFDireccion"))) { }

void TFDireccion::LimiteAlInsertar()
{
    // The message comes from this editor's definition, and leaving goes through the usual exit.
    Informar(Definicion().mensajeLimite);
    BsalirClick();
}

TFCapitalSocial::TFCapitalSocial(TFPrincipal &editor)
    : EditorFila(editor, DefinicionEditor(QStringLiteral("TFCapitalSocial")))
{
}

TFCaracjuridicas::TFCaracjuridicas(TFPrincipal &editor)
    : EditorFila(editor, DefinicionEditor(QStringLiteral("TFCaracjuridicas")))
{
}

void TFCaracjuridicas::Mostrar()
{
    FormModel *m = Modelo();
    if (!m)
        return;
    QLineEdit *descripcion = Edit(QStringLiteral("Edeescritura"));
    QLineEdit *fecha = Edit(QStringLiteral("Efeescritura"));
    const bool vacia = TablaVacia(*m, Tabla());
    const int fila = FilaEdicion();
    descripcion->clear();
    // A table of a single row, or row 0, is the constitution: the description is fixed and the
    // focus goes to the date. Any other row opens the description for editing.
    if (m->Filas(Tabla()) == 1 || fila == 0) {
        descripcion->setText(QStringLiteral("Constitución"));
        descripcion->setEnabled(false);
        fecha->setFocus();
    } else {
        descripcion->setEnabled(true);
        descripcion->setFocus();
    }
    // An existing row of a non-empty table is loaded in modify mode and keeps its date. Every
    // other case falls through to insert mode with an empty date.
    if (fila >= 0 && fila < m->Filas(Tabla()) && !vacia) {
        PonerModo(true);
        PonerValores(ValoresDeFila(*m, Definicion(), fila));
        return;
    }
    PonerModo(false);
    // A new row of a table that already has rows asks for a description from scratch.
    if (fila == -1 && !vacia) {
        descripcion->clear();
        Enfocar(descripcion->objectName());
    }
    fecha->clear();
}

void TFCaracjuridicas::BsalirClick()
{
    // Mostrar disables the description for the constitution, so it is re-enabled before leaving.
    Edit(QStringLiteral("Edeescritura"))->setEnabled(true);
    EditorFila::BsalirClick();
}
