#pragma once
// The row editors of the people and company tables, on EditorFila: administrators (Scadmin),
// attorneys (Sapoderados), management (Sdireccion), holders of the share capital (Scapital) and
// deeds (Sescrituras). Their edits, keys, limits and messages are the definitions of
// formulario/ReglasEditorFila; what differs from the base is here. Nothing raises to the caller.
#include "EditorFila.h"

class TFadministradores : public EditorFila {
    Q_OBJECT
public:
    explicit TFadministradores(TFPrincipal &editor);
};

// After every accept the caption goes back to "Insertar", except when the table met its limit:
// the window then stays in modify mode on the last row, so the limit holds.
class TFapoderados : public EditorFila {
    Q_OBJECT
public:
    explicit TFapoderados(TFPrincipal &editor);

protected:
    void TrasAceptar(bool limite) override;
};

// Meeting the limit while inserting shows the message and closes the window.
class TFDireccion : public EditorFila {
    Q_OBJECT
public:
    explicit TFDireccion(TFPrincipal &editor);

protected:
    void LimiteAlInsertar() override;
};

class TFCapitalSocial : public EditorFila {
    Q_OBJECT
public:
    explicit TFCapitalSocial(TFPrincipal &editor);
};

// The first deed of a company is its constitution: with a table of one row, or on row 0, the
// description is "Constitución" and cannot be edited.
class TFCaracjuridicas : public EditorFila {
    Q_OBJECT
public:
    explicit TFCaracjuridicas(TFPrincipal &editor);
    void Mostrar() override;
    void BsalirClick() override;
};
