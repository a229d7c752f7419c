#pragma once
// How the editor's rules reach the user: information, confirmation and focus requests. The
// editor window answers with message boxes and the real focus; tests script the answers.
#include <QString>

class InterfazUsuario {
public:
    virtual ~InterfazUsuario() = default;
    // An information message ("Información", OK).
    virtual void Informar(const QString &texto) = 0;
    // A Yes/No question; answers true for Yes.
    virtual bool Confirmar(const QString &texto) = 0;
    // Asks that the named field gets the focus.
    virtual void PedirFoco(const QString &nombre) = 0;
};

// Nobody to ask, for loads without a window: notices are dropped, questions answered No, focus
// requests ignored.
class UsuarioAusente : public InterfazUsuario {
public:
    void Informar(const QString &) override { }
    bool Confirmar(const QString &) override { return false; }
    void PedirFoco(const QString &) override { }
};
