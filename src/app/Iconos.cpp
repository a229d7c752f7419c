/*
 * Looks icons up in the desktop theme and falls back to the bundled SVG under :/iconos/ only when
 * that resource exists.
 */
#include "Iconos.h"

#include <QFile>

QIcon IconoTema(const char *nombre)
{
    const QString n = QString::fromLatin1(nombre);
    const QString propio = QStringLiteral(":/iconos/") + n + QStringLiteral(".svg");
    return QIcon::fromTheme(n, QFile::exists(propio) ? QIcon(propio) : QIcon());
}

QIcon IconoPrograma() { return QIcon(QStringLiteral(":/iconos/velmoran.svg")); }
