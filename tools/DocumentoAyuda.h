#pragma once
// The help documents of the installation (docs/*.pdf), laid out on A4 pages from plain Markdown
// sources of data/. Needs a QGuiApplication.
#include <QByteArray>
#include <QString>

// Writes the PDF of the UTF-8 Markdown text atomically to `destino`. Raises ErrorVelmoran when
// the text is empty or the file cannot be written.
void EscribirDocumentoAyuda(const QByteArray &markdown, const QString &destino);
