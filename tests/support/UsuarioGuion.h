#pragma once
// A scripted user for the form rules: records every notice, question and focus request, and
// answers every question with `respuesta` (Yes unless the test says otherwise).
#include "formulario/InterfazUsuario.h"

#include <QStringList>

struct UsuarioGuion : InterfazUsuario {
    QStringList mensajes, preguntas, focos;
    bool respuesta = true;
    void Informar(const QString &t) override { mensajes << t; }
    bool Confirmar(const QString &t) override
    {
        preguntas << t;
        return respuesta;
    }
    void PedirFoco(const QString &n) override { focos << n; }
};
