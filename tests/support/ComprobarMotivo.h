#pragma once
// Checks that a file error reaches the user in Spanish: whatever English the system says may
// only appear inside the trailing "(detalle del sistema: ...)".
#include <QString>
#include <QStringList>

// The message without its system detail.
inline QString SinDetalleSistema(const QString &mensaje)
{
    const qsizetype i = mensaje.indexOf(QLatin1String(" (detalle del sistema: "));
    return i < 0 ? mensaje : mensaje.left(i) + mensaje.mid(mensaje.indexOf(QLatin1Char(')'), i) + 1);
}

// Empty when the message outside the detail holds none of the system's English; else the word found.
inline QString InglesEnMotivo(const QString &mensaje)
{
    static const QStringList kIngles = {
        QStringLiteral("Permission"),    QStringLiteral("denied"),       QStringLiteral("No space"),
        QStringLiteral("Unknown error"), QStringLiteral("not writable"), QStringLiteral("No such file"),
        QStringLiteral("Read-only"),     QStringLiteral("directory"),    QStringLiteral("Existing file"),
        QStringLiteral("device"),        QStringLiteral("busy"),         QStringLiteral("too long"),
        QStringLiteral("quota"),         QStringLiteral("File exists"),
    };
    const QString resto = SinDetalleSistema(mensaje);
    for (const QString &palabra : kIngles)
        if (resto.contains(palabra, Qt::CaseInsensitive))
            return palabra;
    return {};
}
