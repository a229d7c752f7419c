#pragma once
// The layout of one printed page: where every visible control of the page sits and what the
// page picture shows around it (captions, section titles, boxes, lines). The same description
// draws the page picture (data tool) and places the controls (editor), so every control sits
// on its box. The text format is described in docs/paginas.md.
#include <QByteArray>
#include <QLine>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

struct ElementoDibujo {
    enum Tipo { Cabecera, Titulo, Subtitulo, Texto, Parrafo, Marco, Linea, Nif };
    Tipo tipo = Texto;
    QRect rect;
    QLine linea;
    QString texto;
    QString subtexto;
    int tamano = 9; // font size in points
    bool negrita = false;
    bool derecha = false; // text aligned to the right of its box
};

struct ColocacionCampo {
    QString nombre;
    QRect rect;
};

struct DisposicionPagina {
    int imagen = 0; // picture number
    QSize tamano;
    QList<ElementoDibujo> dibujo;
    QList<ColocacionCampo> campos;
    QRect inserto; // the inset picture area (page 4), empty elsewhere

    // Where a control sits, or an empty rectangle.
    QRect Rect(const QString &nombre) const;
};

// Reads a layout for one kind of application ("O" or "S"): lines prefixed "O:" or "S:" belong
// to that kind only. Raises ErrorVelmoran with the line at fault for any malformed line, for a
// control that the field catalogue does not hold or that is placed twice.
DisposicionPagina LeerDisposicion(const QByteArray &texto, const QString &tipo, const QString &origen);

// The layout file of picture n under a folder ("<carpeta>/<n>.txt").
QString RutaDisposicion(const QString &carpeta, int imagen);
