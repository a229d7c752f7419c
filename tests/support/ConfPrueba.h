#pragma once
// An encrypted configuration "conf.bd" in a test's folder, built from the default source
// data/conf.xml and changed by `cambiar` first when given. Answers its path; a failed write
// shows when the test reads it back.
#include "ApoyoPruebas.h"
#include "common/TCrypto.h"
#include "config/Configuracion.h"

#include <QTemporaryDir>

#include <functional>

inline QString ConfDePrueba(const QTemporaryDir &dir, const std::function<void(TXMLConfType &)> &cambiar = {})
{
    const QString ruta = dir.filePath(QStringLiteral("conf.bd"));
    auto conf = AnalizarConf(LeerTodo(CarpetaFuentes() + QStringLiteral("/data/conf.xml")));
    if (cambiar)
        cambiar(conf);
    EscribirTodo(ruta, TCrypto().Cifrar(conf.XMLUtf8()));
    return ruta;
}
